// Under a real window manager a user who works from the keyboard alone fits
// a stored control file: from the main menu the control screen by its key,
// the file opened by its name typed into the control-file box and Enter, two
// starting values changed, the file stored, the fit started, STOP pressed
// while the fit runs and the question answered, CLOSE, and the main menu
// again; every step by keys through the X server, the focus walked by Tab.
// The stored file read back holds the two values; the fit's report says it
// was interrupted. The fit is held at its first progress line until the
// question is answered, so that STOP reaches it while it runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

#include <filesystem>
#include <functional>
#include <string>

#include "core/data/records/fit_info.h"
#include "core/data/services/progress_services.h"
#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/job_hold.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_keyboard.h"
#include "tests/support/gui/window_system_leaving.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scoped_table.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/framework/message_box_window.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr int kLoadingBox = 2800;  // data set 1's loading concentration, on the analysis page

class KeyboardRoadWindowManagerJourney : public UnderWindowManager<FitJourneyTest> {
 protected:
  CMainMenu& Menu() { return *App().mainWindow(); }

  // The box's text typed over by keys: the focus walked to it by Tab.
  static void BoxRetype(QWidget& screen, QLineEdit& box, const char* text) {
    UserTabTo(screen, box);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    UserKeysServed(screen, "ctrl+a");
    UserType(screen, text);
    ASSERT_TRUE(SettleUntil([&] { return box.text() == text; })) << box.text().toStdString();
  }

  // A button pressed by keys: the focus walked to it by Tab, then Space.
  static void ButtonPress(QWidget& screen, QPushButton& button) {
    UserTabTo(screen, button);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    UserKeys(screen, "space");
  }
};

TEST_F(KeyboardRoadWindowManagerJourney, JourneyOpenChangeStoreStartStopAndCloseByKeysAlone) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = DataFolder() / "keys";
  fs::create_directories(experiment);
  const fs::path run = EquilibriumRunPreprocessed(experiment, 20000.0, "keys");
  ASSERT_FALSE(run.empty());
  const fs::path controlFile = experiment / "keyboard.abc";

  // What the user fits, stored beforehand as any earlier session left it.
  OnControlScreen([&](CFitParamsDlg& screen) {
    ModelChoose(screen, "Ideal");
    Child<QRadioButton>(screen, CFitParamsDlg::kAnalyzeRadio)->click();
    QWidget& page = *screen.AnalysisPage();
    answerer_.nextFileAnswer(run.string());
    Child<QPushButton>(page, CFitAnalyzeDialog::kBrowseButton)->click();
    Settle();
    Type(screen, MolecularBox(0), "18000");
    Type(screen, MolecularBox(1), "0.27");
    Type(screen, MolecularBox(2), "1");
    Type(page, kLoadingBox, "0.2");
    Type(page, 3035, "0");  // y offset
    auto* mass = Child<QLineEdit>(screen, MolecularBox(0));
    if (mass->palette().color(QPalette::Text) != Qt::red) MouseClick(mass, QPoint(5, 5), Qt::RightButton);  // fitted
    Type(screen, CFitParamsDlg::kControlFileNameEdit, controlFile.string().c_str());
    Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
    ASSERT_TRUE(SettleUntil([&] { return fs::exists(controlFile); }));
    screen.done(QDialog::Rejected);
  });
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(fs::exists(controlFile));

  // The fit waits at its first progress line until the question is answered.
  JobHold hold;
  ProgressServices& services = progressServices();
  const ScopedTable<ProgressServices> restored{services};
  services.fitScreenShown = [] { return 1; };
  const ScopedTable<std::function<void(const JobStatusPost&)>> heardRestored{FitScreenPostHeard()};
  FitScreenPostHeard() = [&hold, heard = FitScreenPostHeard()](const JobStatusPost& post) {
    if (QThread::currentThread() != QApplication::instance()->thread() && FITINFO::SIMULATION == 0 && !hold.Reached())
      hold.Wait();
    if (heard) heard(post);
  };
  CMainMenu& menu = Menu();
  const HeldJobEnd letGo(hold, menu);
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);

  bool started = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    auto& name = *Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit);
    BoxRetype(screen, name, controlFile.string().c_str());
    ASSERT_FALSE(HasFatalFailure());
    UserKeys(screen, "Return");
    auto& mass = *Child<QLineEdit>(screen, MolecularBox(0));
    ASSERT_TRUE(SettleUntil([&] { return mass.text() == "18000"; })) << "the file opened: " << mass.text().toStdString();
    BoxRetype(screen, mass, "19000");
    ASSERT_FALSE(HasFatalFailure());
    BoxRetype(screen, *Child<QLineEdit>(*screen.AnalysisPage(), kLoadingBox), "0.25");
    ASSERT_FALSE(HasFatalFailure());
    ButtonPress(screen, *Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SettleUntil([&] { return FileText(controlFile).find("19000") != std::string::npos; }))
        << "Store wrote the file";
    ButtonPress(screen, *Child<QPushButton>(screen, CFitParamsDlg::kOkButton));
    ASSERT_FALSE(HasFatalFailure());
    started = SettleUntil([&] { return !screen.isVisible(); });
    if (screen.isVisible()) screen.done(QDialog::Rejected);
  });
  UserKeys(menu, "f");
  ASSERT_TRUE(SettleUntil([&] { return started; })) << "the control screen started the fit";
  WhenShownDropPending();
  ASSERT_TRUE(SettleUntil([&] { return hold.Reached() || menu.mode == 2; }, 120000));
  ASSERT_TRUE(hold.Reached()) << "the fit ended before it reached its held point";

  // STOP by its key (Alt+S) while the fit runs; the question answered by Enter.
  std::string asked;
  {
    const RealBoxes boxes;
    WhenShown<MessageBoxWindow>([&](MessageBoxWindow& box) {
      ShownByWindowManagerWait(box);
      asked = box.text().toStdString();
      UserKeys(box, "Return");
    });
    UserKeys(menu, "alt+s");
    EXPECT_TRUE(SettleUntil([&] { return !asked.empty(); })) << "Alt+S asks before the fit stops";
    WhenShownDropPending();
  }
  EXPECT_TRUE(asked.starts_with("The fitting procedure will terminate immediately")) << asked;
  hold.Release();
  ASSERT_TRUE(SettleUntil([&] { return menu.mode == 2; }, 120000)) << "the fit ends after the stop";
  CFitScreen& fitScreen = CFitScreen::Of(menu);
  EXPECT_TRUE(fitScreen.headerLines()[0].starts_with("Fit interrupted by user")) << fitScreen.headerLines()[0];

  // CLOSE by its key (Alt+C): the main menu again, taking its letters.
  UserKeys(menu, "alt+c");
  ASSERT_TRUE(SettleUntil([&] { return menu.mode == 0; })) << "the fit screen closes";
  EXPECT_TRUE(InFrontAndActive(menu));

  const std::string stored = FileText(controlFile);
  EXPECT_NE(stored.find("19000"), std::string::npos) << stored;
  EXPECT_NE(stored.find("0.25"), std::string::npos) << stored;
  // The report's parameters start from the values typed, and stopped where the user stopped.
  const std::string report = JobReportText(experiment, "keyboard");
  EXPECT_NE(report.find("\nName\tFixed value\tInitial value\tAt the stop by the user\t"), std::string::npos) << report;
  EXPECT_NE(report.find("\nMolar mass (g/mole) of A\t\t1.90000"), std::string::npos) << report;
  EXPECT_NE(report.find("\nLoad concentration (g/L) of A, run 1\t\t2.50000"), std::string::npos) << report;
}

}  // namespace
}  // namespace brunvel
