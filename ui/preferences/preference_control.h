// The "Control" page: the defaults the fitting control screen starts with
// (loading-concentration units and input, default weighting and standard
// deviations by scan type, screen size, significant figures, the recent-file
// list and a few switches about control files and kinetic-calculator outputs).
#pragma once

#include "ui/framework/settings_form.h"
#include "ui/preferences/preference_page.h"

class QButtonGroup;

class CPreferenceControl : public CPreferencePage {
  Q_OBJECT

 public:
  explicit CPreferenceControl(QWidget* parent = nullptr);

  void Load(const brunvel::PreferenceSet& set) override;
  void Store(brunvel::PreferenceSet& set) const override;
  void OnInitDialog() override;
  // Takes the controls; what cannot be used is replaced with a message, so
  // the page can always be left.
  bool OnKillActive() override;

 private:
  // The page's copy: the bound members through the form, the radio groups
  // and the sizes by the page itself.
  brunvel::SettingsForm<brunvel::PreferenceValues> form_;
  int32_t weightingChoice_ = 0;
  int32_t concUnitsControl_ = 0;
  int32_t loadConcInputType_ = 0;
  int32_t recentControlFilesMax_ = 1;
  float controlScreenSizeX_ = 1.0f;
  float controlScreenSizeY_ = 1.0f;
  QButtonGroup* weighting_ = nullptr;
};
