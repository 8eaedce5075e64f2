// Under a real window manager, on a large screen, a 1366x768 laptop and
// 1920x1080 at twice the scale, a user opens the control screen for a fit:
// the model and control-file row, the first data rows, the row of buttons
// below them (Advanced ... to ?) and the button that stores the file are in
// sight together, without scrolling. The user browses to an instrument's
// equilibrium run for data set 1, types its loading concentration into the
// row, opens the limit summary, which leaves the buttons that store and
// cancel to the user's clicks, stores the control file, and finds run and
// concentration again when "Last" reads the file back. The model's first
// molecular-parameter rows (molar mass, density increment, extinction) are
// in sight too, without dragging the bar between the panes, which shows as
// a handle; reading the file back keeps them there.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QSplitterHandle>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "screens/control/analysis_rows.h"
#include "tests/support/files/fit_run_fixture.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/limit_summary_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The data rows that must show with the rows above them.
constexpr int kRowsInSight = 3;

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The control shows whole, unscrolled and uncovered by its own window's
// edges, on the screen's free area.
::testing::AssertionResult InSight(const QWidget& control, const std::string& name) {
  const QRect area = control.screen()->availableGeometry();
  const QRect at(control.mapToGlobal(QPoint(0, 0)), control.size());
  if (!control.isVisible()) return ::testing::AssertionFailure() << name << " is hidden";
  if (control.visibleRegion().boundingRect() != control.rect())
    return ::testing::AssertionFailure() << name << " at " << Text(at) << " is cut or scrolled away";
  if (!area.contains(at))
    return ::testing::AssertionFailure() << name << " at " << Text(at) << " is off the area " << Text(area);
  return ::testing::AssertionSuccess();
}

// The molecular-parameter rows of the model that a user looks for first: the
// boxes of species A in the model's rows (molar mass, s, extinction
// coefficient), in sight with their labels.
void MolecularRowsInSight(CFitParamsDlg& screen) {
  for (int row = 0; row < 3; ++row) {
    const QLabel& label = *Child<QLabel>(screen, CFitParamsDlg::kParamLabelFirst + row);
    const std::string name = "the molecular parameter row " + std::to_string(row + 1) + " (" +
                             label.text().toStdString() + ")";
    EXPECT_TRUE(InSight(label, name));
    EXPECT_TRUE(InSight(*Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst + 7 * row), name + " box"));
  }
  // The bar between the panes shows as a handle a user can find and drag.
  const auto* panes = screen.findChild<QSplitter*>("controlScreenPanes");
  ASSERT_NE(panes, nullptr);
  const QSplitterHandle& handle = *panes->handle(1);
  EXPECT_TRUE(handle.isVisible());
  EXPECT_GE(handle.height(), 8) << "the handle is a thin line no one sees";
  EXPECT_EQ(handle.cursor().shape(), Qt::SplitVCursor);
}

class ControlScreenRowsWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  // An instrument's equilibrium run stored as a cell data file in the
  // experiment folder expE, and the model "Ideal" in the model file.
  fs::path RunStored() {
    ModelAdd(IdealSpeciesModelRecord("Ideal"));
    const fs::path folder = DataFolder() / "expE";
    fs::create_directories(folder);
    testruns::InstrumentEquilibriumSet set;
    set.stages = {{20000, 6.9f, 7.2f, 0.01, 3}};
    set.fitFrom = 6.92f, set.fitTo = 7.18f;
    const fs::path run = folder / "cell2.abr";
    EXPECT_TRUE(testruns::InstrumentEquilibriumSetStore(set, folder.string(), run.string()));
    return run;
  }
  // The run browsed for as data set 1 on the page.
  void RunBrowse(CFitAnalyzeDialog& page, const fs::path& run) {
    answerer_.nextFileAnswer(run.string());
    UserClick(*Child<QPushButton>(page, CFitAnalyzeDialog::kBrowseButton));
    ASSERT_TRUE(SettleUntil([&] { return page.FileCombo(0)->currentText() == QString::fromStdString(run.filename().string()); }))
        << "the run is data set 1: " << page.FileCombo(0)->currentText().toStdString();
  }
};

TEST_F(ControlScreenRowsWindowManagerJourney, JourneyTheModelRowAndTheDataRowsAreInSightTogether) {
  ASSERT_TRUE(Start());
  const fs::path run = RunStored();
  const fs::path controlFile = run.parent_path() / "rows.abc";

  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    EXPECT_TRUE(OnScreen(screen));
    UserChoose(*Child<QComboBox>(screen, kModelCombo), "Ideal");
    CFitAnalyzeDialog& page = *screen.AnalysisPage();
    ASSERT_TRUE(page.isVisible()) << "a fit shows its data rows";
    Screenshot(screen, "journey_window_manager_control_screen_rows_" + ScreenName());
    EXPECT_TRUE(InSight(*Child<QComboBox>(screen, kModelCombo), "the model list"));
    EXPECT_TRUE(InSight(*Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit), "the control-file box"));
    for (int row = 0; row < kRowsInSight; ++row) {
      EXPECT_TRUE(InSight(*page.FileCombo(row), "the file box of row " + std::to_string(row + 1)));
      EXPECT_TRUE(InSight(*Child<QLineEdit>(page, kRowLoadConcEdit + 4 * row),
                          "the loading concentration of row " + std::to_string(row + 1)));
    }
    for (int id : {CFitParamsDlg::kAdvancedButton, CFitParamsDlg::kOutputFilesButton, CFitParamsDlg::kBestFitButton,
                   CFitParamsDlg::kEquationsButton, CFitParamsDlg::kPackageButton, CFitParamsDlg::kShowLimitsButton,
                   CFitParamsDlg::kHelpButton}) {
      const QPushButton& button = *Child<QPushButton>(screen, id);
      EXPECT_TRUE(InSight(button, "\"" + button.text().toStdString() + "\""));
    }
    EXPECT_TRUE(InSight(*Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton), "Store control file only"));
    MolecularRowsInSight(screen);

    RunBrowse(page, run);
    QLineEdit& loading = *Child<QLineEdit>(page, kRowLoadConcEdit);
    UserClick(loading);
    UserKeys(screen, "ctrl+a");
    UserType(screen, "0.45");
    EXPECT_EQ(loading.text(), "0.45");
    Type(screen, CFitParamsDlg::kControlFileNameEdit, controlFile.string().c_str());
    // The limit summary, read while editing, leaves the buttons that store
    // and cancel to the user's clicks (a click the summary took would fail).
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kShowLimitsButton));
    ASSERT_TRUE(SettleUntil([&] { return screen.LimitSummary() != nullptr && screen.LimitSummary()->isVisible(); }))
        << "Show limits opens the summary";
    ShownByWindowManagerWait(*screen.LimitSummary());
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton));
    EXPECT_TRUE(SettleUntil([&] { return fs::exists(controlFile); })) << "the control file is stored";
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kCancelButton));
    if (screen.isVisible()) screen.done(QDialog::Rejected);
  });
  UserKeys(menu, "f");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  // Read back: "Last" loads the file stored, its first row as the user left it.
  bool reread = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kLastButton));
    CFitAnalyzeDialog& page = *screen.AnalysisPage();
    reread = SettleUntil([&] { return page.FileCombo(0)->currentText() == "cell2.abr"; });
    EXPECT_TRUE(reread) << "row 1 reads " << page.FileCombo(0)->currentText().toStdString();
    EXPECT_EQ(Child<QLineEdit>(page, kRowLoadConcEdit)->text(), "0.45");
    EXPECT_TRUE(InSight(*page.FileCombo(0), "the file box of row 1"));
    MolecularRowsInSight(screen);
    Screenshot(screen, "journey_window_manager_control_screen_rows_last_" + ScreenName());
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kCancelButton));
    if (screen.isVisible()) screen.done(QDialog::Rejected);
  });
  UserKeys(menu, "f");
  EXPECT_TRUE(reread);
}

// The user drags the bar between the panes to give the molecular
// parameters the height they want, sets up and starts a fit, closes the fit
// screen when it has ended (CLOSE opens a new control screen) and reads the
// file back with "Last": both screens keep the height the user gave.
TEST_F(ControlScreenRowsWindowManagerJourney, JourneyTheHeightDraggedIsKeptAfterTheFitsCloseAndLast) {
  ASSERT_TRUE(Start());
  const fs::path run = RunStored();
  const fs::path controlFile = run.parent_path() / "kept.abc";
  CMainMenu& menu = *App().mainWindow();
  ShownByWindowManagerWait(menu);

  int dragged = 0;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    UserChoose(*Child<QComboBox>(screen, kModelCombo), "Ideal");
    auto& panes = *screen.findChild<QSplitter*>("controlScreenPanes");
    QSplitterHandle& bar = *panes.handle(1);
    const int before = panes.sizes().value(0);
    // Down where the page below has room to give, up where it has not.
    const int roomBelow = panes.sizes().value(1) - panes.widget(1)->minimumSizeHint().height();
    const int roomAbove = before - panes.widget(0)->minimumSizeHint().height();
    const int by = roomBelow >= roomAbove ? roomBelow / 2 : -roomAbove / 2;
    ASSERT_GE(std::abs(by), 20) << "the bar has room to move: " << roomAbove << " above, " << roomBelow << " below";
    UserDrag(bar, bar.rect().center(), QPoint(0, by));
    dragged = panes.sizes().value(0);
    ASSERT_GE(std::abs(dragged - before), std::abs(by) / 2) << "the bar followed the pointer from " << before;

    // Set up and started as a user does it.
    for (const auto& [box, value] : {std::pair{0, "20000"}, {1, "0.27"}, {2, "1"}}) {
      UserClick(*Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst + 7 * box));
      UserKeys(screen, "ctrl+a");
      UserType(screen, value);
    }
    CFitAnalyzeDialog& page = *screen.AnalysisPage();
    RunBrowse(page, run);
    for (const auto& [box, value] : {std::pair{kRowLoadConcEdit, "0.45"}, {kRowYOffsetEdit, "0"}}) {
      UserClick(*Child<QLineEdit>(page, box));
      UserKeys(screen, "ctrl+a");
      UserType(screen, value);
    }
    Type(screen, CFitParamsDlg::kControlFileNameEdit, controlFile.string().c_str());
    EXPECT_EQ(panes.sizes().value(0), dragged) << "the height holds while the user works below";
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kOkButton));  // Store control file and start fit
    if (screen.isVisible()) screen.done(QDialog::Rejected);  // a refused store ends the test's modal loop
  });
  UserKeys(menu, "f");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(SettleUntil([&] { return menu.mode == 2 || !MessagesSinceStart().empty(); }, 120000));
  ASSERT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  ASSERT_EQ(menu.mode, 2) << "the fit ends";

  // CLOSE opens a new control screen; "Last" reads the file back on it.
  bool reopened = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    reopened = true;
    const auto& panes = *screen.findChild<QSplitter*>("controlScreenPanes");
    EXPECT_EQ(panes.sizes().value(0), dragged) << "the new screen opens with the height given";
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kLastButton));
    ASSERT_TRUE(SettleUntil([&] { return screen.Record().controlFilePath == controlFile.string(); }))
        << screen.Record().controlFilePath;
    Settle();
    EXPECT_EQ(panes.sizes().value(0), dragged) << "reading the file back keeps the height";
    Screenshot(screen, "journey_window_manager_control_screen_height_kept_" + ScreenName());
    menu.repeatChoice = false;
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kCancelButton));
    if (screen.isVisible()) screen.done(QDialog::Rejected);
  });
  UserClickAt(CFitScreen::Of(menu), CFitScreen::Of(menu).stopButtonRect().center());
  EXPECT_TRUE(SettleUntil([&] { return reopened && menu.mode == 0; })) << "CLOSE opened the control screen";
}

}  // namespace
}  // namespace brunvel
