// The "Simulating" page: what a simulation writes, what happens when its cell
// data file exists, and the default conditions of simulated runs (shown
// read-only where they cannot apply).
#pragma once

#include "ui/preferences/preference_page.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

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

  bool simulationWritesAbr = false;
  bool simulationWritesScans = false;
  bool simulationWritesControl = false;
  int32_t simulationAbrExists = 0;  // 0 ask, 1 keep and number the new file, 2 overwrite

  // The default run conditions.
  char simDefType = 'V';
  int32_t simDefOptics = 0;  // 0 interference, 1 absorbance
  double simDefMen = 0.0;
  double simDefBase = 0.0;
  double simDefInterval = 0.0;
  int32_t simDefTotScans = 0;
  double simDefSpeed = 0.0;
  double simDefNoiseSignal = 0.0;
  double simDefNoiseRadius = 0.0;
  double simDefLimit0 = 0.0;
  double simDefLimit1 = 0.0;
  int32_t simDefNGrid = 0;
  bool simDefMWL = false;
  bool simDefCompressAbr = false;

 private:
  QLineEdit* Edit(int id) const;
  QCheckBox* Check(int id) const;

  QButtonGroup* exists_ = nullptr;
  QButtonGroup* runType_ = nullptr;
  QButtonGroup* optics_ = nullptr;
  QLabel* notice_ = nullptr;
  QWidget* defaults_ = nullptr;
};
