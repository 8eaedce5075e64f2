// A user types an s* step, a smoothing percent and an averaging range for a
// preprocessed velocity run and leaves dc/dt with OK; the control file holds
// them. After a restart "Last" reads it back and reloads the run: every value
// typed is in force again, so the averages are the ones the user left. The
// same run chosen afresh by Browse gets the automatic step.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/dcdt/weight_averages.h"
#include "screens/dcdt/dcdt_control_file.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/preprocessor/cell_filename_dlg.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

class DcdtLastControlFileJourney : public JourneyTest {};

// What the screen shows of an analysis: the boxes the user typed in, the s*
// grid they give and the averages over the range.
struct AnalysisShown {
  std::string ds, maxSStar, smoothing, from, to;
  DCDT::WeightAverageRecord co, cp;
};

AnalysisShown ShownOn(CdcdtDlg& dialog) {
  const auto text = [&dialog](int box) { return Child<QLineEdit>(dialog, box)->text().toStdString(); };
  return {text(CdcdtDlg::kSStarStepEdit),
          text(CdcdtDlg::kMaxSStarEdit),
          text(CdcdtDlg::kSmoothingPercentEdit),
          text(CdcdtDlg::kAverageFromEdit),
          text(CdcdtDlg::kAverageToEdit),
          dialog.WtAvgCo(0),
          dialog.WtAvgCp(0)};
}

TEST_F(DcdtLastControlFileJourney, JourneyLastPutsTheTypedStepSmoothingAndRangeBackWithTheirAverages) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "typed-step";
  fs::create_directories(experiment);
  const MovingBoundary boundary;
  InstrumentAbsorbanceRun run;
  run.description = "Lysozyme velocity";
  for (int k = 0; k < 30; ++k) run.times.push_back(900 + 120 * k);
  run.absorbance = boundary;
  const fs::path stored =
      Preprocess(InstrumentAbsorbanceScansWrite(experiment, run), {false, "5.95", "7.2", "6.0", "7.1", "run_step"});
  ASSERT_FALSE(stored.empty());

  std::string automaticDs;
  AnalysisShown left;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    const auto settled = [&] {
      SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && !dialog.RightCurveY().empty(); }, 120000);
      Settle();
    };
    const auto enter = [&](int box, const char* text) {
      Type(dialog, box, text);
      KeyClick(Child<QLineEdit>(dialog, box), Qt::Key_Return);
      settled();
    };
    Child<QRadioButton>(dialog, CdcdtDlg::kDcdtRadio)->click();
    answerer_.nextFileAnswer(stored.string());
    Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->click();
    settled();
    if (!dialog.DataLoaded()) {
      ADD_FAILURE() << "the run was not analysed";
      dialog.QDialog::done(QDialog::Rejected);
      return;
    }
    automaticDs = Child<QLineEdit>(dialog, CdcdtDlg::kSStarStepEdit)->text().toStdString();
    enter(CdcdtDlg::kSStarStepEdit, "0.02");
    enter(CdcdtDlg::kSmoothingPercentEdit, "10");
    enter(CdcdtDlg::kAverageFromEdit, "2");
    enter(CdcdtDlg::kAverageToEdit, "7.5");
    left = ShownOn(dialog);
    WhenShown<CCellFilenameDlg>([](CCellFilenameDlg& names) { ClickOk(names); });
    Child<QPushButton>(dialog, 1)->click();  // OK: the control file and the report
  });
  Press('D');
  ASSERT_NE(automaticDs, "0.02") << "the typed step must differ from the automatic one";
  EXPECT_EQ(left.ds, "0.02");
  EXPECT_EQ(left.maxSStar.rfind("20", 0), 0u) << left.maxSStar;
  EXPECT_NEAR(left.co.sw * 1e13, boundary.s * 1e13, 0.1 * boundary.s * 1e13);

  // The file as the program's own reader reads it.
  fs::path controlFile;
  for (const fs::directory_entry& entry : fs::directory_iterator(stored.parent_path()))
    if (entry.path().extension() == ".dbc") controlFile = entry.path();
  std::ifstream file(controlFile);
  ASSERT_TRUE(file) << "no control file beside " << stored;
  DcdtControlValues storedValues;
  DcdtControlFileRead(file, controlFile.string(), storedValues);
  EXPECT_TRUE(storedValues.userChoseDeltaS);
  EXPECT_NEAR(storedValues.ds, 0.02e-13, 1e-6 * 0.02e-13);
  EXPECT_EQ(storedValues.smoothPct, 10);
  EXPECT_EQ(storedValues.xAvgRange0, 2);
  EXPECT_EQ(storedValues.xAvgRange1, 7.5);

  ASSERT_TRUE(Restart());
  AnalysisShown last;
  std::string browsedDs;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    Child<QPushButton>(dialog, CdcdtDlg::kLastControlFileButton)->click();
    SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && !dialog.RightCurveY().empty(); }, 120000);
    Settle();
    last = ShownOn(dialog);
    Screenshot(dialog, "journey_dcdt_last_typed_step");
    // The same run chosen afresh is a new analysis: the automatic step again.
    answerer_.nextFileAnswer(stored.string());
    Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->click();
    SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && !dialog.RightCurveY().empty(); }, 120000);
    Settle();
    browsedDs = Child<QLineEdit>(dialog, CdcdtDlg::kSStarStepEdit)->text().toStdString();
    answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave the analysis
    dialog.reject();
  });
  Press('D');
  EXPECT_EQ(last.ds, left.ds);
  EXPECT_EQ(last.maxSStar, left.maxSStar);
  EXPECT_EQ(last.smoothing, "10");
  EXPECT_EQ(last.from, "2");
  EXPECT_EQ(last.to, "7.5");
  EXPECT_EQ(browsedDs, automaticDs);
  for (const auto& [again, before] : {std::pair{last.co, left.co}, std::pair{last.cp, left.cp}}) {
    EXPECT_NEAR(again.sn, before.sn, 1e-9 * std::abs(before.sn));
    EXPECT_NEAR(again.sw, before.sw, 1e-9 * std::abs(before.sw));
    EXPECT_NEAR(again.area, before.area, 1e-9 * std::abs(before.area));
  }
}

}  // namespace
}  // namespace brunvel
