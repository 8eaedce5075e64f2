// The cell data file reader on files of older format versions built here byte
// by byte, each numbered reader code provoked by a file made for it, and a
// small real file cut short at every byte or with counts made huge: always a
// code, never a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <span>

#include "config/preference_set.h"
#include "files/cell_data_file_messages.h"
#include "files/cell_data_file_reader.h"
#include "files/cell_data_file_scans.h"
#include "files/cell_data_file_sections.h"
#include "files/cell_data_file_writer.h"
#include "platform/trace.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/files/old_cell_data_files.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using testing::ScopedCorePrompt;
using testing::ScriptedAnswerer;
using testing::TempDir;
using testruns::MultiScan;
using testruns::OldFile;
using testruns::OldFileBytes;
using testruns::SingleScan;

// Shared ground for the reader tests: a file is built as bytes, written to a temporary folder and
// loaded through the path entry. The messages the reader would show go to answerer_ instead of to
// a user. prompt_ refers to answerer_, so answerer_ must be declared before it and outlive it.
class CellDataFileReader : public ::testing::Test {
 protected:
  // Returns the full path for Load. Files with the same name replace each other within a test, so
  // a name needs to be given where two files must exist together or where a message shows it.
  std::string Write(const std::vector<uint8_t>& bytes, const std::string& name = "f.abr") {
    const std::string path = (dir_ / name).string();
    testruns::FileBytesPut(path, bytes);
    return path;
  }
  // Clears status_ first, so that the bits a test looks at come from this load alone. The tag bits
  // are dropped; tests that need other flags call CellDataFileLoad themselves.
  int Load(const std::string& path, std::unique_ptr<CellScanData2>& run, bool transform = false) {
    uint32_t tagBits = 0;
    status_ = 0;
    return CellDataFileLoad(path, transform, false, true, false, tagBits, run, status_, nullptr);
  }
  TempDir dir_;
  ScriptedAnswerer answerer_;
  ScopedCorePrompt prompt_{answerer_};
  uint32_t status_ = 0;
};

TEST_F(CellDataFileReader, Version13SingleWavelength) {
  OldFile file;
  file.version = 13;
  // Version 13 has its one wavelength in the cell information, in nm. It becomes a column
  // wavelength in tenths of a nm: 230.04 gives 2300.4 and is kept as 2300.
  file.cellInfoWaveLengthNm = 230.04f;
  // The arguments are the scan number and the number of points. The third scan is shorter than the
  // others, which shows that each scan keeps its own point count.
  file.scans = {SingleScan(4, 20), SingleScan(5, 20), SingleScan(6, 12)};
  file.badScans = {1};
  // A stored deletion names scan, point and wavelength by index from 0, so {2, 11, 0} is the last
  // of the 12 points of the third scan. In the run it becomes the mark {11, 0} on that scan.
  file.deletedPoints = {{0, 2, 0}, {2, 11, 0}};
  file.jitter = 0.25f;
  file.fringe = -2;
  std::unique_ptr<CellScanData2> run;
  ASSERT_EQ(Load(Write(OldFileBytes(file)), run), kCellReadOk);
  EXPECT_TRUE(answerer_.messages().empty());
  EXPECT_EQ(run->columnWavelengths, (std::map<uint16_t, uint16_t>{{0, 2300}}));
  EXPECT_EQ(run->cellInfo.channel, 0);
  EXPECT_EQ(run->cellInfo.scan0Number, 4);
  EXPECT_EQ(run->cellInfo.inputCellInfoVersion, 0);
  EXPECT_STREQ(run->title.descr, "Old run");
  ASSERT_EQ(run->ScanCount(), 3);
  EXPECT_EQ(run->scans[2].params.nPoints, 12);
  EXPECT_EQ(run->scans[1].params.speedRpmNominal, 40000);
  EXPECT_TRUE(run->scans[1].badScan);
  const auto& points = run->scans[1].columns[0].points;
  ASSERT_EQ(points.size(), 20u);
  EXPECT_FLOAT_EQ(points[7].radius, 6.0035f);
  EXPECT_FLOAT_EQ(points[7].signal, 1.2f);
  EXPECT_EQ(run->scans[0].deletedMarks, (std::set<PointMark>{{2, 0}}));
  EXPECT_EQ(run->scans[2].deletedMarks, (std::set<PointMark>{{11, 0}}));
  EXPECT_EQ(run->scans[2].columns[0].jitterAdjust, 0.25f);
  EXPECT_EQ(run->scans[2].columns[0].fringeShift, -2);
}

// Version 15 stores the wavelengths in whole nm, so 230 and 280 must be multiplied by ten to match
// the tenths used in later versions and in columnWavelengths.
TEST_F(CellDataFileReader, Version15WavelengthsInNmAndAlignedOffsets) {
  OldFile file;
  file.version = 15;
  file.multiWavelength = true;
  file.format = 3;
  file.wavelengths = {230, 280};
  file.scans = {MultiScan(1, 2, 6), MultiScan(2, 2, 6)};
  file.deletedPoints = {{1, 3, 1}};
  file.fringe = 1;
  std::unique_ptr<CellScanData2> run;
  ASSERT_EQ(Load(Write(OldFileBytes(file)), run), kCellReadOk);
  EXPECT_EQ(run->columnWavelengths, (std::map<uint16_t, uint16_t>{{0, 2300}, {1, 2800}}));
  EXPECT_EQ(run->mwlFormat, 3);
  ASSERT_EQ(run->ScanCount(), 2);
  const ScanRecord& scan = run->scans[1];
  EXPECT_EQ(scan.radiusLast, 0);  // not stored before version 16
  ASSERT_EQ(scan.columns.size(), 2u);
  EXPECT_FLOAT_EQ(scan.columns[1].points[4].radius, 6.04f);
  // The signals made for these scans fit 100 * column + scan number + point: column 1 of scan 2 at
  // point 4 gives 100 + 2 + 4 = 106. A value taken from the wrong column, scan or point would
  // therefore differ.
  EXPECT_FLOAT_EQ(scan.columns[1].points[4].signal, 106.0f);
  EXPECT_EQ(scan.deletedMarks, (std::set<PointMark>{{3, 1}}));
  EXPECT_EQ(scan.columns[1].fringeShift, 1);
}

TEST_F(CellDataFileReader, Version17CompressedEquispacedAndFormatFromFlags) {
  OldFile file;
  file.version = 17;
  file.multiWavelength = true;
  file.format = 0;  // no MWLFormat: taken as 1 because the radii are equispaced
  // With equispaced radii the reader derives each radius from the first and last. For 5 points
  // from 5.9 to 7.1 cm the step is 1.2 / 4 = 0.3, so point 2 lies at 6.5 and point 4 at 7.1.
  file.radiiEquispacedFlag = true;
  file.wavelengths = {2500, 2600, 2800};
  file.scans = {MultiScan(1, 3, 5), MultiScan(2, 3, 5)};
  std::unique_ptr<CellScanData2> run;
  ASSERT_EQ(Load(Write(OldFileBytes(file, true)), run), kCellReadOk);
  EXPECT_EQ(run->mwlFormat, 1);
  EXPECT_EQ(status_, kLoadStatusMwlFormatCorrected);
  // The corrected format is also put back into the flags of the index held with the run, so that
  // the two places agree. The status bit tells the caller that the value did not come from the
  // file.
  EXPECT_EQ((run->fileIndex.fileFormatFlags & kIndexMwlFormatMask) >> kIndexMwlFormatShift, 1u);
  const ScanRecord& scan = run->scans[0];
  // Scan radii are held in thousandths of a cm, so 5900 stands for 5.9 cm.
  EXPECT_EQ(scan.radiusFirst, 5900);
  EXPECT_EQ(scan.radiusLast, 7100);
  ASSERT_EQ(scan.columns.size(), 3u);
  EXPECT_FLOAT_EQ(scan.columns[2].points[4].radius, 7.1f);
  EXPECT_FLOAT_EQ(scan.columns[2].points[2].radius, 6.5f);
  EXPECT_FLOAT_EQ(scan.columns[2].points[2].signal, 203.0f);
}

// Version 18 puts a header with a time offset before each column and has a bad scan list as a
// section of its own. The same run is checked uncompressed and compressed, and both must give
// equal results with no message and no status bit.
TEST_F(CellDataFileReader, Version18ColumnHeadersAndBothBadScanLists) {
  OldFile file;
  file.version = 18;
  file.multiWavelength = true;
  file.format = 4;
  file.wavelengths = {2600, 2800};
  file.scans = {MultiScan(3, 2, 7), MultiScan(4, 2, 7), MultiScan(5, 2, 7)};
  // The list is stored out of order, but the run holds a set, so it comes back as 0 and 2. Two
  // entries of two bytes each make the section length of 4 checked below.
  file.badScans = {2, 0};
  file.deletedPoints = {{2, 6, 1}};
  file.jitter = -0.5f;
  for (const bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    std::unique_ptr<CellScanData2> run;
    const std::string path = Write(OldFileBytes(file, compress));
    ASSERT_EQ(Load(path, run), kCellReadOk);
    EXPECT_TRUE(answerer_.messages().empty());
    EXPECT_EQ(status_, 0u);
    EXPECT_EQ(run->cellInfo.badScanSet, (std::set<int16_t>{0, 2}));
    EXPECT_EQ(run->cellInfo.inputCellInfoVersion, 18);
    EXPECT_EQ(run->cellInfo.channel, 'A');
    EXPECT_EQ(run->cellInfo.scan0Number, 3);
    ASSERT_EQ(run->ScanCount(), 3);
    EXPECT_TRUE(run->scans[0].badScan);
    EXPECT_FALSE(run->scans[1].badScan);
    const ScanRecord& scan = run->scans[2];
    ASSERT_EQ(scan.columns.size(), 2u);
    EXPECT_EQ(scan.columns[1].timeOffset, 0.5f);
    EXPECT_FLOAT_EQ(scan.columns[1].points[6].radius, 7.1f);
    EXPECT_FLOAT_EQ(scan.columns[1].points[6].signal, 111.0f);
    EXPECT_EQ(scan.deletedMarks, (std::set<PointMark>{{6, 1}}));
    EXPECT_EQ(scan.columns[1].jitterAdjust, -0.5f);
    EXPECT_EQ(run->fileIndex.sectionLength[static_cast<int>(CellFileSection::badScanList)], 4);

    // The summary is read from the file on its own and must agree with the loaded run. Both end
    // points count in the range from meniscus to base: from point 0 to point 6 is 7 points.
    CellDataSummary summary;
    ASSERT_EQ(CellDataFileSummaryRead(path, summary), kCellReadOk);
    EXPECT_EQ(summary.nTimes, 3);
    EXPECT_EQ(summary.nWavelengths, 2);
    EXPECT_EQ(summary.maxPoints, 7);
    // Radii 5.9 to 7.1 cm in steps of 0.2: meniscus 5.95 nearest point 0, base 7.1 point 6.
    EXPECT_EQ(summary.meniscusToBasePoints, 7);
  }
}

// A file marked as multi-wavelength with a single wavelength makes the reader ask. Yes turns the
// run into single-wavelength data: format 0, the cell flag cleared and a status bit set. No leaves
// format 4 and the flag as they were.
TEST_F(CellDataFileReader, SingleWavelengthLabelledMultiAsksToConvert) {
  for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
    OldFile file;
    file.version = 16;
    file.multiWavelength = true;
    file.format = 4;
    file.wavelengths = {2800};
    file.scans = {MultiScan(1, 1, 4)};
    ScriptedAnswerer answerer;
    // This prompt takes the place of the fixture's while it is in scope, so each answer is given
    // and counted by a new answerer.
    ScopedCorePrompt prompt(answerer);
    answerer.nextMessageAnswer(answer);
    std::unique_ptr<CellScanData2> run;
    ASSERT_EQ(Load(Write(OldFileBytes(file)), run), kCellReadOk);
    ASSERT_GE(answerer.messages().size(), 1u);
    EXPECT_EQ(answerer.messages()[0].text.rfind("This .abr file is labeled as multi-wavelength", 0), 0u);
    EXPECT_EQ(run->mwlFormat, answer == PromptAnswer::Yes ? 0 : 4);
    EXPECT_EQ((status_ & kLoadStatusConvertedToSingle) != 0, answer == PromptAnswer::Yes);
    EXPECT_EQ((run->cellInfo.flags & kCellMultiWavelength) != 0, answer == PromptAnswer::No);
  }
}

// Loads intensity data with both the transform and the removal of deleted points switched on. The
// intensity flag must be gone afterwards, since leaving it would let converted values be taken for
// intensities again.
TEST_F(CellDataFileReader, TransformAndRemoveDeletedPoints) {
  CellScanData2 source = testruns::SingleWavelengthRun();
  source.cellInfo.flags |= kCellIntensity;
  source.cellInfo.dataType = 'I';
  // An intensity of 0.01 comes back as 2.0, which is -log10(0.01). The negative value has no
  // logarithm and must come back as 0 rather than as a value that is not a number.
  source.scans[1].columns[0].points[0].signal = 0.01f;
  source.scans[1].columns[0].points[1].signal = -1.0f;
  std::string error;
  const std::string path = (dir_ / "i.abr").string();
  ASSERT_TRUE(CellDataFileWrite(testruns::Request(false), source, source, path, error)) << error;
  std::unique_ptr<CellScanData2> run;
  uint32_t tagBits = 0, status = 0;
  ASSERT_EQ(CellDataFileLoad(path, true, true, false, false, tagBits, run, status, nullptr), kCellReadOk);
  EXPECT_EQ(run->cellInfo.flags & kCellIntensity, 0);
  EXPECT_EQ(run->cellInfo.nDeletedScanPoints, 0);
  const auto& points = run->scans[1].columns[0].points;
  ASSERT_EQ(points.size(), 49u);  // point 3 was deleted
  EXPECT_FLOAT_EQ(points[0].signal, 2.0f);
  EXPECT_EQ(points[1].signal, 0.0f);
  // Marks name points by index. Once the points themselves are removed, a mark left behind would
  // fall on a different point, so the marks and the count of deleted points go too.
  EXPECT_TRUE(run->scans[1].deletedMarks.empty());
}

// One good file is written, and each case spoils a few bytes in its own copy, so the code returned
// can be traced to that one change. The places to spoil are found through the good file's index,
// which keeps the cases valid when the sizes of sections change.
TEST_F(CellDataFileReader, EveryReaderCodeFromAFileMadeForIt) {
  CellScanData2 source = testruns::EquilibriumRun();
  std::string error;
  const std::string good = (dir_ / "good.abr").string();
  ASSERT_TRUE(CellDataFileWrite(testruns::Request(true), source, source, good, error)) << error;
  const std::vector<uint8_t> bytes = testruns::FileBytes(good);
  ByteReader indexReader(bytes);
  CellFileIndex index;
  ASSERT_TRUE(CellFileIndexGet(indexReader, index));
  // Gives the byte at which a section starts. It is used only for sections the good file has,
  // because an absent section has offset -1.
  auto at = [&index](CellFileSection section) { return static_cast<size_t>(index.sectionOffset[int(section)]); };

  struct Case {
    const char* name;
    int code;
    std::function<void(std::vector<uint8_t>&)> spoil;
    const char* message;  // start of the reader's own message, or null for none
  };
  const Case cases[] = {
      {"identifier", kCellReadNotRecognized, [](auto& b) { b[0] = 0x78; }, "Cell data file format not recognized"},
      {"cut in the index", kCellReadIncomplete, [](auto& b) { b.resize(300); }, "The cell data file "},
      {"zero bytes", kCellReadIncomplete, [](auto& b) { b.clear(); }, "The cell data file spoilt.abr in directory /"},
      {"a text scan file under the name", kCellReadNotRecognized,
       [](auto& b) {
         const std::string text = "Sample A\r\nR 2 20.0 42000 1234 1.5E+10 280 1\r\n6.0 0.5 0.01\r\n";
         b.assign(text.begin(), text.end());
       },
       "Cell data file format not recognized"},
      {"version 20", kCellReadLaterVersion, [](auto& b) { b[4] = 20; },
       "This cell data file was created with a later version of Brunvel.\nFile version is 20; this version of "
       "Brunvel expects 19 or earlier"},
      // No Brunvel numbers a file below 1: bytes such as these are no cell data file.
      {"version 0", kCellReadNotRecognized, [](auto& b) { b[4] = 0; }, "Cell data file format not recognized"},
      {"negative version", kCellReadNotRecognized, [](auto& b) { b[7] = 0x89; },
       "Cell data file format not recognized"},
      {"later title", kCellReadLaterVersion,
       [&](auto& b) {
         b[at(CellFileSection::title)] = 5;
         b[at(CellFileSection::title) + 8] = 0x20;  // vnRequired 800
         b[at(CellFileSection::title) + 9] = 0x03;
       },
       "This cell data file was created with a later version of Brunvel.\nIt requires Brunvel v8.00 or later to "
       "read."},
      {"extra data length", kCellReadExtraDataLength, [&](auto& b) { b[at(CellFileSection::extraData) + 13] = 0x20; },
       nullptr},
      {"deconvolution text", kCellReadDeconvolutionText,
       [&](auto& b) {
         // The tag-3 block follows the tag-2 block: its text length lies 8 bytes into it.
         const size_t blank = at(CellFileSection::extraData) + 16;
         // Each block opens with a 2-byte tag and a 2-byte length that does not count those 4
         // bytes. The next block therefore starts at blank + 4 + length, with the length put
         // together low byte first.
         const size_t tag3 = blank + 4 + (b[blank + 2] | b[blank + 3] << 8);
         // Writes 0x0105 = 261, one more than the 260 characters that the deconvolution text may
         // have.
         b[tag3 + 8] = 0x05;
         b[tag3 + 9] = 0x01;  // 261
       },
       nullptr},
      {"experiment information length", kCellReadExperimentInfoLength,
       [&](auto& b) { b[at(CellFileSection::experimentalInfoHdr) + 17] = 0x90; },  // 36864 bytes
       nullptr},
      {"wavelength count", kCellReadCorrupt,
       [&](auto& b) {
         b[at(CellFileSection::raw) + 4] = 0xC5;
         b[at(CellFileSection::raw) + 5] = 0x09;  // 2501
       },
       "The cell data file spoilt.abr in directory /"},
      {"damaged frame", kCellReadCorrupt,
       [&](auto& b) {
         // With one wavelength the raw header takes 8 + 2 = 10 bytes, and the scan table follows
         // it. The first 8 bytes there are the offset of the first scan, so the byte changed next
         // lies inside that scan's stored data and not in a header that would be refused earlier.
         ByteReader entry(std::span<const uint8_t>(b).subspan(at(CellFileSection::raw) + 10));
         b[entry.get<int64_t>() + 6] ^= 0xFF;
       },
       "The cell data file "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new answerer for each case, so the message count below belongs to this case and not to the
    // ones before it.
    ScriptedAnswerer answerer;
    ScopedCorePrompt prompt(answerer);
    std::vector<uint8_t> spoilt = bytes;
    c.spoil(spoilt);
    std::unique_ptr<CellScanData2> run;
    EXPECT_EQ(Load(Write(spoilt, "spoilt.abr"), run), c.code);
    // Some codes are returned without any message from the reader; for those a message shown here
    // would be a failure. The others must show exactly one, compared by its beginning because the
    // rest holds the temporary folder's name.
    if (c.message == nullptr) {
      EXPECT_TRUE(answerer.messages().empty());
    } else {
      ASSERT_EQ(answerer.messages().size(), 1u);
      EXPECT_EQ(answerer.messages()[0].text.rfind(c.message, 0), 0u) << answerer.messages()[0].text;
    }
  }

  // Not found, and a folder in place of the file.
  ScriptedAnswerer answerer;
  ScopedCorePrompt prompt(answerer);
  // Starts with a run already held, to see that a failed load neither replaces nor frees it. Only
  // the address is compared.
  std::unique_ptr<CellScanData2> kept = std::make_unique<CellScanData2>();
  CellScanData2* before = kept.get();
  EXPECT_EQ(Load((dir_ / "missing.abr").string(), kept), kCellReadNotFound);
  EXPECT_EQ(kept.get(), before);  // the run held stays when the header cannot be read
  EXPECT_TRUE(CellDataFileWavelengthsGet((dir_ / "missing.abr").string()).empty());
  // A folder exists, so it must not be reported as missing; it fails when opened and gets its own
  // code and message.
  std::filesystem::create_directory(dir_ / "folder.abr");
  EXPECT_EQ(Load((dir_ / "folder.abr").string(), kept), kCellReadOpenFailed);
  const auto messages = answerer.messages();
  ASSERT_EQ(messages.size(), 3u);  // the wavelength query reports the missing file too
  EXPECT_EQ(messages[0].text,
            "The cell data file missing.abr was not found in directory " + dir_.path().string() + "\n");
  EXPECT_EQ(messages[2].text.rfind("Error \"", 0), 0u);
}

// A file name with a folder of its own, read in a directory: the messages
// show the name alone, in the folder under the directory.
TEST_F(CellDataFileReader, MessagesShowTheSubfolderUnderTheDirectory) {
  // The directory and a file name with a folder in it are passed separately. The messages must
  // move that folder over to the directory part: "sub/empty.abr" is shown as empty.abr in the
  // directory ending in /sub.
  std::filesystem::create_directory(dir_ / "sub");
  Write({}, "sub/empty.abr");
  const std::string directory = dir_.path().string();
  const struct {
    const char* fileName;
    int code;
    std::string message;
  } cases[] = {
      {"sub/missing.abr", kCellReadNotFound,
       "The cell data file missing.abr was not found in directory " + directory + "/sub\n"},
      {"sub/empty.abr", kCellReadIncomplete,
       "The cell data file empty.abr in directory " + directory + "/sub is incomplete (index)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    ScriptedAnswerer answerer;
    ScopedCorePrompt prompt(answerer);
    auto state = std::make_unique<CellDataReadState>();
    // A direct call of the lower-level read, with no callbacks or database; the path entry used
    // elsewhere has no separate directory to pass.
    EXPECT_EQ(CellDataFileRead(directory, c.fileName, nullptr, nullptr, CellDataReadOptions{}, *state), c.code);
    ASSERT_EQ(answerer.messages().size(), 1u);
    EXPECT_EQ(answerer.messages()[0].text, c.message);
  }
}

TEST_F(CellDataFileReader, DeletedPointsOutOfRangeAreDroppedWithAWarning) {
  OldFile file;
  file.version = 16;
  file.scans = {SingleScan(1, 8), SingleScan(2, 8)};
  // Three of the five are out of range: scan 2 where the indexes are 0 and 1, point 10000, and
  // wavelength 2500. The other two stay, among them point 7, the last of the 8 points in its scan.
  file.deletedPoints = {{0, 1, 0}, {2, 1, 0}, {1, 10000, 0}, {1, 4, 2500}, {1, 7, 0}};
  std::unique_ptr<CellScanData2> run;
  ASSERT_EQ(Load(Write(OldFileBytes(file), "pts.abr"), run), kCellReadOk);
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text,
            "The .abr file pts.abr contained 5 deleted points, of which 3 were bad.\n\nThese bad points are being "
            "ignored. You must store the .abr file to avoid seeing this message each time you load this .abr file.");
  EXPECT_EQ(run->cellInfo.nDeletedScanPoints, 2);
  EXPECT_EQ(run->scans[1].deletedMarks, (std::set<PointMark>{{7, 0}}));
}

TEST_F(CellDataFileReader, MoreThan9801ScansKeepTheFirst9801) {
  OldFile file;
  file.version = 13;
  // Makes 9802 scans, one above the limit, with a single point each to keep the file small.
  for (int s = 0; s < kCellFileMaxScans + 1; ++s) file.scans.push_back(SingleScan(static_cast<int16_t>(s), 1));
  std::unique_ptr<CellScanData2> run;
  EXPECT_EQ(Load(Write(OldFileBytes(file)), run), kCellReadTooManyScans);
  // The code is not kCellReadOk, yet the run is filled and usable. A caller that throws the run
  // away on every other code would lose the 9801 scans that were read.
  EXPECT_EQ(run->ScanCount(), kCellFileMaxScans);
  EXPECT_EQ(CellDataReadCodeText(kCellReadTooManyScans, ""),
            "This cell data file contains more than the maximum of 9801 scans that Brunvel can handle\nOnly the first "
            "9801 scans will be used");
}

// Every truncation and every count made huge gives a code, never a crash; a
// file cut inside its adjustments still reads (their rest is zero). The cut
// and corrupted files are parsed from bytes, never written.
TEST_F(CellDataFileReader, CutShortOrCorruptedSmallFilesGiveACode) {
  CellScanData2 small = testruns::Format3Run();
  // The runs are cut to two scans of a few points because the loops below load the file again for
  // every length and for every second byte. numScansTaken has to follow, or the file would
  // announce scans it doesn't hold.
  small.scans.resize(2);
  small.cellInfo.numScansTaken = 2;
  for (ScanRecord& scan : small.scans) {
    for (ScanColumn& column : scan.columns) column.points.resize(3);
  }
  small.scans[1].deletedMarks = {{1, 2}};
  testruns::SimulationAndExperimentAdd(small);
  CellScanData2 single = testruns::EquilibriumRun();
  single.scans.resize(2);
  single.cellInfo.numScansTaken = 2;
  single.cellInfo.badScanSet = {1};
  for (ScanRecord& scan : single.scans) scan.columns[0].points.resize(4);
  // The codes a parse may return. Those for a missing file and for a failed open are left out,
  // since nothing is opened when the bytes are passed in.
  const std::set<int> codes = {kCellReadOk,           kCellReadIncomplete,      kCellReadNotRecognized,
                               kCellReadLaterVersion, kCellReadExtraDataLength, kCellReadDeconvolutionText,
                               kCellReadCorrupt,      kCellReadTooManyScans,    kCellReadExperimentInfoLength};
  const ExperimentDatabase database;
  CellDataReadOptions options;
  options.fetchExperimentInfo = true;
  options.database = &database;
  const std::string path = (dir_ / "cut.abr").string();
  for (CellScanData2* source : {&small, &single}) {
    for (const bool compress : {false, true}) {
      std::string error;
      CellDataWriteRequest request = testruns::Request(compress);
      request.simulated = source == &small;
      ASSERT_TRUE(CellDataFileWrite(request, *source, *source, path, error)) << error;
      const std::vector<uint8_t> bytes = testruns::FileBytes(path);
      ByteReader indexReader(bytes);
      CellFileIndex index;
      ASSERT_TRUE(CellFileIndexGet(indexReader, index));
      const auto adjustments = static_cast<size_t>(index.sectionOffset[int(CellFileSection::adjustments)]);
      for (size_t length = 0; length < bytes.size(); ++length) {
        const int code = CellDataFileLoadBytes(path, std::span(bytes).first(length), options).code;
        ASSERT_TRUE(codes.count(code)) << "cut at " << length << ": " << code;
        // Everything before the adjustments is needed, so a cut there must give an error code.
        // From that offset on, either outcome is accepted as long as the code is a known one.
        if (length < adjustments) {
          ASSERT_NE(code, kCellReadOk) << "cut at " << length;
        }
      }
      for (size_t at = 0; at + 4 <= bytes.size(); at += 2) {
        // Each place is overwritten with the largest signed and unsigned 16-bit values and then
        // with the largest and the most negative 32-bit ones, so that counts, lengths and offsets
        // of both widths become huge or negative.
        for (const uint32_t huge : {0x7FFFu, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u}) {
          std::vector<uint8_t> corrupt = bytes;
          // Values up to 0xFFFF are written as 2 bytes, the others as 4. Copying the first 2 bytes
          // takes the low half, which holds on a little-endian machine. The loop's bound at + 4
          // keeps the longer write inside the vector.
          std::memcpy(corrupt.data() + at, &huge, huge > 0xFFFF ? 4 : 2);
          const int code = CellDataFileLoadBytes(path, corrupt, options).code;
          ASSERT_TRUE(codes.count(code)) << "corrupt at " << at << ": " << code;
        }
      }
    }
  }
  EXPECT_TRUE(answerer_.messages().empty());  // the bytes entry shows nothing
}

// The summary that the numerical core sizes its arrays from, read from a file
// cut short or with a count made huge: a code, never a crash; and when the
// summary reads, the run read from the same bytes holds exactly the scans it
// counted and no more points than it announced.
TEST_F(CellDataFileReader, SummaryOfACutOrCorruptedFileCoversItsRun) {
  CellScanData2 multi = testruns::Format3Run();
  multi.scans.resize(2);
  multi.cellInfo.numScansTaken = 2;
  for (ScanRecord& scan : multi.scans) {
    for (ScanColumn& column : scan.columns) column.points.resize(3);
  }
  CellScanData2 single = testruns::EquilibriumRun();
  single.scans.resize(2);
  single.cellInfo.numScansTaken = 2;
  for (ScanRecord& scan : single.scans) scan.columns[0].points.resize(4);
  const std::set<int> codes = {kCellReadOk,           kCellReadIncomplete,      kCellReadNotRecognized,
                               kCellReadLaterVersion, kCellReadExtraDataLength, kCellReadDeconvolutionText,
                               kCellReadCorrupt,      kCellReadTooManyScans,    kCellReadExperimentInfoLength};
  const std::string path = (dir_ / "summary.abr").string();
  // Writes the bytes, reads the summary and holds it against the run parsed from the same bytes.
  // An ASSERT that fails in here leaves only this lambda, so the loops outside go on with the next
  // case; the trace text says which one failed.
  auto check = [&](const std::vector<uint8_t>& bytes, const std::string& what) {
    SCOPED_TRACE(what);
    // A new file each time: rewriting one in place makes the file system write it out at once.
    std::filesystem::remove(path);
    testruns::FileBytesPut(path, bytes);
    CellDataSummary summary;
    const int code = CellDataFileSummaryRead(path, summary);
    ASSERT_TRUE(codes.count(code)) << code;
    // With no summary there are no sizes to compare, and any of the listed codes will do.
    if (code != kCellReadOk) return;
    const CellDataLoadResult loaded = CellDataFileLoadBytes(path, bytes, CellDataReadOptions{});
    ASSERT_EQ(loaded.code, kCellReadOk);
    // Arrays are sized from the summary, so the run may hold fewer scans than announced but not
    // more.
    ASSERT_LE(loaded.run->ScanCount(), summary.nTimes);  // scans at a damaged speed are skipped
    for (const ScanRecord& scan : loaded.run->scans) {
      for (const ScanColumn& column : scan.columns) ASSERT_LE(column.points.size(), size_t(summary.maxPoints));
    }
  };
  for (CellScanData2* source : {&multi, &single}) {
    for (const bool compress : {false, true}) {
      std::string error;
      ASSERT_TRUE(CellDataFileWrite(testruns::Request(compress), *source, *source, path, error)) << error;
      // Must be read before the first check, which removes the file at this path and writes
      // spoiled bytes in its place.
      const std::vector<uint8_t> bytes = testruns::FileBytes(path);
      for (size_t length = 0; length < bytes.size(); ++length)
        check(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)),
              "cut at " + std::to_string(length));
      for (size_t at = 0; at + 4 <= bytes.size(); at += 2) {
        for (const uint32_t huge : {0xFFFFu, 0x7FFFFFFFu}) {
          std::vector<uint8_t> corrupt = bytes;
          std::memcpy(corrupt.data() + at, &huge, huge > 0xFFFF ? 4 : 2);
          check(corrupt, "corrupt at " + std::to_string(at));
        }
      }
    }
  }
}

// The bytes entry collects what the path entry shows: the same texts, codes
// and order, and the single-wavelength question left to the caller.
TEST_F(CellDataFileReader, BytesEntryCollectsTheMessagesThePathEntryShows) {
  CellScanData2 run = testruns::EquilibriumRun();
  std::string error;
  const std::string path = (dir_ / "whole.abr").string();
  ASSERT_TRUE(CellDataFileWrite(testruns::Request(false), run, run, path, error)) << error;
  std::vector<uint8_t> bytes = testruns::FileBytes(path);
  ByteReader indexReader(bytes);
  CellFileIndex index;
  ASSERT_TRUE(CellFileIndexGet(indexReader, index));
  bytes.resize(static_cast<size_t>(index.sectionOffset[int(CellFileSection::raw)]) + 10);  // inside the scans
  const std::string cut = Write(bytes, "cut.abr");

  const ExperimentDatabase database;
  CellDataReadOptions options;
  options.database = &database;
  // Gets the same path as the file on disk, because the message texts show the name and folder and
  // are compared word for word below.
  const CellDataLoadResult parsed = CellDataFileLoadBytes(cut, bytes, options);
  EXPECT_TRUE(answerer_.messages().empty());
  ASSERT_FALSE(parsed.diagnostics.empty());
  // The index and the first sections are intact, so a run is returned along with the error code.
  // Contrast the noise further down, where nothing can be read and the run is null.
  EXPECT_NE(parsed.run, nullptr);

  std::unique_ptr<CellScanData2> loaded;
  EXPECT_EQ(Load(cut, loaded), parsed.code);
  // Equal counts come first, so the loop can't run past either list; then each text and icon is
  // compared in order.
  ASSERT_EQ(answerer_.messages().size(), parsed.diagnostics.size());
  for (size_t k = 0; k < parsed.diagnostics.size(); ++k) {
    EXPECT_EQ(answerer_.messages()[k].text, parsed.diagnostics[k].text);
    EXPECT_EQ(answerer_.messages()[k].icon, parsed.diagnostics[k].icon);
  }

  // Bytes that are no cell data file at all.
  const std::vector<uint8_t> noise(64, 0xA5);
  const CellDataLoadResult none = CellDataFileLoadBytes("noise.abr", noise, options);
  EXPECT_NE(none.code, kCellReadOk);
  EXPECT_EQ(none.run, nullptr);
  ASSERT_EQ(none.diagnostics.size(), 1u);
  EXPECT_EQ(none.diagnostics[0].caption, "Brunvel");
  EXPECT_EQ(none.diagnostics[0].icon, PromptIcon::Error);
}

// With tracing on, the reader names each scan's radius words, every column's
// point count and the form its values were stored in; the lines that do not
// fit a file's layout stay out.
TEST_F(CellDataFileReader, TracesTheLayoutOfEachScanWhileTracing) {
  OldFile single;
  single.scans = {SingleScan(4, 20)};
  OldFile withRadii;
  withRadii.version = 15;
  withRadii.multiWavelength = true;
  withRadii.format = 3;
  withRadii.wavelengths = {230, 280};
  withRadii.scans = {MultiScan(1, 2, 6)};
  OldFile equispaced;
  equispaced.version = 17;
  equispaced.multiWavelength = true;
  equispaced.radiiEquispacedFlag = true;
  equispaced.wavelengths = {2500, 2600, 2800};
  equispaced.scans = {MultiScan(1, 3, 5), MultiScan(2, 3, 5)};
  struct Case {
    const char* name;
    // Holds a reference to one of the files above, which must therefore stay alive as long as the
    // cases.
    const OldFile& file;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"single wavelength", single, {"SWL signal\nr0\nradiusD\nyIn\n"}, {"yStdDev", "MWL "}},
      {"radii in every column",
       withRadii,
       {"Scan 0 radius0=5900 rStep=0 radius1=0 (vn=15)\n",
        "MWL 1/2 before nRadii\nMWL 1/2 signal  nRadii=6\nRadii (float)\nSignal (float)\n"},
       {"SWL signal", "Intensity"}},
      {"equispaced radii",
       equispaced,
       {"Scan 1 radius0=5900 rStep=0 radius1=7100 (vn=17)\n", "MWL 2/3 signal  nRadii=5\nSignal (float)\n"},
       {"Radii (float)"}},
  };
  // Remembers the state from before the test, as tracing is a setting of the whole program and may
  // have been switched on for the run.
  const bool wasTracing = TraceEnabled();
  for (const Case& c : cases) {
    std::unique_ptr<CellScanData2> run;
    const std::string path = Write(OldFileBytes(c.file, c.file.version >= 17), std::string(c.name) + ".abr");
    TraceEnable(true);
    ::testing::internal::CaptureStderr();
    // Capturing surrounds the load alone, and tracing is put back before the first check. A
    // failing ASSERT would otherwise leave both switched on for the tests that follow.
    const int code = Load(path, run);
    const std::string traced = ::testing::internal::GetCapturedStderr();
    TraceEnable(wasTracing);
    ASSERT_EQ(code, kCellReadOk) << c.name;
    for (const std::string& line : c.present) EXPECT_NE(traced.find(line), std::string::npos) << c.name << ": " << line;
    for (const std::string& line : c.absent) EXPECT_EQ(traced.find(line), std::string::npos) << c.name << ": " << line;
  }
}

// kNone marks a value as missing. The fill replaces such values and leaves the given ones, here
// the viscosity 1.02 and the pH 6.5, as they are. It returns false when something had to be filled
// in and true when all values were there.
TEST(CellDataFileSolventValues, MissingValuesTakeTheirDefaults) {
  constexpr double kNone = -9.87654e-35;
  PreferenceSet preferences;
  preferences.ComprChoiceSE = 2;
  preferences.ComprValueSE = 4.5e-5;
  const ScanReadSettings settings = ScanReadSettingsFromPreferences(preferences);
  double density = kNone, visc = 1.02, compr = kNone, psv = kNone, pH = 6.5;
  EXPECT_FALSE(SolventValueDefaultsFill(3, density, visc, compr, psv, pH, settings));
  EXPECT_EQ(density, 0.99823);
  EXPECT_EQ(visc, 1.02);
  EXPECT_EQ(compr, 4.5e-5);
  EXPECT_EQ(psv, 0.725);
  EXPECT_EQ(pH, 6.5);
  // Only the compressibility is made missing again; the others hold values from the first call.
  // The SE choice of 2 applies to kind 3, so for kind 4 the preference value is not used and the
  // result is 0.
  compr = kNone;
  SolventValueDefaultsFill(4, density, visc, compr, psv, pH, settings);  // velocity: choice not 2
  EXPECT_EQ(compr, 0.0);
  // The 0.0 filled in just before counts as a value, not as missing, so nothing is left to fill.
  EXPECT_TRUE(SolventValueDefaultsFill(4, density, visc, compr, psv, pH, settings));

  // From the experiment information: kinds 3, 2, 41, 5 and 13 in the database's fields.
  CellScanData2 run;
  // The position in this list ties a database field to its kind. Position 0 is a filler, so the
  // loop starts at 1 and stores 0.5 * k: density, kind 3 at position 1, gets 0.5, and pH, kind 13
  // at position 5, gets 2.5.
  const std::vector<int32_t> kinds = {0, 3, 2, 41, 5, 13};
  for (int k = 1; k < 6; ++k) run.ExperimentFieldSet(kinds[k], 1, 0.5 * k, false, kinds);
  EXPECT_TRUE(run.SolventValuesGet(1, density, visc, compr, psv, pH, kinds, settings));
  EXPECT_EQ(density, 0.5);
  EXPECT_EQ(pH, 2.5);
}

}  // namespace
}  // namespace brunvel
