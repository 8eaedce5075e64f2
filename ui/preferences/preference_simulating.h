// The "Simulating" page: what a simulation writes, what happens when its cell
// data file exists, and the default conditions of simulated runs (shown
// read-only where they cannot apply).
#pragma once

#include "ui/framework/settings_form.h"
#include "ui/preferences/preference_page.h"

class QLabel;

class CPreferenceSimulating : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by identifier (their object names).
  enum ControlId : int {
    kTotalScansEdit = 1393,
    kInterferenceRadio = 1397,
    kAbsorbanceRadio = 1399,
    kSignalLimit0Edit = 3023,
    kSignalLimit1Edit = 3024,
    kOverwriteRadio = 3421,
    kWriteScanFilesCheck = 3604,
    kWriteAbrCheck = 3605,
    kWriteControlFileCheck = 3606,
    kMeniscusEdit = 5523,
    kBaseEdit = 5524,
    kScanIntervalEdit = 5525,
    kSpeedEdit = 5527,
    kSignalNoiseEdit = 5528,
    kRadiusNoiseEdit = 5529,
    kOutputGridSizeEdit = 5532,
    kMultiwavelengthCheck = 5568,
    kCompressAbrCheck = 6070,
    kNumberNewFileRadio = 6079,
    kAskEachTimeRadio = 6080,
    kVelocityRadio = 6115,
    kEquilibriumRadio = 6116,
    kNoticeLabel = 6132,
  };

  explicit CPreferenceSimulating(QWidget* parent = nullptr);

  void Load(const brunvel::PreferenceSet& set) override;
  void Store(brunvel::PreferenceSet& set) const override;
  void OnInitDialog() override;
  bool OnKillActive() override;

  // Set by the owner: the default conditions are shown but not edited.
  bool readOnlyDefaults = false;

 private:
  // The page's copies of the preferences it edits: the three output switches
  // and the choice for an existing cell data file, and the default run conditions.
  brunvel::SettingsForm<brunvel::PreferenceValues> form_;
  brunvel::SettingsForm<brunvel::SimulationSettings> defaultsForm_;
  QLabel* notice_ = nullptr;
  QWidget* defaults_ = nullptr;
};
