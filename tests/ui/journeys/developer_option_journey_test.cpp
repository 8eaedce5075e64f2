// A developer switches developer mode on in the preferences (the key that
// matches the installation's access code), ticks a developer option on the
// control screen and fits: the option reaches the fit. Developer mode is a
// fact of the session, so the fit's start must not reset it; option 20 makes
// the fit's report end with a copy of the control file, so the report holds
// the text of the file the control screen stored.
#include <gtest/gtest.h>

#include "config/preference_set.h"
#include "tests/support/file_text.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr int kControlFileCopyOption = 20;  // "Append copy of control file to report"

class DeveloperOptionJourney : public FitJourneyTest {};

TEST_F(DeveloperOptionJourney, JourneyADeveloperOptionTickedOnTheControlScreenShowsInTheFitsReport) {
  ASSERT_TRUE(Start());
  ASSERT_FALSE(thePreferences.developerMode);
  ASSERT_TRUE(DeveloperModeSwitchOn()) << "the key did not switch developer mode on";

  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = DataFolder() / "developer";
  fs::create_directories(experiment);
  LammBoundary boundary;
  boundary.s = 4.3e-13;
  boundary.D = 6.0e-7;
  boundary.baseline = 0.01;
  InstrumentAbsorbanceRun run;
  run.description = "developer velocity";
  for (int k = 0; k < 8; ++k) run.times.push_back(1200 + 500 * k);
  run.absorbance = boundary;
  const fs::path stored =
      Preprocess(InstrumentAbsorbanceScansWrite(experiment, run), {false, "5.95", "7.2", "6.0", "7.1", "velocity"});
  ASSERT_FALSE(stored.empty());

  const fs::path controlFile = experiment / "developer.fit";
  Fit({.model = "Ideal",
       .cellData = stored,
       .controlFile = controlFile,
       .values = {{MolecularBox(0), "60000"}, {MolecularBox(1), "3"}, {MolecularBox(2), "0.27"}, {MolecularBox(3), "1"}},
       .loadingConcentrations = {"0.5"},
       .fitted = {MolecularBox(1)},
       .name = "developer_option",
       .beforeStart = [](CFitParamsDlg& screen) { DeveloperOptionsSet(screen, {kControlFileCopyOption}); }});
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  // The report the fit saved beside its control file.
  fs::path report;
  for (const auto& entry : fs::directory_iterator(experiment)) {
    const std::string extension = entry.path().extension().string();
    if (entry.path().filename().string().find("_Report") != std::string::npos && (extension == ".rtf" || extension == ".txt"))
      report = entry.path();
  }
  ASSERT_FALSE(report.empty()) << "the fit saved no report";
  const std::string text = FileText(report);
  const size_t copy = text.find("****** Control file follows");
  ASSERT_NE(copy, std::string::npos) << "the report " << report << " has no copy of the control file; developer options "
                                      << (text.find("Developer options") != std::string::npos ? "listed" : "not listed");
  // The control file's own words follow: its text, not one the report made
  // (the report's own markup stands for its TABs and line ends, and escapes
  // backslashes and braces).
  // The control screen stores the typed name with the control files' extension.
  const fs::path controlStored = fs::exists(controlFile) ? controlFile : fs::path(controlFile.string() + ".abc");
  ASSERT_TRUE(fs::exists(controlStored)) << controlStored;
  std::istringstream control(FileText(controlStored));
  int compared = 0;
  for (std::string word; control >> word && compared < 40;) {
    if (word.size() < 6 || word.find_first_of("\\{}\t") != std::string::npos) continue;
    ++compared;
    EXPECT_NE(text.find(word, copy), std::string::npos) << word;
  }
  EXPECT_GT(compared, 10) << "too few control-file words to compare";
}

}  // namespace
}  // namespace brunvel
