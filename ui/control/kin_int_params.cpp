// The kinetic-integration page's boxes and method radios.
#include "ui/control/kin_int_params.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QVBoxLayout>

#include <cmath>

#include "screens/control/claverie_grid.h"
#include "ui/framework/text_conversions.h"
#include "ui/preferences/page_controls.h"
#include "util/value_text_formats.h"

namespace brunvel {

using namespace pages;

namespace {

using KinIntId = CKinIntParams::ControlId;

// One numeric box of the page. An entry's position in kBoxes is also its slot in boxes_, and the
// constructor, OnInitDialog and OnKillActive all address the boxes by that number. Moving an entry
// therefore means changing all three, or a text ends up in another field of the page data.
struct BoxSpec {
  int id;
  const char* label;
};
// In the order of the page data: the step limit, seven doubles, two integers.
constexpr BoxSpec kBoxes[10] = {
    {KinIntId::kMaxStepsEdit, "Maximum integration steps allowed"},
    {KinIntId::kFunctionChangeEdit, "Fractional change of conservation+equilibrium function magnitude between iterations"},
    {KinIntId::kComponentChangeEdit, "Fractional change of component concentration magnitude between iterations"},
    {KinIntId::kAccuracyEdit, "Fractional accuracy required"},
    {KinIntId::kMinStepEdit, "Minimum step size allowed (may be 0)"},
    {KinIntId::kReverseRateEdit, "Reverse rate constant to be used when an equilibrium constant is specified"},
    {KinIntId::kEquilibratedChangeEdit, "Maximum fractional change for all species to declare equilibrated"},
    {KinIntId::kConcTChangeLimitEdit,
     "When conc(t) output is being produced, limit the fractional change of any concentration to"},
    {KinIntId::kStepHalvingsEdit, "How many times the kinetic integrator step size can be halved (initial step size=1 sec)"},
    {KinIntId::kStepDoublingsEdit, "How many times the maximum number of kinetic integrator steps can be doubled"},
};

// One method group with its two rows of radios. A radio's position in its array becomes its button
// id, which is neither its template identifier nor its method code. Code 2, for example, is at
// position 1 of the analytic row but at position 0 of the other row.
struct MethodGroupSpec {
  int id;
  const char* title;
  int analytic[4];    // radios of codes 1, 2, 4, 3
  int noAnalytic[3];  // radios of codes 2, 4, 3
  bool integrators;   // the integrators can be chosen
};
// The order matches data.methods: initial, during the run, equilibrium fitting. The same group
// number indexes analytic_, noAnalytic_ and indices_.
constexpr MethodGroupSpec kGroups[3] = {
    {KinIntId::kInitialGroup,
     "Initial equilibration",
     {KinIntId::kInitialAnalyticRadio, KinIntId::kInitialBulStRadio, KinIntId::kInitialSEulExRadio, KinIntId::kInitialNRRadio},
     {KinIntId::kInitialNoAnalyticBulStRadio, KinIntId::kInitialNoAnalyticSEulExRadio, KinIntId::kInitialNoAnalyticNRRadio},
     true},
    {KinIntId::kRunGroup,
     "Equilibration during run",
     {KinIntId::kRunAnalyticRadio, KinIntId::kRunBulStRadio, KinIntId::kRunSEulExRadio, KinIntId::kRunNRRadio},
     {KinIntId::kRunNoAnalyticBulStRadio, KinIntId::kRunNoAnalyticSEulExRadio, KinIntId::kRunNoAnalyticNRRadio},
     true},
    {KinIntId::kFitGroup,
     "Equilibrium fitting",
     {KinIntId::kFitAnalyticRadio, KinIntId::kFitBulStRadio, KinIntId::kFitSEulExRadio, KinIntId::kFitNRRadio},
     {KinIntId::kFitNoAnalyticBulStRadio, KinIntId::kFitNoAnalyticSEulExRadio, KinIntId::kFitNoAnalyticNRRadio},
     false},
};

// Adds one caption and its box as a row of the given grid and returns the box for boxes_. The
// width holds a number in the form 0.000000E+00 plus 12 pixels; a longer text can still be typed
// and scrolls inside the box.
QLineEdit* BoxOf(QWidget* page, const BoxSpec& spec, QGridLayout* grid, int row) {
  QLabel* label = NewLabel(page, spec.label);
  label->setWordWrap(true);
  QLineEdit* box = NewEdit(page, spec.id);
  box->setFixedWidth(QFontMetrics(box->font()).horizontalAdvance("0.000000E+00") + 12);
  grid->addWidget(label, row, 0);
  grid->addWidget(box, row, 1);
  return box;
}

}  // namespace

CKinIntParams::CKinIntParams(QWidget* parent) : CPreferencePage("Kinetics/equilibrium control", parent) {
  auto* layout = new QGridLayout(this);
  const QString blueTitle = "QGroupBox::title { color: rgb(0, 0, 255); }";

  auto* top = new QGridLayout;
  // The boxes appear here in another order than in kBoxes: 1 and 2 belong to the Newton-Raphson
  // group and 6 to 9 to the load group, but each keeps its own slot in boxes_. The row count grows
  // with every box added, so each one lands below the last.
  for (int i : {0, 3, 4, 5}) boxes_[i] = BoxOf(this, kBoxes[i], top, static_cast<int>(top->rowCount()));
  layout->addLayout(top, 0, 0);

  auto* newton = NewGroup(this, "Convergence criteria for Newton-Raphson successive approximation", kNewtonGroup);
  newton->setStyleSheet(blueTitle);
  auto* newtonGrid = new QGridLayout(newton);
  boxes_[1] = BoxOf(newton, kBoxes[1], newtonGrid, 0);
  boxes_[2] = BoxOf(newton, kBoxes[2], newtonGrid, 1);
  layout->addWidget(newton, 1, 0);

  // A group title holds one line: the two lines of the title are joined.
  auto* loads = NewGroup(this, "Variables for the equilibration of load concentrations done before each iteration");
  auto* loadsGrid = new QGridLayout(loads);
  for (int i = 6; i < 10; ++i) boxes_[i] = BoxOf(loads, kBoxes[i], loadsGrid, i - 6);
  layout->addWidget(loads, 2, 0);

  auto* methods = new QVBoxLayout;
  for (int g = 0; g < 3; ++g) {
    const MethodGroupSpec& spec = kGroups[g];
    auto* group = NewGroup(this, spec.title, spec.id);
    group->setStyleSheet(blueTitle);
    auto* grid = new QGridLayout(group);
    const char* columns[4] = {"Analytic", "BulSt", "SEulEx", "N-R"};
    for (int c = 0; c < 4; ++c) grid->addWidget(NewLabel(group, columns[c]), 0, c + 1, Qt::AlignCenter);
    // ControlId has a single pair of row label identifiers for the three groups, so only the first
    // group's labels carry them.
    grid->addWidget(NewLabel(group, "Analytic solution", g == 0 ? kAnalyticLabel : -1), 1, 0);
    grid->addWidget(NewLabel(group, "No analytic solution", g == 0 ? kNoAnalyticLabel : -1), 2, 0);
    // Each row needs a button group of its own. All seven radios share one parent widget, and
    // without separate groups checking a radio in one row would clear the choice in the other.
    analytic_[g] = new QButtonGroup(this);
    noAnalytic_[g] = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
      QRadioButton* radio = NewRadio(group, spec.analytic[i], "");
      analytic_[g]->addButton(radio, i);
      grid->addWidget(radio, 1, i + 1, Qt::AlignCenter);
      // Integrators (codes 2 and 4) are no choice for equilibrium fitting.
      if (!spec.integrators && (i == 1 || i == 2)) radio->hide();
    }
    // This row has no radio under "Analytic", so its positions are one lower than in the row
    // above: radio 0 goes to grid column 2, under "BulSt", and radio 2 to column 4, under "N-R".
    for (int i = 0; i < 3; ++i) {
      QRadioButton* radio = NewRadio(group, spec.noAnalytic[i], "");
      noAnalytic_[g]->addButton(radio, i);
      grid->addWidget(radio, 2, i + 2, Qt::AlignCenter);
      // Only N-R stays visible for equilibrium fitting. The hidden radios remain in the button
      // group, so the positions of the others do not shift.
      if (!spec.integrators && i < 2) radio->hide();
    }
    methods->addWidget(group);
  }
  methods->addStretch();
  // The method groups fill the right column beside the three blocks on the left, hence the span of
  // three rows.
  layout->addLayout(methods, 0, 1, 3, 1);
}

// Fills only the page data; the controls show it once OnInitDialog runs. Element 0 of each method
// pair is for models without an analytic solution, element 1 for those with one, and Store writes
// them back in the same order.
void CKinIntParams::Load(const PreferenceSet& set) {
  data.maxKIntSteps = set.maxKIntSteps;
  data.NRfChgMin = set.NRfChgMin;
  data.NRChgMin = set.NRChgMin;
  data.kIntAccuracy = set.kIntAccuracy;
  data.minKIntStep = set.minKIntStep;
  data.krEquilibrium = set.krEquilibrium;
  data.equilMaxChg = set.equilMaxChg;
  data.stepChgLimit = set.stepChgLimit;
  data.stepSizeHalved = set.stepSizeHalved;
  data.numSteps = set.numSteps;
  const int32_t* methods[3] = {set.initialEquilKinMeth, set.runEquilKinMeth, set.equilibFitEquilKinMeth};
  for (int g = 0; g < 3; ++g) data.methods[g] = {methods[g][0], methods[g][1]};
}

// Writes the page data, not the texts in the boxes, so an edit reaches the preferences only after
// OnKillActive has read the controls.
void CKinIntParams::Store(PreferenceSet& set) const {
  set.maxKIntSteps = data.maxKIntSteps;
  set.NRfChgMin = data.NRfChgMin;
  set.NRChgMin = data.NRChgMin;
  set.kIntAccuracy = data.kIntAccuracy;
  set.minKIntStep = data.minKIntStep;
  set.krEquilibrium = data.krEquilibrium;
  set.equilMaxChg = data.equilMaxChg;
  set.stepChgLimit = data.stepChgLimit;
  set.stepSizeHalved = data.stepSizeHalved;
  set.numSteps = data.numSteps;
  int32_t* methods[3] = {set.initialEquilKinMeth, set.runEquilKinMeth, set.equilibFitEquilKinMeth};
  // The preference set keeps a count beside each method array. Both elements are written below, so
  // each count becomes 2 whatever it was before.
  int32_t* counts[3] = {&set.initialEquilKinMethCount, &set.runEquilKinMethCount, &set.equilibFitEquilKinMethCount};
  for (int g = 0; g < 3; ++g) {
    methods[g][0] = data.methods[g][0];
    methods[g][1] = data.methods[g][1];
    *counts[g] = 2;
  }
}

void CKinIntParams::OnInitDialog() {
  boxes_[0]->setText(QString::fromStdString(Int64Text(data.maxKIntSteps, false)));
  const double doubles[7] = {data.NRfChgMin,     data.NRChgMin,      data.kIntAccuracy, data.minKIntStep,
                             data.krEquilibrium, data.equilMaxChg, data.stepChgLimit};
  // Box 0 holds the step limit, so double i is shown in box i + 1. The list above must keep the
  // order of kBoxes entries 1 to 7, as must the one in OnKillActive.
  for (int i = 0; i < 7; ++i) boxes_[i + 1]->setText(CompactNumberText(doubles[i]));
  boxes_[8]->setText(QString::fromStdString(IntText(data.stepSizeHalved, false)));
  boxes_[9]->setText(QString::fromStdString(IntText(data.numSteps, false)));
  for (int g = 0; g < 3; ++g) {
    // The indices are remembered as well as shown. If an index has no button, button() returns
    // null, no radio gets checked, and OnKillActive falls back on the remembered value.
    indices_[g] = {NoAnalyticRowIndex(data.methods[g][0]), AnalyticRowIndex(data.methods[g][1])};
    if (QAbstractButton* radio = noAnalytic_[g]->button(indices_[g][0])) radio->setChecked(true);
    if (QAbstractButton* radio = analytic_[g]->button(indices_[g][1])) radio->setChecked(true);
  }
}

// Reads all controls back into the page data. It always returns true, so no entry on this page
// keeps the user from leaving it.
bool CKinIntParams::OnKillActive() {
  const double steps = std::trunc(RealValue(TextOf(boxes_[0])));
  // The range is tested before the cast because converting a double that does not fit into int64_t
  // is undefined. The bound 9.2e18 lies just under 2^63, about 9.223e18. A text giving 2500.7 is
  // stored as 2500; infinity, NaN or a number beyond the bound is stored as 0.
  data.maxKIntSteps = std::isfinite(steps) && std::fabs(steps) < 9.2e18 ? static_cast<int64_t>(steps) : 0;
  double* doubles[7] = {&data.NRfChgMin,     &data.NRChgMin,    &data.kIntAccuracy, &data.minKIntStep,
                        &data.krEquilibrium, &data.equilMaxChg, &data.stepChgLimit};
  for (int i = 0; i < 7; ++i) *doubles[i] = TextToDouble(TextOf(boxes_[i + 1]));
  data.stepSizeHalved = CStringToInt(TextOf(boxes_[8]));
  data.numSteps = CStringToInt(TextOf(boxes_[9]));
  // A row with no radio checked keeps the index it was shown with.
  for (int g = 0; g < 3; ++g) {
    // checkedId() is -1 when no radio of the row is checked.
    const int noAnalytic = noAnalytic_[g]->checkedId() >= 0 ? noAnalytic_[g]->checkedId() : indices_[g][0];
    const int analytic = analytic_[g]->checkedId() >= 0 ? analytic_[g]->checkedId() : indices_[g][1];
    data.methods[g] = {NoAnalyticRowCode(noAnalytic), AnalyticRowCode(analytic)};
  }
  return true;
}

}  // namespace brunvel
