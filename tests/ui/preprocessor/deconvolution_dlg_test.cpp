// The deconvolution screen offscreen: rows typed with a blank row between
// them, Deconvolve with its rows disabled while the worker runs, "Done" once
// every species file is written (read back); its messages; and the
// preprocessor showing it only for a multi-wavelength run, rows from its species.
#include "ui/preprocessor/deconvolution_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

#include "config/preference_set.h"
#include "core/data/services/run_data_services.h"
#include "files/cell_data_core_services.h"
#include "files/cell_data_file_reader.h"
#include "platform/app_profile.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/files/mixed_spectra_run.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/framework/prompt_service.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

// Drives the deconvolution screen through its child widgets, found by numeric id, first alone and
// then inside the preprocessor. Alone, the dialog gets its run through a callback and its output
// folder from a field, and OnDeconvolveDone brings the screen up to date before rows are typed. In
// the preprocessor, a run is installed in the engine and RunShow decides whether the panel
// appears. Prompts go to a scripted answerer that records them, so a test can check both the
// wording and the absence of messages.
class DeconvolutionDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PromptService::SetAnswerer(&answerer_);
    InstallRunDataServices();
  }
  // The service holds a pointer to a member of this fixture, so it is cleared before the member is
  // destroyed.
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  // setText replaces the whole content of the field and works on hidden widgets too, since no
  // focus or key events are involved.
  void Type(QWidget& dialog, int id, const std::string& text) {
    Child<QLineEdit>(dialog, id)->setText(QString::fromStdString(text));
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const PromptRequest& request : answerer_.messages()) texts.push_back(request.text);
    return texts;
  }

  TempDir dir_;
  ScopedTable<RunDataServices> services_{runDataServices()};
  ScriptedAnswerer answerer_;
  // Declared after answerer_ because it is built from it: members are constructed in order of
  // declaration and destroyed in reverse.
  ScopedCorePrompt corePrompt_{answerer_};
};

TEST_F(DeconvolutionDlgTest, DeconvolvesACopyOfTheRunIntoOneFilePerSpecies) {
  // Three scans and 25 points make scans[2] and points[7], read back below, valid indexes.
  const testruns::MixedRunShape shape{.scans = 3, .points = 25};
  const CellScanData2 run = testruns::MixedRun(shape);
  const std::vector<std::string> spectra = testruns::MixedSpectrumFiles(dir_.path(), shape);
  CDeconvolutionDlg dialog(nullptr);
  // The callback hands out the address of the local run, which is declared before the dialog and
  // so outlives it.
  dialog.currentRun = [&run] { return &run; };
  dialog.defaultOutputDirectory = dir_.path().string();
  dialog.OnDeconvolveDone();
  EXPECT_EQ(dialog.windowTitle(), "Deconvolution from multi-wavelength scans");
  EXPECT_EQ(Child<QLineEdit>(dialog, CDeconvolutionDlg::kDirectoryEdit)->text().toStdString(), dir_.path().string());
  // Rows 1, 3 and 4; row 2 left blank.
  const int rows[] = {0, 2, 3};
  // A field's id is the first id of its column plus the row, counted from 0. For k = 1 the row is
  // 2, so "species 2" goes to 5525, its spectrum to 5603 and "out2" to 5592. File numbers follow
  // k, not the row, so the blank row leaves no gap in them.
  for (int k = 0; k < 3; ++k) {
    Type(dialog, 5523 + rows[k], "species " + std::to_string(k + 1));
    Type(dialog, 5601 + rows[k], spectra[static_cast<size_t>(k)]);
    Type(dialog, 5590 + rows[k], "out" + std::to_string(k + 1));
  }
  dialog.resize(900, dialog.sizeHint().height());
  dialog.show();
  auto* deconvolve = Child<QPushButton>(dialog, CDeconvolutionDlg::kDeconvolveButton);
  auto* done = Child<QLabel>(dialog, CDeconvolutionDlg::kDoneLabel);
  deconvolve->click();
  // These two checks have to come straight after the click, before the wait below gives the
  // worker's result a chance to enable the rows again.
  EXPECT_FALSE(deconvolve->isEnabled());
  EXPECT_FALSE(Child<QLineEdit>(dialog, CDeconvolutionDlg::kOutputFileFirst)->isEnabled());
  // If "Done" never shows, the failure prints the recorded prompts, which may tell why.
  ASSERT_TRUE(SettleUntil([done] { return done->isVisible(); })) << ::testing::PrintToString(Messages());
  EXPECT_TRUE(Child<QLabel>(dialog, CDeconvolutionDlg::kHintLabel)->isVisible());
  EXPECT_TRUE(deconvolve->isEnabled());
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(run.IsMultiWavelength());  // the screen's run is untouched
  Screenshot(dialog, "deconvolution_done");

  for (int k = 1; k <= 3; ++k) {
    std::unique_ptr<CellScanData2> read;
    uint32_t tagBits = 0, statusBits = 0;
    ASSERT_EQ(CellDataFileLoad((dir_ / ("out" + std::to_string(k) + ".abr")).string(), false, false, false, false,
                               tagBits, read, statusBits, nullptr),
              0);
    EXPECT_NE(read->cellInfo.flags & kCellMwlDeconvolved, 0);
    const ScanPoint& point = read->scans[2].columns[0].points[7];
    // The expected value is computed at the radius stored in the point itself, for species k and
    // scan index 2, the last one. The small tolerance leaves room for rounding in the solution and
    // in the file.
    EXPECT_NEAR(point.signal, testruns::MixedConcentration(k, point.radius, 2), 5e-5);
  }

  // Any edit of a row hides "Done" again.
  Type(dialog, 5523, "renamed");
  EXPECT_FALSE(done->isVisible());
}

TEST_F(DeconvolutionDlgTest, RefusesWithItsMessagesAndWarnsOfAFolderInAnOutputName) {
  const CellScanData2 run = testruns::MixedRun({});
  CDeconvolutionDlg dialog(nullptr);
  dialog.currentRun = [&run] { return &run; };
  dialog.defaultOutputDirectory = dir_.path().string();
  dialog.OnDeconvolveDone();
  // With every row still blank the dialog refuses, which gives the first message.
  EXPECT_FALSE(dialog.OnDeconvolve());
  Type(dialog, 5591, "sub/run");
  Type(dialog, 5524, "beta");
  EXPECT_FALSE(dialog.OnDeconvolve());
  const std::vector<std::string> messages = Messages();
  // A fatal check, because the lines below index the list up to 2.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], "You haven't specified any species to be deconvolved");
  EXPECT_EQ(messages[1],
            "The output run (.abr) filename \"sub/run\" must be a filename only (no directories or subdirectories).\n"
            "Specify the remainder of the path in the Output directory window.");
  EXPECT_EQ(messages[2], "The extinction coefficient path  is invalid in line 2.");
  EXPECT_FALSE(Child<QLabel>(dialog, CDeconvolutionDlg::kDoneLabel)->isVisible());
}

TEST_F(DeconvolutionDlgTest, ThePreprocessorShowsItForAMultiWavelengthRunOnly) {
  AppProfile profile((dir_ / "Brunvel.ini").string());
  PreprocessDlgSettings screen = PreprocessDlgSettingsFromPreferences(thePreferences);
  // Both extra windows are turned off so that only the preprocessor and its panel are on the
  // screen.
  screen.showScanSummary = false;
  screen.showAppEqWindow = false;
  CPreprocessDlg preprocessor(PreprocessorSettings{}, &profile, nullptr, screen);
  preprocessor.resize(600, 400);
  preprocessor.move(20, 20);
  preprocessor.show();
  auto run = std::make_unique<CellScanData2>(testruns::MixedRun({}));
  run->nDeconvSpecies = 1;
  std::strcpy(run->deconvSpecies[0].name, "stored species");
  std::strcpy(run->deconvSpecies[0].outputFileName, "stored.abr");
  // The engine takes ownership and the local pointer is null from here on; the run is reached
  // through CurrentRun(). Installing alone is not enough for the test: RunShow is what brings the
  // screen in line with the run.
  preprocessor.Engine().RunInstall(std::move(run));
  preprocessor.RunShow();
  auto* panel = preprocessor.findChild<CDeconvolutionDlg*>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(Child<QLineEdit>(*panel, CDeconvolutionDlg::kSpeciesNameFirst)->text(),
            "stored species");  // rows from the run's species
  EXPECT_EQ(Child<QLineEdit>(*panel, CDeconvolutionDlg::kOutputFileFirst)->text(), "stored.abr");
  EXPECT_EQ(preprocessor.Engine().CurrentRun()->nDeconvSpecies, 1);

  preprocessor.Engine().RunInstall(std::make_unique<CellScanData2>(testruns::SingleWavelengthRun()));
  preprocessor.RunShow();
  // The pointer found for the first run is used again, so the panel must be hidden, not deleted,
  // when a single-wavelength run follows.
  EXPECT_FALSE(panel->isVisible());
  // Waits for the plot to end, so the dialog doesn't go out of scope while one is still running.
  EXPECT_TRUE(SettleUntil([&preprocessor] { return !preprocessor.PlotRunning(); }));
}

// The preprocessor's store question compares the panel with the run, and a
// store copies the panel's species into the run.
TEST_F(DeconvolutionDlgTest, ThePanelsSpeciesAreAskedAboutAndStoredWithTheRun) {
  AppProfile profile((dir_ / "Brunvel.ini").string());
  PreprocessDlgSettings screen = PreprocessDlgSettingsFromPreferences(thePreferences);
  screen.showScanSummary = false;
  screen.showAppEqWindow = false;
  CPreprocessDlg preprocessor(PreprocessorSettings{}, &profile, nullptr, screen);
  preprocessor.resize(600, 400);
  preprocessor.show();
  auto run = std::make_unique<CellScanData2>(testruns::MixedRun({}));
  run->nDeconvSpecies = 1;
  std::strcpy(run->deconvSpecies[0].name, "stored species");
  std::strcpy(run->deconvSpecies[0].outputFileName, "stored.abr");
  PreprocessorEngine& engine = preprocessor.Engine();
  engine.RunInstall(std::move(run));
  // The run was built in memory, so its path in the temporary folder and its kind are set by hand,
  // as if it had been read from a file.
  engine.currentSet.PathSplit((dir_ / "mixed.abr").string());
  engine.currentSet.sourceKind = kSourceRun;
  preprocessor.RunShow();
  auto* panel = preprocessor.findChild<CDeconvolutionDlg*>();
  ASSERT_NE(panel, nullptr);
  // The run was stored with the output folder the panel offers.
  engine.CurrentRun()->DeconvolutionTextSet(panel->InputsRead().outputDirectory);

  // Clears the changes noted so far, leaving a difference between panel and run as the reason for
  // a question. The first call finds none and returns true without asking.
  engine.changes = 0;
  EXPECT_TRUE(engine.ChangesStoreAsk("before exiting"));
  EXPECT_TRUE(answerer_.messages().empty()) << "the panel shows the run's own species";

  Type(*panel, 5523, "renamed species");
  // The answer is queued before the call that asks. "No" also returns true, so the caller may go
  // on without storing.
  answerer_.nextMessageAnswer(PromptAnswer::No);
  EXPECT_TRUE(engine.ChangesStoreAsk("before exiting"));
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_NE(answerer_.messages()[0].text.find("Deconvolution parameters were changed."), std::string::npos)
      << answerer_.messages()[0].text;

  std::string path;
  bool compress = false;
  // Making the file name is the step that copies the panel into the run. The earlier "No" did not
  // discard the edit, so the new name arrives, while the untouched output name stays as it was.
  ASSERT_TRUE(engine.RunFileNameMake(path, false, compress));
  EXPECT_STREQ(engine.CurrentRun()->deconvSpecies[0].name, "renamed species");
  EXPECT_STREQ(engine.CurrentRun()->deconvSpecies[0].outputFileName, "stored.abr");
  EXPECT_TRUE(SettleUntil([&preprocessor] { return !preprocessor.PlotRunning(); }));
}

}  // namespace
}  // namespace brunvel
