// Under a real window manager, a new user's analyses keep their files in the
// folder of the run they belong to. dc/dt: run C is preprocessed last, so the
// screen opens on C's run folder; the user browses to run B's stored file and
// writes its report, then leaves with OK: the report and the control file lie
// in B's run folder, each box names them, and the control file read back
// names B's cell data file. Quorbin: run F, stored loose in its experiment
// folder, writes its tables and plot file there, never above the data folder.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screens/dcdt/dcdt_control_file.h"
#include "tests/support/file_text.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey_runs.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/analysis/quorbin_dlg.h"
#include "ui/controls/combo_box_file.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/preprocessor/cell_filename_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class OutputsInRunFolderWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  // A velocity run as the instrument writes it into a run folder, stored by the
  // preprocessor.
  fs::path StoredVelocityRun(const fs::path& runFolder, const char* name) {
    return Preprocess(SixScanVelocityRunWrite(runFolder), {false, "5.95", "7.2", "6.0", "7.1", name});
  }

  // The window's fit area scrolled, as a user moves its scroll bar, until
  // the control is in sight (a small screen at twice the scale holds only
  // part of the Quorbin window).
  static void ScrolledIntoSight(QWidget& window, QWidget& control) {
    auto* scroll = window.findChild<QScrollArea*>("windowFitScroll");
    if (scroll == nullptr || !scroll->widget()->isAncestorOf(&control)) return;
    const QPoint centre = control.mapTo(scroll->widget(), control.rect().center());
    scroll->ensureVisible(centre.x(), centre.y(), control.width() / 2 + 8, control.height() / 2 + 8);
    Settle();
  }

  // The folder's files other than the instrument's scans.
  static std::vector<std::string> WrittenFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() != ".RA1") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(OutputsInRunFolderWindowManagerJourney, JourneyDcdtKeepsItsReportAndControlFileInTheRunBrowsedTo) {
  ASSERT_TRUE(Start());
  const fs::path runB = DataFolder() / "expB" / "040606" / "101500";
  const fs::path runC = DataFolder() / "XLA386" / "040505" / "125508";
  const fs::path storedB = StoredVelocityRun(runB, "runB");
  ASSERT_FALSE(storedB.empty());
  const fs::path storedC = StoredVelocityRun(runC, "runC");
  ASSERT_FALSE(storedC.empty());
  const std::vector<std::string> filesOfC = WrittenFiles(runC);

  std::string report, controlFile, experimentBefore, experimentAfter;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    ShownByWindowManagerWait(dialog);
    experimentBefore = Child<QLineEdit>(dialog, CdcdtDlg::kExperimentEdit)->text().toStdString();
    UserClick(*Child<QRadioButton>(dialog, CdcdtDlg::kDcdtRadio));
    answerer_.nextFileAnswer(storedB.string());
    UserClick(*Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton));
    SettleUntil([&] { return !dialog.Busy(); }, 120000);
    ASSERT_TRUE(dialog.DataLoaded());
    experimentAfter = Child<QLineEdit>(dialog, CdcdtDlg::kExperimentEdit)->text().toStdString();
    WhenShown<CCellFilenameDlg>([&report](CCellFilenameDlg& names) {
      ShownByWindowManagerWait(names);
      EXPECT_TRUE(OnScreen(names));
      UserClick(*StandardButton(names, QDialogButtonBox::Ok));
      report = names.paths.empty() ? std::string() : names.paths[0];
    });
    UserClick(*Child<QPushButton>(dialog, CdcdtDlg::kReportFileButton));
    UserClick(*Child<QPushButton>(dialog, 1));  // OK
    controlFile = dialog.ControlFilePath();
  });
  Press('D');
  EXPECT_EQ(experimentBefore, "XLA386/040505/125508") << "the screen opens on the run preprocessed last";
  EXPECT_EQ(experimentAfter, "expB/040606/101500") << "the Experiment box follows the file browsed to";
  EXPECT_EQ(fs::path(report).parent_path(), runB);
  EXPECT_EQ(fs::path(controlFile).parent_path(), runB);
  EXPECT_EQ(MessagesSinceStart(),
            (std::vector<std::string>{"This file was written:\n" + report, "This file was written:\n" + controlFile}));

  // Read back from B's run folder; C's holds what it held.
  std::ifstream file(runB / fs::path(controlFile).filename());
  ASSERT_TRUE(file) << controlFile;
  DcdtControlValues values;
  DcdtControlFileRead(file, controlFile, values);
  EXPECT_EQ(values.cellDataFile, storedB.string());
  EXPECT_TRUE(fs::exists(runB / fs::path(report).filename()));
  EXPECT_EQ(WrittenFiles(runC), filesOfC);
}

TEST_F(OutputsInRunFolderWindowManagerJourney, JourneyQuorbinWritesItsTablesIntoTheExperimentFolder) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "expF";
  fs::create_directories(experiment);
  const EquilibriumGradient gradient;
  const fs::path stored =
      Preprocess(InstrumentAbsorbanceScansWrite(experiment, EquilibriumRun(gradient, "Channel 2 equilibrium")),
                 {true, "6.9", "7.2", "6.92", "7.18", "channel2"});
  ASSERT_FALSE(stored.empty());
  ASSERT_EQ(stored.parent_path(), experiment);

  WhenShown<CQuorbinDlg>([&](CQuorbinDlg& dialog) {
    ShownByWindowManagerWait(dialog);
    EXPECT_TRUE(OnScreen(dialog));
    UserChoose(*Child<CComboBoxFile>(dialog, CQuorbinDlg::kExperimentCombo), "expF");
    UserChoose(*Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo),
               QString::fromStdString(stored.filename().string()));
    SettleUntil([&] { return !dialog.Analysing() && dialog.Results().exists(); });
    for (const int button : {int{CQuorbinDlg::kWriteFilesButton}, 2}) {  // then "Exit Quorbin"
      ScrolledIntoSight(dialog, *Child<QPushButton>(dialog, button));
      UserClick(*Child<QPushButton>(dialog, button));
      SettleUntil([&] { return !dialog.Analysing(); });
    }
  });
  Press('B');
  const fs::path tables = experiment / (stored.stem().string() + "_QuorbinTables.txt");
  const fs::path plot = experiment / (stored.stem().string() + "_QuorbinPlot.txt");
  EXPECT_EQ(MessagesSinceStart(), std::vector<std::string>{"The Quorbin tables and plot file were written:\n" +
                                                           tables.string() + "\n" + plot.string()});
  EXPECT_TRUE(fs::exists(tables));
  // The plot file read back: its molar masses are the species' (sigma = M (1 -
  // v rho) omega^2 / RT).
  const double omega = gradient.rpm * 2.0 * 3.14159265358979323846 / 60.0;
  const double sigma =
      gradient.M * gradient.densityIncrement * omega * omega / (8.314462618e7 * (gradient.temperature + 273.15));
  const std::vector<double> sigmas = FileColumn(plot, 5);
  ASSERT_GT(sigmas.size(), 20u);
  for (const double value : sigmas) EXPECT_NEAR(value, sigma, 0.005 * sigma);
  for (const auto& entry : fs::directory_iterator(DataFolder()))
    EXPECT_EQ(entry.path().string().find("_Quorbin"), std::string::npos) << "above the experiment: " << entry.path();
  for (const auto& entry : fs::directory_iterator(Home()))
    EXPECT_EQ(entry.path().string().find("_Quorbin"), std::string::npos) << "above the data folder: " << entry.path();
}

}  // namespace
}  // namespace brunvel
