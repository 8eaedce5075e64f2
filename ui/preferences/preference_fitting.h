// The Fitting page: fit method and default criterion, the exit tests of the
// simplex and Levenberg-Marquardt minimisers for velocity and equilibrium
// fits, perturb-and-refit, the iteration limit and the look of the fitting
// screen's plots. In the preferences it edits the defaults; the fitting
// screen's own settings use it too (preferenceMode false).
#pragma once

#include <string>

#include "ui/framework/settings_form.h"
#include "ui/preferences/preference_page.h"

class CSwatch;
class QCheckBox;
class QLineEdit;

class CPreferenceFitting : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by identifier (their object names).
  enum ControlId : int {
    kStandardDeviationRadio = 1046,
    kAbsoluteDeviationsRadio = 1047,
    kCriterionGroup = 1048,
    kChiSquareRadio = 1049,
    kMaxIterationsEdit = 1059,
    kMaxIterationsLabel = 1066,
    kSimplexDiagonalRadio = 2942,
    kSimplexAlternatingRadio = 2943,
    kSimplexPowerRadio = 2944,
    kMaximizeFitWindowCheck = 3000,
    kSimplexSpreadVelocityEdit = 3020,
    kSimplexSpreadEquilibriumEdit = 3021,
    kSsqChangeVelocityEdit = 3022,
    kSsqChangeEquilibriumEdit = 3023,
    kParameterChangeVelocityEdit = 3024,
    kParameterChangeEquilibriumEdit = 3025,
    kOrthogonalityVelocityEdit = 3026,
    kOrthogonalityEquilibriumEdit = 3027,
    kFunctionErrorVelocityEdit = 3028,
    kFunctionErrorEquilibriumEdit = 3029,
    kStepBoundVelocityEdit = 3030,
    kStepBoundEquilibriumEdit = 3031,
    kLevenbergMarquardtRadio = 3068,
    kRadiusGridRadio = 3069,
    kDataGridRadio = 3070,
    kPerturbMaxEdit = 3104,
    kPerturbMinEdit = 3214,
    kPerturbMaxSpin = 3215,
    kPerturbFractionEdit = 3216,
    kPerturbStopCheck = 3217,
    kLabelPlotsCheck = 3219,
    kMaxRunsToPlotEdit = 3220,
    kMaxRunsToPlotSpin = 3221,
    kPerturbMinSpin = 3222,
    kNumberPlotsCheck = 3224,
    kSimplexRadio = 3349,
    kLmScaleVelocityCheck = 3350,
    kLmScaleEquilibriumCheck = 3351,
    kCurve1WidthSpin = 3358,
    kResidualSizeSpin = 3359,
    kCurve1ColourButton = 3360,
    kCurve0ColourButton = 3361,
    kCurveSwatch = 3362,
    kCurve0WidthSpin = 3363,
    kResidualColourButton = 3364,
    kDataSizeSpin = 3365,
    kDataColourButton = 3366,
    kDataSwatch = 3367,
    kDataLineCheck = 3657,
    kResidualLineCheck = 3658,
    kRadiusNeitherRadio = 3676,
    kDataNeitherRadio = 3678,
    kRadiusTicksRadio = 3686,
    kDataTicksRadio = 3687,
    kPerturbAllCheck = 4410,
    kCellNumberBottomLeftRadio = 4829,
    kCellNumberBottomRightRadio = 4830,
    kFitStatisticTopLeftRadio = 4831,
    kFitStatisticTopRightRadio = 4832,
    kFitStatisticBottomLeftRadio = 4833,
    kFitStatisticBottomRightRadio = 4834,
    kSignificantFiguresEdit = 5523,
    kCellStatisticsCheck = 5902,
    kCellNumberTopLeftRadio = 6050,
    kCellNumberTopRightRadio = 6051,
  };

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

  // The page's copy of the fitting preferences; the fitting screen's sheet
  // puts its record's values in before the page is shown and takes them after.
  const brunvel::PreferenceValues& settings() const { return form_.settings(); }
  brunvel::PreferenceValues& settings() { return form_.settings(); }
  // The parameter format, kept whole as the fitting screen's record holds it;
  // the page makes it from the significant figures shown.
  std::string paramFmt = "%15.8E";

 private:
  QLineEdit* Edit(int id) const;
  QCheckBox* Check(int id) const;
  void SwatchesShow();
  void PerturbControlsEnable();
  void ColourChoose(int32_t& colour);

  brunvel::SettingsForm<brunvel::PreferenceValues> form_;
  CSwatch* curveSwatch_ = nullptr;
  CSwatch* dataSwatch_ = nullptr;
  int significantFigures_ = 9;
};
