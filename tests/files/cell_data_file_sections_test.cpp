// Bad-scan list, deleted points, extra-data head and blocks, adjustments:
// stored sizes, round trips, limits and corrupt counts.
#include "files/cell_data_file_sections.h"

#include <gtest/gtest.h>

#include "files/cell_data_file_format.h"
#include "files/cell_data_file_scans.h"
#include "tests/support/stored_bytes.h"

namespace brunvel {
namespace {

using testing::StoredAt;

// Writes sections of a cell data file through a ByteWriter, checks bytes at fixed offsets, then
// reads them back through a ByteReader. Bad-scan, deleted-point and adjustment reads take their
// counts as arguments and must refuse counts the bytes cannot hold. Extra data stores its own
// lengths, filled in afterwards: begin a block, write it, end it, and patch the total last. Output
// containers are reused between reads, so the empty checks show that a failed read clears old
// results.
TEST(CellDataFileSections, BadScanListAscendingAndCountChecked) {
  ByteWriter out;
  BadScanListPut(out, {9, 2, 5});
  ASSERT_EQ(out.offset(), 6u);
  EXPECT_EQ(StoredAt<int16_t>(out.bytes(), 0), 2);
  EXPECT_EQ(StoredAt<int16_t>(out.bytes(), 4), 9);
  std::set<int16_t> back;
  ByteReader in(out.bytes());
  ASSERT_TRUE(BadScanListGet(in, 3, back));
  EXPECT_EQ(back, (std::set<int16_t>{2, 5, 9}));
  for (const int count : {-1, 4, 32767}) {
    ByteReader bad(out.bytes());
    EXPECT_FALSE(BadScanListGet(bad, count, back)) << count;
    EXPECT_TRUE(back.empty());
  }
}

TEST(CellDataFileSections, DeletedPointsBothEntrySizes) {
  const std::vector<ScanMark> points = {{0, 4, 0}, {3, 9999, 2499}};
  ByteWriter out;
  DeletedPointsPut(out, points);
  ASSERT_EQ(out.offset(), 24u);
  // An entry is three int32 words: scan index, point, column. The second entry therefore starts at
  // byte 12 and its column is at 20.
  EXPECT_EQ(StoredAt<int32_t>(out.bytes(), 12), 3);
  EXPECT_EQ(StoredAt<int32_t>(out.bytes(), 20), 2499);
  std::vector<ScanMark> back;
  ByteReader in(out.bytes());
  ASSERT_TRUE(DeletedPointsGet(in, 2, true, back));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].point, 9999);
  EXPECT_EQ(back[1].column, 2499);

  ByteReader old(out.bytes());  // 8-byte entries of older files: three of them fit
  // Read as pairs, the six words 0, 4, 0, 3, 9999, 2499 become (0, 4), (0, 3) and (9999, 2499);
  // the column, which this form does not store, must come back as 0.
  ASSERT_TRUE(DeletedPointsGet(old, 3, false, back));
  EXPECT_EQ(back[1].scanIndex, 0);  // the first entry's column word read as a scan index
  EXPECT_EQ(back[2].column, 0);

  ByteReader shortIn(out.bytes());
  EXPECT_FALSE(DeletedPointsGet(shortIn, 3, true, back));
  EXPECT_TRUE(back.empty());
}

TEST(CellDataFileSections, DeletedPointsOutOfRangeDropped) {
  std::vector<ScanMark> points = {{0, 0, 0},     {4, 1, 0},    {5, 1, 0},    {-1, 1, 0},
                                  {1, 10000, 0}, {1, -1, 0},   {1, 2, 2500}, {1, 2, -1}};
  // With 5 scans the valid scan indexes are 0 to 4, so index 4 stays and 5 goes. The result counts
  // the entries removed, and the two kept ones close up in place.
  EXPECT_EQ(DeletedPointsKeepValid(points, 5), 6);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1].scanIndex, 4);
}

TEST(CellDataFileSections, ExtraDataHeadAndBlocks) {
  ByteWriter out;
  const size_t lengthAt = ExtraDataHeadPut(out);
  EXPECT_EQ(lengthAt, 12u);
  const size_t blankAt = ExtraDataBlockBegin(out, kExtraDataTagBlankSettings);
  out.field(int32_t{77});
  ASSERT_TRUE(ExtraDataBlockEnd(out, blankAt));
  const size_t deconvAt = ExtraDataBlockBegin(out, kExtraDataTagDeconvolution);
  ASSERT_TRUE(ExtraDataBlockEnd(out, deconvAt));
  // Must follow the last block's end, since the total covers everything after the 16-byte head: 4
  // + 4 for the first block and 4 + 0 for the second give 12.
  ASSERT_TRUE(ExtraDataLengthPatch(out, lengthAt));
  const auto& bytes = out.bytes();
  ASSERT_EQ(bytes.size(), 16u + 8 + 4);
  EXPECT_EQ(StoredAt<int32_t>(bytes, 0), 1);
  EXPECT_EQ(StoredAt<int32_t>(bytes, 4), 8);
  EXPECT_EQ(StoredAt<int32_t>(bytes, 8), 790);
  EXPECT_EQ(StoredAt<int32_t>(bytes, 12), 12);
  EXPECT_EQ(StoredAt<uint16_t>(bytes, 18), 4);

  std::vector<ExtraDataBlock> blocks;
  const auto data = std::span<const uint8_t>(bytes).subspan(16);
  ASSERT_TRUE(ExtraDataBlocksSplit(data, blocks));
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].tag, kExtraDataTagBlankSettings);
  ASSERT_EQ(blocks[0].bytes.size(), 4u);
  EXPECT_EQ(blocks[0].bytes[0], 77);
  EXPECT_EQ(blocks[1].tag, kExtraDataTagDeconvolution);
  EXPECT_TRUE(blocks[1].bytes.empty());

  for (size_t cut = 1; cut < data.size(); ++cut) {
    if (cut == 8) continue;  // the first block alone is whole
    // Cuts 9 to 11 break the second block's header after a whole first block, and even that first
    // block must not be left in the result.
    ASSERT_FALSE(ExtraDataBlocksSplit(data.first(cut), blocks)) << cut;
    ASSERT_TRUE(blocks.empty());
  }

  ByteWriter big;
  const size_t bigAt = ExtraDataBlockBegin(big, 2);
  big.pad(65536);
  EXPECT_FALSE(ExtraDataBlockEnd(big, bigAt));  // would not fit the 16-bit length
}

TEST(CellDataFileSections, ExtraDataOfEachVersion) {
  ByteWriter current;
  const size_t lengthAt = ExtraDataHeadPut(current);
  const size_t blockAt = ExtraDataBlockBegin(current, kExtraDataTagBlankSettings);
  current.field(uint32_t{0xDEADBEEF});
  ASSERT_TRUE(ExtraDataBlockEnd(current, blockAt));
  ASSERT_TRUE(ExtraDataLengthPatch(current, lengthAt));
  current.field(uint8_t{0x55});  // the next section
  std::vector<uint8_t> data;
  {
    ByteReader in(current.bytes());
    ASSERT_EQ(ExtraDataRead(in, 19, data), kCellReadOk);
    EXPECT_EQ(data.size(), 8u);
    EXPECT_EQ(in.offset(), 24u);
  }
  {
    ByteReader in(std::span<const uint8_t>(current.bytes()).subspan(12));  // versions 12-18: the length alone
    ASSERT_EQ(ExtraDataRead(in, 18, data), kCellReadOk);
    EXPECT_EQ(data.size(), 8u);
    ByteReader none(current.bytes());
    ASSERT_EQ(ExtraDataRead(none, 11, data), kCellReadOk);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(none.offset(), 0u);
  }
  // The 5000 bytes that follow cover 4097, so that length is refused for its size and not for
  // missing data.
  for (const uint32_t length : {4097u, 0xFFFFFFFFu}) {
    ByteWriter big;
    big.field(length);
    big.pad(5000);
    ByteReader in(big.bytes());
    EXPECT_EQ(ExtraDataRead(in, 15, data), kCellReadExtraDataLength) << length;
  }
  for (size_t cut = 0; cut < 24; ++cut) {
    ByteReader in(std::span<const uint8_t>(current.bytes()).first(cut));
    ASSERT_EQ(ExtraDataRead(in, 19, data), kCellReadIncomplete) << cut;
    ASSERT_TRUE(data.empty());
  }
}

TEST(CellDataFileSections, AdjustmentsColumnByColumn) {
  CellFileAdjustments adjustments;
  adjustments.columnCount = 3;
  adjustments.scanCount = 2;
  adjustments.jitter = {0.1f, 0.2f, 1.1f, 1.2f, 2.1f, 2.2f};
  adjustments.fringe = {0, 1, 10, 11, -20, -21};
  ByteWriter out;
  ASSERT_TRUE(AdjustmentsPut(out, adjustments));
  const auto& bytes = out.bytes();
  ASSERT_EQ(bytes.size(), 3u * 2 * 5);
  // Jitter is indexed as column * scanCount + scan: 1 * 2 + 0 is float 2, at byte 8. The fringe
  // bytes start after all 6 floats, at 24, where column 2, scan 0 is byte 4.
  EXPECT_EQ(StoredAt<float>(bytes, 8), 1.1f);  // column 1, scan 0
  EXPECT_EQ(static_cast<int8_t>(bytes[24 + 4]), -20);

  CellFileAdjustments back;
  ByteReader in(bytes);
  ASSERT_TRUE(AdjustmentsGet(in, 3, 2, back));
  EXPECT_EQ(back.jitter, adjustments.jitter);
  EXPECT_EQ(back.fringe, adjustments.fringe);

  ByteWriter none;  // no scans: an empty section
  ASSERT_TRUE(AdjustmentsPut(none, CellFileAdjustments{1, 0, {}, {}}));
  EXPECT_EQ(none.offset(), 0u);

  for (const auto& [columns, scans] : std::vector<std::pair<int, int>>{
           {3, 3}, {kCellFileMaxColumns + 1, 0}, {1, kCellFileMaxScans + 1}, {-1, 1}, {kCellFileMaxColumns, kCellFileMaxScans}}) {
    // Three by three needs 45 bytes of the 30 present, while a column count above the limit with 0
    // scans needs none, so the limit itself has to refuse it.
    ByteReader bad(bytes);
    EXPECT_FALSE(AdjustmentsGet(bad, columns, scans, back)) << columns << " " << scans;
    EXPECT_TRUE(back.jitter.empty());
  }
  adjustments.fringe.pop_back();
  ByteWriter refused;
  // Five fringe values do not match 3 * 2, and the refusal must come before anything is written.
  EXPECT_FALSE(AdjustmentsPut(refused, adjustments));
  EXPECT_EQ(refused.offset(), 0u);
}

}  // namespace
}  // namespace brunvel
