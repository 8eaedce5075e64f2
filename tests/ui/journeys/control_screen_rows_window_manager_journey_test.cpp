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

#include <filesystem>
#include <string>

#include "screens/control/analysis_rows.h"
#include "tests/support/files/fit_run_fixture.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/limit_summary_dlg.h"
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

class ControlScreenRowsWindowManagerJourney : public WindowManagerJourneyTest {};

TEST_F(ControlScreenRowsWindowManagerJourney, JourneyTheModelRowAndTheDataRowsAreInSightTogether) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "expE";
  fs::create_directories(folder);
  testruns::InstrumentEquilibriumSet set;
  set.stages = {{20000, 6.9f, 7.2f, 0.01, 3}};
  set.fitFrom = 6.92f, set.fitTo = 7.18f;
  const fs::path run = folder / "cell2.abr";
  ASSERT_TRUE(testruns::InstrumentEquilibriumSetStore(set, folder.string(), run.string()));
  const fs::path controlFile = folder / "rows.abc";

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

    answerer_.nextFileAnswer(run.string());
    UserClick(*Child<QPushButton>(page, CFitAnalyzeDialog::kBrowseButton));
    ASSERT_TRUE(SettleUntil([&] { return page.FileCombo(0)->currentText() == "cell2.abr"; }))
        << "the run is data set 1: " << page.FileCombo(0)->currentText().toStdString();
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

}  // namespace
}  // namespace brunvel
