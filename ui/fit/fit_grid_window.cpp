// The plot-appearance window.
#include "ui/fit/fit_grid_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

#include "core/data/services/prompt_types.h"
#include "ui/controls/keyboard_list.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/system_sound.h"

namespace brunvel {

namespace {

// The design, in client pixels; the sizing frame holds the settings, the
// list and its help text lie below it.
constexpr QSize kFullClient(560, 450);
// Its bottom edge at 180 lies just above the list, which starts at 185, so the window shrunk to
// this size shows the settings and cuts off the list and the help note.
constexpr QRect kSizingFrame(0, 0, 560, 180);
const QColor kReadOnlyListColour(255, 255, 192);
const QColor kNoteColour(224, 255, 224);

// A spin button that reports its steps and leaves the value to its owner,
// which checks the new size; both arrows stay usable at the ends.
class StepSpin final : public QSpinBox {
 public:
  // Typing is blocked so that the arrows, keys and wheel, which go through stepBy, are the ways
  // for a user to change the size.
  explicit StepSpin(QWidget* parent) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }
  std::function<void(int)> stepped;
  // The base class is deliberately not called: the number shown stays as it was until the owner
  // accepts the step and calls setValue.
  void stepBy(int steps) override {
    if (stepped) stepped(steps);
  }

 protected:
  // QSpinBox would by default disable an arrow at the end of its range; kept enabled, a step past
  // the limit still reaches the owner, which answers it with a sound.
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

// The rectangle is relative to the widget's parent, so the grid radios count from their group
// box's corner and the other controls from the window's. The widget comes back with its own type,
// which lets creation, naming and placing stand in one expression.
template <class Widget>
Widget* Placed(Widget* widget, int id, const QRect& where) {
  widget->setObjectName(QString::number(id));
  widget->setGeometry(where);
  return widget;
}

}  // namespace

// Builds every control once, for both modes, and leaves it to ControlsFromSettings to load the
// settings and choose which controls are visible. The click and step handlers dereference
// host_.style without a null check, so it must point to a record for as long as the window is in
// use; the host's callbacks, by contrast, may be left empty.
CFitGridWindow::CFitGridWindow(QWidget* owner, PlotAppearanceHost host) : QDialog(owner, Qt::Tool), host_(std::move(host)) {
  setObjectName("241");
  setWindowTitle("Plot appearance");
  // It appears by itself for the kinetic calculator; the fit screen keeps the keyboard.
  setAttribute(Qt::WA_ShowWithoutActivating);
  QFont small("Microsoft Sans Serif", 8);
  small.setStyleHint(QFont::SansSerif);
  setFont(small);

  sizingFrame_ = Placed(new QWidget(this), kSizingFrameBox, kSizingFrame);
  sizingFrame_->setToolTip("Used for sizing-doesn't show");
  sizingFrame_->hide();

  xGroup_ = Placed(new QGroupBox(xCaption_, this), kXGridGroup, QRect(10, 5, 170, 90));
  yGroup_ = Placed(new QGroupBox(yCaption_, this), kYGridGroup, QRect(190, 5, 170, 90));
  const std::array<const char*, 3> gridNames{"Ticks", "Grid", "Neither ticks nor grid"};
  // Each group's buttons exclude one another because they share the group box as parent, so the x
  // and y choices stay independent. The identifiers run on from the first one in the order of
  // gridNames, the order GridTypeChanged relies on too.
  for (int i = 0; i < 3; ++i) {
    const QRect where(10, 20 + 22 * i, 155, 20);
    xRadios_[static_cast<size_t>(i)] =
        Placed(new QRadioButton(gridNames[static_cast<size_t>(i)], xGroup_), kXGridFirst + i, where);
    yRadios_[static_cast<size_t>(i)] =
        Placed(new QRadioButton(gridNames[static_cast<size_t>(i)], yGroup_), kYGridFirst + i, where);
    // The clicked signal comes from the user only, not from setChecked, so loading the settings
    // into the controls neither writes them back nor asks for a redraw.
    connect(xRadios_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this] { GridTypeChanged(true); });
    connect(yRadios_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this] { GridTypeChanged(false); });
  }

  observedCaption_ = Placed(new QLabel("Observed", this), kObservedCaption, QRect(375, 12, 75, 20));
  residualCaption_ = Placed(new QLabel("Residuals", this), kResidualCaption, QRect(375, 42, 75, 20));
  auto* observed = Placed(new StepSpin(this), kObservedStepSpin, QRect(455, 10, 60, 24));
  auto* residual = Placed(new StepSpin(this), kResidualStepSpin, QRect(455, 40, 60, 24));
  for (StepSpin* spin : {observed, residual}) {
    // The range has to reach below zero before any setValue: QSpinBox starts at 0 to 99 and would
    // clamp a hollow-circle size such as -3 to 0.
    spin->setRange(-kPointSizeLimit, kPointSizeLimit);
    spin->setToolTip("<0 is hollow circle, >0 is solid circle, 0=1 pixel");
  }
  observed->stepped = [this](int delta) { PointSizeStepped(true, delta); };
  residual->stepped = [this](int delta) { PointSizeStepped(false, delta); };
  observedSpin_ = observed;
  residualSpin_ = residual;

  cellNumber_ = Placed(new QCheckBox("Cell #", this), kCellNumberCheck, QRect(10, 110, 80, 20));
  fitStat_ = Placed(new QCheckBox("Fit stat", this), kFitStatCheck, QRect(190, 110, 80, 20));
  // The handler flips the stored flag and does not read the box, so the two agree as long as the
  // box was last set from the same record by ControlsFromSettings.
  connect(cellNumber_, &QCheckBox::clicked, this, [this] {
    host_.style->showCellNumPlots = !host_.style->showCellNumPlots;
    Changed();
  });
  connect(fitStat_, &QCheckBox::clicked, this, [this] {
    host_.style->showCellStatPlots = !host_.style->showCellStatPlots;
    Changed();
  });
  const std::array<int, 4> cellIds{kCellTopLeftRadio, kCellTopRightRadio, kCellBottomLeftRadio, kCellBottomRightRadio};
  const std::array<int, 4> statIds{kStatTopLeftRadio, kStatTopRightRadio, kStatBottomLeftRadio, kStatBottomRightRadio};
  const std::array<const char*, 4> cornerTips{"Top left", "Top right", "Bottom left", "Bottom right"};
  for (int i = 0; i < 4; ++i) {
    const size_t k = static_cast<size_t>(i);
    // Buttons run left to right, then down: i = 3 gives the offset (22, 20), which puts the bottom
    // right cell button at (117, 120).
    const QPoint offset(22 * (i % 2), 20 * (i / 2));
    cellCorners_[k] = Placed(new QRadioButton(this), cellIds[k], QRect(QPoint(95, 100) + offset, QSize(20, 20)));
    fitStatCorners_[k] = Placed(new QRadioButton(this), statIds[k], QRect(QPoint(275, 100) + offset, QSize(20, 20)));
    for (QRadioButton* corner : {cellCorners_[k], fitStatCorners_[k]}) {
      // All eight corner buttons have the window as parent, so Qt would treat them as a single
      // exclusive group and a corner picked for one label would clear the other's. Switching this
      // off also lets CornersShow leave a set with no button checked.
      corner->setAutoExclusive(false);
      corner->setToolTip(cornerTips[k]);
    }
    connect(cellCorners_[k], &QRadioButton::clicked, this, [this, i] { CornerClicked(false, i); });
    connect(fitStatCorners_[k], &QRadioButton::clicked, this, [this, i] { CornerClicked(true, i); });
  }
  details_ = Placed(new QCheckBox("Show scaling details", this), kDetailsCheck, QRect(375, 110, 175, 20));
  connect(details_, &QCheckBox::clicked, this, [this] { OnShowScalingDetails(); });

  auto* from = Placed(new QLabel("Show kinetic plot for times", this), kFromLabel, QRect(10, 150, 155, 20));
  startEdit_ = Placed(new QLineEdit(this), kStartTimeEdit, QRect(165, 148, 50, 22));
  startEdit_->setReadOnly(true);
  auto* to = Placed(new QLabel("to", this), kToLabel, QRect(220, 150, 20, 20));
  endEdit_ = Placed(new QLineEdit(this), kEndTimeEdit, QRect(240, 148, 65, 22));
  auto* seconds = Placed(new QLabel("sec", this), kSecondsLabel, QRect(310, 150, 25, 20));
  auto* go = Placed(new QPushButton("Go", this), kGoButton, QRect(340, 146, 40, 26));
  // Keeps Go from becoming the dialog's default button; Enter is dealt with in keyPressEvent.
  go->setAutoDefault(false);
  auto* pointsCaption = Placed(new QLabel("# points", this), kPointsCaption, QRect(390, 150, 60, 20));
  pointsEdit_ = Placed(new QLineEdit(this), kPointsEdit, QRect(450, 148, 65, 22));
  connect(go, &QPushButton::clicked, this, [this] { OnKineticRangeGo(); });
  kineticControls_ = {from, to, seconds, startEdit_, endEdit_, go, pointsCaption, pointsEdit_};
  for (QWidget* control : kineticControls_) control->hide();  // until a kinetic run asks for them

  list_ = Placed(new CListCtrlKeyboard(this), kGridList, QRect(10, 185, 540, 150));
  QPalette listColours = list_->palette();
  listColours.setColor(QPalette::Base, kReadOnlyListColour);
  list_->setPalette(listColours);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  help_ = Placed(new QLabel(kHelpText, this), kHelpNote, QRect(10, 340, 540, 105));
  // Without this the label would not paint its own background, and the note colour set below would
  // not show.
  help_->setAutoFillBackground(true);
  QPalette helpColours = help_->palette();
  helpColours.setColor(QPalette::Window, kNoteColour);
  help_->setPalette(helpColours);

  ScalingColumnsSet(false);
  fullSize_ = kFullClient;
  frameSize_ = kSizingFrame.size();
  resize(fullSize_);
  // Starting from "shown", the toggle on the next line brings the window to its collapsed state:
  // 560 by 180, list hidden, box unchecked.
  detailsShown_ = true;
  OnShowScalingDetails();
}

void CFitGridWindow::ScalingTextsSet(const QString& xCaption, const QString& yCaption) {
  xCaption_ = xCaption;
  yCaption_ = yCaption;
  xGroup_->setTitle(xCaption_);
  yGroup_->setTitle(yCaption_);
}

// Empties the list as well as changing its columns, so the rows must be filled in afterwards, by
// the fill method that matches the mode given here.
void CFitGridWindow::ScalingColumnsSet(bool kinetic) {
  list_->setRowCount(0);
  const std::vector<ScalingColumn>& columns = ScalingColumns(kinetic);
  list_->setColumnCount(static_cast<int>(columns.size()));
  for (size_t c = 0; c < columns.size(); ++c) {
    auto* header = new QTableWidgetItem(columns[c].caption);
    header->setTextAlignment((columns[c].leftAligned ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    list_->setHorizontalHeaderItem(static_cast<int>(c), header);
    list_->setColumnWidth(static_cast<int>(c), columns[c].width);
  }
}

// Copies the record into the controls and never the other way. A host without a kinetic callback
// counts as not kinetic. Only a kinetic run places and shows the window; otherwise its visibility
// is left as it is.
void CFitGridWindow::ControlsFromSettings() {
  const bool kinetic = host_.kinetic && host_.kinetic();
  const FitScreenStyleRecord& style = *host_.style;
  xRadios_[static_cast<size_t>(GridRadioIndex(style.gridTypeX))]->setChecked(true);
  yRadios_[static_cast<size_t>(GridRadioIndex(style.gridTypeY))]->setChecked(true);
  cellNumber_->setChecked(style.showCellNumPlots);
  fitStat_->setChecked(style.showCellStatPlots);
  observedSpin_->setValue(style.fitExpScreenPointSize);
  residualSpin_->setValue(style.fitResidScreenPointSize);
  for (QWidget* control : kineticControls_) control->setVisible(kinetic);
  for (QWidget* control : {static_cast<QWidget*>(cellNumber_), static_cast<QWidget*>(fitStat_),
                           static_cast<QWidget*>(residualCaption_), static_cast<QWidget*>(residualSpin_)})
    control->setVisible(!kinetic);
  for (size_t i = 0; i < 4; ++i) {
    cellCorners_[i]->setVisible(!kinetic);
    fitStatCorners_[i]->setVisible(!kinetic);
  }
  ScalingColumnsSet(kinetic);
  if (kinetic) {
    // The same spin button still edits fitExpScreenPointSize in kinetic mode; only its caption
    // changes.
    observedCaption_->setText("Set size");
    // Without this callback the range of the last accepted "Go" stays in force. A count of 0 is
    // displayed too, until CoursePointsShow replaces it.
    if (host_.reactionRange) lastRange_ = host_.reactionRange();
    startEdit_->clear();
    endEdit_->clear();
    pointsEdit_->setText(QString::number(lastRange_.points));
  } else {
    observedCaption_->setText("Observed");
  }
  CornersShow();
  if (kinetic) {
    if (host_.plotAreaTopRight) {
      const QPoint corner = host_.plotAreaTopRight();
      // Lines up the window's right edge with the corner: a corner at (1200, 80) and a frame 560
      // wide give the position (640, 80).
      move(corner.x() - frameGeometry().width(), corner.y());
    }
    show();
    if (QWidget* owner = parentWidget()) owner->activateWindow();  // the keyboard stays with the fit screen
  }
}

// Exactly the corner of each label's code is checked; another code checks none.
void CFitGridWindow::CornersShow() {
  const auto check = [](const std::array<QRadioButton*, 4>& buttons, int code) {
    const std::optional<int> corner = CornerButtonIndex(code);
    for (int i = 0; i < 4; ++i) buttons[static_cast<size_t>(i)]->setChecked(corner && *corner == i);
  };
  check(cellCorners_, host_.style->cellNumPos);
  check(fitStatCorners_, host_.style->fitStatPos);
}

void CFitGridWindow::GridTypeChanged(bool xAxis) {
  const std::array<QRadioButton*, 3>& radios = xAxis ? xRadios_ : yRadios_;
  // The third button is the fallback: only the first two are tested, and neither being checked
  // means index 2.
  int radio = 2;
  for (int i = 0; i < 2; ++i)
    if (radios[static_cast<size_t>(i)]->isChecked()) {
      radio = i;
      break;
    }
  (xAxis ? host_.style->gridTypeX : host_.style->gridTypeY) = GridTypeOfRadio(radio);
  Changed();
}

void CFitGridWindow::PointSizeStepped(bool observed, int delta) {
  // A reference into the record, so the assignment below changes the setting itself. A refused
  // step returns before that, leaving record, spin button and plots untouched.
  int32_t& size = observed ? host_.style->fitExpScreenPointSize : host_.style->fitResidScreenPointSize;
  const std::optional<int> next = PointSizeStep(size, delta);
  if (!next) {
    SystemSoundPlay(SystemSound::Question);
    return;
  }
  size = *next;
  (observed ? observedSpin_ : residualSpin_)->setValue(size);
  Changed();
}

void CFitGridWindow::CornerClicked(bool fitStatistics, int button) {
  (fitStatistics ? host_.style->fitStatPos : host_.style->cellNumPos) = CornerCode(button, fitStatistics);
  // These buttons are not exclusive, so a click on the checked one unchecks it and a click on
  // another leaves the old one checked; setting all four again from the stored code corrects both.
  CornersShow();
  Changed();
}

// Called after the record has been written, so that the redraw finds the new values.
void CFitGridWindow::Changed() {
  if (host_.redraw) host_.redraw();
}

void CFitGridWindow::OnShowScalingDetails() {
  // Uses the state before the flip: details shown now means shrinking to the frame. The check box
  // follows detailsShown_, not the reverse.
  resize(detailsShown_ ? frameSize_ : fullSize_);
  detailsShown_ = !detailsShown_;
  details_->setChecked(detailsShown_);
  list_->setVisible(detailsShown_);
}

// Replaces the whole list; the old items are deleted with their rows, and the table takes
// ownership of the new ones.
void CFitGridWindow::RunListFill(int firstShownRun, const std::vector<PlotScalingRecord>& plots) {
  list_->setRowCount(0);
  const std::vector<ScalingRow> rows = ScalingRowsOfPlots(firstShownRun, plots);
  list_->setRowCount(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(rows[r][c]));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      list_->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  list_->ColumnsAutoSize();
}

// The two arrays are handed on during the call and not kept here. Unlike in the run list, the
// first column is left-aligned.
void CFitGridWindow::TimeCourseListFill(int points, int species, const double* times, const double* values) {
  list_->setRowCount(0);
  const std::vector<ScalingRow> rows = ScalingRowsOfTimeCourse(points, species, times, values);
  list_->setRowCount(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(rows[r][c]));
      item->setTextAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      list_->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  list_->ColumnsAutoSize();
}

void CFitGridWindow::CoursePointsShow(int points) {
  // A count already known wins: with none yet, 250 points are stored and shown, and a later call
  // with 400 changes nothing.
  if (lastRange_.points > 0 || points <= 0) return;
  lastRange_.points = points;
  pointsEdit_->setText(QString::number(points));
}

void CFitGridWindow::OnKineticRangeGo() {
  // The start time is not passed on, its edit being read-only. On a rejected entry the message is
  // shown and lastRange_ keeps its former value.
  const KineticRangeResult result =
      KineticRangeCheck(endEdit_->text().toStdString(), pointsEdit_->text().toStdString(), runTime_);
  if (!result.request) {
    PromptRequest request;
    request.text = result.message;
    request.icon = PromptIcon::Error;
    PromptService::Show(request);
    return;
  }
  lastRange_ = *result.request;
  if (host_.rangePost) host_.rangePost(lastRange_);
}

// Enter runs "Go" from the range's edits and is ignored elsewhere: it never closes the window.
void CFitGridWindow::keyPressEvent(QKeyEvent* event) {
  // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are tested.
  // Accepting the event stops it from travelling on to the owner; other keys, Escape among them,
  // keep QDialog's behaviour.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    QWidget* focus = focusWidget();
    if (focus == startEdit_ || focus == endEdit_ || focus == pointsEdit_) OnKineticRangeGo();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace brunvel
