// Naming a new control file on a screen the user has set up: Enter on a name
// that does not exist yet, answered Yes, keeps what the screen shows and
// stores it under that name; "New" starts a fresh file for the model the
// user had chosen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>
#include <utility>

#include "config/preference_set.h"
#include "files/recent_file_list.h"
#include "tests/support/files/control_file_history.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/fitting/control_screen_fixture.h"
#include "ui/fitting/fit_params_dlg.h"
#include "util/session_files.h"

namespace brunvel {
namespace {

using namespace testing;

class NewControlFileKeepsWorkTest : public ControlScreenFixture {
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

TEST_F(NewControlFileKeepsWorkTest, ANewNameKeepsTheScreenAndStoresItUnderThatName) {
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

TEST_F(NewControlFileKeepsWorkTest, NewKeepsTheChosenModel) {
  auto screen = ScreenOpen("Ideal");
  MolarMassEdit(*screen)->setText("50000");
  screen->Model().MakeNewControlFile(dir_.path().string(), true);
  Settle();
  EXPECT_EQ(Child<QComboBox>(*screen, kModelCombo)->currentText(), "Ideal");
  EXPECT_TRUE(MolarMassEdit(*screen)->isVisibleTo(screen.get())) << "the model's rows are shown";
  EXPECT_EQ(MolarMassEdit(*screen)->text(), "") << "a new file starts from the model's defaults";
  EXPECT_EQ(screen->Record().numDataSets, 0);
}

}  // namespace
}  // namespace brunvel
