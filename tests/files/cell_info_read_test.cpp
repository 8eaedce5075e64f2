// CellInfoRead: the stored record of every format version, laid out by the
// offsets of its version (written here field by field), read into the
// current record with its defaults and bad-scan lists.
#include <gtest/gtest.h>

#include <cstring>

#include "files/cell_data_file_format.h"
#include "files/cell_info.h"

namespace brunvel {
namespace {

// A stored record of the given size, fields placed at their offsets.
class Record {
 public:
  // Starts zeroed, so fields a test does not set read as 0 and copied texts end at the next zero
  // byte.
  explicit Record(size_t size) : bytes_(size, 0) {}
  // T sets the stored width, so integers need it spelled out: put(28, 3) would write four bytes
  // where the field has two. The value has to lie inside the current size, as put does not grow
  // the record.
  template <class T>
  Record& put(size_t offset, T value) {
    std::memcpy(bytes_.data() + offset, &value, sizeof value);  // the test machine is little-endian
    return *this;
  }
  Record& text(size_t offset, const char* text) {
    std::memcpy(bytes_.data() + offset, text, std::strlen(text));
    return *this;
  }
  // Appends int16 values (a bad-scan list after the record).
  Record& list(std::initializer_list<int16_t> values) {
    for (const int16_t value : values) {
      // Grows first so that put lands inside the buffer. Values go at the current end, so the
      // record must have its full size before the first list call.
      bytes_.resize(bytes_.size() + 2);
      put(bytes_.size() - 2, value);
    }
    return *this;
  }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

struct ReadResult {
  int code = -1;
  CellInfo info;
  CellFileIndex index = CellFileIndexNew(0);
  StructureHeader found;
  size_t consumed = 0;
};

// Resets the info before the read, so that fields a version does not store show defaults and
// nothing from an earlier case. The offset is taken after the read and tells how far the reader
// went, lists included.
ReadResult Read(int version, std::vector<uint8_t>& bytes) {
  ReadResult result;
  ByteReader in(bytes);
  CellInfoReset(result.info);
  result.code = CellInfoRead(version, in, result.info, result.index, result.found);
  result.consumed = in.offset();
  return result;
}

TEST(CellInfoRead, Version1RangeOfScansAndDefaults) {
  Record record(40);
  record.put(0, 6.01f).put(12, 7.1f).put(16, 6.1f).put(20, 7.0f).put<uint8_t>(24, 3).put<int16_t>(26, 12);
  record.put<int16_t>(28, 3).put<int16_t>(30, 9).put<int16_t>(32, 3).put<char>(36, 'R');
  const ReadResult r = Read(1, record.bytes());
  ASSERT_EQ(r.code, kCellReadOk);
  EXPECT_EQ(r.consumed, 40u);
  // First scan 3, last scan 9 and step 3, the last included, set bits 3, 6 and 9.
  EXPECT_EQ(r.info.scansToPlot[0], (1u << 3) | (1u << 6) | (1u << 9));
  EXPECT_EQ(r.info.xMeniscus[0], 6.01f);
  EXPECT_EQ(r.info.xCellBase[0], 7.1f);
  EXPECT_EQ(r.info.xMeniscus[1], -1.0f);
  EXPECT_EQ(r.info.xFringeLocate[19], -1.0f);
  EXPECT_EQ(r.info.cellNum, 3);
  EXPECT_EQ(r.info.numScansTaken, 12);
  EXPECT_EQ(r.info.scan0Number, -1);
  EXPECT_EQ(r.info.showScansPlotted, 1);
  EXPECT_EQ(r.info.density, 0.99823f);
  EXPECT_EQ(r.info.psv, 0.725f);
  EXPECT_EQ(r.info.inputCellInfoVersion, 1);
  EXPECT_EQ(r.info.dataType, 'R');
  EXPECT_EQ(r.info.developerValues[0], 1.0f);
  // The length is that of the current record, not of the 40 bytes read.
  EXPECT_EQ(r.info.length, 2368);
  EXPECT_EQ(r.index.sectionLength[static_cast<int>(CellFileSection::cellInfo)], 2368);

  Record backwards(40);
  backwards.put<int16_t>(28, 9).put<int16_t>(30, 3).put<int16_t>(32, 3);
  EXPECT_EQ(Read(1, backwards.bytes()).info.scansToPlot[0], 0u);
}

TEST(CellInfoRead, Versions2To6) {
  Record v2(292);
  v2.put(0, 6.0f).put<int16_t>(28, 5).put<uint32_t>(32, 0xF0u).put(160, 5.8f).put<int32_t>(184, 1).put<char>(288, 'I');
  ReadResult r = Read(2, v2.bytes());
  ASSERT_EQ(r.code, kCellReadOk);
  EXPECT_EQ(r.info.nSpeeds, 1);
  for (int k = 1; k < 20; ++k) ASSERT_EQ(r.info.xCellBase[k], -1.0f);
  EXPECT_EQ(r.info.scan0Number, 5);
  // Version 2 stores the mask itself in place of a range: 0xF0 marks scans 4 to 7.
  EXPECT_EQ(r.info.scansToPlot[0], 0xF0u);
  EXPECT_EQ(r.info.plotScaleXmin, 5.8f);
  EXPECT_EQ(r.info.dataType, 'I');

  Record v3(356);
  v3.put(76, 6.5f).put(80, 7.2f).put(184, 0.73f).put<int16_t>(190, 40).put<char>(352, 'P');
  r = Read(3, v3.bytes());
  EXPECT_EQ(r.info.xMeniscus[19], 6.5f);
  EXPECT_EQ(r.info.xCellBase[0], 7.2f);
  EXPECT_EQ(r.info.xJitterAdjust[1], -1.0f);
  // The 20 floats at bytes 0 to 79 are all stored here, so a stored 0 stays 0 and is not replaced
  // by the -1 that version 1 gives unstored slots.
  EXPECT_EQ(r.info.xMeniscus[1], 0.0f);
  EXPECT_EQ(r.info.psv, 0.73f);
  EXPECT_EQ(r.info.numScansTaken, 40);
  EXPECT_EQ(r.info.inputCellInfoVersion, 3);

  Record v4(508);
  v4.put(240, 6.9f).put<int16_t>(342, 7).put(476, 5.9f).put<char>(504, 'F');
  r = Read(4, v4.bytes());
  EXPECT_EQ(r.info.xFringeLocate[0], 6.9f);
  EXPECT_EQ(r.info.numScansTaken, 7);
  EXPECT_EQ(r.info.plotScaleXmin, 5.9f);
  EXPECT_EQ(r.info.dataType, 'F');

  for (const int version : {5, 6}) {
    Record v5(1336);
    v5.put<uint8_t>(0, 2).put(124, 6.1f).put<uint8_t>(470, 7).put<uint8_t>(471, 9).put<int16_t>(630, 300);
    v5.put<char>(628, 'R').text(632, "C:\\runs\\old").put<int16_t>(932, 4);
    r = Read(version, v5.bytes());
    SCOPED_TRACE(version);
    ASSERT_EQ(r.code, kCellReadOk);
    EXPECT_EQ(r.consumed, 1336u);  // no bad-scan list follows
    EXPECT_EQ(r.info.nSpeeds, 2);
    EXPECT_EQ(r.info.xMeniscus[0], 6.1f);
    // Version 5 takes this from byte 470 and version 6 from byte 471; the differing values 7 and 9
    // show which was read. The 300 at byte 630 counts only for version 6.
    EXPECT_EQ(r.info.unused1, version == 5 ? 7 : 9);
    EXPECT_EQ(r.info.simInfoLength, version == 6 ? 300 : 0);
    EXPECT_STREQ(r.info.scanFilePath, "C:\\runs\\old");
    EXPECT_EQ(r.info.nBadScans, 4);
    // The count is kept though no list was read, so it may differ from the size of the set.
    EXPECT_TRUE(r.info.badScanSet.empty());
    EXPECT_EQ(r.info.flags, 0);
  }
}

// The fields of the version 7-18 layout that differ between versions.
Record Version14Layout(size_t size) {
  // Covers offsets up to the first word of scans to plot at 516. Later fields depend on the number
  // of words: 32 end at 516 + 128 = 644, and 307 end at 516 + 1228 = 1744, so callers place those
  // themselves.
  Record record(size);
  record.put<uint8_t>(0, 2).put<int16_t>(4, 30).put<int32_t>(48, 50000).put(124, 6.05f).put(444, 6.1f);
  record.put<int8_t>(464, 4).put<char>(465, 'C').put<int16_t>(466, 60).put<int16_t>(468, 3);
  record.put<uint8_t>(470, kCellEquilibrium | kCellStdDev).put<uint8_t>(472, 20).put<uint8_t>(473, 5);
  record.put<uint8_t>(474, 0x1F).put<int32_t>(476, 30000).put(484, 280.0f).put<uint8_t>(490, 3);
  record.put<uint8_t>(491, 1).put(492, 2.5f).put<uint32_t>(516, 0xAAu);
  return record;
}

TEST(CellInfoRead, Versions7To19) {
  // Versions 7-12: 978 bytes, 32 words of scans to plot, no channel.
  Record v7 = Version14Layout(978);
  v7.put<uint32_t>(516 + 31 * 4, 0x55u).put(644, 5.9f).put<char>(672, 'P').put<uint8_t>(673, 9);
  v7.text(676, "/old/path").text(686, "/blanks").put<int16_t>(976, 2).list({4, 1});
  ReadResult r = Read(9, v7.bytes());
  ASSERT_EQ(r.code, kCellReadOk);
  EXPECT_EQ(r.consumed, 982u);
  EXPECT_EQ(r.info.channel, 0);
  EXPECT_EQ(r.info.cellNum, 4);
  EXPECT_EQ(r.info.scanAtSpeed[1], 30);
  EXPECT_EQ(r.info.speedForScans[1], 50000);
  EXPECT_EQ(r.info.numScansTaken, 60);
  EXPECT_EQ(r.info.nDeletedScanPoints, 3);
  EXPECT_EQ(r.info.unused3, 1);
  EXPECT_EQ(r.info.developerValues[0], 2.5f);
  EXPECT_EQ(r.info.scansToPlot[31], 0x55u);
  EXPECT_EQ(r.info.scansToPlot[32], 0u);
  EXPECT_EQ(r.info.plotScaleXmin, 5.9f);
  EXPECT_EQ(r.info.inputCellInfoVersion, 9);
  EXPECT_EQ(std::string(r.info.scanFilePath + 10), "/blanks");  // the blanks' path after the first text stays
  EXPECT_EQ(r.info.badScanSet, (std::set<int16_t>{1, 4}));
  // This number does not follow the file version: files of version 9, 16, 18 and 19 give 12, 16,
  // 14 and 15, so the two must not be compared.
  EXPECT_EQ(r.found.vn, 12);
  EXPECT_EQ(r.found.vnRequired, 548);

  // Version 13: the version-14 layout, 402 unused bytes, then the list; channel and unused3 do not count.
  Record v13 = Version14Layout(2480);
  v13.put<char>(1772, 'R').put<int16_t>(2076, 1).list({7});
  r = Read(13, v13.bytes());
  ASSERT_EQ(r.code, kCellReadOk);
  EXPECT_EQ(r.consumed, 2482u);
  EXPECT_EQ(r.info.channel, 0);
  EXPECT_EQ(r.info.unused3, 0);
  EXPECT_EQ(r.info.badScanSet, (std::set<int16_t>{7}));

  // Versions 14-17 keep the channel; the path is cut at its terminator.
  Record v14 = Version14Layout(2078);
  v14.put<uint32_t>(516 + 306 * 4, 0x80000000u).put(1744, 5.95f).put<int32_t>(1768, 1).put<char>(1772, 'E');
  // The path ends before byte 1785 and the junk sits 14 bytes into the field, past the terminator,
  // so that place has to come back as 0. Version 9 above keeps such a tail.
  v14.put<int16_t>(1774, 500).text(1776, "/new/path").text(1790, "junk").put<int16_t>(2076, 0);
  r = Read(16, v14.bytes());
  ASSERT_EQ(r.code, kCellReadOk);
  EXPECT_EQ(r.consumed, 2078u);
  EXPECT_EQ(r.info.channel, 'C');
  EXPECT_EQ(r.info.scansToPlot[306], 0x80000000u);
  EXPECT_EQ(r.info.plotScaleXmin, 5.95f);
  EXPECT_EQ(r.info.showScansPlotted, 1);
  EXPECT_EQ(r.info.dataType, 'E');
  EXPECT_EQ(r.info.simInfoLength, 500);
  EXPECT_STREQ(r.info.scanFilePath, "/new/path");
  EXPECT_EQ(r.info.scanFilePath[14], 0);
  EXPECT_EQ(r.found.vn, 16);

  // Version 18: the list after the record and again as the badScanList section.
  Record v18 = Version14Layout(2078);
  // The count 2 applies to both lists: the first fills bytes 2078 to 2081, the section starts at
  // 2082 and takes 4 bytes, and the set is the union, with 5 once.
  v18.put<int16_t>(2076, 2).list({3, 5}).list({5, 8});
  r = Read(18, v18.bytes());
  ASSERT_EQ(r.code, kCellReadOk);
  EXPECT_EQ(r.info.badScanSet, (std::set<int16_t>{3, 5, 8}));
  EXPECT_EQ(r.info.inputCellInfoVersion, 18);
  EXPECT_EQ(r.found.vn, 14);
  EXPECT_EQ(r.found.length, 2096);
  EXPECT_EQ(r.index.sectionOffset[static_cast<int>(CellFileSection::badScanList)], 2082);
  EXPECT_EQ(r.index.sectionLength[static_cast<int>(CellFileSection::badScanList)], 4);

  // Version 19: the current image; duplicates in the list collapse while nBadScans stays.
  CellInfo current;
  current.nBadScans = 3;
  current.dataType = 'R';
  current.nSpeeds = 25;  // beyond the stage slots: one stage
  std::vector<uint8_t> image = CellInfoDiskImage(current);
  Record v19(0);
  // Replaces the empty buffer with the full image, so the list lands right after the record. Its
  // three values must match nBadScans, which tells the reader how many to read.
  v19.bytes() = image;
  v19.list({4, 2, 4});
  r = Read(19, v19.bytes());
  ASSERT_EQ(r.code, kCellReadOk);
  EXPECT_EQ(r.info.badScanSet, (std::set<int16_t>{2, 4}));
  EXPECT_EQ(r.info.nBadScans, 3);
  EXPECT_EQ(r.info.nSpeeds, 1);
  EXPECT_EQ(r.found.vn, 15);
  EXPECT_EQ(r.found.length, 2368);
  EXPECT_EQ(r.info.inputCellInfoVersion, 19);
}

TEST(CellInfoRead, ShortRecordOrListAndNegativeCount) {
  // Version 16 needs 2078 bytes before any list.
  Record shortRecord(2000);
  EXPECT_EQ(Read(16, shortRecord.bytes()).code, kCellReadIncomplete);
  Record noList = Version14Layout(2078);
  // Five entries need 10 bytes and 4 are there.
  noList.put<int16_t>(2076, 5).list({1, 2});
  EXPECT_EQ(Read(16, noList.bytes()).code, kCellReadIncomplete);
  Record negative = Version14Layout(2078);
  negative.put<int16_t>(2076, -3).list({1, 2});
  // A negative count is corrupt, not incomplete: no additional bytes could make it readable.
  EXPECT_EQ(Read(16, negative.bytes()).code, kCellReadCorrupt);
}

}  // namespace
}  // namespace brunvel
