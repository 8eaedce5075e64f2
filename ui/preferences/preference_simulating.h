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
