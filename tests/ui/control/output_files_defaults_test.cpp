// "Output files ..." from the control screen, used as a new user does: the
// Minima tab opened and left, and OK, with every value as the program put it
// there; nothing is refused, and the control file written afterwards reads
// back with the same schedule.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "files/control/control_file_writer.h"
#include "tests/support/files/control_file_history.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "ui/control/fitting_outputs.h"
#include "ui/control/fitting_outputs_minimum.h"

namespace brunvel {
namespace {

using namespace testing;

class OutputFilesDefaultsTest : public ControlScreenFixture {
 protected:
  void SetUp() override {
    ControlScreenFixture::SetUp();
    ModelsWrite({DimerModelRecord("Dimer")});
  }
  // Clicks the sheet's tab as the user does.
  static void TabClick(CFittingOutputs& sheet, int index) {
    QTabBar* bar = sheet.findChild<QTabWidget*>()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    Settle();
  }

  ScopedControlFileHistory history_{dir_.path()};
};

// A control file without a schedule of its own starts with the -1 that marks
// it unset, shown as "-999" in the disabled Early Start box; an older one may
// hold a conc(r) frequency of 0, which the writer takes as 1.
TEST_F(OutputFilesDefaultsTest, MinimaLeftAsShownIsAcceptedAndStoredUnchanged) {
  auto screen = ScreenOpen("Dimer");
  ControlFileRecord& c = screen->Record();
  c.minScanPairPrint = {};
  c.minScanPairPrint[0] = -1;
  c.concROutput.FREQ = 0;
  const std::array<int32_t, 16> before = c.minScanPairPrint;

  const struct {
    const char* name;
    int leaveTo;  // the tab clicked after Minima (conc(r), then conc(t)); -1: OK straight from Minima
  } roads[] = {{"other tabs", 2}, {"OK", -1}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    const size_t messagesBefore = answerer_.messages().size();
    bool accepted = false;
    WhenShown<CFittingOutputs>([&](CFittingOutputs& sheet) {
      TabClick(sheet, 1);
      QWidget* minima = sheet.Page(1);
      EXPECT_EQ(Child<QLineEdit>(*minima, CFittingOutputsMinimum::kScheduleFirst)->text(), "-999");
      EXPECT_FALSE(Child<QLineEdit>(*minima, CFittingOutputsMinimum::kScheduleFirst)->isEnabled());
      Screenshot(sheet, std::string("output_files_minima_defaults_") + (road.leaveTo < 0 ? "ok" : "tab"));
      if (road.leaveTo >= 0) {
        TabClick(sheet, road.leaveTo);
        EXPECT_EQ(sheet.findChild<QTabWidget*>()->currentIndex(), road.leaveTo) << "the Minima tab was left";
        TabClick(sheet, road.leaveTo + 1);
        EXPECT_EQ(sheet.findChild<QTabWidget*>()->currentIndex(), road.leaveTo + 1) << "the conc(r) tab was left";
      }
      ClickOk(sheet);
      accepted = !sheet.isVisible();
      if (!accepted) ClickCancel(sheet);
    });
    Child<QPushButton>(*screen, CFitParamsDlg::kOutputFilesButton)->click();
    EXPECT_TRUE(accepted);
    for (size_t i = messagesBefore; i < answerer_.messages().size(); ++i)
      ADD_FAILURE() << "a message about values the user never touched: " << answerer_.messages()[i].text;
    EXPECT_EQ(c.minScanPairPrint, before);
    EXPECT_EQ(c.concROutput.FREQ, 0);
  }

  const std::string path = (dir_ / "defaults.abc").string();
  c.controlFilePath = path;
  ASSERT_TRUE(ControlFileWrite(screen->Model(), path));
  auto reopened = ScreenShow();
  answerer_.nextFileAnswer(path);
  QTest::mouseClick(Child<QPushButton>(*reopened, CFitParamsDlg::kBrowseButton), Qt::LeftButton);
  Settle();
  EXPECT_EQ(reopened->Record().controlFilePath, path);
  EXPECT_EQ(reopened->Record().minScanPairPrint, before);
  EXPECT_EQ(reopened->Record().concROutput.FREQ, 0);
}

}  // namespace
}  // namespace brunvel
