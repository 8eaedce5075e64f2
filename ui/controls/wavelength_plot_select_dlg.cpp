// The wavelength plot selection dialog's controls, initialisation, buttons and
// the handling of the grid's reports; the layout is in wavelength_plot_select_layout.cpp.
#include "ui/controls/wavelength_plot_select_dlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "config/preference_set.h"
#include "files/cell_scan_data.h"
#include "ui/controls/colour_swatch.h"
#include "ui/controls/dialog_units.h"
#include "ui/framework/private_message.h"

namespace brunvel {

namespace {

// Read-only text (the instructions) is shown on light green.
const QColor kReadOnlyBackground(224, 255, 224);

// Builds the dialog's controls, fixes its mode and turns clicks into changes of the chosen
// wavelengths or radii. The constructor places the controls from a template in dialog units;
// OnInitDialog, called once the inputs are set, records those places and runs the first layout.
// The selection handlers then share one path: the model applies the change to the mask or the
// radius flags, the swatch is brought into line, and Send hands the resulting message to the owner
// window. The grid's bits and the mask hold the same choice twice, so code that changes one must
// also change the other.
template <class Widget>
Widget* Named(Widget* widget, int id) {
  widget->setObjectName(QString::number(id));
  return widget;
}

}  // namespace

// The controls are children of the dialog, which deletes them with itself. Nothing here looks at
// the run or the other inputs, as the owner sets those between construction and OnInitDialog.
CWavelengthPlotSelectDlg::CWavelengthPlotSelectDlg(QWidget* parent)
    : QDialog(parent),
      instructions_(Named(new QPlainTextEdit(this), kInstructions)),
      grid_(Named(new CSwatch(this), kGrid)),
      gridCorner_(Named(new QGroupBox(this), kGridCorner)),
      belowGrid_(Named(new QGroupBox(QStringLiteral("Static"), this), kBelowGrid)),
      wavelengthButton_(Named(new QPushButton(QStringLiteral("220"), this), kWavelengthButton)),
      clearAllCalc_(Named(new QPushButton(QStringLiteral("Clear all"), this), kClearAllCalc)),
      selectAllCalc_(Named(new QPushButton(QStringLiteral("Select all"), this), kSelectAllCalc)),
      clearAllPlot_(Named(new QPushButton(QStringLiteral("Clear all"), this), kClearAllPlot)),
      selectAllPlot_(Named(new QPushButton(QStringLiteral("Select all"), this), kSelectAllPlot)),
      oneAtATime_(Named(new QCheckBox(QStringLiteral("One at a time"), this), kOneAtATime)),
      animate_(Named(new QPushButton(QStringLiteral("Animate"), this), kAnimate)),
      runLabel_(Named(new QLabel(QStringLiteral("Run 1"), this), kRunLabel)),
      allRuns_(Named(new QCheckBox(QStringLiteral("Use for all runs"), this), kAllRuns)),
      calcLegend_(Named(new CSwatch(this), kCalcLegend)),
      plotLegend_(Named(new CSwatch(this), kPlotLegend)),
      calcCaption_(Named(new QLabel(QStringLiteral("Radii to\ncalculate"), this), kCalcCaption)),
      plotCaption_(Named(new QLabel(QStringLiteral("Calculated\nradii to plot"), this), kPlotCaption)) {
  setObjectName(QString::number(kTemplate));
  setWindowTitle(QStringLiteral("Select wavelengths to be plotted"));
  // Set before the table below is placed, because font() is what converts its dialog units to
  // pixels.
  setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 8));
  setModal(false);

  // The dialog template, in dialog units: instructions at the top, the run
  // controls under them, the grid area, and the calculate and plot rows.
  struct Placed {
    QWidget* widget;
    int x, y, width, height;
  };
  // The two group boxes only mark the design: gridCorner_ covers the same rectangle as the grid
  // and belowGrid_ starts 3 units under it (68 + 286 + 3 = 357). They are hidden, but OnInitDialog
  // records their geometry and the layout computes the dialog's height from it.
  const Placed placed[] = {
      {instructions_, 7, 7, 245, 40},   {wavelengthButton_, 7, 50, 30, 14}, {runLabel_, 146, 49, 42, 16},
      {allRuns_, 190, 52, 64, 10},      {gridCorner_, 7, 68, 245, 286},     {grid_, 7, 68, 245, 286},
      {belowGrid_, 7, 357, 245, 16},    {calcCaption_, 7, 377, 44, 18},     {calcLegend_, 53, 381, 12, 12},
      {clearAllCalc_, 68, 381, 40, 14}, {selectAllCalc_, 111, 381, 40, 14}, {plotCaption_, 7, 400, 44, 18},
      {plotLegend_, 53, 404, 12, 12},   {clearAllPlot_, 68, 404, 40, 14},   {selectAllPlot_, 111, 404, 40, 14},
      {oneAtATime_, 156, 406, 56, 10},  {animate_, 215, 404, 38, 14},
  };
  for (const Placed& p : placed) p.widget->setGeometry(DialogUnitsRect(font(), p.x, p.y, p.width, p.height));
  resize(DialogUnitsRect(font(), 0, 0, 259, 434).size());

  instructions_->setReadOnly(true);
  instructions_->setFrameShape(QFrame::Box);
  instructions_->document()->setDocumentMargin(0);
  instructions_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  instructions_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette palette = instructions_->palette();
  palette.setColor(QPalette::Base, kReadOnlyBackground);
  instructions_->setPalette(palette);

  gridCorner_->hide();
  belowGrid_->hide();
  wavelengthButton_->hide();
  clearAllCalc_->setEnabled(false);
  selectAllCalc_->setEnabled(false);
  animate_->setEnabled(false);
  // Push buttons in a QDialog are auto-default, so without this the Enter key could press one of
  // them and change the selection.
  for (QPushButton* button : {clearAllCalc_, selectAllCalc_, clearAllPlot_, selectAllPlot_, animate_}) {
    button->setAutoDefault(false);
  }

  connect(clearAllCalc_, &QPushButton::clicked, this, &CWavelengthPlotSelectDlg::OnClearAll);
  connect(clearAllPlot_, &QPushButton::clicked, this, &CWavelengthPlotSelectDlg::OnClearAll);
  connect(selectAllCalc_, &QPushButton::clicked, this, &CWavelengthPlotSelectDlg::OnSelectAll);
  connect(selectAllPlot_, &QPushButton::clicked, this, &CWavelengthPlotSelectDlg::OnSelectAll);
  connect(animate_, &QPushButton::clicked, this, &CWavelengthPlotSelectDlg::OnAnimate);
  // The check boxes report through clicked, which setChecked does not emit, so RunComboFill and
  // OnSelectAll can set them without running a handler or sending a message.
  connect(oneAtATime_, &QCheckBox::clicked, this, &CWavelengthPlotSelectDlg::OnOneAtATime);
  connect(allRuns_, &QCheckBox::clicked, this, &CWavelengthPlotSelectDlg::OnUseForAllRuns);
  connect(grid_, &CSwatch::changed, this, &CWavelengthPlotSelectDlg::OnGridToggled);
}

CWavelengthPlotSelectDlg::~CWavelengthPlotSelectDlg() = default;

// Rounds to the nearest pixel: at a scale of 1.25, Scaled(7) is 8.75 and gives 9.
int CWavelengthPlotSelectDlg::Scaled(double k) const { return static_cast<int>(std::lround(k * scale_)); }

// The order matters: the scale comes before any use of Scaled, the names before the first traced
// move, and the template's rectangles before WavelengthGridLayout and WavelengthGridDraw, which
// move the controls away from them.
bool CWavelengthPlotSelectDlg::OnInitDialog() {
  scale_ = thePreferences.displayScale > 0 ? thePreferences.displayScale : 1.0;
  if (!boldFontMade_) {
    boldFont_ = QFont(QStringLiteral("Tahoma"));
    boldFont_.setStyleHint(QFont::SansSerif, QFont::PreferQuality);
    boldFont_.setWeight(QFont::Bold);
    // A 16 point font in whole pixels: at 96 dpi, 96 * 16 / 72 gives 21.
    boldFont_.setPixelSize(logicalDpiY() * 16 / 72);
    boldFontMade_ = true;
  }
  Register(this, "CWavelengthPlotSelectDlg");
  Register(instructions_, "instructionsCtrl");
  Register(grid_, "wavelengthGridCtrl");
  Register(wavelengthButton_, "wavelengthButtonCtrl");
  Register(clearAllCalc_, "clearAllCalcCtrl");
  Register(selectAllCalc_, "selectAllCalcCtrl");
  Register(clearAllPlot_, "clearAllPlotCtrl");
  Register(selectAllPlot_, "selectAllPlotCtrl");
  Register(oneAtATime_, "oneAtATimeCtrl");
  Register(animate_, "animateCtrl");
  Register(runLabel_, "runCtrl");
  Register(allRuns_, "allRunsCtrl");
  Register(calcLegend_, "radiusToCalculateIllustrationCtrl");
  Register(plotLegend_, "radiusToPlotIllustrationCtrl");
  Register(calcCaption_, "captRadiiToCalcCtrl");
  Register(plotCaption_, "captRadiiToPlotCtrl");

  // The undisturbed design. Later layouts start from these rectangles and not from the current
  // ones, so they must not be recorded again after a layout.
  initialRect_ = geometry();
  cornerRect_ = gridCorner_->geometry();
  belowRect_ = belowGrid_->geometry();
  const auto bottom = [](const QRect& r) { return r.y() + r.height(); };
  // The gap between the row's lower edge and a scaled margin of 7 above the dialog's bottom.
  // ControlBottomAnchor solves the same equation for the edge: with a height of 700, a margin of 7
  // and a row ending at 650 the distance is 43, and a dialog of 600 puts the row's end at 550.
  calcRowDistance_ = height() - Scaled(7) - bottom(clearAllCalc_->geometry());
  plotRowDistance_ = height() - Scaled(7) - bottom(clearAllPlot_->geometry());
  // Fixed here for the life of the panel. Attach may later replace run, even by null, without
  // changing the mode, which is why the wavelength branches of the handlers test run again.
  radiusMode_ = run == nullptr;
  ModeControlsShow();
  WavelengthGridLayout();
  size_ = WavelengthGridDraw();
  return true;
}

void CWavelengthPlotSelectDlg::ModeControlsShow() {
  // Taken before RunComboFill appends the run to the title. RunComboFill builds on this text, so
  // the title must still be the bare one when this method runs.
  baseCaption_ = windowTitle().toStdString();
  if (runControlsShown) {
    RunComboFill();
  } else {
    runLabel_->hide();
    allRuns_->hide();
  }
  if (oneAtATimeForced) {
    oneAtATime_->setChecked(true);
    oneAtATime_->setEnabled(false);
    grid_->singleClick = true;
    for (QWidget* control : std::initializer_list<QWidget*>{calcCaption_, calcLegend_, clearAllCalc_, selectAllCalc_,
                                                            plotCaption_, plotLegend_, clearAllPlot_, selectAllPlot_}) {
      control->hide();
    }
  }
  if (selectButtonsDisabled) {
    for (QWidget* button : {clearAllCalc_, selectAllCalc_, clearAllPlot_, selectAllPlot_}) button->setEnabled(false);
  }
  for (QWidget* radiusControl : std::initializer_list<QWidget*>{calcCaption_, calcLegend_, clearAllCalc_,
                                                                selectAllCalc_, plotCaption_, plotLegend_}) {
    radiusControl->setVisible(radiusMode_);
  }
  // These two belong to wavelength mode only, the reverse of the radius controls above; the plot
  // buttons serve both modes.
  oneAtATime_->setVisible(!radiusMode_);
  animate_->setVisible(!radiusMode_);
  clearAllPlot_->show();
  selectAllPlot_->show();
}

void CWavelengthPlotSelectDlg::RunComboFill() {
  runLabel_->setFont(boldFont_);
  // Built from baseCaption_ each time, so a switch between one run and all runs replaces the
  // ending, as from "for run 3" to "for all runs", and does not add a second one.
  const std::string caption =
      baseCaption_ + (useForAllRuns ? std::string(" for all runs") : " for run " + std::to_string(runNumber));
  setWindowTitle(QString::fromStdString(caption));
  runLabel_->setText(useForAllRuns ? QStringLiteral("All runs") : QStringLiteral("Run %1").arg(runNumber));
  runLabel_->show();
  allRuns_->setChecked(useForAllRuns);
  allRuns_->show();
}

int32_t CWavelengthPlotSelectDlg::CellDataValueQuery() const {
  if (radiusMode_) return 650;
  // Tested before Mask(), which dereferences run when the owner gave no mask of its own.
  if (run == nullptr) return 0;
  return run->NextSelectedWavelength(Mask(), -1).wavelength;
}

// Returning the previous lock lets a caller put it back afterwards, so nested locks do not free
// the grid too early. The calculate buttons and Animate are left as they are.
bool CWavelengthPlotSelectDlg::ControlsEnableSet(bool lock) {
  const bool previous = locked_;
  locked_ = lock;
  grid_->disabled = lock;
  for (QWidget* control :
       std::initializer_list<QWidget*>{clearAllPlot_, selectAllPlot_, oneAtATime_, runLabel_, allRuns_}) {
    control->setEnabled(!lock);
  }
  return previous;
}

// Hands out the live mask, not a copy, so the model's edits land directly in the owner's or the
// run's data. The owner's mask takes precedence; without one, run must not be null.
std::vector<bool>& CWavelengthPlotSelectDlg::Mask() const {
  return wavelengthMask != nullptr ? *wavelengthMask : run->wavelengthsToPlot;
}

int CWavelengthPlotSelectDlg::MaskCount() const { return run != nullptr ? run->WavelengthCount() : 0; }

// Sent, not posted: the owner has handled each change before the dialog goes on.
void CWavelengthPlotSelectDlg::Send(const GridMessage& message) {
  // Without an owner the choice is still changed, but nobody is told of it.
  if (ownerWindow == nullptr) return;
  // The event can live on the stack because sendEvent returns only after it has been handled and
  // does not take ownership.
  PrivateMessageEvent event(message.message, message.wParam, message.lParam);
  QCoreApplication::sendEvent(ownerWindow, &event);
}

// Changes only the grid's bits, not the mask. A negative slot leaves nothing selected, which
// OnClearAll uses.
void CWavelengthPlotSelectDlg::SoleSlotSelect(int slot) {
  std::fill(grid_->selectedBits.begin(), grid_->selectedBits.end(), 0u);
  if (slot >= 0) grid_->BitSet(grid_->selectedBits, slot, true);
}

void CWavelengthPlotSelectDlg::OnGridToggled(int /*id*/, const SwatchChangeList& changes) {
  std::vector<GridToggle> toggles;
  // Keeps the loop inside the array whatever count says: a negative count gives 0, and one larger
  // than the array gives the array's size.
  const size_t count = std::min(static_cast<size_t>(std::max(changes.count, 0)), changes.changes.size());
  for (size_t i = 0; i < count; ++i) {
    const SwatchChange& change = changes.changes[i];
    toggles.push_back(
        {change.entry(), change.bitsBefore(), change.bitsAfter(), change.stateBefore(), change.stateAfter()});
  }
  WavelengthGridModel::Outcome outcome;
  if (radiusMode_) {
    const size_t n = static_cast<size_t>(std::clamp(radiusCount, 0, kMaxGridRadii));
    // Both flag sets are edited in place; the span limits the plot flags to the points in use.
    outcome = model_.RadiusTogglesApply(toggles, computeFlags, std::span<uint8_t>(plotFlags.data(), n));
  } else {
    if (run == nullptr) return;
    outcome = model_.WavelengthTogglesApply(toggles, Mask(), MaskCount(), oneAtATime_->isChecked());
    // The swatch has already toggled what the user touched, so when the model settles on a single
    // slot the other bits have to be cleared here.
    if (outcome.soleSlot >= 0) SoleSlotSelect(outcome.soleSlot);
  }
  // The owner has finished with the message before the grid is painted. The bulk handlers below
  // paint first and send afterwards.
  Send(outcome.message);
  grid_->repaint();
}

void CWavelengthPlotSelectDlg::OnClearAll() {
  GridMessage message;
  if (radiusMode_) {
    // Only the plot states are cleared. The selected bits stay, since in radius mode plotting is
    // carried by the state of a point.
    std::fill(grid_->states.begin(), grid_->states.end(), uint8_t{0});
    const size_t n = static_cast<size_t>(std::clamp(radiusCount, 0, kMaxGridRadii));
    message = model_.PlotFlagsAllSet(std::span<uint8_t>(plotFlags.data(), n), false);
  } else {
    if (run == nullptr) return;
    SoleSlotSelect(-1);
    message = model_.MaskAllSet(Mask(), MaskCount(), false);
  }
  grid_->repaint();
  Send(message);
}

void CWavelengthPlotSelectDlg::OnSelectAll() {
  // Selecting everything contradicts one at a time, so the box is cleared in either mode.
  oneAtATime_->setChecked(false);
  GridMessage message;
  if (radiusMode_) {
    std::fill(grid_->states.begin(), grid_->states.end(), uint8_t{1});
    const size_t n = static_cast<size_t>(std::clamp(radiusCount, 0, kMaxGridRadii));
    message = model_.PlotFlagsAllSet(std::span<uint8_t>(plotFlags.data(), n), true);
  } else {
    if (run == nullptr) return;
    // Copies the available bits instead of setting them all, so intersections without a wavelength
    // in the data stay unselected.
    grid_->selectedBits = grid_->availableBits;
    message = model_.MaskAllSet(Mask(), MaskCount(), true);
  }
  grid_->repaint();
  Send(message);
}

// Unchecking changes nothing: the selection stays and later clicks may add to it. Checking lets
// the model apply the rule to the mask at once, and the grid then shows the slot it reports.
void CWavelengthPlotSelectDlg::OnOneAtATime(bool checked) {
  if (!checked || run == nullptr) return;
  const WavelengthGridModel::Outcome outcome = model_.OneAtATimeApply(Mask(), MaskCount());
  SoleSlotSelect(outcome.soleSlot);
  grid_->repaint();
  Send(outcome.message);
}

void CWavelengthPlotSelectDlg::OnUseForAllRuns(bool checked) {
  // Sends nothing when the state is already the one asked for, so the owner gets one message per
  // real change.
  if (checked == useForAllRuns) return;
  useForAllRuns = checked;
  RunComboFill();
  // The -1 tells this message apart from Animate's -2; the last value carries the new state, 1 for
  // all runs and 0 for the single run.
  Send({kWavelengthSelectionMessage, -1, checked ? 1 : 0});
}

// The dialog animates nothing itself; it only passes the request to the owner.
void CWavelengthPlotSelectDlg::OnAnimate() { Send({kWavelengthSelectionMessage, -2, 1}); }

}  // namespace brunvel
