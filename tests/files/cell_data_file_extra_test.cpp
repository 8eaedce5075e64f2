// The blank-scan and deconvolution blocks of the extra data: the stored bytes
// pinned, the rules for settings the record has no room for, and the blank
// settings of old files taken from CellInfo.
#include "files/cell_data_file_extra.h"

#include <gtest/gtest.h>

#include <cstring>

#include "files/cell_data_file_format.h"
#include "tests/support/stored_bytes.h"

namespace brunvel {
namespace {

using testing::StoredAt;

TEST(CellDataFileExtra, BlankBlockBytesAndReadBack) {
  // 20 data scans, all averaged; one blank set of 5 scans, all averaged, from a run whose first scan is 1.
  BlankInfo blank;
  blank.nDataScans = 20;
  blank.dataScansToAverage[0] = (1u << 20) - 1;
  blank.nBlankSets = 1;
  blank.nBlankScans = 5;
  blank.blankSets[0].nScans = 5;
  blank.blankSets[0].firstScanNumber = 1;
  blank.blankSets[0].scansToAverage[0] = 0x1F;
  std::strcpy(blank.blankSets[0].sourcePath, "/runs/blank");
  ByteWriter out;
  std::string error;
  ASSERT_TRUE(ExtraDataBlankBlockPut(out, blank, error));
  const auto& b = out.bytes();
  ASSERT_EQ(b.size(), 4u + 18 + 11);
  EXPECT_EQ(StoredAt<uint16_t>(b, 0), 2);
  EXPECT_EQ(StoredAt<uint16_t>(b, 2), 18 + 11);
  EXPECT_EQ(StoredAt<uint16_t>(b, 4), 20);
  EXPECT_EQ(b[6], 1);
  EXPECT_EQ(b[7], 0);
  EXPECT_EQ(StoredAt<uint32_t>(b, 8), 0xFFFFFu);
  EXPECT_EQ(StoredAt<uint16_t>(b, 12), 5);
  EXPECT_EQ(StoredAt<int16_t>(b, 14), 1);
  EXPECT_EQ(StoredAt<uint32_t>(b, 16), 0x1Fu);
  EXPECT_EQ(StoredAt<uint16_t>(b, 20), 11);
  EXPECT_EQ(std::string(b.begin() + 22, b.end()), "/runs/blank");

  ExtraDataContent content;  // blankFlags stays as the record had it
  ASSERT_EQ(ExtraDataDecode(b, content), kCellReadOk);
  EXPECT_TRUE(content.blankSettingsMet);
  EXPECT_EQ(content.tagBits, 1u << 2);
  EXPECT_EQ(std::memcmp(&content.blankInfo, &blank, sizeof blank), 0);

  // A data-scan bit set of all zeros stands for every data scan averaged.
  std::vector<uint8_t> zero = b;
  zero[8] = zero[9] = zero[10] = 0;
  ExtraDataContent again;
  ASSERT_EQ(ExtraDataDecode(zero, again), kCellReadOk);
  EXPECT_EQ(again.blankInfo.dataScansToAverage[0], 0xFFFFFu);

  // More sets or scans than the record holds are refused on both sides.
  std::vector<uint8_t> fourSets = b;
  fourSets[6] = 4;
  EXPECT_EQ(ExtraDataDecode(fourSets, again), kCellReadExtraDataLength);
  std::vector<uint8_t> bigSet = b;
  bigSet[12] = 225;
  EXPECT_EQ(ExtraDataDecode(bigSet, again), kCellReadExtraDataLength);
  blank.blankSets[0].nScans = 225;
  ByteWriter refused;
  EXPECT_FALSE(ExtraDataBlankBlockPut(refused, blank, error));
  EXPECT_NE(error.find("224"), std::string::npos);
  // A block whose length runs past the data.
  std::vector<uint8_t> longBlock = b;
  longBlock[2] += 1;
  EXPECT_EQ(ExtraDataDecode(longBlock, again), kCellReadExtraDataLength);
  // A block that ends before its source path (under the sanitizers this
  // also shows that no copy is made from the missing bytes).
  std::vector<uint8_t> cut(b.begin(), b.begin() + 22);
  cut[2] = 18;
  EXPECT_EQ(ExtraDataDecode(cut, again), kCellReadExtraDataLength);
}

TEST(CellDataFileExtra, DeconvolutionBlockKeepsTenSpeciesAndShortNames) {
  std::vector<DeconvSpecies> species(12);
  for (int i = 0; i < 12; ++i) {
    std::snprintf(species[i].name, sizeof species[i].name, "Species %02d", i);
    std::snprintf(species[i].extCoeffPath, sizeof species[i].extCoeffPath, "/ext/%d.txt", i);
    std::snprintf(species[i].outputFileName, sizeof species[i].outputFileName, "out%d.abr", i);
  }
  ByteWriter out;
  std::string error;
  ASSERT_TRUE(ExtraDataDeconvolutionBlockPut(out, 12, species, "mix", error));
  ExtraDataContent content;
  ASSERT_EQ(ExtraDataDecode(out.bytes(), content), kCellReadOk);
  EXPECT_EQ(content.tagBits, 1u << 3);
  EXPECT_EQ(content.nDeconvSpecies, 10);
  EXPECT_EQ(content.deconvText, "mix");
  EXPECT_STREQ(content.deconvSpecies[9].name, "Species 09");
  EXPECT_STREQ(content.deconvSpecies[9].extCoeffPath, "/ext/9.txt");
  EXPECT_STREQ(content.deconvSpecies[9].outputFileName, "out9.abr");
  EXPECT_EQ(content.deconvSpecies[9].concUnit, 99);

  EXPECT_FALSE(ExtraDataDeconvolutionBlockPut(out, 1, species, std::string(261, 'x'), error));

  // A stored name longer than the record's 24 characters is cut.
  ByteWriter named;
  const std::string longName = "A species name of thirty chars";
  named.field(uint16_t{3});
  named.field(static_cast<uint16_t>(6 + 2 + longName.size() + 4));
  named.field(uint8_t{1});
  named.pad(3);
  named.field(uint16_t{0});
  named.field(static_cast<uint16_t>(longName.size()));
  named.raw({reinterpret_cast<const uint8_t*>(longName.data()), longName.size()});
  named.field(uint16_t{0});
  named.field(uint16_t{0});
  ExtraDataContent one;
  ASSERT_EQ(ExtraDataDecode(named.bytes(), one), kCellReadOk);
  EXPECT_STREQ(one.deconvSpecies[0].name, "A species name of thirty");
  // A stored text of 261 characters: code 11.
  std::vector<uint8_t> bytes = out.bytes();
  bytes[8] = 0x05;
  bytes[9] = 0x01;
  EXPECT_EQ(ExtraDataDecode(bytes, content), kCellReadDeconvolutionText);
}

TEST(CellDataFileExtra, BlankSettingsOfOldFilesFromCellInfo) {
  CellInfo info;
  info.flags = kCellEquilibrium;
  info.nDataScans = 6;
  info.nBlankScans = 3;
  info.blanksToAverage = 0b101;
  std::memcpy(info.scanFilePath, "/runs/data\0/runs/blanks", 23);
  BlankInfo blank;
  ExtraDataFromCellInfo(info, blank);
  EXPECT_EQ(blank.blankFlags, 1);
  EXPECT_EQ(blank.nDataScans, 6);
  EXPECT_EQ(blank.dataScansToAverage[0], 0x3Fu);
  EXPECT_EQ(blank.nBlankSets, 1);
  EXPECT_EQ(blank.nBlankScans, 3);
  EXPECT_EQ(blank.blankSets[0].nScans, 3);
  EXPECT_EQ(blank.blankSets[0].scansToAverage[0], 0b101u);
  EXPECT_STREQ(blank.blankSets[0].sourcePath, "/runs/blanks");

  info.flags = 0;
  info.nBlankScans = 0;
  ExtraDataFromCellInfo(info, blank);
  EXPECT_EQ(blank.nBlankSets, 0);
  EXPECT_EQ(blank.blankSets[0].sourcePath[0], 0);
}

}  // namespace
}  // namespace brunvel
