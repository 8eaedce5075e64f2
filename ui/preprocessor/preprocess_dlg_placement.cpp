// The preprocessor's placements by mouse and by typing (meniscus, cell base,
// range to fit, jitter and fringe radii), the corrections they lead to, the
// click zoom, point-edit mode, the sample/reference buttons and the tip of
// the point under the mouse.
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "core/data/services/prompt_services.h"
#include "screens/preprocessor/equilibrium_check.h"
#include "screens/preprocessor/jitter_adjust.h"
#include "screens/preprocessor/point_deletion.h"
#include "screens/preprocessor/preprocessor_tips.h"
#include "ui/controls/attention_frame.h"
#include "ui/controls/colour_button.h"
#include "ui/controls/colour_ref.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/controls/tool_tip_ctrl_ex.h"
#include "ui/framework/flow_layout.h"
#include "ui/framework/system_sound.h"
#include "ui/preprocessor/point_delete_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {

namespace {

// The fringe mark's count for StripeRadii, used both while the mark is dragged and when its stored
// radius is shown again. Both places must use the same number, or the stripe would change its
// width when the mouse is released. The jitter mark takes engine_.jitterPoints instead.
constexpr int kFringeStripe = 10;

// What a placement button shows. The id serves as the widget's object name and as the key to its
// FixedTip, and the colour is that of the drag cursor, not of the line drawn afterwards: the
// meniscus is dragged in black and drawn in red. A COLORREF keeps red in its low byte, so 0x00FFFF
// is yellow and 0xFFFFC0 a light cyan.
struct PlacementLook {
  int id;
  const char* text;
  COLORREF colour;
};
// By PlacementKind.
constexpr PlacementLook kLooks[6] = {{0, "", 0},
                                     {CPreprocessDlg::kMeniscusButton, "Meniscus", 0x000000},
                                     {CPreprocessDlg::kGoButton, "Go", 0x00FFFF},
                                     {CPreprocessDlg::kLocateButton, "Locate", 0xFFFFC0},
                                     {CPreprocessDlg::kCellBaseButton, "Cell base", 0x000000},
                                     {CPreprocessDlg::kRangeToFitButton, "Range to fit", 0x00FF00}};
// Edit boxes by PlacementBox.
constexpr int kBoxIds[6] = {CPreprocessDlg::kMeniscusEdit, CPreprocessDlg::kCellBaseEdit,
                            CPreprocessDlg::kFitFromEdit,  CPreprocessDlg::kFitToEdit,
                            CPreprocessDlg::kJitterAtEdit, CPreprocessDlg::kFringeAtEdit};

// A full-height line at the radius, when the radius is placed (not negative).
void MarkLineDraw(CPlotWindow& plot, float radius, COLORREF colour, int width) {
  std::array<int, 2> unlabelled{};
  // Zero counts as placed. A stripe whose two ends fall on one pixel arrives here with width 0 and
  // is raised to 1, so that a placed mark stays visible.
  if (radius >= 0)
    plot.VerticalLineDraw(plot.DataToPixelX(radius), colour, std::max(width, 1), CPlotWindow::PS_SOLID, 0, {}, {},
                          unlabelled);
}

// Reports the double clicks of one widget.
class DoubleClickFilter : public QObject {
 public:
  DoubleClickFilter(QObject* parent, std::function<void()> act) : QObject(parent), act_(std::move(act)) {}

 protected:
  // The button has already had the first click of the pair, so its clicked signal has run before
  // act_ does. Returning true keeps the second press from the button, which would otherwise count
  // another click.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) {
      act_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> act_;
};

// Takes Enter (either key) in the widget it watches: `apply`, when given,
// acts on the widget's value, and the key goes no further. Tab and Shift+Tab
// take the value first and then move on, so that the box they move to may be
// one the value just enabled: to the next or previous placement box
// (`neighbour`) when it takes keys, whatever order the window's focus chain
// has (a window fitted into a scroll area on a small or scaled screen puts the
// placement buttons between the boxes), else as the window orders it.
class EnterApplies : public QObject {
 public:
  // `take` and `neighbour` are called without a test and must be given. `apply` may be empty, and
  // `neighbour` may return null at either end of the row of boxes.
  EnterApplies(QObject* parent, std::function<void()> take, std::function<void()> apply,
               std::function<QWidget*(bool forward)> neighbour)
      : QObject(parent), take_(std::move(take)), apply_(std::move(apply)), neighbour_(std::move(neighbour)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* press = static_cast<QKeyEvent*>(event);
      const int key = press->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The value is stored before `apply` runs, since `apply` works on what the engine holds
        // and not on the text in the box.
        take_();
        if (apply_) apply_();
        return true;
      }
      if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Qt reports Shift+Tab as Key_Backtab, and the modifier test below also covers a Key_Tab
        // that comes with Shift. The value must be taken before the neighbour is asked whether it
        // is enabled, because taking it may be what enables the neighbour. Moving the focus then
        // makes the box left report the end of its editing, which does nothing more, as
        // PlacementTypedTake has already dropped the typed mark.
        take_();
        const bool forward = key == Qt::Key_Tab && (press->modifiers() & Qt::ShiftModifier) == 0;
        if (QWidget* next = neighbour_(forward); next != nullptr && next->isEnabled() && next->isVisible()) {
          next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
          return true;
        }
      }
    }
    // A Tab without a usable neighbour comes here with its value already taken, and Qt moves the
    // focus in its own order.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> take_;
  std::function<void()> apply_;
  std::function<QWidget*(bool)> neighbour_;
};

// A click on a box that is disabled until a value typed elsewhere is taken:
// `take` takes what was typed, and the box, enabled by it, gets the focus the
// click was meant to give it.
class DisabledClickTakes : public QObject {
 public:
  DisabledClickTakes(QObject* parent, std::function<void()> take) : QObject(parent), take_(std::move(take)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QWidget*>(watched);
    // A filter sees the press before the disabled widget drops it. Such a press does not move the
    // focus, so the box typed in would not report the end of its editing by itself. If the value
    // taken leaves this box disabled, the press goes on as usual.
    if (event->type() == QEvent::MouseButtonPress && box != nullptr && !box->isEnabled()) {
      take_();
      if (box->isEnabled()) {
        box->setFocus(Qt::MouseFocusReason);
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> take_;
};

}  // namespace

// Makes the placement, stage and correction controls, wires them and puts their rows under the
// plot. plot_ must exist already, and the dialog's layout must hold the row named "plotRow", which
// gives the rows their place. The event filters made here belong to the dialog through their
// parent, not to the boxes they watch.
void CPreprocessDlg::PlacementBuild() {
  auto* row = new FlowLayout;
  row->setObjectName("placements");
  // The count starts at 1 because entry 0 stands for PlacementKind::None and has no button. Code
  // that indexes placementButtons_ must not pass None.
  for (int k = 1; k < 6; ++k) {
    placementButtons_[k] = new QPushButton(kLooks[k].text, this);
    placementButtons_[k]->setObjectName(QString::number(kLooks[k].id));
    placementButtons_[k]->setToolTip(QString::fromStdString(FixedTip(kLooks[k].id)));
    const auto kind = static_cast<PlacementKind>(k);
    connect(placementButtons_[k], &QPushButton::clicked, this, [this, kind] {
      // The fringe button has two uses. On an equilibrium run it reads "Add" and starts reading a
      // blank, so OnLocate decides between that and arming a drag.
      if (kind == PlacementKind::Fringe) OnLocate(); else PlacementArm(kind);
    });
  }
  for (int b = 0; b < 6; ++b) {
    placementEdits_[b] = new QLineEdit(this);
    placementEdits_[b]->setObjectName(QString::number(kBoxIds[b]));
    placementEdits_[b]->setAccessibleName(PlacementBoxName(static_cast<PlacementBox>(b)));
    placementEdits_[b]->setToolTip(QString::fromStdString(FixedTip(kBoxIds[b])));
    placementEdits_[b]->setMaximumWidth(90);
    placementEdits_[b]->setMinimumWidth(70);
    const auto box = static_cast<PlacementBox>(b);
    // Only the user's own typing counts: texts the program writes never feed
    // back. A typed radius is taken whole, when the user leaves the box or
    // presses Enter, never after its first key stroke.
    connect(placementEdits_[b], &QLineEdit::textEdited, this, [this, b] { placementTyped_[b] = true; });
    connect(placementEdits_[b], &QLineEdit::editingFinished, this, [this, box] { PlacementTypedTake(box); });
  }
  // Enter in a placement box acts there and never reaches the default button,
  // which would store the run and end the screen: the typed value is taken,
  // and the jitter box applies its adjustment. Enter in the fringe box only
  // takes the radius: the removal is the "Subtract" button's, whose caption
  // turns to "Undo" once it is done, so the user's next click on it aligns
  // the scans instead of undoing an alignment the key made unseen.
  const auto enterApplies = [this](PlacementBox box, std::function<void()> apply) {
    // The boxes' index order is also their Tab order. From the range's first box (2), Tab leads to
    // its second (3) and Shift+Tab to the cell base (1). Past either end, at -1 or 6, the lambda
    // returns null and the window's own focus order applies.
    const int b = static_cast<int>(box);
    placementEdits_[b]->installEventFilter(new EnterApplies(
        this, [this, box] { PlacementTypedTake(box); }, std::move(apply), [this, b](bool forward) -> QWidget* {
          const int next = forward ? b + 1 : b - 1;
          return next >= 0 && next < 6 ? placementEdits_[next] : nullptr;
        }));
  };
  // Leaving a box takes its value; a click on a box still disabled leaves the
  // box typed in only once the value is taken.
  for (QLineEdit* edit : placementEdits_) {
    // The filter does not know which box holds the typed text, so it offers all six.
    // PlacementTypedTake returns at once for a box without new typing.
    edit->installEventFilter(new DisabledClickTakes(this, [this] {
      for (int b = 0; b < 6; ++b) PlacementTypedTake(static_cast<PlacementBox>(b));
    }));
  }
  // This runs after the typed radius is stored. Enter applies the adjustment even when nothing was
  // typed since the last time, for it then works on the radius already held. If the engine
  // refuses, the step, the plot and the companions stay as they are.
  enterApplies(PlacementBox::Jitter, [this] {
    if (!engine_.JitterAdjustApply()) return;
    StepControlsShow(4);
    ScanPlotStart();
    CompanionsRefresh();
  });
  for (const PlacementBox box : {PlacementBox::Meniscus, PlacementBox::CellBase, PlacementBox::FitFrom,
                                 PlacementBox::FitTo, PlacementBox::Fringe})
    enterApplies(box, {});
  fringeButton_ = new QPushButton("Subtract", this);
  fringeButton_->setObjectName(QString::number(kFringeSubtractButton));
  connect(fringeButton_, &QPushButton::clicked, this, [this] { OnFringeButton(); });
  pointEditButton_ = new CClrButton(this);
  pointEditButton_->setText("Edit individual points");
  pointEditButton_->setObjectName(QString::number(kPointEditButton));
  pointEditButton_->setToolTip(QString::fromStdString(FixedTip(kPointEditButton)));
  connect(pointEditButton_, &QPushButton::clicked, this, [this] { OnPointEditToggle(); });
  pointEditButton_->installEventFilter(new DoubleClickFilter(this, [this] { OnPointEditDoubleClick(); }));
  deletedPoints_ = new QLineEdit(this);
  deletedPoints_->setObjectName(QString::number(kDeletedPointsField));
  deletedPoints_->setReadOnly(true);
  deletedPoints_->setMaximumWidth(70);
  QPalette yellowField = deletedPoints_->palette();
  yellowField.setColor(QPalette::Base, QColor(255, 255, 192));
  deletedPoints_->setPalette(yellowField);
  zoomLabel_ = new QLabel("1 X", this);
  zoomLabel_->setObjectName(QString::number(kZoomLabel));
  zoomLabel_->setToolTip(QString::fromStdString(FixedTip(kZoomLabel)));
  sampleButton_ = new QPushButton("Sam", this);
  sampleButton_->setObjectName(QString::number(kSampleButton));
  connect(sampleButton_, &QPushButton::clicked, this, [this] { OnSampleReference(); });
  referenceButton_ = new QPushButton("+", this);
  referenceButton_->setObjectName(QString::number(kReferenceButton));
  referenceButton_->setToolTip(QString::fromStdString(FixedTip(kReferenceButton)));
  connect(referenceButton_, &QPushButton::clicked, this, [this] { OnSubtractReference(); });

  // This order fixes the meaning of stageFields_ by index: 0 speed, 1 wavelength, 2 temperature, 3
  // scan numbers. The tool tips below, the captions and StageTextsShow rely on it.
  static constexpr int kStageIds[4] = {kSpeedField, kWavelengthField, kTemperatureField, kScanRangeField};
  for (int k = 0; k < 4; ++k) {
    stageFields_[k] = new QLineEdit(this);
    stageFields_[k]->setObjectName(QString::number(kStageIds[k]));
    stageFields_[k]->setReadOnly(true);
    stageFields_[k]->setMaximumWidth(90);
    QPalette yellow = stageFields_[k]->palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 192));
    stageFields_[k]->setPalette(yellow);
  }
  stageFields_[1]->setToolTip("The wavelength used for absorbance data,\nas read from the scan files, in nm.");
  stageFields_[2]->setToolTip("The rotor temperature,\nas read from the scan files, in deg C.");
  stageFields_[3]->setToolTip("The scan numbers of the original XL-I files.");
  fringeGroup_ = new QLabel("Integral fringe", this);
  fringeGroup_->setObjectName(QString::number(kFringeGroup));
  alignment_ = new QLabel("alignment", this);
  alignment_->setObjectName(QString::number(kAlignmentLabel));
  auto* equilibriumCheck = new QPushButton("eq", this);
  equilibriumCheck->setObjectName(QString::number(kEquilibriumInfoButton));
  equilibriumCheck->hide();  // a developer's check the dialog keeps hidden
  connect(equilibriumCheck, &QPushButton::clicked, this, [this] {
    if (const CellScanData2* run = engine_.CurrentRun()) EquilibriumCheckWrite(*run, screen_.userDataDir);
  });

  const auto caption = [this](const char* text) { return new QLabel(text, this); };
  // The rows under the plot wrap on a narrow screen; a button, its caption
  // and its box stay on one line.
  row->addTogether({placementButtons_[1], caption("at"), placementEdits_[0]});
  row->addTogether({placementButtons_[4], caption("at"), placementEdits_[1]});
  row->addTogether({placementButtons_[5], caption("from"), placementEdits_[2], caption("to"), placementEdits_[3]});
  // A run keeps one range to fit: at several speeds the screen says so where it is typed.
  rangeAllSpeeds_ = new QLabel("for all speeds", this);
  rangeAllSpeeds_->setObjectName(QString::number(kRangeAllSpeedsLabel));
  rangeAllSpeeds_->setToolTip("The run keeps one range to fit: every speed is fitted over it.");
  rangeAllSpeeds_->hide();
  row->addWidget(rangeAllSpeeds_);
  row->addStretch(1);
  row->addWidget(zoomLabel_);
  auto* stageRow = new FlowLayout;
  stageRow->setObjectName("stage");
  stageRow->addTogether({caption("Speed"), stageFields_[0]});
  stageRow->addTogether({caption("Wavelength"), stageFields_[1]});
  stageRow->addTogether({caption("Temperature"), stageFields_[2]});
  stageRow->addTogether({caption("Scans"), stageFields_[3]});
  stageRow->addStretch(1);
  stageRow->addWidget(equilibriumCheck);
  auto* second = new FlowLayout;
  second->setObjectName("corrections");
  auto* jitterLabel = new QLabel("Jitter adjust", this);
  jitterLabel->setObjectName(QString::number(kJitterGroup));
  second->addTogether({jitterLabel, placementButtons_[2], caption("at"), placementEdits_[4]});
  second->addTogether(
      {fringeGroup_, alignment_, placementButtons_[3], caption("at"), placementEdits_[5], fringeButton_});
  second->addStretch(1);
  second->addWidget(pointEditButton_);
  second->addTogether({caption("Deleted scan points"), deletedPoints_});
  second->addTogether({sampleButton_, referenceButton_});
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
    // The three rows go in at the same index, last one first, since each insertion pushes the
    // earlier ones down. With the plot row at index 2, `after` is 3, and the final order is stage
    // at 3, placements at 4 and corrections at 5.
    const int after = box->indexOf(findChild<QHBoxLayout*>("plotRow")) + 1;
    box->insertLayout(after, second);
    box->insertLayout(after, row);
    box->insertLayout(after, stageRow);
  }

  plot_->owner = this;
  connect(plot_, &CPlotWindow::dragEnded, this, [this] { OnPlotDragEnd(); });
  connect(plot_, &CPlotWindow::clicked, this, [this](unsigned, int, int lParam) { OnPlotClick(lParam); });
  if (CToolTipCtrlEx* tip = plot_->ToolTipEnable(0, 0, 30000, 0, nullptr, 1300))
    connect(tip, &CToolTipCtrlEx::textNeeded, this, [this](QWidget*, QString* text) { *text = PlotTip(); });
  // The captions and states are set first and the step after them, so that with steps in use the
  // first step has the last word on which controls are enabled.
  CorrectionButtonsUpdate();
  StepControlsShow(1);
}

// Moves the screen to a step, which may also be an earlier one: a jitter adjustment made at step 6
// leads back to step 4. Controls are switched just when the screen works by steps, but the label
// colours and the attention frame follow the step in either case.
void CPreprocessDlg::StepControlsShow(int step) {
  // The fringe and blank controls below read the step reached.
  preprocessorStep_ = step;
  if (screen_.stepsInPreprocessor) {
    // Controls are switched off and on again: the one the user is in keeps the focus.
    QWidget* focus = focusWidget();
    // Everything under the steps' control goes off before the step's own controls go on, so a
    // control that belongs to the step left behind does not stay enabled. An id without a widget
    // is passed over.
    for (int id : StepControlledControls()) {
      if (auto* widget = findChild<QWidget*>(QString::number(id))) widget->setEnabled(false);
    }
    for (int id : StepControls(step)) {
      if (auto* widget = findChild<QWidget*>(QString::number(id))) widget->setEnabled(true);
    }
    // From step 5 the integral-fringe or blank controls follow the run.
    if (step >= 5) CorrectionButtonsUpdate();
    // Qt takes the focus from a widget that is disabled, even for a moment. The focus goes back if
    // the control is enabled again; if the new step leaves it off, it stays where Qt moved it.
    if (focus != nullptr && focus->isEnabled() && focusWidget() != focus) focus->setFocus();
  }
  LabelColoursApply();
  AttentionFrameShow();
}

// Colours the group labels by two rules, the red of the current step before the blue of a reading.
// While a blank or reference is read, the cell data label is blue unless the step asks for
// attention there, and then it is red. A label under neither rule loses its colour, so calling
// this again after a change is enough.
void CPreprocessDlg::LabelColoursApply() {
  const bool sideReading = engine_.BlankReading() || engine_.referenceReading;
  const std::vector<int> attention = screen_.showAttentionBoxes ? AttentionLabels(preprocessorStep_) : std::vector<int>{};
  for (int id : {kExperimentGroup, kCellDataLabel, kCentrifugeLabel, kRunTypeGroup, kJitterGroup}) {
    auto* label = findChild<QLabel*>(QString::number(id));
    if (label == nullptr) continue;
    if (std::find(attention.begin(), attention.end(), id) != attention.end()) {
      label->setStyleSheet("background: rgb(255, 85, 85);");
    } else if (sideReading && (id == kCellDataLabel || id == kCentrifugeLabel)) {
      label->setStyleSheet("background: rgb(160, 192, 255);");
    } else {
      label->setStyleSheet({});
    }
  }
  if (auto* dataFiles = findChild<QGroupBox*>(QString::number(kDataFilesGroup)))
    dataFiles->setStyleSheet(sideReading ? "QGroupBox::title { background: rgb(160, 192, 255); }" : QString());
}

void CPreprocessDlg::AttentionFrameShow() {
  if (attentionFrame_ == nullptr) attentionFrame_ = new AttentionFrame(this);
  // The frame belongs to steps 4 and 5 alone. Placing the meniscus raises the step from 4 to 5 and
  // so moves the frame on to the cell base and range controls.
  if (!screen_.showAttentionBoxes || (preprocessorStep_ != 4 && preprocessorStep_ != 5)) {
    attentionFrame_->Clear();
    return;
  }
  // Step 4 outlines "Meniscus", step 5 the cell base and range controls.
  if (preprocessorStep_ == 4) {
    attentionFrame_->Mark({placementButtons_[static_cast<int>(PlacementKind::Meniscus)]});
  } else {
    attentionFrame_->Mark({placementButtons_[static_cast<int>(PlacementKind::CellBase)],
                           placementEdits_[static_cast<int>(PlacementBox::FitTo)]});
  }
}

// Starts a placement by mouse: the old mark goes, the plot is drawn again and its drag cursor is
// set up for this kind. Nothing is stored here; OnPlotDragEnd stores the radius when the mouse is
// released. While a placement is armed, a click on a placement button ends it and does not start
// the new one, which takes a further click.
void CPreprocessDlg::PlacementArm(PlacementKind kind) {
  CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr) {
    SystemSoundPlay(SystemSound::Beep);
    return;
  }
  // A second click of any placement button cancels what was armed.
  if (placementMode_ != PlacementKind::None) {
    PlacementEnd();
    return;
  }
  placementMode_ = kind;
  PlacementClear(run->cellInfo, kind, engine_.speedIndex);
  PlacementTextsShow();
  ScanPlotStart();
  const bool range = kind == PlacementKind::FitRange;
  const int k = static_cast<int>(kind);
  plot_->dragArmed = true;
  plot_->rubberBand = false;
  // The plot keeps its cursor settings from one placement to the next, so the fields below are
  // written for each kind, also where the value is null. A meniscus drag after a range drag would
  // otherwise still hold the range's press box.
  plot_->vCursorMode = range ? 2 : 1;
  plot_->hCursorMode = 0;
  plot_->vCursorColour = kLooks[k].colour;
  plot_->vCursorHalfWidth = 0;
  // For a range, the press belongs to the "from" box and the moving end to the "to" box. The other
  // kinds have one radius and so one box.
  plot_->vCursorWindow = range ? placementEdits_[static_cast<int>(PlacementBox::FitTo)]
                         : kind == PlacementKind::Meniscus ? placementEdits_[static_cast<int>(PlacementBox::Meniscus)]
                         : kind == PlacementKind::CellBase ? placementEdits_[static_cast<int>(PlacementBox::CellBase)]
                         : kind == PlacementKind::Jitter   ? placementEdits_[static_cast<int>(PlacementBox::Jitter)]
                                                           : placementEdits_[static_cast<int>(PlacementBox::Fringe)];
  plot_->vPressWindow = range ? placementEdits_[static_cast<int>(PlacementBox::FitFrom)] : nullptr;
  // Radius = pixel / (z s) + (z c - w/2) / (z s) - o / s.
  const double z = plot_->zoomFactor, s = plot_->xScale;
  // Scale and offset hold for the zoom at this moment, so they are worked out after the plot is
  // drawn again. With width 800, centre 400, scale 500 and plot offset -3000, zoom 1 gives 1/500
  // and 6.0, so pixel 400 lies at 6.8. Zoom 2 gives 1/1000 and 6.4, and pixel 400 is still at 6.8,
  // while pixel 0 moves from 6.0 to 6.4.
  plot_->vCursorScale = 1.0 / (z * s);
  plot_->vCursorOffset = (z * plot_->zoomCentreX - plot_->width / 2) / (z * s) - plot_->xOffset / s;
  const bool stripe = kind == PlacementKind::Jitter || kind == PlacementKind::Fringe;
  plot_->vCursorCallback = stripe ? &CPreprocessDlg::StripeExtentGet : nullptr;
  plot_->cursorCallbackArg = kind == PlacementKind::Jitter ? engine_.jitterPoints : kFringeStripe;
  // The fringe radius is being placed anew, so there is nothing to subtract yet.
  // CorrectionButtonsUpdate decides on the button again once the drag has ended.
  if (kind == PlacementKind::Fringe) fringeButton_->setEnabled(false);
  if (screen_.preprocessorInstructions) {
    const PlacementGuidance guidance = PlacementGuidanceFor(kind);
    BalloonShow(QString::fromStdString("<b>" + guidance.title + "</b><br>" + guidance.text).replace("\n", "<br>"),
                placementButtons_[k]);
  }
}

// Ends an armed placement without storing a radius. A second click on a placement button and a
// typed value both come here.
void CPreprocessDlg::PlacementEnd() {
  placementMode_ = PlacementKind::None;
  plot_->dragArmed = false;
  if (balloon_ != nullptr) balloon_->hide();
}

// The plot's callback for the width of a jitter or fringe stripe around the cursor. It gives the
// left and right ends in screen pixels and half the distance between them: ends at 300 and 320
// give 10. The owner must be a CPreprocessDlg, as the cast does not check it. Without a run both
// ends are radius 0 and the stripe has no width.
void CPreprocessDlg::StripeExtentGet(QWidget* owner, double radius, int count, int results[3]) {
  auto* dialog = static_cast<CPreprocessDlg*>(owner);
  const CellScanData2* run = dialog->engine_.CurrentRun();
  const auto [left, right] = run != nullptr ? StripeRadii(*run, static_cast<float>(radius), count)
                                            : std::pair<float, float>{0.0f, 0.0f};
  results[0] = dialog->plot_->DataToScreenX(left);
  results[1] = dialog->plot_->DataToScreenX(right);
  results[2] = (results[1] - results[0]) / 2;
}

// Stores the radius or range just dragged, moves the step on and shows the result. The kind is
// copied and the mode reset first, so the calls below find no placement under way. A drag that
// ends with no kind armed, or without a run, stores nothing but still refreshes the texts and the
// plot.
void CPreprocessDlg::OnPlotDragEnd() {
  const PlacementKind kind = placementMode_;
  placementMode_ = PlacementKind::None;
  if (balloon_ != nullptr) balloon_->hide();
  // Both ends are turned into radii before the plot is drawn again, while its scale and zoom are
  // still those the user dragged in.
  const float release = static_cast<float>(plot_->ScreenToDataX(plot_->releasePoint.x()));
  const float press = static_cast<float>(plot_->ScreenToDataX(plot_->pressPoint.x()));
  if (engine_.CurrentRun() != nullptr && kind != PlacementKind::None) {
    engine_.PlacementDragStore(kind, press, release);
    if (kind == PlacementKind::Jitter || kind == PlacementKind::Fringe) {
      // Row 0 of stripeEnds_ is the jitter mark's, row 1 the fringe mark's. The ends are kept as
      // radii, not pixels, so the stripe can be drawn at another scale.
      float* ends = stripeEnds_[kind == PlacementKind::Jitter ? 0 : 1];
      ends[0] = static_cast<float>(plot_->ScreenToDataX(plot_->vCursorResult[0]));
      ends[1] = static_cast<float>(plot_->ScreenToDataX(plot_->vCursorResult[1]));
    }
    // A dragged jitter radius is applied at once, after PlacementDragStore has stored it. A typed
    // one waits for Enter in its box.
    if (kind == PlacementKind::Jitter) engine_.JitterAdjustApply();
    const char type = engine_.CurrentRun()->cellInfo.dataType;
    // The meniscus opens step 5, and a jitter adjustment leads back to step 4, where the meniscus
    // is placed. The cell base opens step 6 except for data types 'P' and 'E': these still have
    // their fringes to align, and OnFringeButton opens step 6 for them.
    if (kind == PlacementKind::Meniscus) StepControlsShow(5);
    if (kind == PlacementKind::Jitter) StepControlsShow(4);
    if (kind == PlacementKind::CellBase && type != 'P' && type != 'E') StepControlsShow(6);
  }
  PlacementTextsShow();
  ScanPlotStart();
  if (kind == PlacementKind::Jitter) CompanionsRefresh();
}

void CPreprocessDlg::PlacementTypedTake(PlacementBox box) {
  const int b = static_cast<int>(box);
  // The typed mark is read and dropped in one go. Leaving the box, Enter or Tab, and a click on a
  // disabled box can all come here for the same typing, and the first to arrive stores it while
  // the others find nothing to do.
  if (!std::exchange(placementTyped_[b], false)) return;
  OnPlacementTyped(box, placementEdits_[b]->text());
}

void CPreprocessDlg::OnPlacementTyped(PlacementBox box, const QString& text) {
  CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr) return;
  // An armed drag ends before the typed value is stored, so that a later mouse release does not
  // write over it.
  PlacementEnd();
  // A refused value never stays on screen as if it were taken.
  if (!engine_.PlacementTypedStore(box, text.trimmed().toStdString())) {
    PlacementTextsShow();
    return;
  }
  // A mark the value cleared (its partner, left on the wrong side) shows
  // empty; the other boxes keep their texts, a box being typed in its keys.
  const CellInfo& info = run->cellInfo;
  // Four of the marks are kept for each speed, but the range to fit is one pair for the whole run.
  // The array follows the order of PlacementBox, so its index is also that of the edit box.
  const int stage = engine_.speedIndex;
  const float stored[6] = {info.xMeniscus[stage], info.xCellBase[stage],     info.xFitRange0,
                           info.xFitRange1,       info.xJitterAdjust[stage], info.xFringeLocate[stage]};
  for (int b = 0; b < 6; ++b)
    if (b != static_cast<int>(box) && !placementTyped_[b] && stored[b] < 0.0f) placementEdits_[b]->clear();
  if (box == PlacementBox::Meniscus) StepControlsShow(5);
  if (box == PlacementBox::Jitter) StepControlsShow(4);
  // A typed radius has no drag cursor to take the stripe's ends from, so they are worked out from
  // the stored radius. The adjustment itself is not applied here, and the approach window's texts
  // are cleared because the jitter radius changed.
  if (box == PlacementBox::Jitter) {
    ApprEqRangeUpdate();
    const auto [left, right] = StripeRadii(*run, run->cellInfo.xJitterAdjust[engine_.speedIndex], engine_.jitterPoints);
    stripeEnds_[0][0] = left;
    stripeEnds_[0][1] = right;
  }
  CorrectionButtonsUpdate();
  ScanPlotStart();
}

// Writes the six boxes anew from the run, which drops a text the engine refused. Qt sends
// textEdited for the user's typing and not for setText, so these writes are not taken for typed
// values.
void CPreprocessDlg::PlacementTextsShow() {
  const CellScanData2* run = engine_.CurrentRun();
  const int stage = engine_.speedIndex;
  const auto show = [&](PlacementBox box, float value) {
    placementEdits_[static_cast<int>(box)]->setText(QString::fromStdString(PlacementText(run != nullptr ? value : -1)));
  };
  // A copy stands in when there is no run, so the lines below can read the fields in both cases.
  // What `show` then passes on is -1, the value of a mark not placed.
  const CellInfo info = run != nullptr ? run->cellInfo : CellInfo{};
  show(PlacementBox::Meniscus, info.xMeniscus[stage]);
  show(PlacementBox::CellBase, info.xCellBase[stage]);
  show(PlacementBox::FitFrom, info.xFitRange0);
  show(PlacementBox::FitTo, info.xFitRange1);
  rangeAllSpeeds_->setVisible(run != nullptr && CellInfoStageCount(info) > 1);
  show(PlacementBox::Jitter, info.xJitterAdjust[stage]);
  show(PlacementBox::Fringe, info.xFringeLocate[stage]);
  if (run != nullptr) {
    // The ends are worked out afresh for the speed shown. For a mark not placed the old ends stay,
    // which does no harm because MarkLineDraw draws nothing for a negative radius.
    if (info.xJitterAdjust[stage] >= 0) {
      const auto [l, r] = StripeRadii(*run, info.xJitterAdjust[stage], engine_.jitterPoints);
      stripeEnds_[0][0] = l, stripeEnds_[0][1] = r;
    }
    if (info.xFringeLocate[stage] >= 0) {
      const auto [l, r] = StripeRadii(*run, info.xFringeLocate[stage], kFringeStripe);
      stripeEnds_[1][0] = l, stripeEnds_[1][1] = r;
    }
  }
  deletedPoints_->setText(run != nullptr ? QString::fromStdString(DeletedPointsText(*run, stage)) : QString());
  deletedPoints_->setToolTip(run != nullptr ? QString::fromStdString(DeletedPointsTip(*run)) : QString());
  // Comes last because the fringe button's state depends on whether a fringe radius is stored for
  // this speed.
  CorrectionButtonsUpdate();
}

void CPreprocessDlg::StageTextsShow() {
  const CellScanData2* run = engine_.CurrentRun();
  const int stage = engine_.speedIndex;
  const int first = run != nullptr ? StageFirstScan(*run, stage) : 0;
  // A stage may have no scans. The first scan is read just when there is one, and the wavelength
  // and temperature fields stay empty otherwise.
  const bool scans = run != nullptr && StageScanCount(*run, stage) > 0;
  const CentrifugeParams params = scans ? run->scans[static_cast<size_t>(first)].params : CentrifugeParams{};
  // The index may lie past the speeds the run has; SpeedText then gets 0 and the table is not read
  // beyond its used part.
  const bool known = run != nullptr && stage < CellInfoStageCount(run->cellInfo);
  stageFields_[0]->setText(run != nullptr ? QString::fromStdString(SpeedText(known ? run->cellInfo.speedForScans[stage] : 0))
                                          : QString());
  stageFields_[0]->setToolTip(run != nullptr ? QString::fromStdString(SpeedTableTip(*run)) : QString());
  stageFields_[1]->setText(scans ? QString::asprintf("%.1f nm", static_cast<double>(params.waveLengthNm)) : QString());
  stageFields_[2]->setText(scans ? QString::asprintf("%.1f deg", static_cast<double>(params.tempDegC)) : QString());
  stageFields_[3]->setText(run != nullptr ? QString::fromStdString(StageScanNumbersText(*run, stage)) : QString());
  PlacementTextsShow();
  // New data: the description and the run type come next.
  if (run != nullptr && preprocessorStep_ < 2) StepControlsShow(2);
  if (run != nullptr) {
    // The warning comes after the fields are filled, so the window already shows the new stage
    // when the message appears.
    const std::string warning = EmptyScansWarning(*run, stage);
    if (!warning.empty()) CoreMessageShow(PromptIcon::Error, warning);
  }
}

void CPreprocessDlg::PlacementStripesDraw() {
  const CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr) return;
  const CellInfo& info = run->cellInfo;
  const int stage = engine_.speedIndex;
  const auto stripeWidth = [&](const float* ends) {
    // The width is measured again at each drawing, from radii to pixels, so it follows the plot's
    // scale. Ends at pixels 410 and 425 give a stripe 15 pixels wide.
    return plot_->DataToPixelX(ends[1]) - plot_->DataToPixelX(ends[0]);
  };
  MarkLineDraw(*plot_, info.xJitterAdjust[stage], 0x00FFFF, stripeWidth(stripeEnds_[0]));
  MarkLineDraw(*plot_, info.xFringeLocate[stage], 0xFFFFC0, stripeWidth(stripeEnds_[1]));
}

void CPreprocessDlg::PlacementLinesDraw() {
  const CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr) return;
  const CellInfo& info = run->cellInfo;
  const int stage = engine_.speedIndex;
  MarkLineDraw(*plot_, info.xMeniscus[stage], 0x0000FF, 1);
  MarkLineDraw(*plot_, info.xCellBase[stage], 0xFF0000, 1);
  // The range counts as placed by its first radius. A second radius without a first is not drawn,
  // while a first without a second gives a single line, as MarkLineDraw leaves out the negative
  // one.
  if (info.xFitRange0 >= 0) {
    MarkLineDraw(*plot_, info.xFitRange0, 0x000000, 1);
    MarkLineDraw(*plot_, info.xFitRange1, 0x000000, 1);
  }
}

// Sets captions, tips and states of the fringe and reference controls from the run. The same
// widgets serve two purposes: for an equilibrium run they manage its blanks, for data types 'P'
// and 'E' they align the fringes. Where both hold, the blanks come first. Call it after a change
// to the run, the speed, the step or what is being read.
void CPreprocessDlg::CorrectionButtonsUpdate() {
  const CellScanData2* run = engine_.CurrentRun();
  const bool equilibrium = run != nullptr && (run->cellInfo.flags & kCellEquilibrium) != 0;
  const bool interference = run != nullptr && (run->cellInfo.dataType == 'P' || run->cellInfo.dataType == 'E');
  placementButtons_[static_cast<int>(PlacementKind::Fringe)]->setText(equilibrium ? "Add" : "Locate");
  fringeGroup_->setText(equilibrium ? "      Blanks      " : "Integral fringe");
  alignment_->setText(equilibrium ? "     Info     " : "alignment");
  alignment_->setToolTip(run != nullptr ? QString::fromStdString(BlankSetsTip(*run)) : QString());
  // Blank labels in light blue, the "Info" label in light yellow.
  fringeGroup_->setStyleSheet(equilibrium ? "background: rgb(160, 192, 255);" : "");
  alignment_->setStyleSheet(equilibrium ? "background: rgb(255, 255, 192);" : "");
  placementButtons_[static_cast<int>(PlacementKind::Fringe)]->setToolTip(
      equilibrium ? "Add another blank to this run\nMouse over \"Info\" to show current blanks"
                  : "Indicate radius to be used for\nremoving integral fringe jumps.");
  fringeButton_->setToolTip(equilibrium ? "Remove all blanks from this run\nMouse over \"Info\" to show current blanks"
                                        : "Remove integral fringe jumps,\nor undo a previous removal.");
  // With steps, the fringe and blank controls wait for step 5.
  const bool stepReached = !screen_.stepsInPreprocessor || preprocessorStep_ >= 5;
  placementButtons_[static_cast<int>(PlacementKind::Fringe)]->setEnabled(stepReached && (equilibrium || interference));
  placementEdits_[static_cast<int>(PlacementBox::Fringe)]->setEnabled(stepReached && interference && !equilibrium);
  fringeGroup_->setEnabled(stepReached && (equilibrium || interference));
  alignment_->setEnabled(stepReached && (equilibrium || interference));
  if (equilibrium) {
    fringeButton_->setText("Remove all");
    fringeButton_->setEnabled(stepReached);
  } else {
    fringeButton_->setText(engine_.fringesAdjusted ? "Undo" : "Subtract");
    // A visible button to a higher speed means that this is not the last stage, and the fringes
    // can be subtracted or restored on the last stage alone.
    const bool lastStage = speedHigher_ == nullptr || !speedHigher_->isVisible();
    // The order of the tests matters: `interference` is true just when there is a run, so the
    // radius behind it is not read through a null pointer.
    fringeButton_->setEnabled(stepReached && interference && lastStage &&
                              run->cellInfo.xFringeLocate[engine_.speedIndex] >= 0);
  }
  const bool reference = engine_.SlotRun(1) != nullptr && !engine_.BlankReading();
  sampleButton_->setEnabled(run != nullptr && (run->cellInfo.flags & kCellIntensity) != 0);
  // The caption names where a click leads. "Back" ends the reading of a reference, "Sam" returns
  // from the reference in slot 1 to the sample, and "Ref" shows the reference or, where none is
  // loaded, starts reading one.
  sampleButton_->setText(engine_.referenceReading ? "Back"
                         : reference              ? (engine_.ShownSlot() == 1 ? "Sam" : "Ref")
                                                  : "Ref");
  referenceButton_->setEnabled(reference);
  // Starting from the style's own palette takes the green off again once there is no reference to
  // subtract.
  QPalette palette = referenceButton_->style()->standardPalette();
  if (reference) palette.setColor(QPalette::Button, QColor(0, 179, 0));
  referenceButton_->setPalette(palette);
  referenceButton_->setAutoFillBackground(reference);
  LabelColoursApply();
}

void CPreprocessDlg::OnLocate() {
  const CellScanData2* run = engine_.CurrentRun();
  if (run != nullptr && (run->cellInfo.flags & kCellEquilibrium) != 0) {
    // The next set or cell data file read becomes a blank of this run.
    if (engine_.BlankReadingStart()) StepControlsShow(1);
    CorrectionButtonsUpdate();
    return;
  }
  PlacementArm(PlacementKind::Fringe);
}

void CPreprocessDlg::OnFringeButton() {
  const CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr) return;
  if ((run->cellInfo.flags & kCellEquilibrium) != 0) {
    engine_.BlanksRemove();
  } else if (engine_.FringeSubtractToggle() && engine_.fringesAdjusted) {
    // The toggle also undoes a subtraction. Just after a successful subtraction is fringesAdjusted
    // set, so an undo does not open step 6.
    StepControlsShow(6);
  }
  PlacementTextsShow();
  ScanPlotStart();
  CompanionsRefresh();
}

void CPreprocessDlg::OnPointEditToggle() {
  pointEditMode_ = !pointEditMode_;
  if (pointEditMode_) {
    pointEditButton_->ColoursSet(0x000000, 0x8080FF, 0x000000, 0x8080FF);  // black on light red
  } else {
    pointEditButton_->ColoursReset();
  }
  pointEditButton_->setText(pointEditMode_ ? "Point edit mode ON;\nclick here to turn off" : "Edit individual points");
  if (pointEditMode_ && screen_.preprocessorInstructions) {
    BalloonShow("<b>Deleting individual points</b><br>Click on a point in the plot to remove or restore.<br>Removed "
                "points have a red X.<br>Double-click the red button to restore all points.",
                pointEditButton_);
    // This guidance closes by itself after 15 seconds.
    QTimer::singleShot(15000, balloon_, [this] {
      // The balloon is shared with the placement guidance. If the mode was turned off meanwhile,
      // the balloon may be showing another text, and this timer leaves it alone. As the timer's
      // context is the balloon itself, the call is dropped if the balloon is destroyed first.
      if (pointEditMode_) balloon_->hide();
    });
  } else if (balloon_ != nullptr) {
    balloon_->hide();
  }
}

void CPreprocessDlg::OnPointEditDoubleClick() {
  CellScanData2* run = engine_.CurrentRun();
  std::vector<DeletedPointEntry> marks;
  // Without a run or a deleted point there is nothing to ask, and the command just turns the mode
  // off. The dialog is about the first deleted point found; its scan and wavelength are the choice
  // offered besides all of them.
  if (run != nullptr && run->BadPointsCollect(marks) > 0) {
    const DeletedPointEntry first = marks.front();
    Preprocess_PointDeleteDlg dialog(run->ScanNumber(first.scan), run->WavelengthOfColumn(first.scan, first.column),
                                     this);
    if (dialog.exec() == QDialog::Accepted) {
      const bool everything = dialog.allScans && dialog.allWavelengths;
      // -1 stands for the whole of that axis. With "all scans" alone ticked the call is (-1,
      // first.column), which restores that column in all scans; with neither ticked it is limited
      // to the first point's scan and column.
      run->DeletedPointsClear(everything || dialog.allScans ? -1 : first.scan,
                              everything || dialog.allWavelengths ? -1 : first.column);
      engine_.changes |= kChangeDeletedPoints;
    }
  }
  // The command ends with point-edit mode off.
  if (pointEditMode_) OnPointEditToggle();
  PlacementTextsShow();
  ScanPlotStart();
}

void CPreprocessDlg::OnPlotClick(int lParam) {
  const CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr || !showData_) return;
  // The click arrives packed, x in the upper 16 bits and y in the lower: 0x012C00C8 is x 300, y
  // 200.
  const int x = (lParam >> 16) & 0xFFFF, y = lParam & 0xFFFF;
  const int ux = plot_->ScreenToPixelX(x), uy = plot_->ScreenToPixelY(y);
  if (pointEditMode_) {
    // The point the hit map names under the click: its scan, column and index.
    const int64_t label = HitSearch(ux, uy, [this](int px, int py) { return plot_->HitAt(px, py); });
    if (label == -1) return;
    // The label packs three numbers of 16 bits: the index lowest, then the scan, then the column.
    // Index 120 in scan 3, column 0 is 3 * 65536 + 120 = 196728. Widening one of them means
    // changing the packing and this unpacking together.
    engine_.PointToggle(static_cast<int>((label >> 16) & 0xFFFF), static_cast<int>((label >> 32) & 0xFFFF),
                        static_cast<int>(label & 0xFFFF));
    PlacementTextsShow();
    ScanPlotStart();
    return;
  }
  const int factor = zoomStep_ + 1;
  zoomStep_ = (zoomStep_ + 1) % 3;
  const int w = plot_->width, h = plot_->height;
  plot_->zoomFactor = factor;
  if (factor == 1) {
    plot_->zoomCentreX = w / 2;
    plot_->zoomCentreY = h / 2;
  } else {
    // The part of the plot centred on the click, cut at the plot's edges.
    const int sw = w / factor, sh = h / factor;
    const int left = ux - sw / 2, top = uy - sh / 2;
    const int l = std::max(left, 0), t = std::max(top, 0);
    const int r = std::min(left + sw, w), b = std::min(top + sh, h);
    // The source is given by its edges, the destination by position and size. In a plot of 800 by
    // 600 at factor 2, a click at (100, 300) asks for 400 by 300 pixels from (-100, 150). Cut at
    // the left edge, the source is {0, 150, 300, 450} and the destination {200, 0, 600, 600}: the
    // 200 pixels at the left stay free, so the clicked point keeps to the middle.
    plot_->zoomSource = {l, t, r, b};
    plot_->zoomDest = {(l - left) * factor, (t - top) * factor, (r - l) * factor, (b - t) * factor};
    plot_->zoomCentreX = ux;
    plot_->zoomCentreY = uy;
    plot_->ZoomDraw();
  }
  zoomLabel_->setText(QString("%1 X").arg(factor));
  plot_->update();
}

void CPreprocessDlg::ZoomReset() {
  zoomStep_ = 0;
  plot_->zoomFactor = 1;
  plot_->zoomCentreX = plot_->width / 2;
  plot_->zoomCentreY = plot_->height / 2;
  // The label is made in PlacementBuild, and a reset that comes earlier finds none.
  if (zoomLabel_ != nullptr) zoomLabel_->setText("1 X");
}

// With a reference in slot 1 the button switches between the two runs. Without one, or while one
// is being read, it starts or ends that reading and leaves the plot as it is.
void CPreprocessDlg::OnSampleReference() {
  if (engine_.CurrentRun() == nullptr) return;
  if (engine_.SlotRun(1) != nullptr && !engine_.referenceReading) {
    engine_.SlotShow(engine_.ShownSlot() == 1 ? 0 : 1);
    ScanPlotStart();
  } else {
    engine_.ReferenceReadingSet(!engine_.referenceReading);
  }
  CorrectionButtonsUpdate();
}

void CPreprocessDlg::OnSubtractReference() {
  if (engine_.SampleReferenceSubtract()) {
    RunShow();
  }
  CorrectionButtonsUpdate();
}

// Makes the tip in two steps: first a drawn pixel is looked for at the mouse, in the layer now on
// screen, then the hit map is asked which data point it belongs to. An empty text means there is
// nothing to tell.
QString CPreprocessDlg::PlotTip() const {
  const CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr) return {};
  const QPoint mouse = plot_->mousePoint;
  const bool zoomed = plot_->zoomFactor != 1;
  const QImage& layer = zoomed ? plot_->ZoomLayer() : plot_->DataLayer();
  const QRgb background = QColorOf(zoomed ? plot_->zoomBackColour : plot_->backColour).rgb();
  // The pixel under the mouse or a neighbour that is drawn on.
  static constexpr int kProbe[9][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
  std::optional<QPoint> drawn;
  // The pixel under the mouse is tried first, then its straight neighbours, then the diagonal
  // ones, so a thin line is found one pixel off. The test for a valid position keeps the search
  // inside the image at its edges, and the mask leaves the alpha out of the comparison.
  for (const auto& d : kProbe) {
    const QPoint p = mouse + QPoint(d[0], d[1]);
    if (layer.valid(p) && (layer.pixel(p) & 0xFFFFFF) != (background & 0xFFFFFF)) {
      drawn = p;
      break;
    }
  }
  if (!drawn) return {};
  const int ux = plot_->ScreenToPixelX(drawn->x()), uy = plot_->ScreenToPixelY(drawn->y());
  if (!plot_->PixelInside(ux, uy)) return {};
  const int64_t label = HitSearch(ux, uy, [this](int px, int py) { return plot_->HitAt(px, py); });
  // Something is drawn here, but the hit map names no data point for it.
  if (label == -1) return "+";
  return QString::fromStdString(PlotPointTip(*run, label, engine_.speedIndex, !showData_, screen_.developerMode));
}

}  // namespace brunvel
