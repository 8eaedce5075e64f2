// The Claverie page's boxes, grid regions and their point counts.
#include "ui/control/clav_params.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/framework/system_sound.h"
#include "ui/framework/text_conversions.h"
#include "ui/preferences/page_controls.h"
#include "util/value_text_formats.h"

namespace brunvel {

using namespace pages;

namespace {

using ClavParamsId = CClavParams::ControlId;
// The order here is shared by kDoubleLabels and by the value arrays in OnInitDialog and
// OnKillActive. Index 3, for example, is the initial sedimentation step and belongs to
// clavDtChange0; a change in one list has to be made in all four.
constexpr int kDoubleIds[5] = {ClavParamsId::kInitialTimeStepEdit, ClavParamsId::kConcentrationChangeEdit, ClavParamsId::kMinimumFractionEdit,
                               ClavParamsId::kSedimentationStepFirstEdit, ClavParamsId::kSedimentationStepNextEdit};
constexpr const char* kDoubleLabels[5] = {"Initial time step for simulation, sec", "Concentration fractional change",
                                          "Minimum fraction of total conc-\nentration to be considered",
                                          "Sedimentation time step initial fractional change",
                                          "Sedimentation time step subsequent fractional change"};
// Fit values come first, then simulation values, equilibrium before velocity in both pairs. The
// constructor's cell arithmetic and the default arrays in OnInitDialog and OnKillActive depend on
// this order.
constexpr int kDefaultIds[4] = {ClavParamsId::kFitEquilibriumPointsEdit, ClavParamsId::kFitVelocityPointsEdit,
                                ClavParamsId::kSimulateEquilibriumPointsEdit, ClavParamsId::kSimulateVelocityPointsEdit};
constexpr const char* kReadOnlyStyle = "background-color: rgb(255, 255, 192);";

QLineEdit* Box(QWidget* parent, int id, int width) {
  QLineEdit* box = NewEdit(parent, id);
  box->setFixedWidth(width);
  return box;
}

}  // namespace

// Creates the controls and connects the grid boxes; the values and the choice of which parts are
// visible follow in OnInitDialog, once data, preferenceUse and baseConcEdit have been set.
CClavParams::CClavParams(QWidget* parent) : CPreferencePage("Claverie control", parent) {
  auto* layout = new QGridLayout(this);
  // Measured from a sample number in the page's font, so the boxes grow with the font; the 12
  // pixels leave room for the frame and margins.
  const int width = QFontMetrics(font()).horizontalAdvance("0.000000E+00") + 12;
  auto* steps = new QGridLayout;
  for (int i = 0; i < 5; ++i) {
    steps->addWidget(NewLabel(this, kDoubleLabels[i]), i, 0);
    doubles_[i] = Box(this, kDoubleIds[i], width);
    steps->addWidget(doubles_[i], i, 1);
  }
  QLabel* triesLabel = NewLabel(this,
                                "Maximum number of times the time step can be halved to avoid negative concentrations "
                                "near the base");
  triesLabel->setWordWrap(true);
  steps->addWidget(triesLabel, 5, 0);
  tries_ = Box(this, kHalvingTriesEdit, width);
  steps->addWidget(tries_, 5, 1);
  layout->addLayout(steps, 0, 0);

  auto* negative = NewGroup(this, "After halving, if there are still negative concentrations");
  auto* negativeLayout = new QHBoxLayout(negative);
  negative_ = new QButtonGroup(this);
  // The button ids carry the meaning: 0 is Continue and 1 is Stop. OnInitDialog and OnKillActive
  // translate them to and from negativeContinue.
  negative_->addButton(NewRadio(negative, kContinueRadio, "Continue"), 0);
  negative_->addButton(NewRadio(negative, kStopRadio, "Stop"), 1);
  for (QAbstractButton* radio : negative_->buttons()) negativeLayout->addWidget(radio);
  layout->addWidget(negative, 1, 0);

  auto* spacing = NewGroup(this, "Grid spacing");
  auto* spacingGrid = new QGridLayout(spacing);
  QLabel* note = NewLabel(spacing,
                          "Divide the meniscus-base into up to 3 regions, each with a different spacing. The least dense "
                          "is 1.");
  note->setWordWrap(true);
  spacingGrid->addWidget(note, 0, 0, 1, 4);
  spacingGrid->addWidget(NewLabel(spacing, "Fraction"), 1, 1);
  spacingGrid->addWidget(NewLabel(spacing, "Density"), 1, 2);
  pointsLabel_ = NewLabel(spacing, "# points", kPointsLabel);
  spacingGrid->addWidget(pointsLabel_, 1, 3);
  const int small = QFontMetrics(font()).horizontalAdvance("0.000000") + 12;
  for (int r = 0; r < kGridRegions; ++r) {
    spacingGrid->addWidget(NewLabel(spacing, ("Region " + std::to_string(r + 1)).c_str()), r + 2, 0);
    fractions_[r] = Box(spacing, kFractionFirst + r, small);
    fractions_[r]->setMaxLength(19);
    densities_[r] = Box(spacing, kDensityFirst + r, small);
    points_[r] = Box(spacing, kPointsFirst + r, small);
    points_[r]->setReadOnly(true);
    points_[r]->setStyleSheet(kReadOnlyStyle);
    spacingGrid->addWidget(fractions_[r], r + 2, 1);
    spacingGrid->addWidget(densities_[r], r + 2, 2);
    spacingGrid->addWidget(points_[r], r + 2, 3);
    // textEdited is sent for the user's typing and not for setText, so filling the boxes from code
    // does not start these handlers.
    connect(densities_[r], &QLineEdit::textEdited, this, [this, r] { OnGridDensityChange(r); });
    // Region 1 gets no handler because its fraction is not typed; it follows from the other
    // regions.
    if (r > 0) connect(fractions_[r], &QLineEdit::textEdited, this, [this, r] { OnGridFractionChange(r); });
  }
  fractions_[0]->setReadOnly(true);  // region 1 holds the rest
  fractions_[0]->setStyleSheet(kReadOnlyStyle);
  layout->addWidget(spacing, 0, 1);

  defaults_ = NewGroup(this, "Default number of grid points", kDefaultPointsGroup);
  auto* defaultsGrid = new QGridLayout(defaults_);
  defaultsGrid->addWidget(NewLabel(defaults_, "Fit data", kFitDataLabel), 0, 1);
  defaultsGrid->addWidget(NewLabel(defaults_, "Simulate data", kSimulateDataLabel), 0, 2);
  defaultsGrid->addWidget(NewLabel(defaults_, "Sed eq", kEquilibriumLabel), 1, 0);
  defaultsGrid->addWidget(NewLabel(defaults_, "Sed vel", kVelocityLabel), 2, 0);
  for (int i = 0; i < 4; ++i) {
    defaultPoints_[i] = Box(defaults_, kDefaultIds[i], small);
    // Fills the table column by column: index 1 (fit, velocity) lands in row 2, column 1, and
    // index 2 (simulate, equilibrium) in row 1, column 2.
    defaultsGrid->addWidget(defaultPoints_[i], 1 + i % 2, 1 + i / 2);
  }
  defaultPoints_[0]->hide();  // the equilibrium fit takes its points from its data
  layout->addWidget(defaults_, 1, 1);

  baseButton_ = NewButton(this, kBaseConcButton, "Base conc params");
  connect(baseButton_, &QPushButton::clicked, this, [this] {
    // Tested at the click rather than at construction, because the owner assigns the callback
    // after the page exists.
    if (baseConcEdit) baseConcEdit();
  });
  layout->addWidget(baseButton_, 2, 1, Qt::AlignRight);
  layout->setRowStretch(3, 1);
}

// Has to run before OnInitDialog, which uses preferenceUse to decide between the default points
// and the point counts.
void CClavParams::Load(const PreferenceSet& set) {
  data = set.claverie;
  preferenceUse = true;
}

// Copies the regions out of data, so that an edit can be tried on the copy and reaches data only
// through GridSet.
ClaverieGrid CClavParams::Grid() const {
  ClaverieGrid grid;
  grid.nSpacings = data.nSpacings;
  for (int r = 0; r < kGridRegions; ++r) {
    grid.fractDist[r] = data.fractDist[r];
    grid.gridDens[r] = data.gridDens[r];
  }
  return grid;
}

void CClavParams::GridSet(const ClaverieGrid& grid) {
  data.nSpacings = grid.nSpacings;
  for (int r = 0; r < kGridRegions; ++r) {
    data.fractDist[r] = grid.fractDist[r];
    data.gridDens[r] = grid.gridDens[r];
  }
}

// Shows data in the controls. The grid comes first, since GridSpacingShow also resets the unused
// regions in data; ready_ then lets the two edit handlers work.
void CClavParams::OnInitDialog() {
  GridSpacingShow();
  ready_ = true;
  const double values[5] = {data.clavDtInitial, data.clavConcChange, data.clavConcFracLimit, data.clavDtChange0,
                            data.clavDtChange1};
  for (int i = 0; i < 5; ++i) doubles_[i]->setText(CompactNumberText(values[i]));
  tries_->setText(QString::fromStdString(IntText(data.nTimeStepTries, false)));
  negative_->button(data.negativeContinue ? 0 : 1)->setChecked(true);
  const int32_t defaults[4] = {data.nPointsDefFitSE, data.nPointsDefFitSV, data.nPointsDefSimSE, data.nPointsDefSimSV};
  for (int i = 0; i < 4; ++i) defaultPoints_[i]->setText(QString::fromStdString(IntText(defaults[i], false)));
  // The preferences set the default points; the control screen sees the counts and the near-base settings.
  defaults_->setVisible(preferenceUse);
  // The button needs both the control screen's use of the page and a callback to run.
  baseButton_->setVisible(!preferenceUse && baseConcEdit != nullptr);
  pointsLabel_->setVisible(!preferenceUse);
  for (QLineEdit* box : points_) box->setVisible(!preferenceUse);
}

// Changes data as well as the boxes: regions from nSpacings on are set to NO_VALUE and -1. With
// nSpacings 2, indexes 0 and 1 are shown, and any higher one is reset and its boxes cleared.
void CClavParams::GridSpacingShow() {
  for (int r = 0; r < kGridRegions; ++r) {
    const QSignalBlocker fraction(fractions_[r]);
    const QSignalBlocker density(densities_[r]);
    if (r >= data.nSpacings) {
      data.fractDist[r] = NO_VALUE;
      data.gridDens[r] = -1;
      fractions_[r]->clear();
      densities_[r]->clear();
    } else {
      fractions_[r]->setText(CompactNumberText(data.fractDist[r]));
      densities_[r]->setText(QString::fromStdString(IntText(data.gridDens[r], false)));
    }
  }
  GridPointsUpdate();
}

void CClavParams::GridPointsUpdate() {
  // The brunvel:: prefix is needed: inside the class the plain name finds this member, which hides
  // the free function that does the counting.
  const auto counts = brunvel::GridPointsUpdate(Grid(), totalPoints);
  for (int r = 0; r < kGridRegions; ++r)
    points_[r]->setText(r < data.nSpacings && counts[r] ? QString::number(*counts[r]) : QString());
}

// Tries the typed text on a copy of the grid. A refusal beeps and leaves data as it was, with the
// typed text still in the box so that the user can go on correcting it.
void CClavParams::OnGridFractionChange(int region) {
  if (!ready_) return;
  ClaverieGrid grid = Grid();
  const GridEdit edit = GridFractionEdit(grid, region, TextOf(fractions_[region]));
  if (edit == GridEdit::kRefused) {
    SystemSoundPlay(SystemSound::Beep);
    return;
  }
  // Stored before the test for kUnchanged; that result skips just the rewriting of the boxes and
  // the counts.
  GridSet(grid);
  if (edit == GridEdit::kUnchanged) return;
  // The edited region, region 1 and any region the edit brought into use.
  for (int r = 0; r < data.nSpacings; ++r) {
    const QSignalBlocker fraction(fractions_[r]);
    const QSignalBlocker density(densities_[r]);
    fractions_[r]->setText(CompactNumberText(data.fractDist[r]));
    // Puts the cursor behind the rewritten text with nothing selected, so the next key adds to the
    // number instead of replacing it.
    fractions_[r]->end(false);
    densities_[r]->setText(QString::fromStdString(IntText(data.gridDens[r], false)));
  }
  GridPointsUpdate();
}

// Works on a copy like the fraction handler, but a refusal puts the last accepted density back
// into the box. data still holds it, because GridSet has not run by then.
void CClavParams::OnGridDensityChange(int region) {
  if (!ready_) return;
  ClaverieGrid grid = Grid();
  if (GridDensityEdit(grid, region, TextOf(densities_[region])) == GridEdit::kRefused) {
    const QSignalBlocker blocker(densities_[region]);
    densities_[region]->setText(QString::fromStdString(IntText(data.gridDens[region], false)));
    SystemSoundPlay(SystemSound::Beep);
    return;
  }
  GridSet(grid);
  GridPointsUpdate();
}

// Reads the boxes into data when the page is left. The fractions and densities are not read here,
// as the edit handlers have already stored them. The result is true even after a message, so this
// page does not hold the user back.
bool CClavParams::OnKillActive() {
  double* values[5] = {&data.clavDtInitial, &data.clavConcChange, &data.clavConcFracLimit, &data.clavDtChange0,
                       &data.clavDtChange1};
  for (int i = 0; i < 5; ++i) *values[i] = TextToDouble(TextOf(doubles_[i]));
  data.nTimeStepTries = CStringToInt(TextOf(tries_));
  int32_t* defaults[4] = {&data.nPointsDefFitSE, &data.nPointsDefFitSV, &data.nPointsDefSimSE, &data.nPointsDefSimSV};
  // The hidden equilibrium-fit box is read too; OnInitDialog filled it, so its value passes
  // through unchanged.
  for (int i = 0; i < 4; ++i) *defaults[i] = CStringToInt(TextOf(defaultPoints_[i]));
  data.negativeContinue = negative_->checkedId() == 0;
  ClaverieGrid grid = Grid();
  const std::optional<std::string> message = GridCompact(grid);
  // The compacted grid is stored before the message appears, so data is already consistent while
  // the prompt is open.
  GridSet(grid);
  if (message) Message(PromptIcon::None, *message);
  // The boxes show the regions kept, whether or not a message was needed.
  GridSpacingShow();
  return true;
}

}  // namespace brunvel
