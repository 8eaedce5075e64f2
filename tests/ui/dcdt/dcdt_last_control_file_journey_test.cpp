// A user types an s* step, a smoothing percent and an averaging range for a
// preprocessed velocity run and leaves dc/dt with OK; the control file holds
// them. After a restart "Last" reads it back and reloads the run: every value
// typed is in force again, so the averages are the ones the user left. The
// same run chosen afresh by Browse gets the automatic step. In WDA mode the
// radii the user plots come back with Last as well, and so do their averages.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/dcdt/weight_averages.h"
#include "screens/dcdt/dcdt_control_file.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_dcdt.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/preprocessor/cell_filename_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

using namespace brunvel::testing;

class DcdtLastControlFileJourney : public JourneyTest {
 protected:
  // Thirty scans of the moving boundary as an instrument writes them, into a
  // folder of the user's data folder, preprocessed under the name; the
  // stored cell data file.
  fs::path VelocityRunPreprocessed(const char* folder, const char* name) {
    const fs::path experiment = DataFolder() / folder;
    fs::create_directories(experiment);
    InstrumentAbsorbanceRun run;
    run.description = "Lysozyme velocity";
    for (int k = 0; k < 30; ++k) run.times.push_back(900 + 120 * k);
    run.absorbance = MovingBoundary{};
    return Preprocess(InstrumentAbsorbanceScansWrite(experiment, run), {false, "5.95", "7.2", "6.0", "7.1", name});
  }
};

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
  const MovingBoundary boundary;
  const fs::path stored = VelocityRunPreprocessed("typed-step", "run_step");
  ASSERT_FALSE(stored.empty());

  std::string automaticDs;
  AnalysisShown left;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    const auto settled = [&] {
      DcdtAnalysisWait(dialog);
      Settle();
    };
    const auto enter = [&](int box, const char* text) {
      Type(dialog, box, text);
      KeyClick(Child<QLineEdit>(dialog, box), Qt::Key_Return);
      settled();
    };
    DcdtBrowse(dialog, answerer_, stored);
    Settle();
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
  const std::optional<DcdtControlValues> storedValues = DcdtControlFileBeside(stored);
  ASSERT_TRUE(storedValues);
  EXPECT_TRUE(storedValues->userChoseDeltaS);
  EXPECT_NEAR(storedValues->ds, 0.02e-13, 1e-6 * 0.02e-13);
  EXPECT_EQ(storedValues->smoothPct, 10);
  EXPECT_EQ(storedValues->xAvgRange0, 2);
  EXPECT_EQ(storedValues->xAvgRange1, 7.5);

  ASSERT_TRUE(Restart());
  AnalysisShown last;
  std::string browsedDs;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    Child<QPushButton>(dialog, CdcdtDlg::kLastControlFileButton)->click();
    DcdtAnalysisWait(dialog);
    Settle();
    last = ShownOn(dialog);
    Screenshot(dialog, "journey_dcdt_last_typed_step");
    // The same run chosen afresh is a new analysis: the automatic step again.
    answerer_.nextFileAnswer(stored.string());
    Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->click();
    DcdtAnalysisWait(dialog);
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

// The radii the radial-point panel plots, from the first.
std::vector<bool> PlottedRadiiOn(const CdcdtDlg& dialog) {
  std::vector<bool> plotted;
  const CWavelengthPlotSelectDlg* panel = dialog.RadialPanel();
  if (panel == nullptr) return plotted;
  for (int k = 0; k < panel->radiusCount; ++k) plotted.push_back((panel->plotFlags[static_cast<size_t>(k)] & 1) != 0);
  return plotted;
}

TEST_F(DcdtLastControlFileJourney, JourneyLastPlotsTheWdaRadiiChosenAndGivesTheirAveragesAgain) {
  ASSERT_TRUE(Start());
  const MovingBoundary boundary;
  const fs::path stored = VelocityRunPreprocessed("wda-radii", "run_radii");
  ASSERT_FALSE(stored.empty());

  const auto idle = [](CdcdtDlg& dialog) {
    SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded(); }, 120000);
    Settle();
  };
  std::vector<bool> chosen, plottedOnOpening;
  AnalysisShown left;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    Child<QRadioButton>(dialog, CdcdtDlg::kWideDistributionRadio)->click();
    answerer_.nextFileAnswer(stored.string());
    Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->click();
    idle(dialog);
    plottedOnOpening = PlottedRadiiOn(dialog);
    if (!dialog.DataLoaded() || dialog.RadialPanel() == nullptr) {
      ADD_FAILURE() << "the run was not analysed";
      dialog.QDialog::done(QDialog::Rejected);
      return;
    }
    Child<QPushButton>(*dialog.RadialPanel(), CWavelengthPlotSelectDlg::kSelectAllPlot)->click();
    idle(dialog);
    for (const auto& [box, text] :
         {std::pair{CdcdtDlg::kSmoothingPercentEdit, "10"}, std::pair{CdcdtDlg::kAverageFromEdit, "0.5"},
          std::pair{CdcdtDlg::kAverageToEdit, "0.8"}}) {
      Type(dialog, box, text);
      KeyClick(Child<QLineEdit>(dialog, box), Qt::Key_Return);
      idle(dialog);
    }
    chosen = PlottedRadiiOn(dialog);
    left = ShownOn(dialog);
    WhenShown<CCellFilenameDlg>([](CCellFilenameDlg& names) { ClickOk(names); });
    Child<QPushButton>(dialog, 1)->click();  // OK: the control file and the reports
  });
  Press('D');
  ASSERT_FALSE(chosen.empty());
  ASSERT_NE(chosen, plottedOnOpening) << "a fresh screen must not plot the radii chosen already";
  // log10 s* from 0.5 to 0.8 holds the boundary's s: its Sw lies near it.
  EXPECT_NEAR(left.co.sw, boundary.s, 0.1 * boundary.s);

  const std::optional<DcdtControlValues> storedValues = DcdtControlFileBeside(stored);
  ASSERT_TRUE(storedValues);
  EXPECT_TRUE(storedValues->doWide);
  ASSERT_EQ(storedValues->nRadialPoints, static_cast<int32_t>(chosen.size()));
  EXPECT_EQ(std::vector<bool>(storedValues->radialPlotOn.begin(), storedValues->radialPlotOn.begin() + chosen.size()),
            chosen);

  ASSERT_TRUE(Restart());
  std::vector<bool> plottedAgain;
  AnalysisShown last;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    Child<QPushButton>(dialog, CdcdtDlg::kLastControlFileButton)->click();
    DcdtAnalysisWait(dialog);
    Settle();
    plottedAgain = PlottedRadiiOn(dialog);
    last = ShownOn(dialog);
    Screenshot(dialog, "journey_dcdt_last_wda_radii");
    answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave the analysis
    dialog.reject();
  });
  Press('D');
  EXPECT_EQ(plottedAgain, chosen);
  EXPECT_EQ(last.from, "0.5");
  EXPECT_EQ(last.to, "0.8");
  for (const auto& [again, before] : {std::pair{last.co, left.co}, std::pair{last.cp, left.cp}}) {
    EXPECT_NEAR(again.sn, before.sn, 1e-9 * std::abs(before.sn));
    EXPECT_NEAR(again.sw, before.sw, 1e-9 * std::abs(before.sw));
    EXPECT_NEAR(again.area, before.area, 1e-9 * std::abs(before.area));
  }
}

}  // namespace
}  // namespace brunvel
