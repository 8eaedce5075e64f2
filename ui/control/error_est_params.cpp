// The error-estimation page's controls and their enabling.
#include "ui/control/error_est_params.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/data/values/core_capacities.h"
#include "files/control/control_file_record.h"
#include "ui/framework/text_conversions.h"
#include "ui/preferences/page_controls.h"
#include "util/value_text_formats.h"

namespace brunvel {

using namespace pages;

namespace {

// One parameter class in the increments group: the identifiers of its edit box and label, the
// label's text, and whether "abs" stands beside the box because the increment is an absolute
// change.
struct IncrementBox {
  int box;
  int label;
  const char* text;
  bool absLabel;
};
// The position in this table is also the index into increments_ and data.increments, and it must
// match the order in Increments(). Index 7, for example, is "Men, base" here and FIncMb there. A
// mismatch would compile and silently swap two parameters' increments.
constexpr IncrementBox kIncrementBoxes[kFStatIncrements] = {
    {CErrorEstParams::kMolarMassIncrementEdit, 3385, "M", false},
    {3367, 3386, "s", false},
    {3403, 3404, "D", false},
    {3368, 3387, "Dens incr", false},
    {3369, 3388, "Ext coeff", false},
    {3370, 3389, "K, kf, kr", false},
    {3371, 3390, "cLoad", false},
    {CErrorEstParams::kMeniscusBaseIncrementEdit, 3391, "Men, base", true},
    {3373, 3392, "yOff", true},
    {3405, 3406, "f/fo", false},
    {3374, 3393, "Ks", false},
    {3401, 3402, "Ks2", false},
    {3375, 3394, "BM1", false},
    {3399, 3400, "CM1", false},
    {3376, 3395, "Theta", false},
    {3378, 3382, "Temp", false},
    {3379, 3383, "Dens", false},
    {3380, 3384, "ViscR", false},
    {3377, 3610, "Aux1", false},
    {CErrorEstParams::kAux2IncrementEdit, 3609, "Aux2", false},
};

// The preference set's increments in the page's order.
template <class Set>
auto Increments(Set& p) {
  // Returns pointers into the set rather than copies. A const set, as in Load, gives pointers to
  // const, and a writable one, as in Store, gives pointers to write through. They are valid for as
  // long as the set lives.
  return std::array{&p.FIncM,   &p.FIncS,  &p.FIncD,   &p.FIncDensIncr, &p.FIncExtCoeff, &p.FIncK,     &p.FIncLoadConc,
          &p.FIncMb,  &p.FIncYOff, &p.FIncF, &p.FIncKs,       &p.FIncKs2,      &p.FIncBM1,   &p.FIncCM1,
          &p.FIncTheta, &p.FIncTemp, &p.FIncDens, &p.FIncViscR, &p.FIncUserAux1, &p.FIncUserAux2};
}

double DoubleRead(const QLineEdit* box) { return TextToDouble(TextOf(box)); }

}  // namespace

// Builds the controls and sorts them by the method that needs them: the F-statistics ones are
// gathered in fstatControls_, while the fit count and the noise have members of their own for
// MethodShow.
CErrorEstParams::CErrorEstParams(QWidget* parent) : CPreferencePage("Error estimation control", parent) {
  auto* layout = new QGridLayout(this);
  method_ = new QButtonGroup(this);
  // A method's position becomes its button id, so this order must agree with the method constants
  // that MethodShow compares against.
  const std::pair<int, const char*> methods[] = {{kNoErrorEstimationRadio, "No error estimation"},
                                                 {kBootstrapRadio, "Bootstrap with replacement (random subsets)"},
                                                 {kMonteCarloRadio, "Monte Carlo (noise added to simulated best fit)"},
                                                 {kFStatisticsRadio, "Calculate F-statistics"}};
  auto* methodColumn = new QVBoxLayout;
  for (int i = 0; i < 4; ++i) {
    QRadioButton* radio = NewRadio(this, methods[i].first, methods[i].second);
    method_->addButton(radio, i);
    methodColumn->addWidget(radio);
    // clicked is sent for a user's click and not for setChecked, so MethodShow can check a radio
    // without calling itself again.
    connect(radio, &QRadioButton::clicked, this, [this, i] { MethodShow(i); });
  }
  layout->addLayout(methodColumn, 0, 0);

  auto* boxes = new QGridLayout;
  // Adds one line of label and box and returns both, because the label has to be greyed together
  // with its box.
  const auto row = [this, boxes](int at, int labelId, const char* text, int boxId) {
    QLabel* label = NewLabel(this, text, labelId);
    QLineEdit* box = NewEdit(this, boxId);
    box->setFixedWidth(QFontMetrics(box->font()).horizontalAdvance("0.000000E+00") + 12);
    boxes->addWidget(label, at, 0);
    boxes->addWidget(box, at, 1);
    return std::pair{label, box};
  };
  auto [fitsLabel, nSubsets] =
      row(0, kAdditionalFitsLabel, "Number of additional fits to be done", kAdditionalFitsEdit);
  auto [noiseLabel, noise] = row(1, kNoiseLabel, "Noise standard deviation", kNoiseEdit);
  auto [confidenceLabel, confidence] = row(2, kConfidenceLabel, "Confidence level (0.6827 - 0.999)", kConfidenceEdit);
  auto [triesLabel, tries] = row(3, kMaxTriesLabel, "Maximum tries to achieve this confidence level", kMaxTriesEdit);
  auto [errorLabel, errInConf] = row(4, kConfidenceErrorLabel, "Allowed error in confidence", kConfidenceErrorEdit);
  fitsLabel_ = fitsLabel;
  nSubsets_ = nSubsets;
  noiseLabel_ = noiseLabel;
  noise_ = noise;
  confidence_ = confidence;
  tries_ = tries;
  errInConf_ = errInConf;
  layout->addLayout(boxes, 0, 1);

  auto* formulas = NewGroup(this, "Formula to use for F", kFormulaGroup);
  auto* formulaLayout = new QVBoxLayout(formulas);
  formula_ = new QButtonGroup(this);
  // Qt takes a single & in a button's text as the mark of a shortcut key; the doubled one shows as
  // a plain ampersand.
  const std::pair<int, const char*> formulaRadios[] = {{kBrunvelFRadio, "F used by Brunvel"},
                                                       {kPemberlyQuillRadio, "Pemberly && Quill eq 35"},
                                                       {kNonLinF1Radio, "NonLin F1"},
                                                       {kNonLinF2Radio, "NonLin F2"},
                                                       {kMarrowTesselRadio, "Marrow && Tessel eq 5.30"}};
  for (int i = 0; i < 5; ++i) {
    QRadioButton* radio = NewRadio(formulas, formulaRadios[i].first, formulaRadios[i].second);
    // The id is the formula number kept in data.fFormula, so reordering the radios would change
    // what stored settings mean.
    formula_->addButton(radio, i);
    formulaLayout->addWidget(radio);
    fstatControls_.push_back(radio);
  }
  layout->addWidget(formulas, 1, 0, Qt::AlignTop);

  auto* increments =
      NewGroup(this, "Initial increments by parameter class (fractional change, except \"abs\" are absolute change)",
               kIncrementsGroup);
  auto* grid = new QGridLayout(increments);
  for (int i = 0; i < kFStatIncrements; ++i) {
    const IncrementBox& spec = kIncrementBoxes[i];
    // Ten rows to a block, and three columns to a block for label, box and "abs". Index 13 gives
    // row 3 and column 3, so its box is in column 4.
    const int r = i % 10, c = (i / 10) * 3;
    QLabel* label = NewLabel(increments, spec.text, spec.label);
    increments_[i] = NewEdit(increments, spec.box);
    increments_[i]->setFixedWidth(QFontMetrics(font()).horizontalAdvance("0.000000") + 12);
    grid->addWidget(label, r, c, Qt::AlignRight);
    grid->addWidget(increments_[i], r, c + 1);
    if (spec.absLabel)
      grid->addWidget(NewLabel(increments, "abs",
                               spec.box == kMeniscusBaseIncrementEdit ? kMeniscusBaseAbsLabel : kYOffsetAbsLabel),
                      r, c + 2);
  }
  layout->addWidget(increments, 1, 1);

  testGridButton_ = NewButton(this, kTestGridButton, "Test FStat grid");
  layout->addWidget(testGridButton_, 2, 1, Qt::AlignRight);
  connect(testGridButton_, &QPushButton::clicked, this, [this] {
    OnKillActive();
    if (testGrid) testGrid(data);
  });

  // Joins the formula radios added in the loop above. Disabling a group box in Qt also disables
  // its children, so the increment boxes need no entries of their own.
  fstatControls_.insert(fstatControls_.end(),
                        {confidenceLabel, confidence_, triesLabel, tries_, errorLabel, errInConf_, formulas, increments});
}

// Copies the settings into data without touching the controls; OnInitDialog shows them afterwards.
void CErrorEstParams::Load(const PreferenceSet& set) {
  data.errEstMethod = set.errEstMethod;
  data.fStatistics = set.FStatistics;
  data.fFormula = set.FFormula;
  data.noiseStdDev = set.monteCarloStdDev;
  data.confidenceLevel = set.confidenceLevel;
  data.nSubsets = set.nSubsets;
  data.triesMax = set.FS_maxAddlFits;
  data.errInConf = set.FStatErrInConf;
  const auto increments = Increments(set);
  // Takes over the whole element, whereas the page edits just its value member; anything else in
  // it returns unchanged through Store.
  for (int i = 0; i < kFStatIncrements; ++i) data.increments[i] = *increments[i];
}

// Writes from data and not from the boxes, so typed values arrive here only after OnKillActive has
// accepted them.
void CErrorEstParams::Store(PreferenceSet& set) const {
  set.errEstMethod = data.errEstMethod;
  set.FStatistics = data.fStatistics;
  set.FFormula = data.fFormula;
  set.monteCarloStdDev = data.noiseStdDev;
  set.confidenceLevel = data.confidenceLevel;
  set.nSubsets = data.nSubsets;
  set.FS_maxAddlFits = data.triesMax;
  set.FStatErrInConf = data.errInConf;
  auto increments = Increments(set);
  for (int i = 0; i < kFStatIncrements; ++i) *increments[i] = data.increments[i];
}

void CErrorEstParams::OnInitDialog() {
  noise_->setText(CompactNumberText(data.noiseStdDev));
  confidence_->setText(CompactNumberText(data.confidenceLevel));
  errInConf_->setText(CompactNumberText(data.errInConf));
  for (int i = 0; i < kFStatIncrements; ++i) increments_[i]->setText(CompactNumberText(data.increments[i].value));
  tries_->setText(QString::fromStdString(IntText(data.triesMax, false)));
  nSubsets_->setText(QString::fromStdString(IntText(data.nSubsets, false)));
  // A formula number without a radio leaves the group unchecked; OnKillActive then finds
  // checkedId() at -1 and keeps the stored number.
  if (QAbstractButton* radio = formula_->button(data.fFormula)) radio->setChecked(true);
  testGridButton_->setVisible(thePreferences.developerMode && testGrid != nullptr);
  // Comes after the boxes are filled, because MethodShow may replace the number of additional fits
  // just shown and also sets which controls are enabled.
  MethodShow(ErrorEstimationMethodShown(data.errEstMethod, data.fStatistics));
}

// Checks the method's radio, offers a number of fits for the two resampling methods and enables
// what the method uses. A value outside the range from kBootstrap to kFStatistics is treated as no
// error estimation, so the button lookup has a valid id.
void CErrorEstParams::MethodShow(int method) {
  const int shown = method >= kBootstrap && method <= kFStatistics ? method : kNoErrorEstimation;
  method_->button(shown)->setChecked(true);
  const bool fits = shown == kBootstrap || shown == kMonteCarlo;
  if (fits) {
    // The number the page last filled in, not what the box holds now.
    const int32_t offered = AdditionalFitsShown(data.nSubsets, shown);
    // If the offer equals the stored number, the box is left alone, and a number typed there but
    // not yet stored survives a change between the two methods.
    if (offered != data.nSubsets) {
      data.nSubsets = offered;
      nSubsets_->setText(QString::number(offered));
    }
  }
  nSubsets_->setEnabled(fits);
  fitsLabel_->setEnabled(fits);
  noise_->setEnabled(shown == kMonteCarlo);
  noiseLabel_->setEnabled(shown == kMonteCarlo);
  for (QWidget* control : fstatControls_) control->setEnabled(shown == kFStatistics);
}

// Collects the boxes into a separate values object, lets ErrorEstimationLeave check it, and moves
// it into data only if the page may be left. When the result is false, data is as it was before.
bool CErrorEstParams::OnKillActive() {
  ErrorEstimationValues values;
  values.radio = method_->checkedId();
  values.noiseStdDev = DoubleRead(noise_);
  values.confidenceLevel = DoubleRead(confidence_);
  values.nSubsets = CStringToInt(TextOf(nSubsets_));
  // Goes in as stored and is read back below, since ErrorEstimationLeave works on values in place.
  values.errEstMethod = data.errEstMethod;
  const std::vector<std::string> warnings = ErrorEstimationLeave(values);
  // Monte Carlo has no other warning than the noise's: told once is enough.
  const bool toldBefore = noiseMissingTold_;
  // With the noise missing, the first attempt shows the warnings, sets noiseMissingTold_ and stays
  // on the page; the second shows none, stores the values and leaves. This method does not clear
  // the flag, so later attempts pass in the same way.
  if (!(values.noiseMissing && toldBefore))
    for (const std::string& warning : warnings) Warning(warning);
  if (values.noiseMissing && !toldBefore) {
    noiseMissingTold_ = true;
    noise_->setFocus();
    noise_->selectAll();
    return false;
  }
  data.errEstMethod = values.errEstMethod;
  data.fStatistics = values.fStatistics;
  data.nSubsets = values.nSubsets;
  data.noiseStdDev = values.noiseStdDev;
  data.confidenceLevel = values.confidenceLevel;
  // The check may have altered the level, so the box is rewritten to show what was stored. For the
  // other methods the box is disabled and keeps its text.
  if (data.fStatistics) confidence_->setText(CompactNumberText(data.confidenceLevel));
  if (formula_->checkedId() >= 0) data.fFormula = formula_->checkedId();
  data.triesMax = CStringToInt(TextOf(tries_));
  data.errInConf = DoubleRead(errInConf_);
  // Assigns the value member alone, leaving the rest of the element as loaded.
  for (int i = 0; i < kFStatIncrements; ++i) data.increments[i].value = DoubleRead(increments_[i]);
  return true;
}

// Asks whether the record's other confidence levels should follow its main one. The levels are
// pointers into the record, so a Yes changes it in place and the record must stay alive and
// unmoved while the prompt is open. Any other answer changes nothing.
void ConfidenceLevelsOffer(ControlFileRecord& record) {
  const std::vector<double*> levels = ControlConfidenceLevels(record);
  const int32_t count = ConfidenceLevelsOther(levels, record.confidenceLevel);
  // With no differing level there is nothing to ask about.
  if (count <= 0) return;
  PromptRequest question;
  question.text = ConfidenceLevelsQuestion(count, record.confidenceLevel);
  question.icon = PromptIcon::Warning;
  question.buttons = PromptButtons::YesNo;
  if (PromptService::Show(question) == PromptAnswer::Yes) ConfidenceLevelsApply(levels, record.confidenceLevel);
}

}  // namespace brunvel
