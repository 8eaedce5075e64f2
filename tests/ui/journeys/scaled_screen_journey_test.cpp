// A new user on a small room: a 1920x1080 screen with the program scaled
// twice (960x540 to lay windows out in), a 1366x768 laptop, a desktop (CTest
// runs these journeys on each). From the first start: every choice of the
// main menu in sight and answering a click; the preprocessor's run type and
// placement boxes in sight, clear of its companion windows, while those are
// open, and the radii typed there taken; the dc/dt screen's range boxes,
// averages and end buttons in sight beside the WDA radial-point window; the
// preprocessor and the dc/dt screen as wide as the screen at most, every
// control reached without scrolling sideways.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QPushButton>

#include <QComboBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app_profile.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_runs.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/dcdt/interference_velocity_run.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/kin_const_grid_ctrl.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/dcdt/rmsd_plot_dlg.h"
#include "ui/framework/property_sheet.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/preprocessor/scan_summary_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The screen as the user sees it: the windows drawn at their places, the
// last one listed on top.
void ScreenShot(const std::vector<QWidget*>& windows, const std::string& name) {
  QImage screen(Area().size(), QImage::Format_RGB32);
  screen.fill(QColor(40, 60, 90));
  QPainter painter(&screen);
  for (QWidget* window : windows) {
    if (window == nullptr || !window->isVisible()) continue;
    const QRect at(window->geometry().topLeft() - Area().topLeft(), window->size());
    painter.drawPixmap(at, window->grab());
    painter.setPen(Qt::black);
    painter.drawRect(at.adjusted(-1, -1, 0, 0));
  }
  painter.end();
  Screenshot(screen, name);
}

// The red frame that points at the next step marks the control wherever the
// screen is scrolled: it encloses the control and is drawn in sight.
void FrameMarks(QWidget& control) {
  auto* frame = control.window()->findChild<QWidget*>("attentionFrame");
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->isVisible());
  const QRect framed(frame->mapToGlobal(QPoint(0, 0)), frame->size());
  const QRect marked(control.mapToGlobal(QPoint(0, 0)), control.size());
  EXPECT_TRUE(framed.contains(marked)) << "the frame at " << Text(framed) << ", the control at " << Text(marked);
  QWidget& window = *control.window();
  const QImage image = window.grab().toImage();
  const QPoint edge = frame->mapTo(&window, QPoint(frame->width() / 2, 2)) * image.devicePixelRatio();
  EXPECT_EQ(image.pixelColor(edge), QColor(255, 85, 85)) << "no red frame drawn above the control";
}

// Each box, scrolled to first where the window scrolls, lies wholly in its
// window's sight and on the screen, and none of `others` covers it.
void InSightAndClear(QWidget& window, QWidget* box, const std::string& name, const std::vector<QWidget*>& others) {
  ASSERT_NE(box, nullptr) << name;
  if (auto* scroll = window.findChild<QScrollArea*>("windowFitScroll", Qt::FindDirectChildrenOnly))
    scroll->ensureWidgetVisible(box);
  Settle();
  const QRect onScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
  EXPECT_EQ(box->visibleRegion().boundingRect(), box->rect()) << name << " is not wholly in the screen's sight";
  EXPECT_TRUE(Area().contains(onScreen)) << name << " at " << Text(onScreen);
  for (QWidget* other : others)
    EXPECT_FALSE(other->frameGeometry().intersects(onScreen))
        << other->windowTitle().toStdString() << " at " << Text(other->frameGeometry()) << " covers " << name << " at "
        << Text(onScreen);
}

// The window scrolls, if at all, only up and down: every control shown lies
// within the width in sight, and that width on the screen.
void NoSidewaysScroll(QWidget& window, const std::string& name) {
  Settle();
  const QRect whole(window.mapToGlobal(QPoint(0, 0)), window.size());
  EXPECT_TRUE(Area().left() <= whole.left() && whole.right() <= Area().right())
      << name << " at " << Text(whole) << " on the area " << Text(Area());
  const auto* scroll = window.findChild<QScrollArea*>("windowFitScroll", Qt::FindDirectChildrenOnly);
  if (scroll != nullptr) {
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << name << " scrolls sideways";
  }
  for (QWidget* control : window.findChildren<QWidget*>()) {
    const bool kind = qobject_cast<QAbstractButton*>(control) != nullptr ||
                      qobject_cast<QLineEdit*>(control) != nullptr || qobject_cast<QComboBox*>(control) != nullptr ||
                      qobject_cast<QAbstractSpinBox*>(control) != nullptr;
    if (!kind || control->window() != &window || !control->isVisible()) continue;
    // What scrolls is in sight through the scroll area; the end buttons below it in the window.
    const bool scrolled = scroll != nullptr && scroll->widget()->isAncestorOf(control);
    const QRect sight =
        scrolled ? QRect(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size()) : whole;
    const QRect at(control->mapToGlobal(QPoint(0, 0)), control->size());
    EXPECT_TRUE(sight.left() <= at.left() && at.right() <= sight.right())
        << name << ": control " << control->objectName().toStdString() << " \""
        << control->property("text").toString().toStdString() << "\" at " << Text(at) << " beyond the width in sight "
        << Text(sight);
  }
}

// Scrolled to, a plot beside the companion windows shows whole, or at least
// the given share of the screen's height: meniscus, base and jitter are
// placed on the preprocessor's (half the screen), the s* axis read under the
// dc/dt screen's (a third: its list and five end buttons stay in sight too).
void PlotInSight(QWidget& window, QWidget& plot, double share) {
  if (auto* scroll = window.findChild<QScrollArea*>("windowFitScroll", Qt::FindDirectChildrenOnly))
    scroll->ensureWidgetVisible(&plot, 0, 0);
  Settle();
  const int least = std::min(plot.height(), static_cast<int>(Area().height() * share));
  EXPECT_GE(plot.visibleRegion().boundingRect().height(), least)
      << "the plot " << plot.height() << " pixels tall in the window at " << Text(window.geometry());
}

// Every button and box of a companion window is in its sight, scrolled to
// where it scrolls, on the screen and clear of the other windows.
void ControlsReachable(QWidget& companion, const std::vector<QWidget*>& others) {
  for (QWidget* control : companion.findChildren<QWidget*>()) {
    const bool kind = qobject_cast<QPushButton*>(control) != nullptr || qobject_cast<QCheckBox*>(control) != nullptr ||
                      qobject_cast<QLineEdit*>(control) != nullptr;
    if (!kind || control->window() != &companion || !control->isVisible()) continue;
    InSightAndClear(companion, control,
                    companion.windowTitle().toStdString() + ": " + control->property("text").toString().toStdString() +
                        " " + control->objectName().toStdString(),
                    others);
  }
}

class ScaledScreenJourney : public JourneyTest {};

// The preprocessor, empty as it opens and with an interference run read, and
// the dc/dt screen as it opens: Browse, V, Help and "Write adjusted data
// file..." in sight, nothing beyond the screen's width.
TEST_F(ScaledScreenJourney, JourneyThePreprocessorAndDcdtScreensFitTheScreensWidth) {
  ASSERT_TRUE(Start());
  InterferenceRunSpec spec;
  spec.scans = 10;
  const fs::path folder = DataFolder() / "fringes";
  fs::create_directories(folder);
  InterferenceScansWrite(spec, folder);
  std::vector<fs::path> scans;
  for (const auto& entry : fs::directory_iterator(folder)) scans.push_back(entry.path());
  std::sort(scans.begin(), scans.end());
  bool checked = false;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    const std::pair<const char*, int> buttons[] = {
        {"Browse (cell data)", CPreprocessDlg::kCellDataBrowseButton},
        {"Browse (centrifuge)", CPreprocessDlg::kCentrifugeBrowseButton},
        {"V", CPreprocessDlg::kExperimentTreeButton},
        {"Help", CPreprocessDlg::kHelpButton},
        {"Write adjusted data file...", CPreprocessDlg::kWriteButton},
    };
    for (const char* state : {"as it opens", "with a run read"}) {
      SCOPED_TRACE(state);
      if (std::string(state) != "as it opens") {
        ScansOpen(dialog, scans);
        ASSERT_FALSE(HasFatalFailure());
        Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->click();
      }
      NoSidewaysScroll(dialog, "the preprocessor");
      for (const auto& [name, id] : buttons) InSightAndClear(dialog, Child<QWidget>(dialog, id), name, {});
      Screenshot(dialog, std::string("journey_scaled_preprocessor_width_") + (checked ? "run_" : "") + ScreenName());
      checked = true;
    }
    answerer_.nextMessageAnswer(PromptAnswer::No);  // Cancel: the run is not kept
    dialog.reject();
  });
  Press('P');
  EXPECT_TRUE(checked);

  checked = false;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    NoSidewaysScroll(dialog, "the dc/dt screen");
    const std::pair<const char*, int> buttons[] = {
        {"Browse", CdcdtDlg::kBrowseButton},
        {"V", CdcdtDlg::kExperimentTreeButton},
        {"Help", CdcdtDlg::kHelpButton},
    };
    for (const auto& [name, id] : buttons) InSightAndClear(dialog, Child<QWidget>(dialog, id), name, {});
    Screenshot(dialog, "journey_scaled_dcdt_width_" + ScreenName());
    checked = true;
    dialog.reject();
  });
  Press('D');
  EXPECT_TRUE(checked);
}

TEST_F(ScaledScreenJourney, JourneyEveryMainMenuChoiceIsInSightAndAnswersAClick) {
  ASSERT_TRUE(Start());
  CMainMenu& menu = *App().mainWindow();
  SettleUntil([&] { return menu.isVisible(); });
  EXPECT_TRUE(Area().contains(menu.frameGeometry()))
      << "the main menu's frame " << Text(menu.frameGeometry()) << " on the area " << Text(Area());
  for (int i = 0; i < kMainChoices; ++i) {
    const PixelRect& box = menu.choiceBoxes()[static_cast<size_t>(i)];
    const QRect inMenu(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
    const QRect onScreen(menu.mapToGlobal(inMenu.topLeft()), inMenu.size());
    EXPECT_TRUE(menu.rect().contains(inMenu) && Area().contains(onScreen))
        << MainChoiceCaption(i) << " at " << Text(onScreen) << " in a window of " << menu.width() << "x"
        << menu.height() << " on the area " << Text(Area());
  }
  Screenshot(menu, "journey_main_menu_" + ScreenName());

  // Preferences, in the bottom row that was once off the screen, opens on a click.
  bool opened = false;
  int dialogText = 0;
  WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
    opened = true;
    EXPECT_TRUE(Area().contains(sheet.frameGeometry())) << "preferences at " << Text(sheet.frameGeometry());
    dialogText = QFontInfo(sheet.font()).pixelSize();
    sheet.QDialog::done(QDialog::Rejected);
  });
  const PixelRect& preferences = menu.choiceBoxes()[kPreferencesChoice];
  MouseClick(&menu, QPoint((preferences.left + preferences.right) / 2, (preferences.top + preferences.bottom) / 2));
  EXPECT_TRUE(opened) << "a click in the Preferences box opens them";
  // The menu's descriptions read at least as large as the dialogs' texts.
  EXPECT_GE(menu.descriptionPixelSize(), dialogText)
      << "the menu draws its descriptions " << menu.descriptionPixelSize() << " pixels high, the dialogs "
      << dialogText;
}

TEST_F(ScaledScreenJourney, JourneyThePlacementBoxesStayInSightWithTheCompanionsOpen) {
  ASSERT_TRUE(Start());
  fs::create_directories(DataFolder() / "small");
  const std::vector<fs::path> scans = InstrumentAbsorbanceScansWrite(
      DataFolder() / "small", EquilibriumRun(EquilibriumGradient{}, "Equilibrium cell 1", 4));
  bool checked = false;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ScansOpen(dialog, scans);
    ASSERT_FALSE(HasFatalFailure());
    Child<QRadioButton>(dialog, CPreprocessDlg::kEquilibriumRadio)->click();
    Child<QPushButton>(dialog, 3105)->click();  // skip the jitter step
    auto* summary = dialog.findChild<CScanSummaryDlg*>();
    SettleUntil([&] {
      const auto* approach = dialog.findChild<RMSDPlotDlg*>();
      return summary != nullptr && summary->isVisible() && approach != nullptr && approach->isVisible();
    });
    auto* approach = dialog.findChild<RMSDPlotDlg*>();
    ASSERT_TRUE(summary != nullptr && summary->isVisible()) << "the summary of scans is open";
    ASSERT_TRUE(approach != nullptr && approach->isVisible()) << "the approach to equilibrium is open";
    Settle();
    ScreenShot({&dialog, summary, approach}, "journey_scaled_preprocessor_companions_" + ScreenName());

    const std::vector<QWidget*> companions{summary, approach};
    for (QWidget* companion : companions)
      EXPECT_TRUE(Area().contains(companion->frameGeometry()))
          << companion->windowTitle().toStdString() << " at " << Text(companion->frameGeometry());
    EXPECT_FALSE(summary->frameGeometry().intersects(approach->frameGeometry()))
        << "the companions share the room: " << Text(summary->frameGeometry()) << " and "
        << Text(approach->frameGeometry());
    const int boxes[] = {CPreprocessDlg::kMeniscusEdit, CPreprocessDlg::kCellBaseEdit, CPreprocessDlg::kFitFromEdit,
                         CPreprocessDlg::kFitToEdit};
    for (int id : boxes) InSightAndClear(dialog, Child<QWidget>(dialog, id), std::to_string(id), companions);
    // The run type, chosen already, is header: on a screen too small for the
    // two companions beside the plot (960x540) the second may cover it.
    const bool room = Area().height() > 540;
    for (int id : {CPreprocessDlg::kVelocityRadio, CPreprocessDlg::kEquilibriumRadio})
      InSightAndClear(dialog, Child<QWidget>(dialog, id), std::to_string(id),
                      room ? companions : std::vector<QWidget*>{summary});
    ScreenShot({&dialog, summary, approach}, "journey_scaled_preprocessor_placements_" + ScreenName());
    {
      SCOPED_TRACE("the plot beside the companions, and again after a step that places them anew");
      auto* plot = Child<QWidget>(dialog, CPreprocessDlg::kPlot);
      PlotInSight(dialog, *plot, 0.5);
      // A companion stays above its owner: only the other companion can cover it.
      ControlsReachable(*summary, {approach});
      ControlsReachable(*approach, {summary});
      const QRect before = dialog.geometry();
      for (int step = 0; step < 2; ++step) {
        // Removing the blanks refreshes the companions, as the jitter step does.
        Child<QPushButton>(dialog, 1032)->click();
        Settle();
      }
      EXPECT_EQ(Text(dialog.geometry()), Text(before)) << "the preprocessor shrank again";
      PlotInSight(dialog, *plot, 0.5);
      for (QWidget* companion : companions)
        EXPECT_TRUE(Area().contains(companion->frameGeometry()))
            << companion->windowTitle().toStdString() << " at " << Text(companion->frameGeometry());
      ScreenShot({&dialog, summary, approach}, "journey_scaled_preprocessor_plot_" + ScreenName());
    }
    {
      // With the jitter step skipped the meniscus comes next, framed in red,
      // the frame moving with the button as the screen scrolls.
      SCOPED_TRACE("the frame of the next step");
      auto* meniscus = Child<QWidget>(dialog, CPreprocessDlg::kMeniscusButton);
      auto* scroll = dialog.findChild<QScrollArea*>("windowFitScroll", Qt::FindDirectChildrenOnly);
      if (scroll != nullptr) scroll->ensureWidgetVisible(meniscus);
      Settle();
      FrameMarks(*meniscus);
      const auto* frame = dialog.findChild<QWidget*>("attentionFrame");
      if (scroll != nullptr && frame != nullptr) {
        QScrollBar* bar = scroll->verticalScrollBar();
        bar->setValue(bar->value() == bar->minimum() ? bar->maximum() : bar->minimum());
        Settle();
        const QRect framed(frame->mapToGlobal(QPoint(0, 0)), frame->size());
        EXPECT_TRUE(framed.contains(QRect(meniscus->mapToGlobal(QPoint(0, 0)), meniscus->size())))
            << "scrolled, the frame at " << Text(framed) << " leaves the button";
      }
    }
    // The radii typed there are the run's.
    PlacementsType(dialog, {true, "6.82", "7.22", "6.85", "7.18", "small"});
    const CellInfo& info = dialog.Engine().CurrentRun()->cellInfo;
    EXPECT_FLOAT_EQ(info.xMeniscus[0], 6.82f);
    EXPECT_FLOAT_EQ(info.xCellBase[0], 7.22f);
    EXPECT_FLOAT_EQ(info.xFitRange0, 6.85f);
    EXPECT_FLOAT_EQ(info.xFitRange1, 7.18f);
    checked = true;
    answerer_.nextMessageAnswer(PromptAnswer::No);  // Cancel: the run is not kept
    dialog.reject();
  });
  Press('P');
  EXPECT_TRUE(checked);
}

TEST_F(ScaledScreenJourney, JourneyTheKineticCalculatorsGridOfConstantsCanBeReadAndTyped) {
  ASSERT_TRUE(Start());
  // A chain of isomers A1 <=> A2 <=> ... <=> A10: ten species to start, nine reactions.
  ModelRecord model = DimerModelRecord("Chain");
  model.speciesCount = 10;
  model.reactionCount = 9;
  for (int s = 0; s < model.speciesCount; ++s) model.speciesNames[static_cast<size_t>(s)] = "A" + std::to_string(s + 1);
  for (size_t r = 0; r < 9; ++r) {
    model.stoichiometry[r] = {};
    model.stoichiometry[r][r] = -1;
    model.stoichiometry[r][r + 1] = 1;
  }
  ModelAdd(model);
  bool checked = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    auto* models = Child<QComboBox>(screen, kModelCombo);
    models->setCurrentIndex(models->findText("Chain"));
    Settle();
    Type(screen, CFitParamsDlg::kKfEditFirst, "1000");
    KinConstGridCtrl& grid = *screen.KinConstGrid();
    ASSERT_TRUE(grid.isVisible());
    // Where the screen or the pane of its page scrolls, the user scrolls to
    // the grid first.
    for (QWidget* up = grid.parentWidget(); up != nullptr; up = up->parentWidget())
      if (auto* scroll = qobject_cast<QScrollArea*>(up)) scroll->ensureWidgetVisible(&grid);
    Settle();
    Screenshot(screen, "journey_scaled_kinetic_constants_" + ScreenName());
    // Its header and its reaction are drawn whole, in sight, with what was typed.
    const int rows = grid.rowHeight(0) + grid.rowHeight(1) + 2 * grid.frameWidth();
    EXPECT_GE(grid.height(), rows) << "the grid is " << grid.height() << " pixels tall";
    const QRect seen = grid.visibleRegion().boundingRect();
    EXPECT_GE(seen.height(), rows) << "of the grid " << Text(seen) << " is in sight";
    const QRect onScreen(grid.mapToGlobal(seen.topLeft()), seen.size());
    EXPECT_TRUE(Area().contains(onScreen)) << Text(onScreen);
    EXPECT_EQ(grid.CellText(1, 3), "1000");
    EXPECT_GE(grid.columnWidth(3), static_cast<const QAbstractItemView&>(grid).sizeHintForColumn(3))
        << "the kf typed is cut short";
    checked = true;
    answerer_.nextMessageAnswer(PromptAnswer::No);  // nothing to keep
    screen.reject();
    if (!SettleUntil([&] { return !screen.isVisible(); })) screen.done(QDialog::Rejected);
  });
  Press('K');
  EXPECT_TRUE(checked);
}

// A velocity run opened on the dc/dt screen in WDA mode: the radial-point
// window opens beside the screen, wholly on it, and leaves the s* range
// boxes, the averages and the end buttons in sight and uncovered.
TEST_F(ScaledScreenJourney, JourneyTheWdaRadiiWindowLeavesTheRangeAveragesAndEndButtonsInSight) {
  ASSERT_TRUE(Start());
  InterferenceRunSpec spec;
  spec.scans = 20;
  const fs::path scans = DataFolder() / "wda-scans";
  const fs::path experiment = DataFolder() / "wda";
  fs::create_directories(scans);
  fs::create_directories(experiment);
  const std::string stored = (experiment / "wda.abr").string();
  ASSERT_TRUE(InterferenceRunPreprocess(spec, InterferenceScansWrite(spec, scans), AppProfile::Instance(), stored));

  bool checked = false;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    Child<QRadioButton>(dialog, CdcdtDlg::kWideDistributionRadio)->click();
    answerer_.nextFileAnswer(stored);
    Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->click();
    auto* list = Child<QListWidget>(dialog, CdcdtDlg::kWeightAverageList);
    SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && list->count() == 3; }, 120000);
    ASSERT_TRUE(dialog.DataLoaded());
    CWavelengthPlotSelectDlg* panel = dialog.RadialPanel();
    ASSERT_TRUE(panel != nullptr && panel->isVisible()) << "the radial-point window is open in WDA mode";
    Settle();
    ScreenShot({&dialog, panel}, "journey_scaled_wda_radii_" + ScreenName());

    EXPECT_TRUE(Area().contains(panel->frameGeometry()))
        << "the radial-point window at " << Text(panel->frameGeometry()) << " on the area " << Text(Area());
    const std::pair<const char*, QWidget*> boxes[] = {
        {"From", Child<QWidget>(dialog, CdcdtDlg::kAverageFromEdit)},
        {"to", Child<QWidget>(dialog, CdcdtDlg::kAverageToEdit)},
        {"the averages", list},
        {"Report file", Child<QWidget>(dialog, CdcdtDlg::kReportFileButton)},
        {"OK", Child<QWidget>(dialog, "1")},
        {"Cancel", Child<QWidget>(dialog, "2")},
    };
    for (const auto& [name, box] : boxes) InSightAndClear(dialog, box, name, {panel});
    for (int id : {CdcdtDlg::kLeftPlot, CdcdtDlg::kRightPlot}) {
      auto* plot = Child<QWidget>(dialog, id);
      if (plot->isVisible()) PlotInSight(dialog, *plot, 1.0 / 3);
    }
    ControlsReachable(*panel, {&dialog});
    ScreenShot({&dialog, panel}, "journey_scaled_wda_radii_scrolled_" + ScreenName());
    NoSidewaysScroll(dialog, "the dc/dt screen with the radial-point window");
    checked = true;
    answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave the analysis
    dialog.reject();
  });
  Press('D');
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace brunvel
