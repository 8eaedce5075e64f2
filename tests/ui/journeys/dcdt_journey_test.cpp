// A new user analyses a velocity run by dc/dt: instrument scan files made from
// a boundary sedimenting at 4.3 S, preprocessed from the main menu, then
// opened on the dc/dt screen: g(s*) peaks at the s the scans were made with.
// And the report of an interference run's weight averages names the range
// they were computed over; a range from s* = 0 reports no number average, and
// the switch to WDA leaves no Svedberg limits in the range boxes. And the
// averaging range an analysis was left with is in force again after "Last".
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/app_profile.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_dcdt.h"
#include "tests/support/gui/journey_runs.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/dcdt/interference_velocity_run.h"
#include "ui/controls/combo_box_file.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/preprocessor/cell_filename_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class DcdtJourney : public JourneyTest {};

TEST_F(DcdtJourney, JourneyAPreprocessedVelocityRunGivesTheSOfItsBoundary) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "velocity";
  fs::create_directories(experiment);
  const MovingBoundary boundary;
  const fs::path stored = Preprocess(InstrumentAbsorbanceScansWrite(experiment, LysozymeVelocityRun(boundary)),
                                     {false, "5.95", "7.2", "6.0", "7.1", "velocity"});
  ASSERT_FALSE(stored.empty());

  double peak = NAN;
  size_t messages = 0;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    DcdtBrowse(dialog, answerer_, stored);
    ASSERT_TRUE(dialog.DataLoaded());
    const std::vector<double>& x = dialog.RightCurveX();
    const std::vector<double>& y = dialog.RightCurveY();
    const auto top = std::max_element(y.begin(), y.end());
    if (top != y.end()) peak = x[static_cast<size_t>(top - y.begin())];
    Screenshot(dialog, "journey_dcdt");
    messages = MessagesSinceStart().size();
    answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave the analysis
    dialog.reject();
  });
  Press('D');
  EXPECT_EQ(messages, 0u) << MessagesSinceStart().front();
  EXPECT_NEAR(peak, boundary.s * 1e13, 0.05 * boundary.s * 1e13);
}

// The averages listed over a typed range stay on the list while "Averages"
// waits for a band to be dragged (its boxes emptied); the report then states
// the range those averages were computed over, and its Sw is the s of the
// run's one species, which lies well inside the range.
TEST_F(DcdtJourney, JourneyTheReportOfAveragesOverATypedRangeNamesThatRange) {
  ASSERT_TRUE(Start());
  InterferenceRunSpec spec;
  spec.scans = 40;
  const fs::path scans = DataFolder() / "antibody-scans";
  const fs::path experiment = DataFolder() / "antibody";
  fs::create_directories(scans);
  fs::create_directories(experiment);
  const std::string stored = (experiment / "antibody.abr").string();
  ASSERT_TRUE(InterferenceRunPreprocess(spec, InterferenceScansWrite(spec, scans), AppProfile::Instance(), stored));

  std::string report;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    DcdtBrowse(dialog, answerer_, stored);
    ASSERT_TRUE(dialog.DataLoaded());
    Type(dialog, CdcdtDlg::kAverageFromEdit, "1");
    Type(dialog, CdcdtDlg::kAverageToEdit, "13");
    auto* list = Child<QListWidget>(dialog, CdcdtDlg::kWeightAverageList);
    SettleUntil([&] { return list->count() > 1 && list->item(1)->text().startsWith("Sn"); });
    Child<QPushButton>(dialog, CdcdtDlg::kAveragesButton)->click();
    EXPECT_TRUE(Child<QLineEdit>(dialog, CdcdtDlg::kAverageFromEdit)->text().isEmpty());
    WhenShown<CCellFilenameDlg>([&report](CCellFilenameDlg& names) {
      ClickOk(names);
      report = names.paths.empty() ? std::string() : names.paths[0];
    });
    Child<QPushButton>(dialog, CdcdtDlg::kReportFileButton)->click();
    SettleUntil([&] { return !report.empty() && fs::exists(report); });
    Screenshot(dialog, "journey_dcdt_report_range");
    answerer_.nextMessageAnswer(PromptAnswer::Yes);
    dialog.reject();
  });
  Press('D');
  ASSERT_FALSE(report.empty());
  std::ifstream file(report);
  std::string line;
  double sw = NAN;
  while (std::getline(file, line))
    if (line.rfind("Sw   =", 0) == 0 && std::isnan(sw)) sw = std::atof(line.c_str() + 6);
  EXPECT_EQ(ReportAveragedRange(report), "Averages computed from 1.000 to 13.000 S");
  EXPECT_NEAR(sw, spec.s * 1e13, 0.05 * spec.s * 1e13);
}

// A range typed from s* = 0 gives no number average: the list says "none" and
// the report writes the no-value text in its place. The switch to WDA then
// reloads the run without a range, so the From and to boxes, read there as
// log s*, are emptied rather than left holding Svedberg.
TEST_F(DcdtJourney, JourneyARangeFromZeroReportsNoSnAndWdaStartsWithEmptyRangeBoxes) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "velocity";
  fs::create_directories(experiment);
  const fs::path stored = Preprocess(InstrumentAbsorbanceScansWrite(experiment, LysozymeVelocityRun()),
                                     {false, "5.95", "7.2", "6.0", "7.1", "velocity"});
  ASSERT_FALSE(stored.empty());

  std::string report, snRow, from = "?", to = "?", wdaRow;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    DcdtBrowse(dialog, answerer_, stored);
    ASSERT_TRUE(dialog.DataLoaded());
    Type(dialog, CdcdtDlg::kAverageFromEdit, "0");
    Type(dialog, CdcdtDlg::kAverageToEdit, "8");
    auto* list = Child<QListWidget>(dialog, CdcdtDlg::kWeightAverageList);
    SettleUntil([&] { return list->count() > 1 && list->item(1)->text().startsWith("Sn"); });
    if (list->count() > 1) snRow = list->item(1)->text().toStdString();
    WhenShown<CCellFilenameDlg>([&report](CCellFilenameDlg& names) {
      ClickOk(names);
      report = names.paths.empty() ? std::string() : names.paths[0];
    });
    Child<QPushButton>(dialog, CdcdtDlg::kReportFileButton)->click();
    SettleUntil([&] { return !report.empty() && fs::exists(report); });

    Child<QRadioButton>(dialog, CdcdtDlg::kWideDistributionRadio)->click();
    SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && list->count() == 3; }, 120000);
    from = Child<QLineEdit>(dialog, CdcdtDlg::kAverageFromEdit)->text().toStdString();
    to = Child<QLineEdit>(dialog, CdcdtDlg::kAverageToEdit)->text().toStdString();
    if (list->count() == 3) wdaRow = list->item(2)->text().toStdString();
    Screenshot(dialog, "journey_dcdt_then_wda");
    answerer_.nextMessageAnswer(PromptAnswer::Yes);
    dialog.reject();
  });
  Press('D');
  EXPECT_EQ(snRow, "Sn  =    none");
  ASSERT_FALSE(report.empty());
  std::ifstream file(report);
  std::string line, sn;
  while (std::getline(file, line))
    if (line.rfind("Sn   =", 0) == 0 && sn.empty()) sn = line;
  EXPECT_EQ(sn.rfind("Sn   =  [none] \xB1  [none]  for     interacting systems", 0), 0u) << sn;
  EXPECT_EQ(from, "");
  EXPECT_EQ(to, "");
  EXPECT_EQ(wdaRow, "Select a range for averages");
}

// Two cells preprocessed from the first start: the dc/dt screen opens with
// both in its cell data list. The user analyses the first, types From 1,
// Enter, and To 13 at once while dc/dt runs again: the range typed is the
// range used, and its Sw is near the s the scans were made with. OK keeps the
// analysis and its report, which names that range; after a restart "Last"
// puts the range back in force, so the averages are those reported. Escape then asks before it
// leaves the analysis.
TEST_F(DcdtJourney, JourneyLastPutsTheStoredRangeBackAndTheAveragesAreTheReports) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "two-cells";
  fs::create_directories(experiment);
  const MovingBoundary boundary;
  std::vector<fs::path> stored;
  for (const auto& [cell, name] : {std::pair{1, "cellone"}, std::pair{2, "celltwo"}}) {
    stored.push_back(Preprocess(InstrumentAbsorbanceScansWrite(experiment, LysozymeVelocityRun(boundary, cell)),
                                {false, "5.95", "7.2", "6.0", "7.1", name}));
    ASSERT_FALSE(stored.back().empty());
  }

  std::vector<std::string> listed;
  std::array<double, 2> typedRange{};
  double storedSw = NAN;
  std::string report;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    auto* combo = Child<CComboBoxFile>(dialog, CdcdtDlg::kCellDataCombo);
    for (int i = 0; i < combo->count(); ++i) listed.push_back(combo->itemText(i).toStdString());
    Child<QRadioButton>(dialog, CdcdtDlg::kDcdtRadio)->click();
    const int first = combo->findText(QString::fromStdString(stored[0].filename().string()));
    if (first < 0) {
      ADD_FAILURE() << stored[0].filename() << " is not in the cell data list of " << listed.size() << " entries";
      dialog.QDialog::done(QDialog::Rejected);
      return;
    }
    combo->setCurrentIndex(first);
    Q_EMIT combo->activated(first);
    DcdtAnalysisWait(dialog);
    if (!dialog.DataLoaded()) {
      ADD_FAILURE() << "the run was not analysed";
      dialog.QDialog::done(QDialog::Rejected);
      return;
    }
    Type(dialog, CdcdtDlg::kAverageFromEdit, "1");
    KeyClick(Child<QLineEdit>(dialog, CdcdtDlg::kAverageFromEdit), Qt::Key_Return);
    Type(dialog, CdcdtDlg::kAverageToEdit, "13");
    SettleUntil([&] { return !dialog.Busy(); }, 120000);
    Settle();
    typedRange = dialog.Screen().AveragedRange();
    storedSw = dialog.WtAvgCo(0).sw * 1e13;
    WhenShown<CCellFilenameDlg>([&report](CCellFilenameDlg& names) {
      ClickOk(names);
      report = names.paths.empty() ? std::string() : names.paths[0];
    });
    Child<QPushButton>(dialog, 1)->click();  // OK: the control file and the report
  });
  Press('D');
  EXPECT_EQ(listed.size(), 2u) << (listed.empty() ? "" : listed[0]);
  EXPECT_EQ(typedRange, (std::array<double, 2>{1, 13}));
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(ReportAveragedRange(report), "Averages computed from 1.000 to 13.000 S");
  // The default pair of scans lies far apart in time: dc/dt's s* stays within a tenth of s.
  EXPECT_NEAR(storedSw, boundary.s * 1e13, 0.1 * boundary.s * 1e13);

  ASSERT_TRUE(Restart());
  std::string from, to;
  double lastSw = NAN;
  size_t asked = 0;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    Child<QPushButton>(dialog, CdcdtDlg::kLastControlFileButton)->click();
    DcdtAnalysisWait(dialog);
    Settle();
    from = Child<QLineEdit>(dialog, CdcdtDlg::kAverageFromEdit)->text().toStdString();
    to = Child<QLineEdit>(dialog, CdcdtDlg::kAverageToEdit)->text().toStdString();
    lastSw = dialog.WtAvgCo(0).sw * 1e13;
    Screenshot(dialog, "journey_dcdt_last_range");
    answerer_.nextMessageAnswer(PromptAnswer::No);  // stay
    asked = answerer_.messages().size();
    dialog.setFocus();
    KeyClick(&dialog, Qt::Key_Escape);
    Settle();
    asked = answerer_.messages().size() - asked;
    EXPECT_TRUE(dialog.isVisible());
    answerer_.nextMessageAnswer(PromptAnswer::Yes);
    dialog.reject();
  });
  Press('D');
  EXPECT_EQ(from, "1");
  EXPECT_EQ(to, "13");
  EXPECT_NEAR(lastSw, storedSw, 1e-9 * storedSw);
  EXPECT_EQ(asked, 1u);
}

}  // namespace
}  // namespace brunvel
