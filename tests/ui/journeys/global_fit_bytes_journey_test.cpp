// A user's global velocity fit writes the same report and minimum files,
// byte for byte, as the program of an earlier version wrote for the same
// fit, on one thread and on eight: one interference run (whole-fringe jumps,
// radial jitter) preprocessed and stored by the program, the control screen
// taking it as several data sets with M and s to fit, and a script (MENU FIT,
// LOAD, FIT) fitting it with the fit screen shown. Each team runs in a fresh
// process, the team given as a user gives it (OMP_NUM_THREADS). The files
// the earlier program wrote are kept in tests/data/global_fit_bytes (its
// README says how they were made); the lines that name the hour or the
// folder are masked in both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/child_test_process.h"
#include "tests/support/gui/journey_global_fit.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr int kDataSets = 4;
// The folder the fresh process keeps its fit's files in, masked.
constexpr const char* kKeptFilesVariable = "BRUNVEL_GLOBAL_FIT_FILES";
constexpr const char* kFitInAFreshProcess = "GlobalFitBytesJourney.DISABLED_FitInAFreshProcessKeepsItsFiles";
constexpr const char* kMask = "(line that names the hour or the folder)";

const fs::path& EarlierFiles() {
  static const fs::path folder = fs::path(BRUNVEL_SOURCE_DIR) / "tests/data/global_fit_bytes";
  return folder;
}

// The text with every line that names the hour of the day or the folder
// replaced by one mark, its line end kept; the report's heading names the
// computer, which is masked in its line alone.
std::string ClockAndFolderLinesMasked(const std::string& text, const std::string& folder) {
  static const std::regex clock(R"(\b\d{1,2}:\d{2}:\d{2}\b)");
  static const std::regex computer(R"(Run on \S+ )");
  std::string masked;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(at, end - at);
    const bool named = line.find(folder) != std::string::npos || std::regex_search(line, clock);
    const size_t ending = line.find_last_not_of("\r\n") + 1;
    masked += named ? kMask + line.substr(ending) : std::regex_replace(line, computer, "Run on (computer) ");
    at = end;
  }
  return masked;
}

std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename() != "README.md") names.insert(entry.path().filename());
  return names;
}

class GlobalFitBytesJourney : public GlobalFitJourneyTest {};

// The fit in a process of its own, with the team its environment gives: the
// files the fit wrote beside its control file are copied, masked, into the
// folder the parent names; all but the report's picture of the fit screen,
// which shows the hour, the folder and whichever run posted last.
TEST_F(GlobalFitBytesJourney, DISABLED_FitInAFreshProcessKeepsItsFiles) {
  const char* kept = std::getenv(kKeptFilesVariable);
  if (kept == nullptr) GTEST_SKIP() << "run by the byte comparison below, which names its folder";
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = DataFolder() / "global";
  GlobalFitStore(experiment, "global.abc", kDataSets);
  ASSERT_FALSE(HasFailure());
  const std::set<std::string> before = FileNames(experiment);

  const fs::path script = DataFolder() / "global.abs";
  FitScriptWrite(script, "global/global.abc");
  ASSERT_TRUE(ScriptRun(script)) << "the script's fit ends";
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  fs::create_directories(kept);
  for (const std::string& name : FileNames(experiment))
    if (!before.contains(name) && fs::path(name).extension() != ".PNG")
      std::ofstream(fs::path(kept) / name, std::ios::binary)
          << ClockAndFolderLinesMasked(FileText(experiment / name), Home().string());
}

TEST_F(GlobalFitBytesJourney, JourneyGlobalFitWritesTheEarlierVersionsReportAndMinimumFilesOnOneThreadAndOnEight) {
  const std::set<std::string> earlier = FileNames(EarlierFiles());
  ASSERT_FALSE(earlier.empty()) << EarlierFiles();
  for (const char* threads : {"1", "8"}) {
    SCOPED_TRACE(std::string("OMP_NUM_THREADS=") + threads);
    const fs::path kept = Home() / (std::string("threads-") + threads);
    const FreshProcessRun child =
        TestsRunInFreshProcess(kFitInAFreshProcess, {{"OMP_NUM_THREADS", threads}, {kKeptFilesVariable, kept.string()}},
                               600000);
    ASSERT_TRUE(child.ended && child.exitCode == 0) << child.output;
    ASSERT_TRUE(fs::is_directory(kept)) << child.output;
    EXPECT_EQ(FileNames(kept), earlier);
    for (const std::string& name : earlier) {
      SCOPED_TRACE(name);
      EXPECT_EQ(FileText(kept / name), FileText(EarlierFiles() / name));
    }
  }
}

}  // namespace
}  // namespace brunvel
