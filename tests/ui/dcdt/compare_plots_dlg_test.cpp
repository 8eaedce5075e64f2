// The plot comparison end to end: a library built from a tree, the lists
// read newest first, the checked reports drawn, kinds, failures and opening.
#include "ui/dcdt/compare_plots_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "config/preference_set.h"
#include "files/report_library.h"
#include "tests/support/files/report_fixtures.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/controls/keyboard_list.h"
#include "ui/controls/my_static.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/dcdt/compare_plots_file_picker.h"
#include "ui/dcdt/dcdt_library_maintenance_dlg.h"
#include "ui/framework/private_message.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;
using testing::Child;

// dc/dt rows: s*, <g>, sem, sem/5, <g^>, sem/5, ln s*, s* g.
testing::ReportRows DcdtRows(double scale) {
  testing::ReportRows rows;
  for (int i = 1; i <= 5; ++i)
    rows.push_back({std::to_string(i), "1", "0", "0", std::to_string(scale * (i % 3 + 1)), "0", "0", "1"});
  return rows;
}

testing::ReportRows WdaRows() {
  testing::ReportRows rows;
  for (int i = 1; i <= 4; ++i) {
    std::vector<std::string> row;
    for (int k = 0; k < 20; ++k) row.push_back(std::to_string(i * (k + 1)));
    rows.push_back(row);
  }
  return rows;
}

class ComparePlots : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "sub");
    fs::create_directories(library_);
    testing::ReportCellDataWrite(Path("a.abr"), "run A", "20260101", "100000");
    testing::ReportCellDataWrite(Path("sub/b.abr"), "run B", "20260202", "110000");
    Put("r_a_first_gOfs.txt", testing::DcdtReportText("2026-03-01 08:00:00", "x", Path("a.abr"), DcdtRows(1)));
    Put("sub/r_b_second_gOfs.txt",
        testing::DcdtReportText("2026-03-02 08:00:00", "x", Path("sub/b.abr"), DcdtRows(2)));
    Put("sub/w_b_wda_WDA-avg.txt",
        testing::WdaReportText("2026-03-03 09:00:00", "x", Path("sub/b.abr"), WdaRows(), false, true));
    savedChoice_ = promptServices().choice;
    promptServices().choice = [this](const ChoiceRequest& request) { return answerer_.answerChoice(request); };
    savedDir_ = thePreferences.plotOptions.dcdtReportDir;
    thePreferences.plotOptions.dcdtReportDir = library_.string();
    ReportLibraryRescan(true, true, true, root_.string(), library_.string());
    savedOpener_ = ComparePlotsDlg::ReportOpener();
    ComparePlotsDlg::ReportOpener() = [this](const std::string& path) {
      opened_.push_back(path);
      return 0;
    };
  }
  void TearDown() override {
    promptServices().choice = savedChoice_;
    thePreferences.plotOptions.dcdtReportDir = savedDir_;
    ComparePlotsDlg::ReportOpener() = savedOpener_;
  }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }
  void Put(const std::string& relative, const std::string& text) const { testing::TextFileWrite(Path(relative), text); }

  // Whether the plot's data layer shows the colour at the data point.
  static bool Drawn(const CPlotWindow& plot, double x, double y, unsigned colour) {
    const QImage& layer = plot.DataLayer();
    const int px = plot.DataToPixelX(x), py = plot.DataToPixelY(y);
    const QRgb want = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy)
        if (layer.rect().contains(px + dx, py + dy) && (layer.pixel(px + dx, py + dy) & 0xFFFFFF) == (want & 0xFFFFFF))
          return true;
    return false;
  }

  testing::TempDir dir_;
  fs::path root_ = dir_ / "data";
  fs::path library_ = dir_ / "library";
  std::string savedDir_;
  std::function<ChoiceAnswer(const ChoiceRequest&)> savedChoice_;
  ComparePlotsDlg::ReportOpenerFn savedOpener_;
  std::vector<std::string> opened_;
  testing::ScriptedAnswerer answerer_;
  testing::ScopedCorePrompt prompt_{answerer_};
};

TEST_F(ComparePlots, NewestReportIsListedCheckedAndDrawnFromItsRows) {
  ComparePlotsDlg dialog(false);
  dialog.show();
  testing::Settle();
  ComparePlotsFilePicker& picker = *dialog.picker();
  ASSERT_EQ(picker.list()->rowCount(), 2);
  EXPECT_EQ(picker.list()->item(0, 1)->text(), "b.abr");
  EXPECT_EQ(picker.list()->item(0, 2)->text(), "b_second");
  EXPECT_EQ(picker.list()->item(0, 3)->text(), "run B");
  EXPECT_EQ(picker.list()->item(0, 4)->text(), "2026-02-02 11:00:00");
  EXPECT_EQ(picker.list()->item(0, 5)->text(), "2026-03-02 08:00:00");
  EXPECT_EQ(picker.list()->item(1, 1)->text(), "a.abr");
  EXPECT_EQ(picker.CheckedRows(), std::vector<int>{0});
  EXPECT_EQ(picker.list()->item(0, 0)->text(), "  A1");
  EXPECT_EQ(picker.windowTitle(), "Pick one or more dc/dt files to plot");

  // Both checked: the rows read back from the files are the drawn points.
  picker.RowCheck(1, true);
  EXPECT_EQ(picker.list()->item(1, 0)->text(), "  A1");  // a.abr sorts before b.abr
  EXPECT_EQ(picker.list()->item(0, 0)->text(), "  B1");
  const auto& colours = thePreferences.plotOptions.wavelengthColours;
  const CPlotWindow& plot = *dialog.plotWindow();
  for (int i = 1; i <= 5; ++i) {
    EXPECT_TRUE(Drawn(plot, i, 2.0 * (i % 3 + 1), static_cast<unsigned>(colours[0]))) << i;
    EXPECT_TRUE(Drawn(plot, i, 1.0 * (i % 3 + 1), static_cast<unsigned>(colours[1]))) << i;
  }
  EXPECT_EQ(dialog.yLabel(), QString("ĝ"));
  testing::Screenshot(dialog, "compare_plots_dlg");
  testing::Screenshot(picker, "compare_plots_file_picker");

  // "Uncheck all" empties the plot.
  Child<QPushButton>(picker, ComparePlotsFilePicker::kUncheckAllButton)->click();
  EXPECT_TRUE(picker.CheckedRows().empty());
  EXPECT_FALSE(Drawn(plot, 1, 4.0, static_cast<unsigned>(colours[0])));
}

TEST_F(ComparePlots, WdaKindsSwitchColumnLabelAndRange) {
  ComparePlotsDlg dialog(false);
  dialog.show();
  Child<QRadioButton>(dialog, ComparePlotsDlg::kWdaRadio)->click();
  ASSERT_TRUE(dialog.isWda());
  ComparePlotsFilePicker& picker = *dialog.picker();
  ASSERT_EQ(picker.list()->rowCount(), 1);
  EXPECT_EQ(picker.windowTitle(), "Pick one or more WDA files to plot");
  EXPECT_EQ(picker.list()->item(0, 0)->background().color(), QColor(0xD2, 0xE9, 0xFF));
  const CPlotWindow& plot = *dialog.plotWindow();
  const unsigned colour = static_cast<unsigned>(thePreferences.plotOptions.wavelengthColours[0]);
  // Kind 6 (Norm s* gHat, column 10) against ln s* (column 3): row i holds i (k + 1).
  EXPECT_EQ(dialog.xLabel(), "ln s*");
  EXPECT_EQ(dialog.yLabel(), "Norm(s* x ĝ)");
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(Drawn(plot, i * 4.0, i * 11.0, colour)) << i;
  Child<QRadioButton>(dialog, ComparePlotsDlg::kPlotKindRadioFirst + 1)->click();  // s* x g: column 14
  EXPECT_EQ(dialog.yLabel(), "s* x g");
  const QRect ink = testing::InkBounds(Child<CMyStatic>(dialog, ComparePlotsDlg::kYAxisLabel)->grab().toImage());
  EXPECT_GT(ink.height(), 2 * ink.width()) << "the y-axis label reads upwards";
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(Drawn(plot, i * 4.0, i * 15.0, colour)) << i;
  EXPECT_NEAR(plot.yMax, 60.0, 1e-9);
  Child<QRadioButton>(dialog, ComparePlotsDlg::kPlotKindRadioFirst + 3)
      ->click();  // s* g ln 10: range ln 10 times that of s* g
  EXPECT_NEAR(plot.yMax, 60.0 * std::log(10.0), 1e-9);
  EXPECT_EQ(dialog.yLabel(), "s* x g x ln 10");
  Child<QRadioButton>(dialog, ComparePlotsDlg::kPlotKindRadioFirst + 7)->click();
  EXPECT_EQ(dialog.yLabel(), "s* x ĝ x ln 10");
  Child<QRadioButton>(dialog, ComparePlotsDlg::kPlotKindRadioFirst + 4)->click();  // gHat against s* (column 2 and 4)
  EXPECT_EQ(dialog.xLabel(), "s*");
  EXPECT_EQ(dialog.yLabel(), QString("ĝ"));
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(Drawn(plot, i * 3.0, i * 5.0, colour)) << i;
  Child<QRadioButton>(dialog, ComparePlotsDlg::kPlotKindRadioFirst)->click();
  EXPECT_EQ(dialog.yLabel(), "g(s*)");
}

TEST_F(ComparePlots, AMissingListSaysSoAndEmptiesSelectorAndPlot) {
  ComparePlotsDlg dialog(false);
  dialog.show();
  ASSERT_EQ(dialog.picker()->list()->rowCount(), 2);
  fs::remove(library_ / kWdaReportList);
  Child<QRadioButton>(dialog, ComparePlotsDlg::kWdaRadio)->click();
  EXPECT_EQ(dialog.picker()->list()->rowCount(), 0);
  EXPECT_TRUE(dialog.records().empty());
  const auto choices = answerer_.choices();
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].caption, "Problem with the report library");
  EXPECT_EQ(choices[0].texts.at(1), "There is no report list file in the directory " + library_.string() +
                                        "\nUse the Library maintenance function in the File menu to create one.");
  EXPECT_EQ(dialog.plotWindow()->DataLayer().pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ComparePlots, OnlyListedReportsReachTheOpener) {
  ComparePlotsDlg dialog(false);
  for (long long row : {0LL, 5LL, -1LL}) {
    PrivateMessageEvent open(ComparePlotsFilePicker::kOpenMessage, row, 1);
    QCoreApplication::sendEvent(&dialog, &open);
  }
  EXPECT_EQ(opened_, std::vector<std::string>{Path("sub/r_b_second_gOfs.txt")});
  // "Show report file paths" fills the path column.
  Child<QCheckBox>(*dialog.picker(), ComparePlotsFilePicker::kShowPathsCheck)->click();
  EXPECT_EQ(dialog.picker()->list()->item(1, ComparePlotsFilePicker::kPathColumn)->text().toStdString(),
            Path("r_a_first_gOfs.txt"));
}

TEST_F(ComparePlots, LibraryMaintenanceRebuildsAndTheListIsReadAgain) {
  ComparePlotsDlg dialog(false);
  Put("sub/r_b_third_gOfs.txt", testing::DcdtReportText("2026-05-01 08:00:00", "x", Path("sub/b.abr"), DcdtRows(3)));
  testing::WhenShown<CDcdtLibraryMaintenanceDlg>([this](CDcdtLibraryMaintenanceDlg& maintenance) {
    Child<QLineEdit>(maintenance, CDcdtLibraryMaintenanceDlg::kDirectoryEdit)
        ->setText(QString::fromStdString(root_.string()));
    Child<QRadioButton>(maintenance, CDcdtLibraryMaintenanceDlg::kRebuildLibraryRadio)->setChecked(true);
    testing::Screenshot(maintenance, "dcdt_library_maintenance_dlg");
    Child<QPushButton>(maintenance, 1)->click();
  });
  dialog.LibraryMaintenance();
  ASSERT_EQ(dialog.picker()->list()->rowCount(), 3);
  EXPECT_EQ(dialog.picker()->list()->item(0, 2)->text(), "b_third");
  const auto messages = answerer_.messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text.substr(0, 24), "dc/dt reports: 3 found, ");
}

}  // namespace
}  // namespace brunvel
