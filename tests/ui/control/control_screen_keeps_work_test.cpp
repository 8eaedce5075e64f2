// What the user set up on the control screen is what is stored: Enter on a
// name that does not exist yet, answered Yes, keeps what the screen shows and
// stores it under that name; "New" starts a fresh file for the model the
// user had chosen; the first-scan time a simulation page shows is the one
// stored, and the page's note on a changed scan count speaks of what it shows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "config/preference_set.h"
#include "files/recent_file_list.h"
#include "tests/support/files/control_file_history.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_params_pages.h"
#include "ui/control/fit_simulate_page.h"
#include "util/session_files.h"

namespace brunvel {
namespace {

using namespace testing;

class ControlScreenKeepsWorkTest : public ControlScreenFixture {
 protected:
  void SetUp() override {
    ControlScreenFixture::SetUp();
    thePreferences.actualPathData = (dir_ / "data").string();
    savedDataDir_ = std::exchange(CurrentDataDir, thePreferences.actualPathData);
    std::filesystem::create_directories(dir_ / "data" / "exp");
    ModelsWrite({IdealSpeciesModelRecord("Ideal")});
  }
  void TearDown() override {
    CurrentDataDir = savedDataDir_;
    ControlScreenFixture::TearDown();
  }

  std::string ExpPath(const std::string& name) const { return (dir_ / "data" / "exp" / name).string(); }
  static QLineEdit* MolarMassEdit(CFitParamsDlg& screen) {
    return Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst);  // row M, species A
  }
  static void EnterName(CFitParamsDlg& screen, const std::string& name) {
    QLineEdit* box = Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit);
    box->setFocus();
    box->setText(QString::fromStdString(name));
    QTest::keyClick(box, Qt::Key_Return);
    Settle();
  }

  ScopedControlFileHistory history_{dir_.path()};
  std::string savedDataDir_;
};

TEST_F(ControlScreenKeepsWorkTest, ANewNameKeepsTheScreenAndStoresItUnderThatName) {
  RecentFilesUpdate(kRecentControlFilesList, "", ExpPath("old.abc"), 'F', 0, nullptr);
  auto screen = ScreenOpen("Ideal");
  MolarMassEdit(*screen)->setText("68407.3356");
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  EnterName(*screen, "sim1");
  ASSERT_EQ(answerer_.messages().back().text, "No such control file; do you want to create it?");
  EXPECT_EQ(Child<QComboBox>(*screen, kModelCombo)->currentText(), "Ideal");
  EXPECT_EQ(MolarMassEdit(*screen)->text(), "68407.3356");

  QTest::mouseClick(Child<QPushButton>(*screen, CFitParamsDlg::kStoreOnlyButton), Qt::LeftButton);
  Settle();
  ASSERT_TRUE(std::filesystem::exists(ExpPath("sim1.abc"))) << answerer_.messages().back().text;
  screen.reset();

  // Read back by a fresh screen, through the same name box.
  auto reopened = ScreenShow();
  EnterName(*reopened, ExpPath("sim1.abc"));
  EXPECT_EQ(Child<QComboBox>(*reopened, kModelCombo)->currentText(), "Ideal");
  EXPECT_DOUBLE_EQ(MolarMassEdit(*reopened)->text().toDouble(), 68407.3356);
}

// With no control file stored yet, a name that says its folder (whole, or
// under the data folder) is placed there; only a bare name has no folder to
// go in, and the screen says so.
TEST_F(ControlScreenKeepsWorkTest, WithNoControlFileYetANameWithItsFolderIsTakenAndABareNameIsRefused) {
  const std::string doesNotKnow =
      "Brunvel doesn't know which directory the new control file goes in.\n\nUse the \"New\" button to create a "
      "new control file";
  const struct {
    std::string typed;
    std::string answer;
  } cases[] = {
      {ExpPath("whole.abc"), "No such control file; do you want to create it?"},
      {"exp/partial", "No such control file; do you want to create it?"},
      {"bare", doesNotKnow},
  };
  for (const auto& typed : cases) {
    auto screen = ScreenOpen("Ideal");
    answerer_.nextMessageAnswer(PromptAnswer::No);
    EnterName(*screen, typed.typed);
    ASSERT_FALSE(answerer_.messages().empty()) << typed.typed;
    EXPECT_EQ(answerer_.messages().back().text, typed.answer) << typed.typed;
  }
}

TEST_F(ControlScreenKeepsWorkTest, NewKeepsTheChosenModel) {
  auto screen = ScreenOpen("Ideal");
  MolarMassEdit(*screen)->setText("50000");
  screen->Model().MakeNewControlFile(dir_.path().string(), true);
  Settle();
  EXPECT_EQ(Child<QComboBox>(*screen, kModelCombo)->currentText(), "Ideal");
  EXPECT_TRUE(MolarMassEdit(*screen)->isVisibleTo(screen.get())) << "the model's rows are shown";
  EXPECT_EQ(MolarMassEdit(*screen)->text(), "") << "a new file starts from the model's defaults";
  EXPECT_EQ(screen->Record().numDataSets, 0);
}

// The first-scan box of a new simulation shows one interval; left as it is
// while the interval changes, that shown time is the one stored.
TEST_F(ControlScreenKeepsWorkTest, TheShownFirstScanTimeIsStored) {
  auto screen = ScreenOpen("Ideal");
  Child<QRadioButton>(*screen, CFitParamsDlg::kSimulateRadio)->click();
  Settle();
  for (const auto& [box, text] : std::vector<std::pair<int, const char*>>{
           {CFitParamsDlg::kMolParEditFirst, "68000"}, {CFitParamsDlg::kMolParEditFirst + 7, "4.3"},
           {CFitParamsDlg::kMolParEditFirst + 14, "0.275"}, {CFitParamsDlg::kMolParEditFirst + 21, "1"}})
    JourneyTest::Type(*screen, box, text);
  QWidget& page = *screen->SimulationPage();
  const QString shownFirst = Child<QLineEdit>(page, CFitSimulateDialog::kFirstScanEdit)->text();
  ASSERT_FALSE(shownFirst.isEmpty());
  for (const auto& [box, text] : std::vector<std::pair<int, const char*>>{
           {kLoadConcEditId, "0.8"}, {CFitSimulateDialog::kScanIntervalEdit, "300"},
           {CFitSimulateDialog::kTotalScansEdit, "40"}})
    JourneyTest::Type(page, box, text);
  EXPECT_EQ(Child<QLineEdit>(page, CFitSimulateDialog::kFirstScanEdit)->text(), shownFirst);
  Child<QLineEdit>(*screen, CFitParamsDlg::kControlFileNameEdit)->setText(QString::fromStdString(ExpPath("sim.abc")));
  QTest::mouseClick(Child<QPushButton>(*screen, CFitParamsDlg::kStoreOnlyButton), Qt::LeftButton);
  Settle();
  ASSERT_TRUE(std::filesystem::exists(ExpPath("sim.abc"))) << answerer_.messages().back().text;
  screen.reset();

  auto reopened = ScreenShow();
  EnterName(*reopened, ExpPath("sim.abc"));
  EXPECT_DOUBLE_EQ(reopened->Record().simSettings.time0, shownFirst.toDouble());
  EXPECT_DOUBLE_EQ(reopened->Record().simSettings.timeInterval, 300.0);
}

// A file that names no first-scan time (stored by a fit, or before the
// screen held the time it shows) loads as unchanged: leaving asks nothing.
TEST_F(ControlScreenKeepsWorkTest, AFileWithoutAFirstScanTimeLoadsUnchanged) {
  auto screen = ScreenOpen("Ideal");
  Child<QLineEdit>(*screen, CFitParamsDlg::kControlFileNameEdit)->setText(QString::fromStdString(ExpPath("fit.abc")));
  QTest::mouseClick(Child<QPushButton>(*screen, CFitParamsDlg::kStoreOnlyButton), Qt::LeftButton);
  Settle();
  screen.reset();
  std::string text;
  {
    std::ifstream in(ExpPath("fit.abc"));
    for (std::string line; std::getline(in, line);)
      text += (line.rfind("time0\t", 0) == 0 ? "time0\t0\tTime for initial scan, in sec" : line) + "\n";
  }
  ASSERT_NE(text.find("time0\t0\t"), std::string::npos);
  std::ofstream(ExpPath("fit.abc"), std::ios::binary) << text;

  auto reopened = ScreenShow();
  EnterName(*reopened, ExpPath("fit.abc"));
  const size_t before = answerer_.messages().size();
  reopened->reject();
  EXPECT_FALSE(reopened->isVisible());
  EXPECT_EQ(answerer_.messages().size(), before) << answerer_.messages().back().text;
}

// A note that the page changed the user's count belongs to that count: once a
// new control file fills the page again, it no longer stands beside it.
TEST_F(ControlScreenKeepsWorkTest, ANewControlFileTakesAwayTheScanCountNote) {
  auto screen = ScreenOpen("Ideal");
  Child<QRadioButton>(*screen, CFitParamsDlg::kSimulateRadio)->click();
  JourneyTest::Type(*screen, CFitParamsDlg::kMolParEditFirst + 7, "4.3");  // s gives the run time
  QWidget& page = *screen->SimulationPage();
  JourneyTest::Type(page, CFitSimulateDialog::kTotalScansEdit, "40");
  JourneyTest::Type(page, CFitSimulateDialog::kScanIntervalEdit, "300");
  const auto* note = Child<QLabel>(page, CFitSimulateDialog::kTotalScansNote);
  ASSERT_FALSE(note->isHidden()) << "the count follows the interval";
  ASSERT_NE(note->text().indexOf("from 40 to"), -1) << note->text().toStdString();

  screen->Model().MakeNewControlFile(dir_.path().string(), true);
  Child<QRadioButton>(*screen, CFitParamsDlg::kSimulateRadio)->click();
  Settle();
  EXPECT_TRUE(note->isHidden() || note->text().indexOf("from 40 to") == -1) << note->text().toStdString();
}

}  // namespace
}  // namespace brunvel
