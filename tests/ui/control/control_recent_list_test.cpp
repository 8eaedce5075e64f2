// The control screen's recent list as a mouse user meets it: the list opens
// where the control-file name box was, leaving the buttons beside it in
// place, and a click on an entry of the dropped-down list loads that file; on
// each screen the window-fit tests run on.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "files/control/control_file_writer.h"
#include "files/recent_file_list.h"
#include "tests/support/files/control_file_history.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "ui/control/fit_params_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

class WindowFitControlRecentList : public ControlScreenFixture {
 protected:
  void SetUp() override {
    ControlScreenFixture::SetUp();
    ModelsWrite({DimerModelRecord("Dimer")});
  }
  // A Dimer control file whose first molecular weight is mw, stored by the screen's writer.
  std::string ControlFileMake(const std::string& name, double mw) {
    auto screen = ScreenOpen("Dimer");
    ControlFileRecord& c = screen->Record();
    c.molPar[0][0] = mw;
    const std::string path = (dir_ / name).string();
    c.controlFilePath = path;
    EXPECT_TRUE(ControlFileWrite(screen->Model(), path));
    RecentFilesUpdate(kRecentControlFilesList, "", path, 'F', 0, nullptr);
    return path;
  }

  ScopedControlFileHistory history_{dir_.path()};
};

TEST_F(WindowFitControlRecentList, AClickOnAnEntryLoadsItAndTheButtonsStayInPlace) {
  const std::string older = ControlFileMake("older.abc", 31000.0);
  ControlFileMake("newer.abc", 52000.0);
  auto screen = ScreenShow();
  auto* recentButton = Child<QPushButton>(*screen, CFitParamsDlg::kRecentButton);
  auto* browseButton = Child<QPushButton>(*screen, CFitParamsDlg::kBrowseButton);
  const QRect browseBefore = browseButton->geometry();
  const QRect nameBox = Child<QLineEdit>(*screen, CFitParamsDlg::kControlFileNameEdit)->geometry();

  QTest::mouseClick(recentButton, Qt::LeftButton);
  Settle();
  auto* combo = Child<QComboBox>(*screen, CFitParamsDlg::kRecentCombo);
  ASSERT_TRUE(combo->isVisible());
  EXPECT_EQ(browseButton->geometry(), browseBefore) << "Browse, Last and the list button do not move";
  EXPECT_EQ(combo->geometry().left(), nameBox.left()) << "the list lies where the name box was";

  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(list->isVisible()) << "the list is dropped down";
  ASSERT_EQ(combo->count(), 2);
  const QRect secondEntry = list->visualRect(combo->model()->index(1, 0));
  // The press reaches the dropped-down list after the double-click time, as a reading user's does.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, secondEntry.center(), 600);
  Settle();

  EXPECT_FALSE(combo->isVisible());
  EXPECT_TRUE(Child<QLineEdit>(*screen, CFitParamsDlg::kControlFileNameEdit)->isVisible());
  EXPECT_EQ(screen->Record().controlFilePath, older);
  EXPECT_EQ(screen->Record().molPar[0][0], 31000.0) << "the older file's value, not the newer one's";
}

}  // namespace
}  // namespace brunvel
