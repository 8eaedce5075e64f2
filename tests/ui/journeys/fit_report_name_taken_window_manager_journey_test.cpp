// Under a real window manager a user fits an equilibrium run while something
// else takes the report's name: the placeholder the fit put there is
// replaced, before the report is saved, by an empty folder, or by a file of
// the user's own on a disk that takes no more bytes. The save fails and says
// so in one box, which promises no ".incomplete" file when none was made;
// what stands at the report's name, not the program's, is left as it is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/data/services/progress_services.h"
#include "core/data/services/prompt_services.h"
#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_manager_journey.h"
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

// A disk that takes no more bytes, for this process: no file grows past its
// size (the write fails with EFBIG instead of the signal ending the process),
// until Lift.
class DiskFull {
 public:
  void Fill() {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, before_.rlim_max};
    full_ = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
  }
  void Lift() {
    if (!full_.exchange(false)) return;
    ::setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, previous_);
  }
  ~DiskFull() { Lift(); }

 private:
  rlimit before_{};
  void (*previous_)(int) = SIG_DFL;
  std::atomic<bool> full_{false};
};

class FitReportNameTakenWindowManagerJourney : public UnderWindowManager<FitJourneyTest> {
 protected:
  // The fit of the equilibrium run with `take` called on the fit's thread
  // at its first post after the report placeholder was made, given the
  // placeholder's path. The path taken; empty when the run was not stored.
  fs::path FitWithNameTaken(const std::function<void(const fs::path&)>& take) {
    ModelAdd(IdealSpeciesModelRecord("Ideal"));
    fs::create_directories(experiment_);
    const fs::path stored = EquilibriumRunPreprocessed(experiment_, 20000.0, "taken");
    EXPECT_FALSE(stored.empty());
    if (stored.empty()) return {};

    fs::path taken;
    std::atomic<bool> replaced{false};
    ProgressServices& services = progressServices();
    const ScopedTable<ProgressServices> restored{services};
    services.fitScreenShown = [] { return 1; };
    const ScopedTable<std::function<void(const JobStatusPost&)>> heardRestored{FitScreenPostHeard()};
    FitScreenPostHeard() = [&, heard = FitScreenPostHeard()](const JobStatusPost& post) {
      if (QThread::currentThread() != QApplication::instance()->thread() && !replaced) {
        const fs::path placeholder = PlaceholderIn(experiment_, "taken");
        if (!placeholder.empty()) {
          take(placeholder);
          taken = placeholder;
          replaced = true;
        }
      }
      if (heard) heard(post);
    };
    // The run's box that names the report it could not write comes once
    // every write of the run was tried: the disk takes bytes again from there on.
    const ScopedTable<PromptServices> promptRestored{promptServices()};
    promptServices().message = [this, shown = promptServices().message](const PromptRequest& request) {
      if (request.text.find("_Report") != std::string::npos) disk_.Lift();
      return shown(request);
    };
    before_ = MessagesSinceStart().size();
    Fit({.model = "Ideal",
         .cellData = stored,
         .controlFile = experiment_ / "taken.abc",
         .values = {{MolecularBox(0), "18000"}, {MolecularBox(1), "0.27"}, {MolecularBox(2), "1"}},
         .loadingConcentrations = {"0.2"},
         .yOffset = "0",
         .fitted = {MolecularBox(0)},
         .name = "fit_report_name_taken"});
    disk_.Lift();
    EXPECT_TRUE(replaced) << "the fit made no report placeholder";
    return taken;
  }

  // The messages shown since the fit started.
  std::vector<std::string> Told() const {
    const std::vector<std::string> all = MessagesSinceStart();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before_, all.size())), all.end()};
  }

  const fs::path experiment_ = DataFolder() / "taken";
  DiskFull disk_;
  size_t before_ = 0;
};

TEST_F(FitReportNameTakenWindowManagerJourney,
       JourneyAFolderPutAtTheReportsNameDuringTheFitIsLeftAndNoCutFileIsPromised) {
  ASSERT_TRUE(Start());
  const fs::path taken = FitWithNameTaken([](const fs::path& placeholder) {
    fs::remove(placeholder);
    fs::create_directory(placeholder);
  });
  ASSERT_FALSE(taken.empty());

  EXPECT_TRUE(fs::is_directory(taken)) << taken << " was removed";
  const std::vector<std::string> told = Told();
  ASSERT_EQ(told.size(), 1U);
  EXPECT_NE(told.back().find("The file " + taken.string() + " could not be written"), std::string::npos)
      << told.back();
  EXPECT_EQ(told.back().find(".incomplete"), std::string::npos) << told.back();
  for (const auto& entry : fs::directory_iterator(experiment_))
    EXPECT_FALSE(entry.path().filename().string().ends_with(".incomplete")) << entry.path();
}

TEST_F(FitReportNameTakenWindowManagerJourney, JourneyAFileOfTheUsersPutAtTheReportsNameIsKeptWhenTheSaveFails) {
  ASSERT_TRUE(Start());
  const std::string notes = "My notes on this run, kept beside it.\n";
  const fs::path taken = FitWithNameTaken([&](const fs::path& placeholder) {
    fs::remove(placeholder);
    std::ofstream(placeholder, std::ios::binary) << notes;
    disk_.Fill();
  });
  ASSERT_FALSE(taken.empty());

  ASSERT_TRUE(fs::is_regular_file(taken)) << taken << " was removed";
  EXPECT_EQ(FileText(taken), notes);
  // The run said that its report could not be written (its box names the
  // files of one folder together).
  std::string said;
  for (const std::string& text : Told()) said += text + "\n";
  const size_t named = said.rfind(taken.filename().string());
  EXPECT_NE(named, std::string::npos) << said;
  EXPECT_NE(said.find("could not be written", named), std::string::npos) << said;
}

}  // namespace
}  // namespace brunvel
