// The Compressibility preference page: for each kind of analysis, how solvent
// compressibility is treated by default, with the value of the third choice.
#pragma once

#include "ui/framework/settings_form.h"
#include "ui/preferences/preference_page.h"

class QButtonGroup;
class QLabel;
class QLineEdit;

class Preferences_Compressibility : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by identifier (their object names).
  enum ControlId : int {
    kNoticeLabel = 3309,
    kValueEditFirst = 5523,                    // one per row: dc/dt, WDA, equilibrium, velocity
    kNoCompressibilityRadioFirst = 5667,       // one per row
    kSolventCompressibilityRadioFirst = 5671,  // one per row
    kOwnValueRadioFirst = 5675,                // one per row
    kUnitLabelFirst = 5691,                    // one per row
  };

  // Rows: dc/dt, WDA, sedimentation equilibrium, sedimentation velocity.
  static constexpr int kRows = 4;

  explicit Preferences_Compressibility(QWidget* parent = nullptr);

  void Load(const brunvel::PreferenceSet& set) override;
  void Store(brunvel::PreferenceSet& set) const override;
  void OnInitDialog() override;
  bool OnKillActive() override;

  // The page's copy: ComprChoiceDcdt/ComprValueDcdt, ...WDA, ...SE, ...SV
  // (0 none, 1 the solvent's, 2 the value in 1/barye).
  const brunvel::PreferenceValues& settings() const { return form_.settings(); }

 private:
  void RowEnable(int row);

  brunvel::SettingsForm<brunvel::PreferenceValues> form_;
  QButtonGroup* choices_[kRows] = {};
  QLineEdit* values_[kRows] = {};
  QLabel* units_[kRows] = {};
};
