// The Fitting page.
#include "ui/preferences/preference_fitting.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QGridLayout>
#include <QVBoxLayout>

#include <cfloat>
#include <cstdio>
#include <limits>
#include <optional>

#include <fmt/printf.h>

#include "config/preference_ranges.h"
#include "config/preference_table.h"
#include "screens/control/plot_appearance.h"
#include "ui/controls/colour_swatch.h"
#include "ui/framework/system_sound.h"
#include "ui/preferences/page_controls.h"
#include "util/value_text_formats.h"

using namespace brunvel;
using namespace brunvel::pages;

namespace {

// The twelve exit tests: velocity edit, equilibrium edit, label.
struct ExitRow {
  // Both fields are control identifiers, not tolerances. The form and Edit() reach the boxes
  // through them, and the numbers typed there live in the preferences.
  int velocity;
  int equilibrium;
  const char* label;
};
// The order of the rows is a contract: FittingBinding picks rows by index to pair each box with
// its preference, while the constructor takes the label from the same row. Moving a row here
// without moving its two bindings would put a preference under the wrong label.
constexpr ExitRow kExitRows[6] = {
    {CPreferenceFitting::kSimplexSpreadVelocityEdit, CPreferenceFitting::kSimplexSpreadEquilibriumEdit,
     "Relative standard deviation of simplex points to exit"},
    {CPreferenceFitting::kSsqChangeVelocityEdit, CPreferenceFitting::kSsqChangeEquilibriumEdit,
     "Relative change in sum of squares to exit L-M"},
    {CPreferenceFitting::kParameterChangeVelocityEdit, CPreferenceFitting::kParameterChangeEquilibriumEdit,
     "Relative change in parameters to exit L-M"},
    {CPreferenceFitting::kOrthogonalityVelocityEdit, CPreferenceFitting::kOrthogonalityEquilibriumEdit,
     "Orthogonality of function and Jacobian to exit L-M"},
    {CPreferenceFitting::kFunctionErrorVelocityEdit, CPreferenceFitting::kFunctionErrorEquilibriumEdit,
     "Relative error in function for forward-difference approx"},
    {CPreferenceFitting::kStepBoundVelocityEdit, CPreferenceFitting::kStepBoundEquilibriumEdit,
     "Initial step bound for L-M"}};

// One exclusive group of radio buttons laid down or across.
void Radios(QWidget* parent, QGridLayout* layout, int row, int column, bool across,
            std::initializer_list<std::pair<int, const char*>> radios) {
  // The index used here is the radio's place in the list, not its control identifier. The list's
  // order therefore fixes where each radio appears, while the stored code comes from the separate
  // lists in FittingBinding.
  auto* group = new QButtonGroup(parent);
  int index = 0;
  for (auto [id, text] : radios) {
    QRadioButton* radio = NewRadio(parent, id, text);
    group->addButton(radio, index);
    // Only one coordinate advances with the index. Ticks, Grid and Neither laid across from row 0,
    // column 0 take columns 0, 1 and 2 of row 0; laid down they would take rows 0, 1 and 2 of
    // column 0.
    layout->addWidget(radio, across ? row : row + index, across ? column + index : column);
    ++index;
  }
}

// Reverses the units digit that PositionCodeSet writes and ignores the higher digits, so 23 gives
// index 2. A units digit of 0, 4 or 6 to 9, or a negative code, gives -1, meaning no corner.
int PositionChoiceOf(int32_t code) {
  switch (code % 10) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    // The fourth corner has code 5, not 4, so index and code cannot be converted by adding one.
    case 5: return 3;
    default: return -1;
  }
}

// The controls and the preference each edits. The perturbation switch, the
// significant figures and the parameter format they make are the page's own;
// the colours, line widths and point sizes are edited through the swatches.
const SettingsBinding<PreferenceValues>& FittingBinding() {
  // Built once, on the first call, and then shared by reference between the pages. It holds member
  // pointers and control identifiers rather than values, so each page's settings stay in its own
  // form_.
  static const SettingsBinding<PreferenceValues> binding = [] {
    using P = PreferenceValues;
    using Page = CPreferenceFitting;
    SettingsBinding<P> b;
    // Codes are paired with radios by position: here simplex is 1 and Levenberg-Marquardt is 2.
    // Reordering one list without the other would change the meaning of preferences already
    // stored.
    b.Choice({Page::kSimplexRadio, Page::kLevenbergMarquardtRadio}, &P::fitMethod, "fitMethod")
        .Codes({1, 2})
        .Otherwise(-1)
        .NoneAs(0);
    // The codes do not rise with the radios: chi-square, first on the page, is 4, standard
    // deviation is 1 and absolute deviations is 2.
    b.Choice({Page::kChiSquareRadio, Page::kStandardDeviationRadio, Page::kAbsoluteDeviationsRadio}, &P::minimize,
             "minimize")
        .Codes({4, 1, 2})
        .Otherwise(1);
    b.Choice({Page::kSimplexDiagonalRadio, Page::kSimplexAlternatingRadio, Page::kSimplexPowerRadio},
             &P::simplexInitMethod, "simplexInitMethod")
        .Codes({1, 2, 3})
        .Otherwise(0);
    // Neither comes last on the page but has code 0, so the index of the radio is not its code.
    // The y-axis choice below follows the same pattern.
    b.Choice({Page::kRadiusTicksRadio, Page::kRadiusGridRadio, Page::kRadiusNeitherRadio}, &P::gridTypeX, "gridTypeX")
        .Codes({1, 2, 0})
        .NoneAs(0);
    b.Choice({Page::kDataTicksRadio, Page::kDataGridRadio, Page::kDataNeitherRadio}, &P::gridTypeY, "gridTypeY")
        .Codes({1, 2, 0})
        .NoneAs(0);
    // A plain code list would not do here, because the code also carries a tens digit that this
    // page does not show. The pair of functions reads and replaces the units digit alone; the
    // radios must be listed in the corner order both functions use.
    b.Choice({Page::kCellNumberTopLeftRadio, Page::kCellNumberTopRightRadio, Page::kCellNumberBottomLeftRadio,
              Page::kCellNumberBottomRightRadio},
             &P::cellNumPos, "cellNumPos")
        .Convert(PositionChoiceOf, CPreferenceFitting::PositionCodeSet);
    b.Choice({Page::kFitStatisticTopLeftRadio, Page::kFitStatisticTopRightRadio, Page::kFitStatisticBottomLeftRadio,
              Page::kFitStatisticBottomRightRadio},
             &P::fitStatPos, "fitStatPos")
        .Convert(PositionChoiceOf, CPreferenceFitting::PositionCodeSet);
    // The row numbers below must match the row whose label describes the preference: row 0 is the
    // simplex spread, row 5 the step bound.
    b.Real(kExitRows[0].velocity, &P::relStdDevToExit, "relStdDevToExit");
    b.Real(kExitRows[0].equilibrium, &P::relStdDevToExitEq, "relStdDevToExitEq");
    b.Real(kExitRows[1].velocity, &P::relStdSSQ, "relStdSSQ");
    b.Real(kExitRows[1].equilibrium, &P::relStdSSQEq, "relStdSSQEq");
    b.Real(kExitRows[2].velocity, &P::relParToExit, "relParToExit");
    b.Real(kExitRows[2].equilibrium, &P::relParToExitEq, "relParToExitEq");
    b.Real(kExitRows[3].velocity, &P::orthogToExit, "orthogToExit");
    b.Real(kExitRows[3].equilibrium, &P::orthogToExitEq, "orthogToExitEq");
    b.Real(kExitRows[4].velocity, &P::relErrorInFunc, "relErrorInFunc");
    b.Real(kExitRows[4].equilibrium, &P::relErrorInFuncEq, "relErrorInFuncEq");
    b.Real(kExitRows[5].velocity, &P::LMStepBound, "LMStepBound");
    b.Real(kExitRows[5].equilibrium, &P::LMStepBoundEq, "LMStepBoundEq");
    b.Check(Page::kLmScaleVelocityCheck, &P::LMScale, "LMScale");
    b.Check(Page::kLmScaleEquilibriumCheck, &P::LMScaleEq, "LMScaleEq");
    // An empty count is -1, as it is shown.
    b.Integer(Page::kMaxIterationsEdit, &P::maxIterations, "maxIterations").Blank(-1);
    // The limits come from the preference's own range entry rather than from numbers repeated
    // here. The spin buttons have a separate range, set at the end of the constructor.
    b.Integer(Page::kPerturbMinEdit, &P::perturbMin, "perturbMin").Clamp(PreferenceRangeOf("perturbMin").low, PreferenceRangeOf("perturbMin").high);
    // A maximum left empty becomes -1, which OnKillActive then raises to the minimum whenever the
    // minimum is larger.
    b.Integer(Page::kPerturbMaxEdit, &P::perturbMax, "perturbMax").Blank(-1);
    b.Real(Page::kPerturbFractionEdit, &P::perturbFractChg, "perturbFractChg");
    b.Check(Page::kPerturbAllCheck, &P::perturbAll, "perturbAll");
    b.Integer(Page::kMaxRunsToPlotEdit, &P::maxRunsToPlot, "maxRunsToPlot").Blank(-1);
    b.Check(Page::kMaximizeFitWindowCheck, &P::maximizeFitWindow, "maximizeFitWindow");
    b.Check(Page::kLabelPlotsCheck, &P::labelPlots, "labelPlots");
    b.Check(Page::kNumberPlotsCheck, &P::showCellNumPlots, "showCellNumPlots");
    b.Check(Page::kCellStatisticsCheck, &P::showCellStatPlots, "showCellStatPlots");
    // These fields have no control of their own to be read from. ColourChoose, LineWidthStep and
    // PointSizeStep write straight into the form's copy, and the entries here make them part of
    // what the form handles.
    b.Held(&P::calc0Color, "calc0Color");
    b.Held(&P::calc1Color, "calc1Color");
    b.Held(&P::obsColor, "obsColor");
    b.Held(&P::resColor, "resColor");
    b.Held(&P::calc0Width, "calc0Width");
    b.Held(&P::calc1Width, "calc1Width");
    b.Held(&P::fitExpScreenPointSize, "fitExpScreenPointSize");
    b.Held(&P::fitResidScreenPointSize, "fitResidScreenPointSize");
    return b;
  }();
  return binding;
}

}  // namespace

int32_t CPreferenceFitting::PositionCodeSet(int32_t code, int index) {
  // Must stay the inverse of the switch in PositionChoiceOf, or a corner chosen on the page would
  // come back as another one.
  static constexpr int kUnits[4] = {1, 2, 3, 5};
  const int units = index >= 0 && index < 4 ? kUnits[index] : 0;
  // Code 123 with index 3 gives 12 % 10 = 2 for the tens, then 20 + 5 = 25. With index -1 the
  // units become 0, so 23 turns into 20, which PositionChoiceOf reads back as no corner.
  return (code / 10 % 10) * 10 + units;
}

// Creates and arranges the controls and connects their signals, but shows no preference values:
// that is left to OnInitDialog, after the host has set its flags and loaded the settings. Each
// control is given its identifier, by which later code finds it.
CPreferenceFitting::CPreferenceFitting(QWidget* parent)
    : CPreferencePage("Fitting", parent), form_(*this, FittingBinding(), PreferencesTable) {
  // Rows of columns that stand side by side where the page is wide enough.
  auto* layout = new QVBoxLayout(this);

  // Method, criterion and initial simplex.
  QGroupBox* method = NewGroup(this, "Fit method");
  auto* methodLayout = new QGridLayout(method);
  Radios(method, methodLayout, 0, 0, false,
         {{kSimplexRadio, "Simplex"}, {kLevenbergMarquardtRadio, "Levenberg-Marquardt (L-M)"}});
  QGroupBox* criterion = NewGroup(this, "Default criterion for fitting", kCriterionGroup);
  auto* criterionLayout = new QGridLayout(criterion);
  Radios(criterion, criterionLayout, 0, 0, false,
         {{kChiSquareRadio, "Chi-square"},
          {kStandardDeviationRadio, "Standard deviation"},
          {kAbsoluteDeviationsRadio, "Sum of absolute deviations"}});
  QGroupBox* simplex = NewGroup(this, "How to set up initial simplex");
  auto* simplexLayout = new QGridLayout(simplex);
  Radios(simplex, simplexLayout, 0, 0, false,
         {{kSimplexDiagonalRadio, "Positive increment to diagonal elements"},
          {kSimplexAlternatingRadio, "Alternating sign changes to all parameters"},
          {kSimplexPowerRadio, "MOD+INT power of 1.01"}});
  auto* top = new FlowLayout;
  for (QGroupBox* group : {method, criterion, simplex}) top->addColumn(group, 1);
  layout->addLayout(top);

  // Exit tests.
  auto* exits = new QGridLayout;
  exits->addWidget(NewLabel(this, "Sedimentation velocity fits"), 0, 1);
  exits->addWidget(NewLabel(this, "Equilibrium fits"), 0, 2);
  // Row 0 holds the column headings, so exit test r sits in row r + 1 and the six tests fill rows
  // 1 to 6. The scaling and iteration rows below have fixed numbers, 7 and 8, which must move if a
  // test is added.
  for (int r = 0; r < 6; ++r) {
    exits->addWidget(NewLabel(this, kExitRows[r].label), r + 1, 0);
    exits->addWidget(NewEdit(this, kExitRows[r].velocity), r + 1, 1);
    exits->addWidget(NewEdit(this, kExitRows[r].equilibrium), r + 1, 2);
  }
  exits->addWidget(NewLabel(this, "Scale parameters internally for L-M"), 7, 0);
  for (auto [id, column] : {std::pair{kLmScaleVelocityCheck, 1}, std::pair{kLmScaleEquilibriumCheck, 2}}) {
    QCheckBox* scale = NewCheck(this, id, "");
    // OnInitDialog leaves these two disabled in both modes, so they show the scaling setting
    // without letting the user change it.
    scale->setEnabled(false);
    exits->addWidget(scale, 7, column);
  }
  exits->addWidget(NewLabel(this, "Maximum iterations", kMaxIterationsLabel), 8, 0);
  exits->addWidget(NewEdit(this, kMaxIterationsEdit), 8, 1);

  // Perturb and refit.
  QGroupBox* perturb = NewGroup(this, "Perturb fit and redo");
  auto* perturbLayout = new QGridLayout(perturb);
  QLabel* explanation = NewLabel(
      perturb,
      "To improve the fit, you can perturb all parameters after the best fit is achieved, then fit again and choose "
      "the better fit. You can either stop after a fixed number of times, or stop if the fit criterion (e g, RMSD) is "
      "not improving enough.");
  explanation->setWordWrap(true);
  perturbLayout->addWidget(explanation, 0, 0, 1, 4);
  perturbLayout->addWidget(NewLabel(perturb, "Minimum"), 1, 0);
  perturbLayout->addWidget(NewEdit(perturb, kPerturbMinEdit), 1, 1);
  UpDownButtons* minimumSpin = new UpDownButtons(perturb, kPerturbMinSpin);
  perturbLayout->addWidget(minimumSpin, 1, 2);
  perturbLayout->addWidget(NewLabel(perturb, "Maximum"), 2, 0);
  perturbLayout->addWidget(NewEdit(perturb, kPerturbMaxEdit), 2, 1);
  UpDownButtons* maximumSpin = new UpDownButtons(perturb, kPerturbMaxSpin);
  perturbLayout->addWidget(maximumSpin, 2, 2);
  // This box has no preference of its own. OnInitDialog derives its state from the fractional
  // change, and OnKillActive turns an unchecked box back into the largest double.
  QCheckBox* stop = NewCheck(perturb, kPerturbStopCheck, "Stop if fit criterion fractional change is less than");
  perturbLayout->addWidget(stop, 3, 0, 1, 2);
  perturbLayout->addWidget(NewEdit(perturb, kPerturbFractionEdit), 3, 2, 1, 2);
  QCheckBox* all = NewCheck(perturb, kPerturbAllCheck,
                            "Apply perturbation to the additional fits done for bootstrap or Monte Carlo. If not "
                            "checked, only the original fit is perturbed.");
  perturbLayout->addWidget(all, 4, 0, 1, 4);

  // Plots.
  auto* plots = new QGridLayout;
  plots->addWidget(NewLabel(this, "Maximum number of runs to plot simultaneously"), 0, 0);
  plots->addWidget(NewEdit(this, kMaxRunsToPlotEdit), 0, 1);
  UpDownButtons* runsSpin = new UpDownButtons(this, kMaxRunsToPlotSpin);
  plots->addWidget(runsSpin, 0, 2);
  plots->addWidget(NewCheck(this, kMaximizeFitWindowCheck, "Maximize the fitting window (make it fill the screen)"), 1,
                   0, 1, 3);
  plots->addWidget(NewCheck(this, kLabelPlotsCheck, "Label plots"), 2, 0, 1, 3);
  plots->addWidget(NewCheck(this, kNumberPlotsCheck, "Number plots"), 3, 0, 1, 3);
  plots->addWidget(NewCheck(this, kCellStatisticsCheck, "Display fit statistic for each cell in plots"), 4, 0, 1, 3);
  plots->addWidget(NewLabel(this, "Number of significant figures to display (all are used internally)"), 5, 0);
  // Not in the binding either: the number is read out of paramFmt in OnInitDialog and made into a
  // new format in OnKillActive.
  plots->addWidget(NewEdit(this, kSignificantFiguresEdit), 5, 1);
  QGroupBox* radius = NewGroup(this, "Radius (x-axis)");
  auto* radiusLayout = new QGridLayout(radius);
  Radios(radius, radiusLayout, 0, 0, true,
         {{kRadiusTicksRadio, "Ticks"}, {kRadiusGridRadio, "Grid"}, {kRadiusNeitherRadio, "Neither"}});
  QGroupBox* data = NewGroup(this, "Data (y-axis)");
  auto* dataLayout = new QGridLayout(data);
  Radios(data, dataLayout, 0, 0, true,
         {{kDataTicksRadio, "Ticks"}, {kDataGridRadio, "Grid"}, {kDataNeitherRadio, "Neither"}});
  auto* axes = new QVBoxLayout;
  axes->addWidget(radius);
  axes->addWidget(data);
  QGroupBox* position = NewGroup(this, "Position for");
  auto* positionLayout = new QGridLayout(position);
  positionLayout->addWidget(NewLabel(position, "Cell #"), 0, 0, 1, 2);
  positionLayout->addWidget(NewLabel(position, "Fit statistic"), 0, 2, 1, 2);
  // All eight position radios share one parent widget, and Qt treats such radios as a single
  // exclusive set unless they are grouped. Without the two groups, choosing a corner for the cell
  // number would clear the one chosen for the fit statistic.
  auto* cellNumPos = new QButtonGroup(this);
  auto* fitStatPos = new QButtonGroup(this);
  const int cellIds[4] = {kCellNumberTopLeftRadio, kCellNumberTopRightRadio, kCellNumberBottomLeftRadio,
                          kCellNumberBottomRightRadio};
  const int statIds[4] = {kFitStatisticTopLeftRadio, kFitStatisticTopRightRadio, kFitStatisticBottomLeftRadio,
                          kFitStatisticBottomRightRadio};
  for (int k = 0; k < 4; ++k) {
    QRadioButton* cell = NewRadio(position, cellIds[k], "");
    QRadioButton* stat = NewRadio(position, statIds[k], "");
    cellNumPos->addButton(cell);
    fitStatPos->addButton(stat);
    // Lays the four corners out as a 2 by 2 picture of the plot: k = 2, bottom left, goes to row
    // 2, column 0. The fit statistic uses the same cells two columns further right.
    positionLayout->addWidget(cell, 1 + k / 2, k % 2);
    positionLayout->addWidget(stat, 1 + k / 2, 2 + k % 2);
  }
  axes->addWidget(position);
  plots->setRowStretch(6, 1);

  // Curves and data samples.
  auto* samples = new QVBoxLayout;
  QGroupBox* curves = NewGroup(this, "Plots of calculated curves");
  auto* curvesLayout = new QGridLayout(curves);
  curveSwatch_ = Named(new CSwatch(curves), kCurveSwatch);
  curveSwatch_->setMinimumSize(160, 50);
  curvesLayout->addWidget(curveSwatch_, 0, 0, 2, 1);
  curvesLayout->addWidget(NewLabel(curves, "Line width"), 0, 1, 1, 2);
  dataSwatch_ = Named(new CSwatch(this), kDataSwatch);
  dataSwatch_->setMinimumSize(160, 50);
  const int curveColours[2] = {kCurve0ColourButton, kCurve1ColourButton};
  const int curveWidths[2] = {kCurve0WidthSpin, kCurve1WidthSpin};
  for (int k = 0; k < 2; ++k) {
    QPushButton* colour = NewButton(curves, curveColours[k], "Color");
    auto* width = new UpDownButtons(curves, curveWidths[k]);
    curvesLayout->addWidget(width, 1 + k, 1);
    curvesLayout->addWidget(colour, 1 + k, 2);
    // The conditional yields a reference to the field itself, because both branches are lvalues of
    // the same type, so ColourChoose can change it. It is evaluated at each click, on the page's
    // current settings.
    connect(colour, &QPushButton::clicked, this, [this, k] { ColourChoose(k == 0 ? settings().calc0Color : settings().calc1Color); });
    connect(width, &UpDownButtons::stepped, this, [this, k](int step) { LineWidthStep(k, step); });
  }
  samples->addWidget(curves);
  QGroupBox* points = NewGroup(this, "Plots of experimental data, residuals");
  auto* pointsLayout = new QGridLayout(points);
  dataSwatch_->setParent(points);
  pointsLayout->addWidget(dataSwatch_, 0, 0, 3, 1);
  pointsLayout->addWidget(NewLabel(points, "Point size"), 0, 1, 1, 2);
  const int dataColours[2] = {kDataColourButton, kResidualColourButton};
  const int dataSizes[2] = {kDataSizeSpin, kResidualSizeSpin};
  const char* dataLabels[2] = {"for data", "for residuals"};
  QLabel* line = NewLabel(points, "Line");
  line->setEnabled(false);
  pointsLayout->addWidget(line, 0, 4);
  const int lineChecks[2] = {kDataLineCheck, kResidualLineCheck};
  for (int k = 0; k < 2; ++k) {
    pointsLayout->addWidget(NewLabel(points, dataLabels[k]), 1 + k, 1);
    auto* size = new UpDownButtons(points, dataSizes[k]);
    pointsLayout->addWidget(size, 1 + k, 2);
    QPushButton* colour = NewButton(points, dataColours[k], "Color");
    pointsLayout->addWidget(colour, 1 + k, 3);
    QCheckBox* lineCheck = NewCheck(points, lineChecks[k], "");
    lineCheck->setEnabled(false);
    pointsLayout->addWidget(lineCheck, 1 + k, 4);
    connect(colour, &QPushButton::clicked, this, [this, k] { ColourChoose(k == 0 ? settings().obsColor : settings().resColor); });
    connect(size, &UpDownButtons::stepped, this, [this, k](int step) { PointSizeStep(k, step); });
  }
  samples->addWidget(points);
  samples->addStretch();
  auto* settingsRow = new FlowLayout;
  ColumnAdd(this, settingsRow, exits);
  ColumnAdd(this, settingsRow, plots, 1);
  layout->addLayout(settingsRow);
  layout->addWidget(perturb);
  auto* plotRow = new FlowLayout;
  ColumnAdd(this, plotRow, axes, 1);
  ColumnAdd(this, plotRow, samples, 1);
  layout->addLayout(plotRow);
  layout->addStretch(1);

  // The edits are looked up by identifier, so this has to come after they are created. The last
  // two numbers are the range for the buttons: 0 to 99 refits, 1 to 12 runs.
  UpDownBuddy(minimumSpin, Edit(kPerturbMinEdit), 0, 99);
  UpDownBuddy(maximumSpin, Edit(kPerturbMaxEdit), 0, 99);
  UpDownBuddy(runsSpin, Edit(kMaxRunsToPlotEdit), 1, 12);
  // The clicked signal comes from the user's action and not from setChecked, which is why
  // OnInitDialog calls PerturbControlsEnable itself after setting the box.
  connect(stop, &QCheckBox::clicked, this, [this] { PerturbControlsEnable(); });
  for (int id : {kPerturbMinEdit, kPerturbMaxEdit, kMaxRunsToPlotEdit, kMaxIterationsEdit, kSignificantFiguresEdit})
    Edit(id)->setMaximumWidth(70);
}

// Searches all descendants for an object whose name is the decimal identifier and whose type
// matches. Otherwise the result is null, and callers use it unchecked, so an identifier passed
// here must belong to a line edit created in the constructor.
QLineEdit* CPreferenceFitting::Edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }
QCheckBox* CPreferenceFitting::Check(int id) const { return findChild<QCheckBox*>(QString::number(id)); }

void CPreferenceFitting::Load(const PreferenceSet& s) {
  form_.Load(s);
  // The format is not part of the binding, so it is carried beside the form, here and in Store.
  paramFmt = s.paramFmt;
}

// On this page paramFmt changes only when OnKillActive succeeds; until then the format written is
// the one that was loaded.
void CPreferenceFitting::Store(PreferenceSet& s) const {
  form_.Store(s);
  // The page makes formats of at most nine characters ("%29.22E").
  std::snprintf(s.paramFmt, sizeof s.paramFmt, "%s", paramFmt.c_str());
}

// The order matters: the stop box must be set before PerturbControlsEnable reads it, and the
// swatches need their two items before SwatchesShow fills them.
void CPreferenceFitting::OnInitDialog() {
  form_.Fill();
  // The box stays unchecked when it was left unchecked: the largest double
  // marks "no fractional-change test".
  const double fractionalChange = settings().perturbFractChg;
  // Both comparisons are strict, so DBL_MAX itself, NO_VALUE or anything lower, and a NaN all
  // leave the box unchecked.
  Check(kPerturbStopCheck)->setChecked(fractionalChange > NO_VALUE && fractionalChange < DBL_MAX);
  int width = 0;
  int precision = 0;
  char letter = 0;
  // All three parts must be read for the format to count. "%15.8E" gives precision 8 and so 9
  // figures, one digit standing before the point; "%.4g" has no width, fails to match and falls
  // back to 9.
  significantFigures_ = std::sscanf(paramFmt.c_str(), "%%%d.%d%c", &width, &precision, &letter) == 3 ? precision + 1 : 9;
  TextSet(Edit(kSignificantFiguresEdit), std::to_string(significantFigures_));

  for (int k = 0; k < 6; ++k) {
    // In the preferences both columns can be edited. On the fitting screen only the column for the
    // current kind of fit can, and the other still shows its values.
    Edit(kExitRows[k].velocity)->setEnabled(preferenceMode || !equilibriumFit);
    Edit(kExitRows[k].equilibrium)->setEnabled(preferenceMode || equilibriumFit);
  }
  PerturbControlsEnable();
  // Outside the preferences the line boxes become available and the default criterion is hidden.
  // Hidden radios keep their checked state.
  if (!preferenceMode) {
    for (int id : {kDataLineCheck, kResidualLineCheck}) Check(id)->setEnabled(true);
    for (int id : {kCriterionGroup, kChiSquareRadio, kStandardDeviationRadio, kAbsoluteDeviationsRadio})
      findChild<QWidget*>(QString::number(id))->hide();
  }
  curveSwatch_->mode = CSwatch::kLineSamples;
  curveSwatch_->ItemsInit(2);
  dataSwatch_->mode = CSwatch::kMarkerSamples;
  dataSwatch_->ItemsInit(2);
  SwatchesShow();
}

// Follows the stop box: the fraction and the minimum matter only with the test on, while the
// maximum stays editable either way. A disabled minimum still counts in OnKillActive, where a
// smaller maximum is raised to it.
void CPreferenceFitting::PerturbControlsEnable() {
  const bool on = Check(kPerturbStopCheck)->isChecked();
  Edit(kPerturbFractionEdit)->setEnabled(on);
  Edit(kPerturbMinEdit)->setEnabled(on);
  findChild<QWidget*>(QString::number(kPerturbMinSpin))->setEnabled(on);
}

// The swatches hold copies of the sizes and colours, so this must run after every change to those
// settings. Item 0 is the first curve or the data, item 1 the second curve or the residuals; both
// items must already exist.
void CPreferenceFitting::SwatchesShow() {
  const PreferenceValues& p = settings();
  curveSwatch_->items[0].size = p.calc0Width;
  curveSwatch_->items[0].colour = static_cast<COLORREF>(p.calc0Color);
  curveSwatch_->items[1].size = p.calc1Width;
  curveSwatch_->items[1].colour = static_cast<COLORREF>(p.calc1Color);
  dataSwatch_->items[0].size = p.fitExpScreenPointSize;
  dataSwatch_->items[0].colour = static_cast<COLORREF>(p.obsColor);
  dataSwatch_->items[1].size = p.fitResidScreenPointSize;
  dataSwatch_->items[1].colour = static_cast<COLORREF>(p.resColor);
  curveSwatch_->update();
  dataSwatch_->update();
}

void CPreferenceFitting::ColourChoose(int32_t& colour) {
  const QColor chosen = QColorDialog::getColor(QColorOf(static_cast<COLORREF>(colour)), this);
  // Cancelling the dialog returns an invalid colour, and the setting is then left as it was.
  if (!chosen.isValid()) return;
  colour = static_cast<int32_t>(ColorRefOf(chosen));
  SwatchesShow();
}

bool CPreferenceFitting::LineWidthStep(int curve, int step) {
  int32_t& width = curve == 0 ? settings().calc0Width : settings().calc1Width;
  const int32_t next = width + step;
  // A step out of range is refused, not clamped: 20 + 1 leaves the width at 20. The new width is
  // what is tested, so a loaded width of 0 can still be stepped up to 1.
  if (next < 1 || next > 20) {
    SystemSoundPlay(SystemSound::Question);
    return false;
  }
  width = next;
  SwatchesShow();
  return true;
}

// Shares its name with the brunvel function that knows the sequence of sizes, so the calls inside
// need the namespace; unqualified, the name would find this member instead.
bool CPreferenceFitting::PointSizeStep(int which, int step) {
  int32_t& size = which == 0 ? settings().fitExpScreenPointSize : settings().fitResidScreenPointSize;
  // This page shows a size only as a swatch, where 0 and -1 look the same as
  // 1 (one pixel), so both are passed over; the plot-appearance window, whose
  // spin shows the number, steps through them.
  std::optional<int> next = brunvel::PointSizeStep(size, step);
  while (next && (*next == 0 || *next == -1)) next = brunvel::PointSizeStep(*next, step);
  // The sequence may end on the first step or while 0 and -1 are being passed over. The setting
  // has not been touched in either case, so the old size stays.
  if (!next) {
    SystemSoundPlay(SystemSound::Question);
    return false;
  }
  size = *next;
  SwatchesShow();
  return true;
}

// Checks the page, takes its values into the form and puts them in order; returning false reports
// that the page was not accepted. The significant figures are checked first, so a bad number there
// is refused before the form takes anything.
bool CPreferenceFitting::OnKillActive() {
  bool whole = false;
  // The flag is false for an empty box, for text such as 7.5 and for a number too large for an
  // int, so all of these get the first warning.
  const int figures = Edit(kSignificantFiguresEdit)->text().trimmed().toInt(&whole);
  if (!whole) {
    Warning("Enter an integer.");
    return false;
  }
  if (figures < kMinSignificantFigures || figures > kMaxSignificantFigures) {
    Warning(fmt::sprintf("Enter an integer between %d and %d.", kMinSignificantFigures, kMaxSignificantFigures));
    return false;
  }
  if (!form_.Take()) return false;
  significantFigures_ = figures;

  // A fractional change of 1 or more is 1, one of 0 or less 0.01; with the
  // test switched off it is the largest double. At least the minimum number
  // of refits is done.
  PreferenceValues& p = settings();
  // Must follow Take, which brings in the typed value: 1.5 becomes 1, -0.2 becomes 0.01 and 0.3
  // stays.
  if (p.perturbFractChg >= 1.0)
    p.perturbFractChg = 1.0;
  else if (p.perturbFractChg <= 0.0)
    p.perturbFractChg = 0.01;
  // Must come after the limits above. The other way round, DBL_MAX would count as 1 or more and be
  // cut to 1, and the test would appear switched on the next time the page is filled.
  if (!Check(kPerturbStopCheck)->isChecked()) p.perturbFractChg = DBL_MAX;
  // With a minimum of 3 and a maximum of 2, the maximum becomes 3.
  if (p.perturbMax < p.perturbMin) p.perturbMax = p.perturbMin;
  // The width fits a sign, one digit, the point, figures - 1 decimals and a four-character
  // exponent such as E+05, which adds up to figures + 6. Nine figures give "%15.8E", which
  // OnInitDialog reads back as nine. A three-digit exponent makes the text one character wider,
  // since printf treats the width as a minimum.
  paramFmt = fmt::sprintf("%%%d.%d%c", significantFigures_ + 6, significantFigures_ - 1, 'E');
  return true;
}
