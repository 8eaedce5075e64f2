// A user fits an equilibrium run while something else takes the report's
// name: the placeholder the fit put there is replaced by an empty folder
// before the report is saved. The save fails and says so in one box, which
// promises no ".incomplete" file, since none was made; the folder at the
// report's name, not the program's, is left where it stands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>

#include <atomic>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/services/progress_services.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scoped_table.h"
#include "ui/fit/fit_screen.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The fit's report placeholder in folder: the regular file, not empty, whose
// name is the report's; empty when there is none yet.
fs::path PlaceholderIn(const fs::path& folder, const std::string& stem) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(stem + "_Report") && entry.path().extension() == ".rtf" && entry.is_regular_file() &&
        entry.file_size() > 0)
      return entry.path();
  }
  return {};
}

class FitReportNameTakenJourney : public FitJourneyTest {};

TEST_F(FitReportNameTakenJourney, JourneyAFolderPutAtTheReportsNameDuringTheFitIsLeftAndNoCutFileIsPromised) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = DataFolder() / "taken";
  fs::create_directories(experiment);
  const fs::path stored = EquilibriumRunPreprocessed(experiment, 20000.0, "taken");
  ASSERT_FALSE(stored.empty());

  // At the fit thread's first post after the placeholder is made, the
  // placeholder gives way to an empty folder of the same name.
  fs::path taken;
  std::atomic<bool> replaced{false};
  ProgressServices& services = progressServices();
  const ScopedTable<ProgressServices> restored{services};
  services.fitScreenShown = [] { return 1; };
  const ScopedTable<std::function<void(const JobStatusPost&)>> heardRestored{FitScreenPostHeard()};
  FitScreenPostHeard() = [&, heard = FitScreenPostHeard()](const JobStatusPost& post) {
    if (QThread::currentThread() != QApplication::instance()->thread() && !replaced) {
      const fs::path placeholder = PlaceholderIn(experiment, "taken");
      if (!placeholder.empty()) {
        fs::remove(placeholder);
        fs::create_directory(placeholder);
        taken = placeholder;
        replaced = true;
      }
    }
    if (heard) heard(post);
  };
  const size_t before = MessagesSinceStart().size();
  Fit({.model = "Ideal",
       .cellData = stored,
       .controlFile = experiment / "taken.abc",
       .values = {{MolecularBox(0), "18000"}, {MolecularBox(1), "0.27"}, {MolecularBox(2), "1"}},
       .loadingConcentrations = {"0.2"},
       .yOffset = "0",
       .fitted = {MolecularBox(0)},
       .name = "fit_report_name_taken"});
  ASSERT_TRUE(replaced) << "the fit made no report placeholder";

  EXPECT_TRUE(fs::is_directory(taken)) << taken << " was removed";
  const std::vector<std::string> told = MessagesSinceStart();
  ASSERT_EQ(told.size(), before + 1);
  EXPECT_NE(told.back().find("The file " + taken.string() + " could not be written"), std::string::npos)
      << told.back();
  EXPECT_EQ(told.back().find(".incomplete"), std::string::npos) << told.back();
  for (const auto& entry : fs::directory_iterator(experiment))
    EXPECT_FALSE(entry.path().filename().string().ends_with(".incomplete")) << entry.path();
}

}  // namespace
}  // namespace brunvel
