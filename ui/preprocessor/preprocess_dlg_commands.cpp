// The preprocessor's command buttons: speed stages (a single click waits out
// the double-click time), plot limits and scale, the sign flip, experiment
// information, help and the developer's header viewer.
#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleHints>
#include <QTimer>

#include <QSpinBox>

#include <functional>

#include "platform/help_topics.h"
#include "screens/preprocessor/plot_point_style.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/files/header_info_dlg.h"
#include "ui/framework/flow_layout.h"
#include "ui/framework/system_sound.h"
#include "ui/preprocessor/companion_geometry.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {

namespace {

// Names the button with its identifier in decimal, as the dialog's controls are named, and gives
// it to parent, which then owns and deletes it.
QPushButton* CommandButton(QWidget* parent, int id, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::number(id));
  return button;
}

// A spin whose arrows only report their step; the owner decides the value.
class StepSpin : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  // Receives the signed number of steps. The base stepBy is not called, so the number shown stays
  // as it is until the owner calls setValue.
  std::function<void(int)> stepped;
  void stepBy(int steps) override {
    if (stepped) stepped(steps);
  }

 protected:
  // Both arrows stay enabled at the ends of the range too. The base class would disable the arrow
  // at its limit, and the owner would never be asked about that step.
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

}  // namespace

// Needs the dialog's box layout to be set already, because the finished row is inserted into it.
// The signals are connected last, so the starting values set on the way trigger no command.
void CPreprocessDlg::CommandsBuild() {
  auto* row = new FlowLayout;
  speedLower_ = CommandButton(this, kSpeedLowerButton, "Speed lower");
  speedHigher_ = CommandButton(this, kSpeedHigherButton, "Speed higher");
  speedLower_->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
  speedHigher_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  // A hidden speed button keeps its place, so that "Speed higher" stays under
  // the mouse when "Speed lower" appears beside it.
  for (QPushButton* button : {speedLower_, speedHigher_}) {
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    button->hide();
  }
  QPushButton* plot = CommandButton(this, kPlotButton, "Plot");
  QPushButton* scale = CommandButton(this, kScaleButton, "Scale");
  QPushButton* flip = CommandButton(this, kFlipButton, "F");
  QPushButton* experiment = CommandButton(this, kExperimentInfoButton, "Experiment information");
  QPushButton* skip = CommandButton(this, kSkipButton, "Skip");
  tempToggle_ = CommandButton(this, kTemperatureToggleButton, "Temp");
  auto* jitterPoints = new QSpinBox(this);
  jitterPoints->setObjectName(QString::number(kJitterPointsSpin));
  jitterPoints->setRange(0, 99);
  // Set before valueChanged is connected, so filling the box does not write back to the engine. A
  // value outside 0 to 99 would show clamped while the engine kept its own.
  jitterPoints->setValue(engine_.jitterPoints);
  auto* spin = new StepSpin(this);
  spin->setObjectName(QString::number(kPointStyleSpin));
  // The range spans the point styles -4..4, the line styles 96..104 and the unused numbers
  // between. PointStyleStep decides which number follows, not the spin's own arithmetic.
  spin->setRange(-4, 104);
  spin->setValue(screen_.pointSize);
  spin->stepped = [this](int step) {
    // Without a run or a speed stage the step is dropped and the number shown does not move.
    if (engine_.CurrentRun() != nullptr && engine_.SpeedStageCount() > 0) OnPointStyle(PointStyleStep(screen_.pointSize, step));
  };
  pointStyle_ = spin;
  QPushButton* pointsOrLine = CommandButton(this, kPointsOrLineButton, "pts/line");
  pointsOrLine->setFlat(true);
  QPushButton* help = CommandButton(this, kHelpButton, "Help");
  QPushButton* header = CommandButton(this, kHeaderButton, "hd");
  header->setVisible(screen_.developerMode);
  // On a narrow screen the row wraps; the point style stays beside its
  // "pts/line" switch and Help at the right edge.
  row->addTogether({speedLower_, speedHigher_});
  for (QWidget* widget : std::initializer_list<QWidget*>{plot, scale, flip, tempToggle_, skip, jitterPoints})
    row->addWidget(widget);
  row->addTogether({spin, pointsOrLine});
  row->addWidget(experiment);
  row->addStretch(1);
  row->addWidget(header);
  row->addWidget(help);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(2, row);

  speedClickTimer_ = new QTimer(this);
  speedClickTimer_->setSingleShot(true);
  connect(speedClickTimer_, &QTimer::timeout, this, [this] {
    // The direction is taken and cleared before the step, so no pending click is left over while
    // the new stage is being shown.
    const int direction = pendingSpeedDirection_;
    pendingSpeedDirection_ = 0;
    OnSpeedStep(direction);
  });
  // The buttons have no double-click signal, so the dialog watches their events and handles the
  // double click in eventFilter.
  speedLower_->installEventFilter(this);
  speedHigher_->installEventFilter(this);
  connect(speedLower_, &QPushButton::clicked, this, [this] { OnSpeedClicked(-1); });
  connect(speedHigher_, &QPushButton::clicked, this, [this] { OnSpeedClicked(1); });
  connect(plot, &QPushButton::clicked, this, [this] { OnPlot(); });
  connect(scale, &QPushButton::clicked, this, [this] { OnScale(); });
  connect(flip, &QPushButton::clicked, this, [this] { OnSignalFlip(); });
  connect(experiment, &QPushButton::clicked, this, [this] { OnExperimentInfo(); });
  connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
  connect(skip, &QPushButton::clicked, this, [this] { OnSkip(); });
  connect(tempToggle_, &QPushButton::clicked, this, [this] { OnTempToggle(); });
  connect(jitterPoints, &QSpinBox::valueChanged, this, [this](int points) { engine_.jitterPoints = points; });
  connect(pointsOrLine, &QPushButton::clicked, this, [this] {
    if (engine_.CurrentRun() != nullptr && engine_.SpeedStageCount() > 0) OnPointStyle(PointStyleToggle(screen_.pointSize));
  });
  connect(header, &QPushButton::clicked, this, [this] { OnHeaderShow(); });
}

// Only a double click on a speed button is consumed here. Close, resize and all other events are
// merely observed and then passed on, so the watched windows still handle them.
bool CPreprocessDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick && (watched == speedLower_ || watched == speedHigher_)) {
    // The single click waiting for the double-click time does not act.
    speedClickTimer_->stop();
    pendingSpeedDirection_ = 0;
    swallowSpeedClick_ = true;  // the release after a double click clicks once more
    OnSpeedDoubleClicked(watched == speedHigher_ ? 1 : -1);
    return true;
  }
  if (event->type() == QEvent::Close) CompanionClosed(watched);
  CompanionFrameWatch(watched, event->type());
  if (event->type() == QEvent::Resize && watched == plot_) PlotRedrawAtNewSize();
  return QDialog::eventFilter(watched, event);
}

void CPreprocessDlg::OnSpeedClicked(int direction) {
  if (swallowSpeedClick_) {
    swallowSpeedClick_ = false;
    return;
  }
  if (engine_.CurrentRun() == nullptr) return;
  pendingSpeedDirection_ = direction;
  // Starting a running timer restarts it, and only the last direction is kept. With an interval of
  // 400 ms, "Speed lower" at 0 ms and "Speed higher" at 200 ms give a single step up at 600 ms.
  speedClickTimer_->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void CPreprocessDlg::OnSpeedStep(int direction) {
  // When the engine refuses the step, nothing is redrawn and an armed placement stays armed.
  if (direction == 0 || !engine_.SpeedStageStep(direction)) return;
  SpeedButtonsShow();
  ScanPlotStart();
}

void CPreprocessDlg::OnSpeedDoubleClicked(int direction) {
  if (engine_.CurrentRun() == nullptr) return;
  if (!(direction > 0 ? engine_.SpeedStageHighest() : engine_.SpeedStageLowest())) return;
  SpeedButtonsShow();
  ScanPlotStart();
}

// Brings the controls in line with the engine's present stage, so it runs after the stage has
// changed. An armed placement is ended first, since it was meant for the stage just left.
void CPreprocessDlg::SpeedButtonsShow() {
  PlacementEnd();
  const bool run = engine_.CurrentRun() != nullptr;
  // With three stages, index 0 shows only "Speed higher", index 1 both buttons and index 2 only
  // "Speed lower". A run of one stage shows neither.
  speedLower_->setVisible(run && engine_.speedIndex > 0);
  speedHigher_->setVisible(run && engine_.speedIndex < engine_.SpeedStageCount() - 1);
  StageTextsShow();
  CompanionsRefresh();
}

void CPreprocessDlg::OnScale() {
  if (engine_.CurrentRun() == nullptr) return;
  engine_.Rescale();
  ScanPlotStart();
}

void CPreprocessDlg::OnPlot() {
  if (engine_.CurrentRun() == nullptr) return;
  // The typed values must reach the engine before LimitsApply uses them. The temperature plot
  // takes them as well but returns before the limits are applied.
  ValuesTake();
  if (!showData_) {
    TemperaturePlot();
    return;
  }
  engine_.LimitsApply();
  ScanPlotStart();
}

void CPreprocessDlg::OnSkip() {
  if (engine_.CurrentRun() == nullptr) return;
  engine_.JitterSkip();
  ScanPlotStart();
  // Moves the guidance on to step 4, so with stepsInPreprocessor the controls of steps 1 to 4 are
  // enabled.
  StepControlsShow(4);
}

void CPreprocessDlg::OnTempToggle() {
  if (engine_.CurrentRun() == nullptr) return;
  showData_ = !showData_;
  // The button names the view that the next click brings, not the one on the screen.
  tempToggle_->setText(showData_ ? "Temp" : "Data");
  if (showData_) {
    ScanPlotStart();
  } else {
    TemperaturePlot();
  }
}

// An empty style means that the step or toggle gave none: it beeps, and the style and plot stay as
// they are.
void CPreprocessDlg::OnPointStyle(std::optional<int> style) {
  if (!style.has_value()) {
    SystemSoundPlay(SystemSound::Beep);
    return;
  }
  screen_.pointSize = *style;
  // setValue does not go through stepBy, so showing the new number does not call back into this
  // method.
  pointStyle_->setValue(*style);
  OnPlot();
}

void CPreprocessDlg::OnSignalFlip() {
  if (engine_.CurrentRun() == nullptr) return;
  engine_.SignalFlip();
  ScanPlotStart();
}

void CPreprocessDlg::OnExperimentInfo() { engine_.ExperimentInfoEdit(); }

void CPreprocessDlg::OnHelp() { HelpTopicShow(screen_.helpFolder, HelpTopic::Preprocessor); }

void CPreprocessDlg::OnHeaderShow() {
  const CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr) return;
  // Remembered now because headerWindow_ is no longer null by the time the window is placed, after
  // its fields are filled.
  const bool created = headerWindow_ == nullptr;
  if (created) {
    headerWindow_ = new CHeaderInfoDlg(this);
    headerWindow_->setObjectName("headerInfo");
  }
  headerWindow_->CellSet(run, engine_.loadedTagBits);
  headerWindow_->FieldsShow();
  // Placed below the preprocessor when first made; later it only comes forward.
  if (created) {
    // Scrolling comes first, because WorkOnScreen measures what is in sight and the placement
    // relies on that measurement.
    WorkIntoSight();
    CompanionPlaceBelow(*this, findChild<QDialogButtonBox*>(), WorkOnScreen(), *headerWindow_);
  }
  headerWindow_->show();
  headerWindow_->raise();
  headerWindow_->setFocus();
}

}  // namespace brunvel
