// The "Control" page: the defaults the fitting control screen starts with
// (loading-concentration units and input, default weighting and standard
// deviations by scan type, screen size, significant figures, the recent-file
// list and a few switches about control files and kinetic-calculator outputs).
#pragma once

#include "ui/framework/settings_form.h"
#include "ui/preferences/preference_page.h"

class CPreferenceControl : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by identifier (their object names).
  enum ControlId : int {
    kRecentEdit = 3008,
    kRecentUpDown = 3009,
    kNoWeighting = 3191,
    kWeightByType = 3192,
    kWeightPlateau = 3193,
    kUseScanErrorsCheck = 3195,
    kAbsorbanceStdDevEdit = 3213,
    kInterferenceStdDevEdit = 3214,
    kIntensityStdDevEdit = 3215,
    kFluorescenceStdDevEdit = 3216,
    kOtherStdDevEdit = 3217,
    kMolPerL = 3587,
    kGPerL = 3588,
    kRatioInput = 3589,
    kAbsoluteInput = 3590,
    kInputGroup = 3653,
    kUnitsGroup = 3654,
    kWeightsGroup = 3655,
    kInputNote = 3656,
    kNumberedCopyCheck = 3705,
    kSignificantFigures = 5523,
    kSizeX = 6014,
    kSizeY = 6015,
    kValidOnlyInLastListCheck = 6665,
    kNumberKineticsOutputCheck = 6673,
    kMissingModelLookupCheck = 6674,
  };

  explicit CPreferenceControl(QWidget* parent = nullptr);

  void Load(const brunvel::PreferenceSet& set) override;
  void Store(brunvel::PreferenceSet& set) const override;
  void OnInitDialog() override;
  // Takes the controls; what cannot be used is replaced with a message, so
  // the page can always be left.
  bool OnKillActive() override;

 private:
  // The page's copy of the preferences it edits; the screen sizes, whose
  // texts the page reads itself, are held in it too.
  brunvel::SettingsForm<brunvel::PreferenceValues> form_;
};
