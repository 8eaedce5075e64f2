// Cell data files the program wrote itself, opened on the preprocessor and
// closed untouched: a simulation's run and a deconvolution's species run are
// shown without a question on Cancel, as a stored instrument run is.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/data/services/run_data_services.h"
#include "files/cell_data_core_services.h"
#include "files/deconvolution/deconvolution_job.h"
#include "files/deconvolution/deconvolution_output.h"
#include "platform/app_profile.h"
#include "screens/preprocessor/simulated_run_handover.h"
#include "screens/preprocessor/stored_run_view.h"
#include "tests/support/files/mixed_spectra_run.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/framework/prompt_service.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {
namespace preprocess_dlg_written_runs_test {

using namespace testing;
namespace fs = std::filesystem;

// Writes two run files with the program's own code, one from a simulation and one from a
// deconvolution, then opens each on the preprocessor and cancels untouched. Neither file holds a
// plot scale, so whatever scale the screen works out for itself must not be taken for a user's
// change. Both writers need the run data services, which SetUp installs before a test body runs.
class PreprocessDlgWrittenRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PromptService::SetAnswerer(&answerer_);
    // Members are built before SetUp, so services_ already holds the table when it is filled here.
    InstallRunDataServices();
  }
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  // A simulation's three absorbance scans stored by the simulated-run store.
  fs::path SimulatedRunWrite() {
    // Three scans at 600, 1200 and 1800 seconds. The signal is 0.1 * s + 0.01 * i, so each scan
    // lies 0.1 above the one before over radii 6.00 to 6.78.
    for (int s = 1; s <= 3; ++s) {
      std::ofstream out(dir_ / ("0000" + std::to_string(s) + ".RA1"), std::ios::binary);
      out << "Simulated data\r\nR 1 20.0 50000 " << 600 * s << " " << s << ".0E+10 280 1\r\n";
      for (int i = 0; i < 40; ++i) out << " " << 6.0 + 0.02 * i << " " << 0.1 * s + 0.01 * i << " 0.005\r\n";
    }
    // An empty text means success. EXPECT is used because the fatal ASSERT forms cannot be used in
    // a function that returns a value.
    EXPECT_EQ(SimulatedRunStore((dir_ / "00001.RA1").string(), 1, 3, 5.9, 7.2, "simulated.abr", 21.0, false, {}),
              "");
    return dir_ / "simulated.abr";
  }

  // A multi-wavelength run of three species deconvolved and stored, one file
  // per species; the first species' file.
  fs::path DeconvolvedRunWrite() {
    // One shape serves both the spectrum files and the run made below, so that the two fit each
    // other.
    const testruns::MixedRunShape shape{.scans = 3, .points = 25};
    const std::vector<std::string> spectra = testruns::MixedSpectrumFiles(dir_.path(), shape);
    DeconvolutionJob job;
    const std::vector<DeconvolutionRow> rows = {
        {"alpha", spectra[0], "alpha"}, {"beta", spectra[1], "beta"}, {"gamma", spectra[2], "gamma"}};
    // The order matters: the row check fills the job, the run is attached, the set-up prepares it,
    // and only then can it be run and its outputs written.
    EXPECT_EQ(DeconvolutionRowsCheck(rows, dir_.path().string(), job), "");
    job.run = std::make_shared<CellScanData2>(testruns::MixedRun(shape));
    EXPECT_EQ(DeconvolutionCoreSetUp(job), "");
    EXPECT_EQ(DeconvolutionRun(job, {}, {}).failure, "");
    std::string error;
    EXPECT_TRUE(DeconvolutionOutputsWrite(job, CellDataWriteRequest{}, {}, error)) << error;
    return dir_ / "alpha.abr";
  }

  ScopedTable<RunDataServices> services_{runDataServices()};
  TempDir dir_;
  AppProfile profile_{(dir_ / "Brunvel.ini").string()};
  ScriptedAnswerer answerer_;
  ScopedCorePrompt corePrompt_{answerer_};
};

TEST_F(PreprocessDlgWrittenRunsTest, ARunTheProgramWroteOpenedAndLeftUntouchedClosesWithoutAQuestion) {
  const fs::path written[] = {SimulatedRunWrite(), DeconvolvedRunWrite()};
  // A message from writing the files would otherwise be blamed on the screen.
  ASSERT_TRUE(answerer_.messages().empty()) << answerer_.messages().front().text;
  for (const fs::path& path : written) {
    SCOPED_TRACE(path.filename().string());
    ASSERT_TRUE(fs::exists(path));
    // The answerer serves both files, so only messages after this count belong to the present one.
    const size_t before = answerer_.messages().size();
    CPreprocessDlg dialog(PreprocessorSettings{}, &profile_);
    dialog.show();
    CFileInfo file;
    file.PathSplit(path.string());
    file.TypeSet(kSourceRun);
    dialog.CellFilePreset(file);
    SettleUntil([&] { return !dialog.ReadUnderWay() && !dialog.PlotRunning(); });
    ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
    // Confirms the premise of the test: with a stored scale, the untouched close would not
    // exercise the case meant here.
    EXPECT_FALSE(StoredPlotScale(*dialog.Engine().CurrentRun()).has_value()) << "the file carries no plot scale";
    answerer_.nextMessageAnswer(PromptAnswer::Cancel);  // were it asked, the screen would stay
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    const std::vector<PromptRequest> told = answerer_.messages();
    // Each message told since the file was opened becomes a failure with its own text, so the
    // report says what was asked.
    for (size_t k = before; k < told.size(); ++k) ADD_FAILURE() << told[k].text;
    // Reached only when a question kept the screen open; No then closes it, so that the next file
    // starts with no screen left over.
    if (dialog.isVisible()) {
      answerer_.nextMessageAnswer(PromptAnswer::No);
      dialog.reject();
    }
  }
}

}  // namespace preprocess_dlg_written_runs_test
}  // namespace brunvel
