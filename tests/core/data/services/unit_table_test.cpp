// The unit registry, the table of the files of a fit and the debug files.
#include "core/data/services/unit_table.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/services/alloc_status_check.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileText;

namespace UNITTABLE {
namespace {

// Fixture over the process-wide unit registry: it gives each test a fresh temporary folder and an
// empty list of files, failures and debug switches. It closes no unit itself, so a test that
// leaves one open hands it to the next test that uses the same number.
class UnitTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // Setting the count to 0 makes the next file opened entry 1, which is why the tests below can
    // index filesOpen from 1 without regard to earlier tests.
    nFilesOpen = 0;
    UNIT_OPENFAILURES_CLEAR();
  }
  // Every test closes the units it opened.
  void TearDown() override {
    nFilesOpen = 0;
    // The switches are global. One left on would add a file to a later DEBUGFILE_OPEN and shift
    // the units that test expects from 31 upwards.
    CLAVERIEINFO::DEBUGOUTPUTENABLED.fill(0);
  }
  std::string file(std::string_view name) const { return (dir / std::string(name)).string(); }

  brunvel::testing::TempDir dir;
};

// A batch keeps its thread's records back until it ends, in their order and
// with the units they name; two threads' batches each reach the file whole.
TEST_F(UnitTable, ABatchWritesItsThreadsRecordsTogetherWhenItEnds) {
  ASSERT_EQ(UNIT_OPEN(30, file("log.txt"), "log"), 0);
  ASSERT_EQ(UNIT_OPEN(31, file("other.txt"), "other"), 0);
  {
    const UnitWriteBatch batch;
    // The write already answers 0 while its record is only held back, so the status here does not
    // show that anything has reached the file.
    EXPECT_EQ(UnitWrite(30, "a1"), 0);
    {
      // The end of this inner scope must not write anything out: the checks after it still find
      // both files empty, and b1 appears only once the outer batch is over.
      const UnitWriteBatch inner;  // adds to the outer batch
      UnitWrite(31, "b1");
    }
    // One call may carry several lines; the embedded newline makes a2 and a3 two lines of the
    // file.
    UnitWrite(30, "a2\na3");
    EXPECT_EQ(FileText(file("log.txt")), "");
    EXPECT_EQ(FileText(file("other.txt")), "");
    // Another thread's writes are not held back.
    std::thread([] { UnitWrite(30, "elsewhere"); }).join();
  }
  // The close hands over what the unit still buffers, so the file can be read back. Unit 30 stays
  // open for the two threads below.
  UNIT_CLOSE(31);
  EXPECT_EQ(FileText(file("other.txt")), "b1\n");

  // Each thread writes 50 batches of 4 lines, so the two together add 2 x 50 x 4 = 400 lines. The
  // batches of x and y may alternate in any order, but no line of one may fall inside a batch of
  // the other.
  const auto writer = [](const std::string& name) {
    for (int block = 0; block < 50; ++block) {
      const UnitWriteBatch batch;
      for (int line = 0; line < 4; ++line) UnitWrite(30, name + std::to_string(line));
    }
  };
  std::thread first(writer, "x"), second(writer, "y");
  first.join();
  second.join();
  UNIT_CLOSE(30);
  const std::string text = FileText(file("log.txt"));
  // The line from the other thread comes first although a1 was written before it: that thread was
  // joined while this thread's batch was still holding its records.
  ASSERT_EQ(text.rfind("elsewhere\na1\na2\na3\n", 0), 0u) << text;
  // Every block of four stands together: x0 x1 x2 x3 or y0 y1 y2 y3.
  std::vector<std::string> lines;
  // Starts behind the four lines already checked and cuts the rest at each newline; the condition
  // sets end before the body uses it.
  for (size_t at = std::string("elsewhere\na1\na2\na3\n").size(), end; (end = text.find('\n', at)) != std::string::npos;
       at = end + 1)
    lines.push_back(text.substr(at, end - at));
  ASSERT_EQ(lines.size(), 400u);
  // Steps from batch to batch. The first letter of line k names the thread, and the four lines
  // must be that letter followed by 0, 1, 2 and 3.
  for (size_t k = 0; k < lines.size(); k += 4)
    for (size_t j = 0; j < 4; ++j) EXPECT_EQ(lines[k + j], lines[k].substr(0, 1) + std::to_string(j)) << k;
}

// Records wait in the unit's buffer until a flush or the close hands them to
// the file, in order and whole, however many buffers they fill.
TEST_F(UnitTable, RecordsReachTheFileAtAFlushAndAtTheClose) {
  ASSERT_EQ(UNIT_OPEN(30, file("log.txt"), "log"), 0);
  UnitWrite(30, "first");
  EXPECT_EQ(UnitFlush(30), 0);
  EXPECT_EQ(FileText(file("log.txt")), "first\n");
  // Seven records of 100002 bytes each, newline included, come to about 700 kB. The digit at the
  // end of each record would show a lost or swapped one.
  const std::string wide(100000, 'w');
  std::string expected = "first\n";
  for (int k = 0; k < 7; ++k) {
    UnitWrite(30, wide + std::to_string(k));
    expected += wide + std::to_string(k) + "\n";
  }
  UNIT_CLOSE(30);
  EXPECT_EQ(FileText(file("log.txt")), expected);
  // After the close the number names no open unit, and a flush reports that as EBADF.
  EXPECT_EQ(UnitFlush(30), EBADF);
}

// A disk that fills while records wait in the buffer: the flush that meets
// the refusal reports it as a failed write does (kept once, the job stopped),
// and the file cut short is marked when it closes. The file-size limit of
// the process, its signal ignored, gives the error a full disk gives.
TEST_F(UnitTable, AFlushThatCannotWriteIsKeptAsAnOutputFailure) {
  ASSERT_EQ(UNIT_OPEN(30, file("log.txt"), "log"), 0);
  // With its newline the record is 401 bytes, more than the limit of 300 set below. The write
  // still succeeds because the record only goes into the buffer.
  EXPECT_EQ(UnitWrite(30, std::string(400, 'x')), 0);
  int32_t flushed = 0;
  {
    const brunvel::testing::FileSizeLimit limit(300);
    ASSERT_TRUE(limit.set());
    // Cleared first, so that the 1 found below can only come from this flush.
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    flushed = UnitFlush(30);
  }

  EXPECT_EQ(flushed, EFBIG);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  ASSERT_EQ(OUTPUTFAILURETEXTS().size(), 1u);
  EXPECT_NE(OUTPUTFAILURETEXTS()[0].find(file("log.txt")), std::string::npos);
  // The error stays with the unit: the limit is gone by now, yet a new write gets the same EFBIG.
  EXPECT_EQ(UnitWrite(30, "after"), EFBIG);  // the unit writes no more
  UNIT_CLOSE(30);
  EXPECT_FALSE(std::filesystem::exists(file("log.txt")));
  EXPECT_TRUE(std::filesystem::exists(file("log.txt.incomplete")));
  // The stop word is global, and left at 1 it would still be set for the tests that follow.
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
}

// Opens three units with different arguments and lists one file without a unit, then checks how
// each choice is coded in its entry. The first open relies on the default arguments.
TEST_F(UnitTable, EntriesRecordHowEachFileWasOpened) {
  ASSERT_EQ(UNIT_OPEN(7, file("fit.txt"), "results"), 0);
  ASSERT_EQ(UNIT_OPEN(8, file("lm.txt"), "L-M details", "WRITE", "UNKNOWN", "APPEND"), 0);
  ASSERT_EQ(UNIT_OPEN(9, file("in.txt"), "details", "READWRITE", "NEW", "ASIS"), 0);
  UNIT_OPEN_APPEND("C:\\runs\\shot.png", "final screen shot");
  ASSERT_EQ(nFilesOpen, 4);
  const FILEOPENENTRY& first = filesOpen(1);
  EXPECT_EQ(first.unit, 7);
  EXPECT_EQ(first.path.trimmed(), file("fit.txt"));
  // nameStart counts from 1, as positions in the record do, hence the - 1 for substr.
  EXPECT_EQ(first.path.trimmed().substr(static_cast<size_t>(first.nameStart - 1)), "fit.txt");
  EXPECT_EQ(first.rwStatus.str(), "WW");
  EXPECT_EQ(first.openState.str(), "R");
  EXPECT_EQ(first.positionCode, 1);
  EXPECT_EQ(filesOpen(2).openState.str(), "U");
  EXPECT_EQ(filesOpen(3).rwStatus.str(), "RW");
  EXPECT_EQ(filesOpen(3).positionCode, -1);
  const FILEOPENENTRY& shot = filesOpen(4);
  // A file listed by UNIT_OPEN_APPEND has no unit: its entry carries -1 and is marked closed (C)
  // from the start, so there is nothing to close for it below.
  EXPECT_EQ(shot.unit, -1);
  EXPECT_EQ(shot.nameStart, 9);
  EXPECT_EQ(shot.rwStatus.str(), "WW");
  EXPECT_EQ(shot.openState.str(), "C");
  EXPECT_EQ(shot.positionCode, 0);
  EXPECT_GE(first.timeOpened, 0);
  // The bound is 2147480000, just under the largest 32-bit signed integer, 2147483647.
  EXPECT_LT(first.timeOpened, 214748 * 10000);
  EXPECT_EQ(FilesOpenSnapshot().size(), 4u);
  for (const int32_t unit : {7, 8, 9}) UNIT_CLOSE(unit);
  EXPECT_FALSE(UnitIsOpen(9));
}

TEST_F(UnitTable, ReopeningAUnitAddsAnEntryAndCloseMarksOnlyTheOpenOne) {
  ASSERT_EQ(UNIT_OPEN(12, file("a.txt"), "results"), 0);
  UNIT_CLOSE(12);
  // The same unit number gets a second entry; the closed entry of a.txt stays as the record of the
  // earlier file.
  ASSERT_EQ(UNIT_OPEN(12, file("b.txt"), "results"), 0);
  UNIT_CLOSE(12);
  EXPECT_FALSE(UnitIsOpen(12));
  ASSERT_EQ(nFilesOpen, 2);
  EXPECT_EQ(filesOpen(1).openState.str(), "C");
  EXPECT_EQ(filesOpen(2).openState.str(), "C");
  UNIT_CLOSE(12);  // nothing open: nothing happens
  EXPECT_EQ(nFilesOpen, 2);
}

TEST_F(UnitTable, FullTableStillOpensAndClosesFiles) {
  // Units 101 to 150 fill all 50 entries of the table, so the open of unit 151 finds no room in
  // it.
  for (int32_t unit = 101; unit <= 150; ++unit) ASSERT_EQ(UNIT_OPEN(unit, file(std::to_string(unit)), "x"), 0);
  ASSERT_EQ(UNIT_OPEN(151, file("late.txt"), "late"), 0);
  EXPECT_EQ(nFilesOpen, 50);
  EXPECT_TRUE(UnitIsOpen(151));
  EXPECT_EQ(UnitWrite(151, "kept"), 0);
  UNIT_CLOSE(151);  // unlisted, but it can still be closed
  EXPECT_FALSE(UnitIsOpen(151));
  EXPECT_EQ(FileText(file("late.txt")), "kept\n");
  UNIT_OPEN_APPEND(file("shot.png"), "final screen shot");
  EXPECT_EQ(nFilesOpen, 50);
  for (int32_t unit = 101; unit <= 150; ++unit) UNIT_CLOSE(unit);
  EXPECT_FALSE(UnitIsOpen(150));
}

TEST_F(UnitTable, OpenStatusesAndPositions) {
  const std::string path = file("log.txt");
  ASSERT_EQ(UNIT_OPEN(20, path, "details"), 0);
  UnitWrite(20, "one");
  UNIT_CLOSE(20);
  ASSERT_EQ(UNIT_OPEN(20, path, "details", "WRITE", "UNKNOWN", "APPEND"), 0);
  // I2 sets the 2 right-aligned in two columns, which gives the space in "two 2".
  UnitWriteFormatted(20, "(A,I2)", "two", 2);
  UNIT_CLOSE(20);
  EXPECT_EQ(FileText(path), "one\ntwo 2\n");

  // A kept file rewound ends at the first record written; untouched it stays.
  ASSERT_EQ(UNIT_OPEN(20, path, "details", "WRITE", "UNKNOWN", "REWIND"), 0);
  UNIT_CLOSE(20);
  EXPECT_EQ(FileText(path), "one\ntwo 2\n");
  ASSERT_EQ(UNIT_OPEN(20, path, "details", "WRITE", "UNKNOWN", "REWIND"), 0);
  UnitWrite(20, "3");
  UNIT_CLOSE(20);
  EXPECT_EQ(FileText(path), "3\n");

  // REPLACE wins over APPEND: the old text is gone even though the position asks for the end of
  // the file.
  ASSERT_EQ(UNIT_OPEN(20, path, "details", "WRITE", "REPLACE", "APPEND"), 0);
  UNIT_CLOSE(20);
  EXPECT_EQ(FileText(path), "");

  // Three refusals: OLD with no such file, NEW where the file exists, and an action word that is
  // not known.
  EXPECT_GT(UNIT_OPEN(21, file("absent.txt"), "x", "READ", "OLD", "REWIND"), 0);
  EXPECT_GT(UNIT_OPEN(21, path, "x", "WRITE", "NEW", "REWIND"), 0);
  EXPECT_GT(UNIT_OPEN(21, path, "x", "APPENDONLY", "OLD", "REWIND"), 0);

  // Covers a CR LF ending, a plain LF, an empty line and a last line without a newline; the reader
  // must return four records with no carriage return left in them.
  std::ofstream(file("in.txt"), std::ios::binary) << "a\r\nb\n\nc";
  ASSERT_EQ(UNIT_OPEN(22, file("in.txt"), "input", "READ", "OLD", "REWIND"), 0);
  std::string record;
  std::vector<std::string> records;
  while (UnitReadLine(22, record)) records.push_back(record);
  EXPECT_EQ(records, (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_GT(UnitWrite(22, "no"), 0);  // read-only
  UNIT_CLOSE(22);
}

TEST_F(UnitTable, FailedOpenIsKeptForTheFitAndWritesFail) {
  const std::string path = file("missing/dir/report.txt");
  // The folders of the path do not exist and are not created, so the open fails. It leaves no
  // entry in the table, only a failure text that names the path and the description.
  EXPECT_GT(UNIT_OPEN(30, path, "results"), 0);
  EXPECT_EQ(nFilesOpen, 0);
  EXPECT_FALSE(UnitIsOpen(30));
  EXPECT_GT(UnitWrite(30, "lost?"), 0);
  ASSERT_EQ(UNIT_OPENFAILURES(), 1);
  const std::string text = UNIT_OPENFAILURETEXTS()[0];
  EXPECT_NE(text.find(path), std::string::npos);
  EXPECT_NE(text.find("results"), std::string::npos);
}

TEST_F(UnitTable, GeneralLogReceivesOpenFailuresAndAllocationFailures) {
  const int32_t savedLog = FITINFO::GNLOG;
  FITINFO::GNLOG = 1;
  // The log must be open before the failures below, since their lines are written to this unit as
  // they happen.
  ASSERT_EQ(UNIT_OPEN(kGeneralLogUnit, file("general.txt"), "details of fit"), 0);
  EXPECT_GT(UNIT_OPEN(40, file("no/such/dir.txt"), "results"), 0);
  const int32_t status = 1;
  const int32_t code = 321;
  ALLOCSTATUS_CHECK(status, code);
  UNIT_CLOSE(kGeneralLogUnit);
  // Takes back the allocation failure staged above, so that later tests do not find it.
  ALLOCFAILURE_CLEAR();
  FITINFO::GNLOG = savedLog;

  const std::string log = FileText(file("general.txt"));
  EXPECT_NE(log.find("Cannot open unit 40 on file " + file("no/such/dir.txt") + " (results)"), std::string::npos);
  EXPECT_NE(log.find("loc = 321"), std::string::npos);
}

// A run of dots with a digit behind it becomes a number as wide as the whole placeholder, and the
// digit is the index into values: "..2" is three wide and values[2] is 12, giving 012. A dot
// without a digit gives one figure.
TEST(DebugTags, PlaceholdersExpandToFixedWidthNumbers) {
  const std::array<int64_t, 10> values = {0, 1, 12, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(DebugTagExpand("NRStatistics..2", values), "NRStatistics012");
  EXPECT_EQ(DebugTagExpand("a...3", values), "a0000");
  EXPECT_EQ(DebugTagExpand("x..1y.", values), "x001y0");
  EXPECT_EQ(DebugTagExpand("NegCheck", values), "NegCheck");
  const std::array<int64_t, 10> large = {0, 1, -12345, 0, 0, 0, 0, 0, 0, 0};
  // A number too wide for its placeholder keeps its last digits and loses its sign: -12345 in
  // three places becomes 345.
  EXPECT_EQ(DebugTagExpand("t..2", large), "t345");
}

TEST_F(UnitTable, DebugFilesOpenOnUnitsFrom31WithTheirHeaders) {
  DebugFileSetting setting;
  setting.outputBase = file("cell");
  setting.outputNumber = 12;
  setting.headerLines = {"Header one   ", "Header two"};
  for (const int n : {1, 2, 28}) CLAVERIEINFO::DEBUGOUTPUTENABLED(n) = 1;
  ASSERT_EQ(DEBUGFILE_OPEN(setting), 0);
  // Units are handed out in sequence to the outputs that are switched on, not by output number, so
  // output 28 gets 33.
  EXPECT_EQ(DEBUGOUTPUTUNIT(1), 31);
  EXPECT_EQ(DEBUGOUTPUTUNIT(2), 32);
  EXPECT_EQ(DEBUGOUTPUTUNIT(28), 33);
  ASSERT_EQ(nFilesOpen, 3);
  EXPECT_EQ(filesOpen(1).path.trimmed(), file("cell_NRStatistics012.txt"));
  EXPECT_EQ(filesOpen(2).path.trimmed(), file("cell_NegCheck.txt"));
  EXPECT_EQ(filesOpen(3).path.trimmed(), file("cell_Bootstrap.txt"));
  EXPECT_EQ(filesOpen(1).description.trimmed(), "debug");
  // Position code 1 belongs to the file that grows in the second run below, code 0 to the one that
  // starts again.
  EXPECT_EQ(filesOpen(1).positionCode, 1);
  EXPECT_EQ(filesOpen(3).positionCode, 0);
  UnitWrite(31, "listing");
  OUTPUTUNITS_CLOSEALL();
  EXPECT_EQ(FileText(file("cell_NRStatistics012.txt")), "Header one\nHeader two\nlisting\n");
  EXPECT_EQ(FileText(file("cell_Bootstrap.txt")), "Header one\nHeader two\n");

  // A second run: mode 0 files grow, the mode 1 file starts again.
  nFilesOpen = 0;
  // Without header lines a single empty line is still written, the extra newline both files show
  // below.
  setting.headerLines.clear();
  ASSERT_EQ(DEBUGFILE_OPEN(setting), 0);
  OUTPUTUNITS_CLOSEALL();
  EXPECT_EQ(FileText(file("cell_NRStatistics012.txt")), "Header one\nHeader two\nlisting\n\n");
  EXPECT_EQ(FileText(file("cell_Bootstrap.txt")), "\n");
}

TEST_F(UnitTable, UnusedOutputSharesTheNextUnit) {
  DebugFileSetting setting;
  setting.outputBase = file("cell");
  CLAVERIEINFO::DEBUGOUTPUTENABLED(21) = CLAVERIEINFO::DEBUGOUTPUTENABLED(22) = 1;
  ASSERT_EQ(DEBUGFILE_OPEN(setting), 0);
  // Both outputs are switched on, yet they get the same unit and only one file is opened and
  // listed.
  EXPECT_EQ(DEBUGOUTPUTUNIT(21), 31);
  EXPECT_EQ(DEBUGOUTPUTUNIT(22), 31);
  ASSERT_EQ(nFilesOpen, 1);
  EXPECT_EQ(filesOpen(1).path.trimmed(), file("cell_CAndNSolveLog000.txt"));
  OUTPUTUNITS_CLOSEALL();
  EXPECT_FALSE(UnitIsOpen(31));
  EXPECT_EQ(filesOpen(1).openState.str(), "C");
}

TEST_F(UnitTable, EquilCheckFileCarriesTheMethodsTable) {
  DebugFileSetting setting;
  setting.outputBase = file("cell");
  setting.headerLines = {"H"};
  CLAVERIEINFO::DEBUGOUTPUTENABLED(9) = 1;
  KINETICS::AKINTYPE& akin = KINETICS::AKIN;
  akin.INITIALEQUILKINMETH(1) = 3;
  akin.INITIALEQUILKINMETH(2) = 1;
  akin.RUNEQUILKINMETH(1) = 2;
  akin.RUNEQUILKINMETH(2) = 1;
  akin.EQUILIBFITEQUILKINMETH(1) = 0;
  akin.EQUILIBFITEQUILKINMETH(2) = 7;
  akin.NRFCHGMIN = 1.0e-6;
  akin.NRCHGMIN = 2.5e-12;
  ASSERT_EQ(DEBUGFILE_OPEN(setting), 0);
  OUTPUTUNITS_CLOSEALL();
  // The method columns are 30 characters wide and longer names are cut there, so "Kinetic
  // integrator (Bulirsch-S" runs straight into "Unknown".
  const std::string expected =
      "H\n"
      "\n"
      "Methods       initialEquil                  runEquil                      equilibFitEquil\n"
      "No anal soln  Newton-Raphson                Kinetic integrator (Bulirsch-SUnknown\n"
      "Anal soln     Analytical soln               Analytical soln               ???\n"
      "\n"
      "N-R minimum chg for convergence: fract= 1.00000000E-06   abs= 2.50000000E-12\n";
  EXPECT_EQ(FileText(file("cell_EquilCheck.txt")), expected);
}

}  // namespace
}  // namespace UNITTABLE
