// One failure that many runs of a stored control file share is told in one
// box that names them all: a cell data file missing that 32 runs name, and
// the minimum files of 32 runs that cannot be put in place. The fit's
// failure text keeps the whole list.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/files/fit_run/control_file_fit_run.h"

namespace brunvel::fitrun {
namespace {

constexpr int kRuns = 32;

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class SharedFailureFitRun : public ControlFileFitRun {
 protected:
  std::string BoxesText() const {
    std::string all;
    for (const std::string& text : prompts_.texts) all += "\n--- box:\n" + text;
    return all;
  }
};

TEST_F(SharedFailureFitRun, AMissingCellDataFileThatEveryRunNamesIsToldOnce) {
  ControlDataSet set = IdealRunStored();
  const std::filesystem::path missing = std::filesystem::path(set.cellPath).parent_path() / "moved.abr";
  set.cellPath = missing.string();
  ControlFileStore(std::vector<ControlDataSet>(kRuns, set), 24000.0);

  EXPECT_NE(FitInAJob(), 0);
  const std::string notFound =
      "The cell data file moved.abr was not found in directory " + missing.parent_path().string();
  size_t told = 0;
  for (const std::string& text : prompts_.texts) told += Occurrences(text, notFound);
  EXPECT_EQ(told, 1u) << BoxesText();
  EXPECT_EQ(prompts_.texts.size(), 1u) << BoxesText();
  const std::string failure = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  EXPECT_NE(failure.find("The file is named by runs 1 to 32."), std::string::npos) << failure;
}

// Runs that name cell data files of their own, all missing: one box names
// every file (as many as a fit has runs, fewer than a box's list cuts).
TEST_F(SharedFailureFitRun, CellDataFilesMissingThatTheRunsNameAreToldInOneBox) {
  const ControlDataSet set = IdealRunStored();
  const std::filesystem::path folder = std::filesystem::path(set.cellPath).parent_path();
  for (const int runs : {3, kRuns}) {
    SCOPED_TRACE(runs);
    std::vector<ControlDataSet> sets(static_cast<size_t>(runs), set);
    std::vector<std::string> names;
    for (int run = 1; run <= runs; ++run) {
      names.push_back("moved " + std::to_string(run) + ".abr");
      sets[static_cast<size_t>(run - 1)].cellPath = (folder / names.back()).string();
    }
    ControlFileStore(sets, 24000.0);
    prompts_.texts.clear();

    EXPECT_NE(FitInAJob(), 0);
    size_t boxesNaming = 0;
    std::string box;
    for (const std::string& text : prompts_.texts) {
      if (text.find("was not found") == std::string::npos) continue;
      ++boxesNaming;
      box = text;
    }
    EXPECT_EQ(boxesNaming, 1u) << BoxesText();
    EXPECT_EQ(prompts_.texts.size(), 1u) << "one box for the one kind of failure" << BoxesText();
    for (const std::string& name : names) EXPECT_NE(box.find(name), std::string::npos) << name << "\n" << box;
    // The fit's end on its screen names the first run and its file.
    const std::string failure = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
    EXPECT_NE(failure.find("for run 1.\nFile was " + (folder / names[0]).string()), std::string::npos) << failure;
  }
}

TEST_F(SharedFailureFitRun, MinimumFilesOfEveryRunThatCannotBePutInPlaceGiveOneBoxNamingThemAll) {
  const ControlDataSet set = IdealRunStored();
  ControlFileStore(std::vector<ControlDataSet>(kRuns, set), 24000.0,
                   [](ControlScreenModel& screen) { screen.record().minOutput.NUMBERSEQ = 0; });
  // Where each run's minimum file goes, a folder that holds a file: the
  // finished file cannot be renamed over it.
  std::vector<std::string> names;
  for (int run = 1; run <= kRuns; ++run) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%02d.min", run);
    const std::filesystem::path place = dir_ / ("ideal fit" + std::string(suffix));
    std::filesystem::create_directories(place);
    std::ofstream(place / "kept.txt") << "kept";
    names.push_back(place.string());
  }

  EXPECT_NE(FitInAJob(), 0);
  size_t minimumBoxes = 0;
  for (const std::string& text : prompts_.texts) {
    if (text.find("Unit = 4") == std::string::npos) continue;
    ++minimumBoxes;
    for (const std::string& name : names)
      EXPECT_NE(text.find("File = " + name + "  Unit = 4  I/O status = "), std::string::npos) << name << "\n" << text;
    EXPECT_NE(text.find("The 32 files above could not be written, each for the same reason: "), std::string::npos)
        << text;
  }
  EXPECT_EQ(minimumBoxes, 1u) << BoxesText();
  // The run's end names every file again, in its failure text and its box:
  // the files of one folder that failed for one reason in one sentence.
  const std::string failure = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  EXPECT_NE(failure.find("The files ideal fit_"), std::string::npos) << failure;
  EXPECT_NE(failure.find(" in " + dir_.path().string() + " could not be written: "), std::string::npos) << failure;
  for (const std::string& name : names) {
    const std::string file = std::filesystem::path(name).filename().string();
    EXPECT_NE(failure.find(file), std::string::npos) << file << "\n" << failure;
  }
  EXPECT_NE(failure.find(prompts_.texts.back()), std::string::npos) << "the run's end box says the same" << BoxesText();
  for (const std::string& name : names) EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(name) / "kept.txt"));
}

}  // namespace
}  // namespace brunvel::fitrun
