// The preprocessor's experiment tree, its scan summary and approach-to-
// equilibrium windows, the developer's test dialog and the rule that the
// window never shrinks below its opening size.
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTimer>

#include <exception>
#include <optional>
#include <string>

#include "core/data/services/prompt_services.h"
#include "screens/dcdt/dcdt_paths.h"
#include "screens/preprocessor/approach_feed.h"
#include "screens/preprocessor/scan_summary_rows.h"
#include "ui/controls/colour_button.h"
#include "ui/controls/combo_box_file.h"
#include "ui/controls/folder_tree.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/controls/run_folder_tree_fill.h"
#include "ui/dcdt/rmsd_plot_dlg.h"
#include "ui/preprocessor/companion_geometry.h"
#include "ui/preprocessor/deconvolution_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/preprocessor/preprocessor_test_dlg.h"
#include "ui/preprocessor/scan_summary_dlg.h"
#include "ui/preprocessor/window_press_watch.h"

namespace brunvel {

namespace {

constexpr unsigned kShowScanSummary = 32828;
// The column a window too wide for companions beside it keeps for them: the
// least width at which a companion reads, its window frame and a gap.
constexpr int kCompanionColumnWidth = 330;
constexpr unsigned kShowApproachWindow = 32829;

}  // namespace

void CPreprocessDlg::CompanionsBuild() {
  treeButton_ = new QPushButton("V", this);
  treeButton_->setObjectName(QString::number(kExperimentTreeButton));
  treeButton_->setFixedWidth(28);
  treeButton_->setVisible(!screen_.exptTreeDisable);
  if (auto* box = qobject_cast<QBoxLayout*>(layout()))
    if (auto* grid = qobject_cast<QGridLayout*>(box->itemAt(0)->layout())) grid->addWidget(treeButton_, 0, 3);
  tree_ = new CMyTreeCtrl(this);
  tree_->setObjectName(QString::number(kExperimentTree));
  tree_->hide();
  connect(treeButton_, &QPushButton::clicked, this, &CPreprocessDlg::OnExperimentTreeToggle);
  connect(tree_, &CMyTreeCtrl::treeNotice, this, &CPreprocessDlg::OnExperimentTreeNotice);
  connect(tree_, &CMyTreeCtrl::runFolderChosen, this, &CPreprocessDlg::OnExperimentChosen);

  auto* row = new QHBoxLayout;
  approachCheck_ = new QCheckBox("Appr to eq", this);
  approachCheck_->setObjectName(QString::number(kApproachCheck));
  approachCheck_->setChecked(screen_.showAppEqWindow);
  approachCheck_->setToolTip("Show the Scans' approach to equilibrium window");
  QPushButton* test = new QPushButton("Test", this);
  test->setObjectName(QString::number(kTestButton));
  test->setVisible(screen_.developerMode);
  row->addWidget(approachCheck_);
  row->addStretch(1);
  row->addWidget(test);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->addLayout(row);
  // Where the screen leaves no room for the companions beside the window,
  // the window keeps a column beside the plot free of controls for them: the
  // plot, the rows that place on it and every control stay uncovered.
  const QScreen* display = screen();
  auto* plotRow = findChild<QHBoxLayout*>("plotRow");
  // Such a screen is small: the window takes the whole of it, the room
  // beyond its rows going to the plot and to the column.
  if (display != nullptr && plotRow != nullptr &&
      display->availableGeometry().width() < sizeHint().width() + kCompanionColumnWidth) {
    plotRow->addSpacing(kCompanionColumnWidth);
    resize(display->availableGeometry().size());
  }
  connect(test, &QPushButton::clicked, this, &CPreprocessDlg::OnTestDialog);
  connect(approachCheck_, &QCheckBox::clicked, this, &CPreprocessDlg::OnApproachCheck);

  QAction* summary = viewMenu_->addAction("Show scan summary");
  summary->setObjectName(QString::number(kShowScanSummary));
  summary->setData(kShowScanSummary);
  summary->setCheckable(true);
  summary->setChecked(screen_.showScanSummary);
  connect(summary, &QAction::triggered, this, &CPreprocessDlg::OnShowScanSummary);
  QAction* approach = viewMenu_->addAction("Show approach to equilibrium");
  approach->setObjectName(QString::number(kShowApproachWindow));
  approach->setData(kShowApproachWindow);
  approach->setCheckable(true);
  approach->setChecked(screen_.showAppEqWindow);
  connect(approach, &QAction::triggered, this, &CPreprocessDlg::OnShowApproachWindow);
  StateTipsBuild();
  new WindowPressWatch(*this, [this] { CompanionsRaise(); });
}

void CPreprocessDlg::OnExperimentTreeToggle() {
  if (screen_.exptTreeDisable) return;
  tree_->flags = {&treeShown_};
  const bool wasShown = treeShown_;
  treeShown_ = !treeShown_;
  if (wasShown) {
    tree_->ShowDropDown(false, QString());
    return;
  }
  // The tree drops down from the experiment field over the data lists.
  const QRect field = experimentName_->geometry();
  tree_->setGeometry(field.left(), field.bottom() + 2, std::max(field.width(), 320),
                     std::max(plot_->QWidget::height() * 2 / 3, 240));
  tree_->raise();
  tree_->siblings = {static_cast<QWidget*>(cellData_), centrifuge_, description_};
  // A fill that fails (out of memory on a huge folder) leaves the tree hidden.
  std::optional<std::string> failure;
  try {
    RunFolderTreeFill(screen_.scanFileFilter, *tree_);
  } catch (const std::exception& exception) {
    failure = exception.what();
  } catch (...) {
    failure = "";
  }
  if (failure.has_value()) {
    treeShown_ = false;
    CoreMessageShow(PromptIcon::None, failure->empty() ? "Unknown exception" : "Exception '" + *failure + "' occurred");
    return;
  }
  tree_->ShowDropDown(true, QString::fromStdString(engine_.experimentName));
}

void CPreprocessDlg::OnExperimentTreeNotice(int reason) {
  if (reason == 0) {
    // The focus went elsewhere: to the dialog itself the tree stays; to
    // another window or a control it closes (the "V" button closes it by its
    // own click).
    QWidget* focus = QApplication::focusWidget();
    if (treeShown_ && focus != this && focus != treeButton_) OnExperimentTreeToggle();
    return;
  }
  // A double click lists the user data directory again.
  engine_.experimentFolder = screen_.userDataDir;
  RunFolderTreeFill(screen_.scanFileFilter, *tree_);
}

void CPreprocessDlg::OnExperimentChosen(uint32_t) {
  treeShown_ = false;
  tree_->ShowDropDown(false, QString());
  const std::string folder = tree_->path.toStdString();
  const std::optional<std::string> relative = PathInsideFolder(folder, screen_.userDataDir);
  // ExperimentChoose keeps the name in the profile; a folder outside the
  // data root leaves the name as it was.
  if (relative.has_value()) {
    engine_.ExperimentChoose(*relative, folder);
  } else {
    engine_.experimentFolder = folder;
  }
  ExperimentFilesList(folder);
  experimentName_->setText(QString::fromStdString(relative.value_or("")));
}

void CPreprocessDlg::ScanSummaryWindowShow(const SummaryComparison& comparison) {
  if (summary_ == nullptr) {
    summary_ = new CScanSummaryDlg(this);
    CompanionKeysSet(*summary_);
    WorkIntoSight();
    CompanionPlaceBelow(*this, findChild<QDialogButtonBox*>(), WorkOnScreen(), *summary_);
  }
  summary_->run = engine_.CurrentRun();
  summary_->SummaryFill(comparison);
  if (screen_.showScanSummary && summary_->run != nullptr) {
    summary_->show();
    // New data bring the summary back above the window, where a click on
    // the window may have sent it.
    summary_->raise();
  } else {
    summary_->hide();
  }
}

QScrollArea* CPreprocessDlg::FitScroll() const {
  return findChild<QScrollArea*>("windowFitScroll", Qt::FindDirectChildrenOnly);
}

// The rows above the plot and below it to the window's foot span the owner's
// width; what of them, of the plot, the menu, the buttons and the scroll bar
// the user sees is kept clear: the companions take the room beside the plot,
// and only where none is left the header.
OwnerWork CPreprocessDlg::WorkOnScreen() const {
  const auto onScreen = [](const QWidget* widget) {
    const QRect seen = widget->visibleRegion().boundingRect();
    return QRect(widget->mapToGlobal(seen.topLeft()), seen.size());
  };
  const QScrollArea* scroll = FitScroll();
  const QWidget* view = scroll != nullptr ? scroll->viewport() : this;
  const QRect viewOnScreen(view->mapToGlobal(QPoint(0, 0)), view->size());
  const QRect frame = frameGeometry();
  const auto band = [&](int top, int bottom) {
    return QRect(QPoint(frame.left(), top), QPoint(frame.right(), bottom - 1)).intersected(viewOnScreen);
  };
  const QRect plot(plot_->mapToGlobal(QPoint(0, 0)), plot_->size());
  OwnerWork work;
  work.plot = onScreen(plot_);
  // The header down to the run type's row, then the rows from that row to
  // the window's foot.
  const int commands = std::min({plot.top(), velocity_->mapToGlobal(QPoint(0, 0)).y(),
                                 writeButton_->mapToGlobal(QPoint(0, 0)).y()});
  if (const QRect header = band(frame.top(), commands); !header.isEmpty()) work.header.push_back(header);
  for (const QRect& rows : {band(commands, plot.top()), band(plot.bottom() + 1, frame.bottom() + 1)})
    if (!rows.isEmpty()) work.rows.push_back(rows);
  for (const QWidget* kept : std::initializer_list<const QWidget*>{
           findChild<QDialogButtonBox*>(), findChild<QMenuBar*>(),
           scroll != nullptr && scroll->verticalScrollBar()->isVisible() ? scroll->verticalScrollBar() : nullptr})
    if (kept != nullptr) work.rows.push_back(onScreen(kept));
  return work;
}

// The last row of the work: the jitter adjustment, the fringe alignment and
// the points' deletion (the row wraps on a narrow screen).
std::vector<const QWidget*> CPreprocessDlg::WorkRowsLast() const {
  return {placementEdits_[4], placementEdits_[5], fringeButton_, pointEditButton_, deletedPoints_, referenceButton_};
}

// Where the window scrolls, the rows that place on the plot come into sight
// (the plot above them), so that the companions find room above the plot.
void CPreprocessDlg::WorkIntoSight() {
  QScrollArea* scroll = FitScroll();
  if (scroll == nullptr || scroll->widget() == nullptr) return;
  // The rows a run brings are laid out, and the scroll range follows them, first.
  if (QLayout* rows = scroll->widget()->layout()) rows->activate();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  int bottom = 0;
  for (const QWidget* row : WorkRowsLast())
    if (row->isVisible()) bottom = std::max(bottom, row->mapTo(scroll->widget(), QPoint(0, row->height())).y());
  QScrollBar* bar = scroll->verticalScrollBar();
  bar->setValue(std::max(bar->value(), bottom - scroll->viewport()->height()));
}

void CPreprocessDlg::OnShowScanSummary() {
  screen_.showScanSummary = !screen_.showScanSummary;
  if (summary_ != nullptr) summary_->setVisible(screen_.showScanSummary && summary_->run != nullptr);
  if (QAction* item = viewMenu_->findChild<QAction*>(QString::number(kShowScanSummary)))
    item->setChecked(screen_.showScanSummary);
}

int CPreprocessDlg::SummaryFlag() const { return engine_.currentSet.sourceKind == kSourceRun ? 1 : 0; }

// The approach to equilibrium means something only for an equilibrium run:
// a velocity run, or scans whose run type is not chosen yet, keep it closed.
void CPreprocessDlg::CompanionsRefresh() {
  const CellScanData2* run = engine_.CurrentRun();
  const bool equilibrium = run != nullptr && (run->cellInfo.flags & kCellEquilibrium) != 0;
  if (approachCheck_->isChecked() && equilibrium && PlotReplot(SummaryFlag())) return;
  if (approach_ != nullptr && !equilibrium) approach_->hide();
  ScanSummaryWindowShow({{}, 0, 0, SummaryFlag()});
}

// The companion windows keep the run they show until the next refresh; a run
// about to be freed leaves them first, so nothing they do reads it afterwards.
void CPreprocessDlg::RunRelease(const CellScanData2* run) {
  if (approach_ != nullptr && approach_->cellData == run) {
    approach_->cellData = nullptr;
    approach_->nScans = 0;
  }
  if (summary_ != nullptr && summary_->run == run) summary_->run = nullptr;
}

bool CPreprocessDlg::PlotReplot(int summaryFlag) {
  const CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr) return false;
  if (approach_ != nullptr) {
    approach_->OnInitDialog();  // the settings again from the preferences
  } else {
    ApproachWindowShow(false);  // made (its settings from the preferences) and placed
  }
  ApproachWindowShow(approach_->settings.plotWhich != 0);
  approach_->cellData = run;
  approach_->nScans = run->ScanCount();
  const RMSDPlotDlg::Settings& s = approach_->settings;
  const ApproachFeed feed = ApproachFeedCompute(*run, engine_.speedIndex, {s.dScan0, s.dScan1, s.dr0, s.dr1, s.dr});
  if (feed.column < 0) return false;
  approach_->rmsd = feed.rmsd;
  approach_->angle = feed.angle;
  const double radii[2] = {feed.radiusFrom, feed.radiusTo};
  approach_->FieldsShow(engine_.speedIndex, feed.column, {feed.firstScan, feed.referenceScan}, radii);
  approach_->TextsClear(false, false, false);
  approach_->RangeReplot({feed.firstScan, feed.referenceScan + 1});
  ScanSummaryWindowShow({feed.rmsd, feed.firstScan, feed.referenceScan, feed.rmsd.empty() ? summaryFlag : 2});
  // The approach window sits right of the summary (left of it where the
  // screen ends), level with its top.
  if (screen_.showScanSummary && summary_ != nullptr)
    CompanionPlaceBeside(*this, findChild<QDialogButtonBox*>(), WorkOnScreen(), *summary_, *approach_);
  return true;
}

void CPreprocessDlg::ApproachWindowShow(bool show) {
  if (approach_ == nullptr) {
    approach_ = new RMSDPlotDlg(this);
    CompanionKeysSet(*approach_);
    WorkIntoSight();
    CompanionPlaceBelow(*this, findChild<QDialogButtonBox*>(), WorkOnScreen(), *approach_);
  }
  approach_->setVisible(show);
  if (show) approach_->raise();
}

// The companions placed again on the frames the window system gave them: the
// summary below the window, the approach window beside the summary where the
// summary is shown, else below the window too.
void CPreprocessDlg::CompanionsPlace() {
  auto* buttons = findChild<QDialogButtonBox*>();
  if (summary_ != nullptr) {
    WorkIntoSight();
    CompanionPlaceBelow(*this, buttons, WorkOnScreen(), *summary_);
  }
  if (approach_ == nullptr) return;
  if (screen_.showScanSummary && summary_ != nullptr) {
    CompanionPlaceBeside(*this, buttons, WorkOnScreen(), *summary_, *approach_);
  } else {
    WorkIntoSight();
    CompanionPlaceBelow(*this, buttons, WorkOnScreen(), *approach_);
  }
}

// A window manager decorates a companion only once it is shown, and Qt
// counts no frame before that: the companion is placed again on its real
// frame, so that its title bar covers neither the window nor the other
// companion.
void CPreprocessDlg::CompanionFrameWatch(QObject* watched, QEvent::Type type) {
  if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Paint) return;
  if (watched != summary_ && watched != approach_) return;
  if (!CompanionFrameNowKnown(*static_cast<QWidget*>(watched))) return;
  QTimer::singleShot(0, this, [this] { CompanionsPlace(); });
}

// The companions stay above the window: a click on it or its activation (a
// modal window, which a window manager may raise over its own companions)
// brings them back up. The deconvolution screen too, which on a small screen
// lies over the window: left under it, its buttons were out of reach.
void CPreprocessDlg::CompanionsRaise() {
  for (QWidget* companion : {static_cast<QWidget*>(summary_), static_cast<QWidget*>(approach_),
                             static_cast<QWidget*>(deconvolution_)})
    if (companion != nullptr && companion->isVisible()) companion->raise();
}

// A modal window opened over this one (a dialog of its own, a question): a
// window manager raises this window with it, over its companions, which the
// user then no longer sees. They go back above this window, and the modal
// window, which the user must answer, above them.
void CPreprocessDlg::ModalAboveCompanions() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || modal == this || !modal->isVisible()) return;
  CompanionsRaise();
  modal->raise();
}

// A companion is a window of its own that shows new data without taking the
// keyboard from this one, where the user goes on typing; Escape closes it as
// its close button does.
void CPreprocessDlg::CompanionKeysSet(QDialog& companion) {
  companion.setWindowFlag(Qt::Window);
  companion.setAttribute(Qt::WA_ShowWithoutActivating);
  companion.installEventFilter(this);
  connect(&companion, &QDialog::rejected, this, [this, watched = &companion] { CompanionClosed(watched); });
}

// A companion the user closes stays closed, as if unticked in the View menu,
// until the user opens it again there: new data or a run type chosen do not
// bring it back over the screen.
void CPreprocessDlg::CompanionClosed(QObject* companion) {
  if (companion == summary_ && summary_ != nullptr) {
    screen_.showScanSummary = false;
    if (QAction* item = viewMenu_->findChild<QAction*>(QString::number(kShowScanSummary))) item->setChecked(false);
  } else if (companion == approach_ && approach_ != nullptr) {
    approachCheck_->setChecked(false);
    if (QAction* item = viewMenu_->findChild<QAction*>(QString::number(kShowApproachWindow))) item->setChecked(false);
  }
}

void CPreprocessDlg::ApprEqRangeUpdate() {
  if (approach_ != nullptr) approach_->TextsClear(true, true, true);
}

void CPreprocessDlg::OnApproachCheck(bool checked) {
  if (!checked) {
    if (approach_ != nullptr) approach_->hide();
    return;
  }
  PlotReplot(SummaryFlag());
  if (approach_ != nullptr) approach_->show();
}

void CPreprocessDlg::OnShowApproachWindow() {
  const bool show = approach_ != nullptr && !approach_->isVisible();
  if (approach_ != nullptr) approach_->setVisible(show);
  approachCheck_->setChecked(show);
  if (QAction* item = viewMenu_->findChild<QAction*>(QString::number(kShowApproachWindow))) item->setChecked(show);
}

void CPreprocessDlg::OnTestDialog() {
  if (testDialog_ == nullptr) {
    testDialog_ = new Preprocessor_TestDlg(engine_, this);
    testDialog_->setModal(false);
  }
  testDialog_->show();
}

void CPreprocessDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window may grow, never shrink below the size it opened with.
  if (!minimumSet_) {
    minimumSet_ = true;
    setMinimumSize(size());
    // Where the window scrolls (a large scale), it opens at its top, where
    // the work starts: the experiment and the data files. The rows that place
    // on the plot come into sight once a run is read (RunShow).
    if (QScrollArea* scroll = FitScroll()) scroll->verticalScrollBar()->setValue(0);
  }
}

}  // namespace brunvel
