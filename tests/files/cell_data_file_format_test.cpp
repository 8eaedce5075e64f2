// The fixed records of a cell data file: sizes and field offsets pinned to
// the stored layout, round trips, and short inputs refused.
#include "files/cell_data_file_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/stored_bytes.h"

namespace brunvel {
namespace {

using testing::StoredAt;

// The index is 472 bytes: identifier, version, length and required version in bytes 0 to 15, the
// 64-bit flags at 16, then one 16-byte pair of offset and length for each section from byte 24.
// Section k thus has its offset at 24 + 16k and its length at 32 + 16k. The stored length 460
// counts the bytes after the length field itself, 472 - 12.
TEST(CellDataFileFormat, IndexLayout) {
  // The compression bit and the MWL format share the one flags word. Format 3 shifted into place
  // gives 0x30, and with the compression bit the stored word is 0x31.
  CellFileIndex index = CellFileIndexNew(kIndexCompressed | (uint64_t{3} << kIndexMwlFormatShift));
  // An offset above 32 bits shows that the whole 64-bit value is stored; cut to 32 bits it would
  // come back as 0.
  index.sectionOffset[static_cast<int>(CellFileSection::raw)] = int64_t{5} << 32;
  index.sectionLength[static_cast<int>(CellFileSection::adjustments)] = 77;
  ByteWriter out;
  CellFileIndexPut(out, index);
  const auto& bytes = out.bytes();
  ASSERT_EQ(bytes.size(), size_t{kCellFileIndexBytes});
  EXPECT_EQ(bytes[0], 0x76);
  EXPECT_EQ(bytes[3], 0xAB);
  EXPECT_EQ(StoredAt<int32_t>(bytes, 4), 19);
  EXPECT_EQ(StoredAt<int32_t>(bytes, 8), 460);
  EXPECT_EQ(StoredAt<int32_t>(bytes, 12), 790);
  EXPECT_EQ(StoredAt<uint64_t>(bytes, 16), 0x31u);
  EXPECT_EQ(StoredAt<int64_t>(bytes, 24), -1);  // title absent
  EXPECT_EQ(StoredAt<int64_t>(bytes, 24 + 16 * 10), int64_t{5} << 32);
  EXPECT_EQ(StoredAt<int64_t>(bytes, 32 + 16 * 11), 77);
  // Twelve section pairs end at 24 + 16 * 12 = 216. The remaining 256 bytes are part of the record
  // size and must be written as zeros.
  for (size_t at = 216; at < 472; ++at) ASSERT_EQ(bytes[at], 0) << at;

  ByteReader in(bytes);
  CellFileIndex back;
  ASSERT_TRUE(CellFileIndexGet(in, back));
  EXPECT_EQ(in.offset(), size_t{kCellFileIndexBytes});
  EXPECT_EQ(back.identifier, kCellFileIdentifier);
  EXPECT_EQ(back.fileFormatFlags, index.fileFormatFlags);
  for (int k = 0; k < CellFileIndex::kSections; ++k) {
    EXPECT_EQ(back.sectionOffset[k], index.sectionOffset[k]);
    EXPECT_EQ(back.sectionLength[k], index.sectionLength[k]);
  }
}

// The title is 112 bytes: a 12-byte header, 86 characters of description from byte 12, the date at
// 98 and the time at 106. The header's length 104 leaves out the first two words, 112 - 8.
TEST(CellDataFileFormat, TitleLayout) {
  CellTitle title;
  title.header = {1, 104, 790};
  std::strcpy(title.descr, "Sample 7");
  // Date and time fill their 8 and 6 characters exactly, with no room for a terminator. They are
  // therefore copied and compared by length; a string copy would write one zero too many.
  std::memcpy(title.centrifugeRunDate, "20261214", 8);
  std::memcpy(title.centrifugeRunTime, "101530", 6);
  ByteWriter out;
  CellTitlePut(out, title);
  const auto& bytes = out.bytes();
  ASSERT_EQ(bytes.size(), size_t{kCellTitleBytes});
  EXPECT_EQ(StoredAt<int32_t>(bytes, 0), 1);
  EXPECT_EQ(StoredAt<int32_t>(bytes, 4), 104);
  EXPECT_EQ(StoredAt<int32_t>(bytes, 8), 790);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[12])), "Sample 7");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[98]), 14), "20261214101530");

  ByteReader in(bytes);
  CellTitle back;
  ASSERT_TRUE(CellTitleGet(in, back));
  EXPECT_STREQ(back.descr, "Sample 7");
  EXPECT_EQ(std::memcmp(back.centrifugeRunTime, "101530", 6), 0);
}

// Pins the 376-byte environment record, whose fields mostly keep the values a new CellEnvironment
// starts with. The limit fields start at byte 320, which is 12 header bytes plus the 308 bytes of
// the oldest layout, so moving any field before them would break the reading of old files as well.
TEST(CellDataFileFormat, EnvironmentLayout) {
  CellEnvironment environment;
  environment.pgmRunDate[0] = 26;
  std::strcpy(environment.path, "/home/user/data");
  ByteWriter out;
  CellEnvironmentPut(out, environment);
  const auto& bytes = out.bytes();
  ASSERT_EQ(bytes.size(), size_t{kCellEnvironmentBytes});
  EXPECT_EQ(StoredAt<int32_t>(bytes, 0), 9);
  EXPECT_EQ(StoredAt<int32_t>(bytes, 4), 368);
  EXPECT_EQ(StoredAt<int32_t>(bytes, 12), 0x12345678);
  EXPECT_EQ(StoredAt<int32_t>(bytes, 16), -12345678);
  EXPECT_EQ(StoredAt<float>(bytes, 20), 1.0f);
  EXPECT_EQ(StoredAt<float>(bytes, 32), 3.1415926535f);
  EXPECT_EQ(StoredAt<int16_t>(bytes, 36), 794);
  EXPECT_EQ(StoredAt<int16_t>(bytes, 38), 260);
  EXPECT_EQ(StoredAt<int16_t>(bytes, 40), 9801);
  EXPECT_EQ(StoredAt<int16_t>(bytes, 42), 10000);
  EXPECT_EQ(bytes[50], 26);
  EXPECT_EQ(bytes[56], 4);
  EXPECT_EQ(bytes[58], 10);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[59])), "/home/user/data");
  EXPECT_EQ(bytes[319], 0);
  EXPECT_EQ(StoredAt<uint16_t>(bytes, 320), 95);
  EXPECT_EQ(StoredAt<uint16_t>(bytes, 330), 307);
  EXPECT_EQ(StoredAt<uint16_t>(bytes, 332), 200);
  for (size_t at = 334; at < 376; ++at) ASSERT_EQ(bytes[at], 0) << at;

  ByteReader in(bytes);
  CellEnvironment back;
  // A new environment already holds 200 here. Clearing it first means that the 200 expected below
  // can come only from the stored bytes.
  back.maxBadScans = 0;
  ASSERT_TRUE(CellEnvironmentGet(in, back));
  EXPECT_STREQ(back.path, "/home/user/data");
  EXPECT_EQ(back.maxBadScans, 200);
  EXPECT_EQ(back.testFloat[2], 7E-10f);
}

// Covers the three small records around each scan: its parameters, its entry in the scan table and
// the header before a column. Neighbouring fields get different values, such as 50000 and 50001
// for the two speeds, so that two fields swapped in the layout would show.
TEST(CellDataFileFormat, ScanRecordsLayout) {
  CentrifugeParams params;
  params.speedRpm = 50000;
  params.speedRpmNominal = 50001;
  params.elapsedSec = 3600;
  params.tempDegC = 20.5f;
  params.w2t = 1.25e11f;
  params.waveLengthNm = 280.0f;
  params.waveLengthNum = 2;
  params.scanNum = 17;
  params.nPoints = 500;
  params.iYMin = 3;
  params.iYMax = 499;
  ByteWriter out;
  CentrifugeParamsPut(out, params);
  ASSERT_EQ(out.offset(), size_t{kScanParamsBytes});
  const auto& p = out.bytes();
  EXPECT_EQ(StoredAt<int32_t>(p, 4), 50001);
  EXPECT_EQ(StoredAt<float>(p, 12), 20.5f);
  EXPECT_EQ(StoredAt<float>(p, 20), 280.0f);
  EXPECT_EQ(StoredAt<int16_t>(p, 26), 17);
  EXPECT_EQ(StoredAt<int16_t>(p, 28), 500);
  EXPECT_EQ(StoredAt<int16_t>(p, 32), 499);
  ByteReader paramsIn(p);
  CentrifugeParams paramsBack;
  ASSERT_TRUE(CentrifugeParamsGet(paramsIn, paramsBack));
  EXPECT_EQ(paramsBack.w2t, params.w2t);
  EXPECT_EQ(paramsBack.iYMin, 3);

  ByteWriter table;
  // The three values are 8 bytes each, at 0, 8 and 16. An offset of 1 << 33 lies beyond 4 GiB and
  // would be lost in a 32-bit field.
  ScanTableEntryPut(table, {int64_t{1} << 33, 1234, 5678});
  ASSERT_EQ(table.offset(), size_t{kScanTableEntryBytes});
  EXPECT_EQ(StoredAt<int64_t>(table.bytes(), 8), 1234);
  EXPECT_EQ(StoredAt<int64_t>(table.bytes(), 16), 5678);
  ByteReader tableIn(table.bytes());
  ScanTableEntry entry;
  ASSERT_TRUE(ScanTableEntryGet(tableIn, entry));
  EXPECT_EQ(entry.offset, int64_t{1} << 33);

  ByteWriter column;
  ColumnHeaderPut(column, 0.75f);
  ASSERT_EQ(column.offset(), size_t{kColumnHeaderBytes});
  ByteReader columnIn(column.bytes());
  float timeOffset = 0;
  ASSERT_TRUE(ColumnHeaderGet(columnIn, timeOffset));
  EXPECT_EQ(timeOffset, 0.75f);
}

// The raw header holds the number of times twice, at bytes 0 and 2, then the wavelength count at 4
// and the wavelengths from byte 8, two bytes each. Three wavelengths give 8 + 6 = 14 bytes, and
// the second one, 2805, lies at byte 10.
TEST(CellDataFileFormat, RawHeaderLayoutAndCorruptCount) {
  RawHeader header;
  header.nTimes = 12;
  header.wavelengths = {2300, 2805, 6600};
  ByteWriter out;
  RawHeaderPut(out, header);
  const auto& bytes = out.bytes();
  ASSERT_EQ(bytes.size(), size_t{kRawHeaderFixedBytes + 6});
  EXPECT_EQ(StoredAt<int16_t>(bytes, 0), 12);
  EXPECT_EQ(StoredAt<int16_t>(bytes, 2), 12);
  EXPECT_EQ(StoredAt<uint16_t>(bytes, 4), 3);
  EXPECT_EQ(StoredAt<uint16_t>(bytes, 6), 1);
  EXPECT_EQ(StoredAt<uint16_t>(bytes, 10), 2805);

  {
    std::vector<uint8_t> copies = bytes;
    copies[0] = 99;  // the first copy is not the one read
    ByteReader in(copies);
    RawHeader back;
    ASSERT_TRUE(RawHeaderGet(in, back));
    EXPECT_EQ(back.nTimes, 12);
    EXPECT_EQ(back.wavelengths, header.wavelengths);
  }
  {
    std::vector<uint8_t> corrupt = bytes;
    corrupt[4] = 0xFF;
    corrupt[5] = 0xFF;  // 65535 wavelengths in a 14-byte input
    ByteReader in(corrupt);
    RawHeader back;
    EXPECT_FALSE(RawHeaderGet(in, back));
    // The count asks for 131070 bytes where 6 remain. The vector must still be empty after the
    // refusal, so no space is left taken on the word of a damaged count, and the reader stays in
    // its failed state for whatever is read next.
    EXPECT_TRUE(back.wavelengths.empty());
    EXPECT_FALSE(in.ok());
  }
}

// Three records lie back to back, 472 + 112 + 376 = 960 bytes, and each shorter length is tried.
// The reads are joined with &&, so the first one that lacks bytes ends the chain: a cut at 500
// passes the index and fails in the title.
TEST(CellDataFileFormat, EveryShortInputIsRefused) {
  ByteWriter out;
  CellFileIndexPut(out, CellFileIndexNew(0));
  CellTitle title;
  CellTitlePut(out, title);
  CellEnvironmentPut(out, CellEnvironment{});
  const auto& bytes = out.bytes();
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    ByteReader in(std::span<const uint8_t>(bytes).first(cut));
    CellFileIndex index;
    CellTitle titleBack;
    CellEnvironment environment;
    const bool whole = CellFileIndexGet(in, index) && CellTitleGet(in, titleBack) && CellEnvironmentGet(in, environment);
    ASSERT_FALSE(whole) << cut;
  }
}

// Builds the 32-byte index used up to version 17: first word, version, five 32-bit offsets and a
// 32-bit flags word. The offsets stand in file order; the title, the cell information, the raw
// data and the adjustments are the first, third, fourth and fifth.
std::vector<uint8_t> OldIndex(uint32_t first, int32_t version, int32_t flags) {
  ByteWriter out;
  out.field(first);
  out.field(version);
  for (int32_t offset : {32, 144, 520, 3000, 9000}) out.field(offset);
  out.field(flags);
  return out.take();
}

// Old indexes are converted into the current structure while being read. Sections they don't know
// get offset -1, and the reader must stop exactly behind the layout it found: 32 bytes up to
// version 17, 56 for version 18 and 472 for version 19.
TEST(CellDataFileFormat, IndexOfEveryVersionIsReadAndConverted) {
  const int title = static_cast<int>(CellFileSection::title);
  const int cellInfo = static_cast<int>(CellFileSection::cellInfo);
  const int raw = static_cast<int>(CellFileSection::raw);
  const int adjustments = static_cast<int>(CellFileSection::adjustments);
  const int extraData = static_cast<int>(CellFileSection::extraData);
  for (const int32_t version : {1, 13, 14, 17}) {
    const auto bytes = OldIndex(0x12345678, version, 0x31);  // the first word is not examined
    ByteReader in(bytes);
    CellFileIndex index;
    ASSERT_EQ(CellFileIndexRead(in, index), kCellReadOk) << version;
    EXPECT_EQ(in.offset(), 32u);
    EXPECT_EQ(index.fileFormatVersion, version);
    EXPECT_EQ(index.sectionOffset[title], 32);
    EXPECT_EQ(index.sectionOffset[cellInfo], 520);
    EXPECT_EQ(index.sectionOffset[raw], 3000);
    EXPECT_EQ(index.sectionOffset[adjustments], 9000);
    EXPECT_EQ(index.sectionOffset[extraData], -1);
    EXPECT_EQ(index.sectionLength[title], -1);
    // The same flags word 0x31 is stored for each version, but before version 14 it has no meaning
    // and must come back as 0.
    EXPECT_EQ(index.fileFormatFlags, version >= 14 ? 0x31u : 0u) << version;
  }
  {
    ByteWriter out;
    out.field(kCellFileIdentifier);
    out.field(int32_t{18});
    // Version 18 widens the five offsets and the flags to 64 bits, so the index takes 4 + 4 + 5 *
    // 8 + 8 = 56 bytes.
    for (int64_t offset : {int64_t{56}, int64_t{168}, int64_t{544}, int64_t{1} << 33, (int64_t{1} << 33) + 100})
      out.field(offset);
    out.field(uint64_t{0x35});
    ByteReader in(out.bytes());
    CellFileIndex index;
    ASSERT_EQ(CellFileIndexRead(in, index), kCellReadOk);
    EXPECT_EQ(in.offset(), 56u);
    EXPECT_EQ(index.sectionOffset[raw], int64_t{1} << 33);
    EXPECT_EQ(index.fileFormatFlags, 0x35u);
    EXPECT_EQ(index.sectionLength[title], 112);
    // This length can't be the distance to the next section, since the raw data start at 1 << 33
    // here. The raw section's own length is not known from this index and stays -1.
    EXPECT_EQ(index.sectionLength[cellInfo], 2368);
    EXPECT_EQ(index.sectionLength[raw], -1);
  }
  {
    CellFileIndex written = CellFileIndexNew(kIndexCompressed);
    written.sectionOffset[raw] = 4000;
    ByteWriter out;
    CellFileIndexPut(out, written);
    ByteReader in(out.bytes());
    CellFileIndex index;
    ASSERT_EQ(CellFileIndexRead(in, index), kCellReadOk);
    EXPECT_EQ(in.offset(), 472u);
    EXPECT_EQ(index.sectionOffset[raw], 4000);
    EXPECT_EQ(index.fileFormatFlags, kIndexCompressed);
  }
}

TEST(CellDataFileFormat, IndexRefusals) {
  struct Case {
    uint32_t identifier;
    int32_t version;
    int code;
  };
  // The identifier counts from version 18 on, so a wrong one is refused there although older
  // versions may hold any first word. With the right identifier, a version above 19 means a later
  // program, while zero or a negative number must not slip through as a very old file.
  for (const Case& c : {Case{0x12345678, 19, kCellReadNotRecognized}, Case{0x12345678, 18, kCellReadNotRecognized},
                        Case{kCellFileIdentifier, 20, kCellReadLaterVersion}, Case{kCellFileIdentifier, 0, kCellReadNotRecognized},
                        Case{0x12345678, -5, kCellReadNotRecognized},
                        Case{kCellFileIdentifier, -1984686002, kCellReadNotRecognized}}) {
    CellFileIndex written = CellFileIndexNew(0);
    written.identifier = c.identifier;
    written.fileFormatVersion = c.version;
    ByteWriter out;
    CellFileIndexPut(out, written);
    ByteReader in(out.bytes());
    CellFileIndex index;
    EXPECT_EQ(CellFileIndexRead(in, index), c.code) << c.version;
  }
  // Cut anywhere inside the index of each layout: incomplete, never a read past the end.
  ByteWriter current;
  CellFileIndexPut(current, CellFileIndexNew(0));
  // The layouts are 32, 472 and 56 bytes long. Cuts below 8 bytes lose the version word itself;
  // longer cuts leave a valid version whose layout needs more bytes than there are.
  std::vector<std::vector<uint8_t>> layouts = {OldIndex(0, 17, 0), current.take()};
  ByteWriter v18;
  v18.field(kCellFileIdentifier);
  v18.field(int32_t{18});
  v18.pad(48);
  layouts.push_back(v18.take());
  for (const auto& bytes : layouts) {
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      ByteReader in(std::span<const uint8_t>(bytes).first(cut));
      CellFileIndex index;
      ASSERT_EQ(CellFileIndexRead(in, index), kCellReadIncomplete) << bytes.size() << " " << cut;
    }
  }
}

TEST(CellDataFileFormat, TitleCurrentLaterAndWithoutHeader) {
  CellTitle title;
  title.header = {1, 104, 790};
  std::memset(title.descr, 'x', sizeof title.descr);  // 86 characters, no terminator
  std::memcpy(title.centrifugeRunDate, "20250101", 8);
  ByteWriter current;
  CellTitlePut(current, title);
  {
    ByteReader in(current.bytes());
    CellTitle back;
    StructureHeader found;
    ASSERT_EQ(CellTitleRead(in, back, found), kCellReadOk);
    // All 86 characters were stored as 'x'. The reader gives up the last one for a terminator, so
    // the description can be used as a C string.
    EXPECT_EQ(std::strlen(back.descr), 85u);
    EXPECT_EQ(found.vn, 1);
    EXPECT_EQ(found.vnRequired, 790);
    EXPECT_EQ(in.offset(), 112u);
  }
  {
    ByteWriter later;
    // Title version 5 is refused, yet the header found is still handed back, since the message to
    // the user needs the required version 800.
    StructureHeaderPut(later, {5, 104, 800});
    later.pad(100);
    ByteReader in(later.bytes());
    CellTitle back;
    StructureHeader found;
    EXPECT_EQ(CellTitleRead(in, back, found), kCellReadLaterVersion);
    EXPECT_EQ(found.vnRequired, 800);
  }
  {
    // The oldest titles are just 86 + 14 = 100 bytes. The header in the structure is then set to
    // the current version 1, while the separate found header describes what the file had: version
    // 0, length 100, required version 300.
    ByteWriter old;  // description, date and time with no header
    const char descr[86] = "Old run";
    old.field(descr);
    old.raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("19990102030405"), 14));
    ByteReader in(old.bytes());
    CellTitle back;
    StructureHeader found;
    ASSERT_EQ(CellTitleRead(in, back, found), kCellReadOk);
    EXPECT_STREQ(back.descr, "Old run");
    EXPECT_EQ(std::memcmp(back.centrifugeRunTime, "030405", 6), 0);
    EXPECT_EQ(back.header.vn, 1);
    EXPECT_EQ(found.vn, 0);
    EXPECT_EQ(found.length, 100);
    EXPECT_EQ(found.vnRequired, 300);
    for (size_t cut = 0; cut < old.offset(); ++cut) {
      ByteReader shortIn(std::span<const uint8_t>(old.bytes()).first(cut));
      ASSERT_EQ(CellTitleRead(shortIn, back, found), kCellReadIncomplete) << cut;
    }
  }
}

// The environment's layout depends on the file version passed in as well as on its header. Three
// stored forms are read: 376 bytes with a header, 364 without one, and 308 without header or limit
// fields.
TEST(CellDataFileFormat, EnvironmentCurrentLaterAndWithoutHeader) {
  CellEnvironment written;
  written.pgmVersion = 700;
  written.maxRxns = 50;
  std::strcpy(written.path, "/data/old");
  ByteWriter current;
  CellEnvironmentPut(current, written);
  const auto& bytes = current.bytes();
  {
    ByteReader in(bytes);
    CellEnvironment back;
    StructureHeader found;
    ASSERT_EQ(CellEnvironmentRead(in, 19, back, found), kCellReadOk);
    EXPECT_EQ(back.maxRxns, 50);
    EXPECT_EQ(found.vn, 9);
  }
  {
    std::vector<uint8_t> later = bytes;
    later[0] = 12;
    later[8] = 0x52;  // vnRequired 850
    later[9] = 0x03;
    ByteReader in(later);
    CellEnvironment back;
    StructureHeader found;
    EXPECT_EQ(CellEnvironmentRead(in, 19, back, found), kCellReadLaterVersion);
    EXPECT_EQ(found.vn, 12);
    EXPECT_EQ(found.vnRequired, 850);
  }
  // Dropping the 12 header bytes turns the current record into the headerless one, because the
  // fields behind the header have the same order: 376 - 12 = 364.
  const auto withoutHeader = std::span<const uint8_t>(bytes).subspan(12);
  {
    ByteReader in(withoutHeader);  // version 8 and later: 364 bytes with the limit fields
    CellEnvironment back;
    StructureHeader found;
    ASSERT_EQ(CellEnvironmentRead(in, 12, back, found), kCellReadOk);
    EXPECT_EQ(in.offset(), 364u);
    EXPECT_EQ(back.testInt[0], 0x12345678);
    EXPECT_EQ(back.pgmVersion, 700);
    EXPECT_STREQ(back.path, "/data/old");
    EXPECT_EQ(back.maxRxns, 50);
    EXPECT_EQ(back.header.vn, 9);
    EXPECT_EQ(found.vn, 8);
    EXPECT_EQ(found.length, 364);
    EXPECT_EQ(found.vnRequired, 362);
  }
  {
    // The stored record had maxRxns 50, but this form ends before the limit fields, so the default
    // has to remain.
    ByteReader in(withoutHeader.first(308));  // before version 8: no limit fields
    CellEnvironment back;
    StructureHeader found;
    ASSERT_EQ(CellEnvironmentRead(in, 7, back, found), kCellReadOk);
    EXPECT_STREQ(back.path, "/data/old");
    EXPECT_EQ(back.maxRxns, 95);  // a new environment's value
    EXPECT_EQ(found.vn, 7);
    EXPECT_EQ(found.length, 308);
    // One byte less than each form needs, 307 of 308 and 375 of 376, must be reported as
    // incomplete.
    ByteReader shortIn(withoutHeader.first(307));
    EXPECT_EQ(CellEnvironmentRead(shortIn, 7, back, found), kCellReadIncomplete);
    ByteReader shortCurrent(std::span<const uint8_t>(bytes).first(375));
    EXPECT_EQ(CellEnvironmentRead(shortCurrent, 19, back, found), kCellReadIncomplete);
  }
}

}  // namespace
}  // namespace brunvel
