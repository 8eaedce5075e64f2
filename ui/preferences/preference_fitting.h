// The Fitting page: fit method and default criterion, the exit tests of the
// simplex and Levenberg-Marquardt minimisers for velocity and equilibrium
// fits, perturb-and-refit, the iteration limit and the look of the fitting
// screen's plots. In the preferences it edits the defaults; the fitting
// screen's own settings use it too (preferenceMode false).
#pragma once

#include <string>

#include "ui/preferences/preference_page.h"

class CSwatch;
class QButtonGroup;
class QCheckBox;
class QLineEdit;

class CPreferenceFitting : public CPreferencePage {
  Q_OBJECT

 public:
  static constexpr int kMinSignificantFigures = 3;
  static constexpr int kMaxSignificantFigures = 23;

  explicit CPreferenceFitting(QWidget* parent = nullptr);

  void Load(const brunvel::PreferenceSet& set) override;
  void Store(brunvel::PreferenceSet& set) const override;
  void OnInitDialog() override;
  bool OnKillActive() override;

  // The position code with its units digit set from a radio index (0..3 give
  // 1, 2, 3, 5; others 0), its tens digit kept and higher digits dropped.
  static int32_t PositionCodeSet(int32_t code, int index);
  // Steps of the line widths and point sizes (+1 up, -1 down); false, with
  // the system's sound, when the step would leave the range.
  bool LineWidthStep(int curve, int step);
  bool PointSizeStep(int which, int step);

  // Host flags: true in the preferences editor; otherwise equilibriumFit
  // chooses the editable exit tests.
  bool preferenceMode = true;
  bool equilibriumFit = false;

  // Working copies, named by their preference keys; bools travel as 1/0.
  int32_t fitMethod = 2;
  int32_t minimize = 1;
  int32_t simplexInitMethod = 1;
  double relStdDevToExit = 0.0, relStdDevToExitEq = 0.0;
  double relStdSSQ = 0.0, relStdSSQEq = 0.0;
  double relParToExit = 0.0, relParToExitEq = 0.0;
  double orthogToExit = 0.0, orthogToExitEq = 0.0;
  double relErrorInFunc = 0.0, relErrorInFuncEq = 0.0;
  double LMStepBound = 0.0, LMStepBoundEq = 0.0;
  int32_t LMScale = 0, LMScaleEq = 0;
  int32_t maxIterations = 0;
  int32_t perturbMin = 0;
  int32_t perturbMax = 0;
  double perturbFractChg = 0.0;
  int32_t perturbAll = 0;
  int32_t maxRunsToPlot = 1;
  int32_t maximizeFitWindow = 0;
  int32_t labelPlots = 0;
  int32_t showCellNumPlots = 0;
  int32_t showCellStatPlots = 0;
  int32_t gridTypeX = 0;
  int32_t gridTypeY = 0;
  int32_t calc0Color = 0, calc1Color = 0, obsColor = 0, resColor = 0;
  int32_t calc0Width = 1, calc1Width = 1;
  int32_t fitExpScreenPointSize = 1, fitResidScreenPointSize = 1;
  int32_t cellNumPos = 0;
  int32_t fitStatPos = 0;
  std::string paramFmt = "%15.8E";

 private:
  QLineEdit* Edit(int id) const;
  QCheckBox* Check(int id) const;
  void SwatchesShow();
  void PerturbControlsEnable();
  void ColourChoose(int32_t& colour);

  QButtonGroup* fitMethod_ = nullptr;
  QButtonGroup* minimize_ = nullptr;
  QButtonGroup* simplexInit_ = nullptr;
  QButtonGroup* gridX_ = nullptr;
  QButtonGroup* gridY_ = nullptr;
  QButtonGroup* cellNumPos_ = nullptr;
  QButtonGroup* fitStatPos_ = nullptr;
  CSwatch* curveSwatch_ = nullptr;
  CSwatch* dataSwatch_ = nullptr;
  int significantFigures_ = 9;
};
