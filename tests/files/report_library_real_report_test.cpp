// A dc/dt report written by the report writer itself is found by a rescan,
// listed, parsed, and its rows read back as the values the writer was given.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/data/values/core_capacities.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/report_inputs.h"
#include "core/output/output_header.h"
#include "files/dcdt_report.h"
#include "files/report_library.h"
#include "tests/core/dcdt/synthetic_run.h"
#include "tests/support/files/report_fixtures.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

// Grid s* = 0..5 S with g = 0.5 j and gHat = 0.25 j per svedberg at point j.
class RealReport : public ::testing::Test {
 protected:
  // The writer takes its grid, curves and heading lines from global arrays, so they are allocated
  // and filled here before any test calls it. A failed ASSERT in SetUp keeps the test body from
  // running.
  void SetUp() override {
    DCDT::nDcdtSGridPoints = 6;
    ASSERT_EQ(DcdtAllocate(6, 4, 1), 0);
    ASSERT_EQ(GHatGAllocate(6, 1, 1), 0);
    ASSERT_EQ(DcdtAvgAllocate(6, 1), 0);
    int32_t* first = nullptr;
    ASSERT_EQ(NScansAllocate(1, first), 0);
    DCDT::nScans(1) = 8;
    for (int32_t j = 1; j <= 6; ++j) {
      // The arrays are one-based and in seconds. One svedberg is 1e-13 s, so point j lies at j - 1
      // svedbergs, and the factor 1e13 on g and gHat makes them 0.5 j and 0.25 j per svedberg.
      DCDT::sStarDcdtGrid(j) = (j - 1) * 1e-13;
      DCDT::g(j, 1, 1) = 0.5 * j * 1e13;
      DCDT::gHat(j, 1, 1) = 0.25 * j * 1e13;
      DCDT::stdDevMeanGs(j, 1) = 0.01 * j * 1e13;
    }
    // The date in this line comes back as the record's analysis date, and the line starts with the
    // program name that identifies a report.
    OUTPUTHEADERDATA::OUTPUTHEADERLINES(1) = "Brunvel   2026-05-04 12:30:00";
    OUTPUTHEADERDATA::OUTPUTHEADERLINES(2) = "Control file: \\[no control file]";
    OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 2;
    DCDT::RunDescriptionText = "Velocity run";
    run_.header.nSpeeds = 1;
    run_.header.meniscus[0] = 5.95f;
    run_.header.speedRpm = 50000;
    run_.header.dataType = 'A';
    fs::create_directories(root_ / "sub");
    fs::create_directories(library_);
  }
  // The arrays and the count of heading lines are global and would otherwise outlive the test.
  void TearDown() override {
    DcdtArraysFree();
    DcdtAvgFree();
    OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 0;
  }

  testing::SyntheticRun run_;
  testing::TempDir dir_;
  fs::path root_ = dir_ / "data";
  fs::path library_ = dir_ / "library";
  testing::ScriptedAnswerer answerer_;
  testing::ScopedCorePrompt prompt_{answerer_};
};

TEST_F(RealReport, WrittenReportIsListedParsedAndItsRowsReadBack) {
  const std::string cellPath = (root_ / "sub" / "run7.abr").string();
  testing::ReportCellDataWrite(cellPath, "run seven", "20260101", "100000");
  const std::string reportPath = (root_ / "sub" / "run7_280_gOfs.txt").string();
  DCDT::WeightAverageRecord none;
  none.sz = NO_VALUE;
  // Starts at a value that is not success, so the 0 asserted below must have been set by the
  // writer.
  int32_t status = -99;
  // A range starting at 2 with 4 points: the rows are the one-based grid points 2..5,
  // as the writer's own test reads its start.
  DCDT_OUTPUTWRITE(&run_, cellPath, reportPath, 0, 2, 3, 1.2e10, 10, 2.5e10, 4, 2.5e7, 1800.0, none, none, 0.002,
                   1e-13, 4e-13, status);
  ASSERT_EQ(status, 0);

  // Asks for dc/dt reports only, as a rebuild. The report lies in a subfolder, so the scan has to
  // descend to find it.
  const std::string text = ReportLibraryRescan(true, false, true, root_.string(), library_.string());
  EXPECT_EQ(text, "dc/dt reports: 1 found, list " + (library_ / kDcdtReportList).string() + " written.");
  std::vector<ComparePlotRecord> records;
  ASSERT_EQ(ReportListRead(false, library_.string(), records), 0);
  ASSERT_EQ(records.size(), 1u);
  const ComparePlotRecord& record = records[0];
  EXPECT_EQ(record.reportPath, reportPath);
  EXPECT_EQ(record.cellDataPath, cellPath);
  EXPECT_EQ(record.description, "run seven");
  EXPECT_EQ(record.analysisDate, "2026-05-04");
  EXPECT_EQ(record.collectedDate, "2026-01-01");
  EXPECT_TRUE(ReportOpenable(record));
  // A column that was not found is -1, and the casts below would turn that into a huge index.
  // These checks stop the test first.
  ASSERT_GE(record.sStarColumn, 0);
  ASSERT_GE(record.gHatColumn, 0);
  ASSERT_GE(record.gColumn, 0);

  // Read as binary because dataStart is used as a byte offset into the file; translated line ends
  // could shift it.
  std::ifstream in(reportPath, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string report = bytes.str();
  size_t position = record.dataStart;
  ReportRow row{};
  // The first row is grid point 2, with s* = 1, g = 1.0 and gHat = 0.5; the last is point 5, with
  // 4, 2.5 and 1.25. Each read moves position on to the next row, so the order matters.
  for (int j = 2; j <= 5; ++j) {
    ASSERT_EQ(ReportDataRowRead(report, position, row), 0) << j;
    EXPECT_NEAR(row[static_cast<size_t>(record.sStarColumn)], j - 1, 1e-6) << j;
    EXPECT_NEAR(row[static_cast<size_t>(record.gColumn)], 0.5 * j, 1e-6) << j;
    EXPECT_NEAR(row[static_cast<size_t>(record.gHatColumn)], 0.25 * j, 1e-6) << j;
  }
  EXPECT_EQ(ReportDataRowRead(report, position, row), 1);  // the table ends with the range
  EXPECT_TRUE(answerer_.messages().empty());
}

}  // namespace
}  // namespace brunvel
