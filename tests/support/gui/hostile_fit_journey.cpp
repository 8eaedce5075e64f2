/*
 * Builds a three-scan velocity run on disk, stores it through the preprocessor and fits it with a
 * one-species model. StoredVelocityRun writes the scans itself and needs a started program; the
 * path it returns is the run VelocityFit takes. FilesIn stands apart: it lists one folder's files
 * and sizes, so two calls show what changed in between.
 */
#include "tests/support/gui/hostile_fit_journey.h"

#include "tests/support/files/instrument_scans.h"
#include "tests/support/files/model_test_records.h"

namespace brunvel::testing {

namespace fs = std::filesystem;

std::vector<fs::path> HostileFitJourney::VelocityScans(const fs::path& folder) {
  fs::create_directories(folder);
  InstrumentAbsorbanceRun run;
  run.description = "Damaged velocity run";
  run.times = {1200, 1600, 2000};
  run.absorbance = MovingBoundary{};
  return InstrumentAbsorbanceScansWrite(folder, run);
}

fs::path HostileFitJourney::StoredVelocityRun(const fs::path& folder, const char* name) {
  const fs::path stored = Preprocess(VelocityScans(folder), {false, "5.95", "7.2", "6.0", "7.1", name});
  EXPECT_FALSE(stored.empty()) << "the run was stored";
  const std::vector<std::string> told = MessagesSinceStart();
  // The streamed text is evaluated only when the expectation fails, so front() is not reached on
  // an empty list.
  EXPECT_TRUE(told.empty()) << told.front();
  return told.empty() ? stored : fs::path();
}

std::map<std::string, double> HostileFitJourney::VelocityFit(const fs::path& run, const fs::path& control) {
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  return Fit({.model = "Ideal",
              .cellData = run,
              .controlFile = control,
              .values = {{MolecularBox(0), "40000"}, {MolecularBox(1), "3"}, {MolecularBox(2), "0.27"},
                         {MolecularBox(3), "1"}},
              .loadingConcentrations = {"0.5"},
              .fitted = {MolecularBox(1)},
              .name = control.stem().string(),
              .beforeStart = nullptr});
}

std::map<std::string, uintmax_t> HostileFitJourney::FilesIn(const fs::path& folder) {
  std::map<std::string, uintmax_t> files;
  // Not recursive: subfolders and what they hold are left out.
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = entry.file_size();
  return files;
}

}  // namespace brunvel::testing
