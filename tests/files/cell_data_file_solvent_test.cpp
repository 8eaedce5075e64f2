// A cell data file read with its experiment information gives its cell
// information the solvent the entries hold, whatever the stored record says:
// water's values and the reference v-bar where no entry of a field of that
// kind is present. A read that does not fetch the experiment information keeps
// the stored values.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "files/cell_data_file_format.h"
#include "files/cell_data_file_reader.h"
#include "files/cell_data_file_writer.h"
#include "files/experiment_database.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

struct Solvent {
  float viscRatio, density, psv;
};
constexpr Solvent kWater = {1.0f, 0.99823f, 0.725f};
// What the stored record is made to say, so that only the reader can give the expected values.
constexpr Solvent kStored = {2.5f, 1.5f, 0.5f};
constexpr float kStoredDeveloperValue = 4.0f;

// The standard fields, with the kinds their names give.
ExperimentDatabase StandardDatabase() {
  ExperimentDatabase database;
  database.nFields = static_cast<uint32_t>(ExperimentStandardFieldsFill(database.experimentFields));
  ExperimentFieldKindsFromNames(database);
  return database;
}

class CellDataFileSolvent : public ::testing::Test {
 protected:
  // Stores a run whose experiment information holds the values by field kind,
  // then overwrites the stored cell information's solvent and first developer value.
  void Store(const std::map<int32_t, double>& entries) {
    CellScanData2 run = testruns::SingleWavelengthRun();
    const std::vector<int32_t> kinds = ExperimentDatabaseKinds(database_);
    for (const auto& [kind, value] : entries) run.ExperimentFieldSet(kind, 1, value, false, kinds);
    std::string error;
    ASSERT_TRUE(CellDataFileWrite(testruns::Request(false), run, run, path_, error, database_)) << error;

    std::vector<uint8_t> bytes = testruns::FileBytes(path_);
    const std::unique_ptr<CellScanData2> stored = testruns::StoredRunLoad(path_);
    ASSERT_NE(stored, nullptr);
    const auto at = static_cast<size_t>(stored->fileIndex.sectionOffset[SectionIndex(CellFileSection::cellInfo)]);
    CellInfo info;
    ASSERT_TRUE(CellInfoFromDiskImage(std::span(bytes).subspan(at), info));
    info.viscRatio = kStored.viscRatio;
    info.density = kStored.density;
    info.psv = kStored.psv;
    info.developerValues[0] = kStoredDeveloperValue;
    const std::vector<uint8_t> image = CellInfoDiskImage(info);
    std::copy(image.begin(), image.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    testruns::FileBytesPut(path_, bytes);
  }

  CellInfo Read(bool fetchExperimentInfo) {
    std::unique_ptr<CellScanData2> run;
    uint32_t tags = 0, status = 0;
    EXPECT_EQ(
        CellDataFileLoad(path_, false, false, fetchExperimentInfo, true, tags, run, status, nullptr, {}, database_),
        kCellReadOk);
    return run != nullptr ? run->cellInfo : CellInfo{};
  }

  testing::TempDir dir_;
  std::string path_ = (dir_ / "solvent.abr").string();
  ExperimentDatabase database_ = StandardDatabase();
  testing::ScriptedAnswerer answerer_;
  testing::ScopedCorePrompt prompts_{answerer_};
};

TEST_F(CellDataFileSolvent, TheEntriesOfTheSolventKindsGiveTheCellInformationsSolventAndWaterTheRest) {
  struct Case {
    const char* name;
    std::map<int32_t, double> entries;
    Solvent expected;
  };
  const Case cases[] = {
      {"viscosity ratio, density and v-bar",
       {{kFieldKindViscosityRatio, 1.02}, {kFieldKindDensity, 1.005}, {kFieldKindPartialSpecificVolume, 0.73}},
       {1.02f, 1.005f, 0.73f}},
      {"density alone", {{kFieldKindDensity, 1.1}}, {kWater.viscRatio, 1.1f, kWater.psv}},
      {"no entries", {}, kWater},
      {"pH and temperature only", {{kFieldKindPH, 7.4}, {kFieldKindTemperature, 25.0}}, kWater},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.entries);
    const CellInfo info = Read(true);
    EXPECT_FLOAT_EQ(info.viscRatio, c.expected.viscRatio);
    EXPECT_FLOAT_EQ(info.density, c.expected.density);
    EXPECT_FLOAT_EQ(info.psv, c.expected.psv);
    EXPECT_EQ(info.developerValues[0], 1.0f);
  }
  EXPECT_TRUE(answerer_.messages().empty());
}

TEST_F(CellDataFileSolvent, AReadThatDoesNotFetchTheExperimentInformationKeepsTheStoredSolvent) {
  Store({{kFieldKindDensity, 1.005}});
  const CellInfo info = Read(false);
  EXPECT_EQ(info.viscRatio, kStored.viscRatio);
  EXPECT_EQ(info.density, kStored.density);
  EXPECT_EQ(info.psv, kStored.psv);
  EXPECT_EQ(info.developerValues[0], kStoredDeveloperValue);
}

}  // namespace
}  // namespace brunvel
