// The experimental-information sections: entries of every kind written and
// read back, the stored sizes, the version-1 header, another database's
// file, damaged sections and the solvent values copied into the cell
// information.
#include "files/experiment_info_section.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "files/cell_data_file_format.h"

namespace brunvel {
namespace {

constexpr int kHdr = static_cast<int>(CellFileSection::experimentalInfoHdr);
constexpr int kData = static_cast<int>(CellFileSection::experimentalInfo);

ExperimentDatabase Database(int32_t key) {
  ExperimentDatabase database;
  database.nFields = static_cast<uint32_t>(ExperimentStandardFieldsFill(database.experimentFields));
  database.realFieldCount = 6;
  database.loadedDatabaseKey = key;
  for (int k = 0; k < 8; ++k) database.encryptionWords[k] = 0x01020304u * (k + 1);
  return database;
}

void Add(ExperimentInfo& info, uint8_t field, int16_t code, double value = 0.0, uint8_t unit = 0,
         std::string text = {}) {
  const int e = info.n++;
  info.field[e] = field;
  info.instance[e] = static_cast<uint8_t>(e % 3);
  info.index[e] = code;
  info.value[e] = value;
  info.iUnit[e] = unit;
  info.text[e] = std::move(text);
}

ExperimentInfo Fetching() {
  ExperimentInfo info;
  info.fetch = true;
  info.warn = true;
  return info;
}

std::vector<uint8_t> Written(const ExperimentInfo& info, const ExperimentDatabase& database, int32_t key,
                             size_t before = 0) {
  ByteWriter out;
  out.pad(before);
  CellFileIndex index;
  std::string error;
  EXPECT_TRUE(ExperimentInfoWrite(out, info, key, database, index, error)) << error;
  return out.take();
}

struct Read {
  int code = -1;
  ExperimentInfo info = Fetching();
  ExperimentInfoHeader header;
  StructureHeader found;
  CellFileIndex index;
  size_t end = 0;
  ReadDiagnostics diagnostics;
};

Read ReadBack(const std::vector<uint8_t>& bytes, const ExperimentDatabase& database, size_t at = 0) {
  Read read;
  ByteReader in(bytes);
  in.seek(at);
  read.code = ExperimentInfoRead(in, read.header, read.found, read.info, &database, read.index, read.diagnostics);
  read.end = in.offset();
  return read;
}

TEST(ExperimentInfoSection, EntriesOfEveryKindRoundTrip) {
  const ExperimentDatabase database = Database(99);
  ExperimentInfo info;
  Add(info, 0, 3);                             // a choice: 4 bytes
  Add(info, 8, -5, 0.15, 1);                   // an amount: 13 bytes
  Add(info, 14, kExperimentEntryNumber, 7.4);  // a number: 12 bytes
  Add(info, 21, kExperimentEntryBoolean, std::bit_cast<double>(uint64_t{1}));
  Add(info, 2, 0, 0.0, 0, "notebook 17, p.3");    // 16 characters: L = 16
  Add(info, 19, 0, 0.0, 0, "seventeen chars!!");  // 17 characters: L = 32
  Add(info, 19, 0, 0.0, 0, "");                   // L = 0
  const std::vector<uint8_t> bytes = Written(info, database, 99, 40);
  const size_t data = 4 + 13 + 12 + 12 + (6 + 16) + (6 + 32) + 6;
  ASSERT_EQ(bytes.size(), 40 + 24 + data);

  ByteReader head(bytes);
  head.seek(40);
  EXPECT_EQ(head.get<int32_t>(), 2);
  EXPECT_EQ(head.get<int32_t>(), 16);
  EXPECT_EQ(head.get<int32_t>(), 790);
  EXPECT_EQ(head.get<uint16_t>(), 24);
  EXPECT_EQ(head.get<uint16_t>(), 7);
  EXPECT_EQ(head.get<uint16_t>(), data);
  EXPECT_EQ(head.get<uint16_t>(), 0);
  EXPECT_EQ(head.get<int32_t>(), 99);
  // The text is not stored in the clear.
  const std::string all(bytes.begin(), bytes.end());
  EXPECT_EQ(all.find("notebook"), std::string::npos);

  const Read read = ReadBack(bytes, database, 40);
  ASSERT_EQ(read.code, kCellReadOk);
  EXPECT_EQ(read.end, bytes.size());
  EXPECT_EQ(read.index.sectionOffset[kHdr], 40);
  EXPECT_EQ(read.index.sectionLength[kHdr], 24);
  EXPECT_EQ(read.index.sectionOffset[kData], 64);
  EXPECT_EQ(read.index.sectionLength[kData], static_cast<int64_t>(data));
  EXPECT_EQ(read.found.vn, 2);
  EXPECT_EQ(read.header.nEntries, 7);
  ASSERT_EQ(read.info.n, 7);
  for (int e = 0; e < 7; ++e) {
    EXPECT_EQ(read.info.field[e], info.field[e]);
    EXPECT_EQ(read.info.instance[e], info.instance[e]);
    EXPECT_EQ(read.info.index[e], info.index[e]);
    EXPECT_EQ(read.info.text[e], info.text[e]);
  }
  EXPECT_EQ(read.info.value[1], 0.15);
  EXPECT_EQ(read.info.iUnit[1], 1);
  EXPECT_EQ(read.info.value[2], 7.4);
  EXPECT_EQ(read.info.value[3], info.value[3]);
}

TEST(ExperimentInfoSection, WrittenIndexEntries) {
  const ExperimentDatabase database = Database(1);
  ExperimentInfo info;
  Add(info, 0, 3);
  ByteWriter out;
  out.pad(100);
  CellFileIndex index;
  std::string error;
  ASSERT_TRUE(ExperimentInfoWrite(out, info, 1, database, index, error));
  EXPECT_EQ(index.sectionOffset[kHdr], 100);
  EXPECT_EQ(index.sectionLength[kHdr], 24);
  EXPECT_EQ(index.sectionOffset[kData], 124);
  EXPECT_EQ(index.sectionLength[kData], 4);
}

TEST(ExperimentInfoSection, VersionOneHeader) {
  ByteWriter out;
  out.field(uint8_t{1});
  out.pad(1);
  out.field(uint16_t{2});   // nEntries
  out.field(uint16_t{16});  // datalength
  out.pad(2);
  out.field(int32_t{5});  // key
  for (int16_t code : {kExperimentEntryNumber}) {
    out.field(uint8_t{15});
    out.field(uint8_t{0});
    out.field(code);
    out.field(20.5);
  }
  out.field(uint8_t{0});
  out.field(uint8_t{0});
  out.field(int16_t{4});
  const std::vector<uint8_t> bytes = out.take();
  const Read read = ReadBack(bytes, Database(5));
  ASSERT_EQ(read.code, kCellReadOk);
  EXPECT_EQ(read.found.vn, 1);
  EXPECT_EQ(read.found.length, 12);
  EXPECT_EQ(read.found.vnRequired, 655);
  EXPECT_EQ(read.header.header.vn, 2);
  EXPECT_EQ(read.header.headerLength, 24);
  EXPECT_EQ(read.header.key, 5);
  EXPECT_EQ(read.index.sectionLength[kHdr], 12);
  ASSERT_EQ(read.info.n, 2);
  EXPECT_EQ(read.info.value[0], 20.5);
  EXPECT_EQ(read.info.index[1], 4);
}

TEST(ExperimentInfoSection, AnotherDatabasesFile) {
  const ExperimentDatabase other = Database(1);
  ExperimentInfo numbers;
  for (uint8_t f : {14, 15, 17}) Add(numbers, f, kExperimentEntryNumber, f + 0.5);
  ExperimentInfo withText = numbers;
  Add(withText, 19, 0, 0.0, 0, "secret words");

  ExperimentDatabase mine = Database(2);
  {
    // No more entries than real fields: the numbers are read.
    const Read read = ReadBack(Written(numbers, other, 1), mine);
    ASSERT_EQ(read.code, kCellReadOk);
    EXPECT_EQ(read.info.n, 3);
    EXPECT_EQ(read.info.value[1], 15.5);
    EXPECT_TRUE(read.diagnostics.empty());
  }
  {
    // The text under another key is left out, never shown deciphered wrongly.
    mine.realFieldCount = 4;
    const Read read = ReadBack(Written(withText, other, 1), mine);
    ASSERT_EQ(read.code, kCellReadOk);
    EXPECT_EQ(read.info.n, 3);
    EXPECT_TRUE(read.diagnostics.empty());
  }
  {
    mine.realFieldCount = 2;
    const std::vector<uint8_t> bytes = Written(numbers, other, 1);
    const Read read = ReadBack(bytes, mine);
    ASSERT_EQ(read.code, kCellReadOk);
    EXPECT_EQ(read.info.n, 0);
    EXPECT_EQ(read.end, bytes.size());
    ASSERT_EQ(read.diagnostics.size(), 1u);
    EXPECT_EQ(read.diagnostics[0].icon, PromptIcon::Warning);
    EXPECT_EQ(read.diagnostics[0].text.rfind("This run file contains experimental information, but the", 0), 0u);
  }
  for (const bool fetch : {false, true}) {
    // Not fetched, or no database to read it with: read over without a word.
    ByteReader in(Written(withText, other, 1));
    Read read;
    read.info.fetch = fetch;
    ASSERT_EQ(ExperimentInfoRead(in, read.header, read.found, read.info, fetch ? nullptr : &other, read.index,
                                 read.diagnostics),
              kCellReadOk);
    EXPECT_EQ(read.info.n, 0);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_TRUE(read.diagnostics.empty());
  }
}

TEST(ExperimentInfoSection, WriterRefusesWhatTheReaderRejects) {
  const ExperimentDatabase database = Database(1);
  ByteWriter out;
  CellFileIndex index;
  std::string error;
  ExperimentInfo info;
  Add(info, 19, 0, 0.0, 0, std::string(1025, 'c'));
  EXPECT_FALSE(ExperimentInfoWrite(out, info, 1, database, index, error));
  EXPECT_NE(error.find("1024"), std::string::npos);
  info = ExperimentInfo{};
  info.n = 26;
  EXPECT_FALSE(ExperimentInfoWrite(out, info, 1, database, index, error));
  EXPECT_EQ(out.offset(), 0u);
  info = ExperimentInfo{};
  Add(info, 19, 0, 0.0, 0, std::string(1024, 'c'));
  EXPECT_TRUE(ExperimentInfoWrite(out, info, 1, database, index, error));
}

TEST(ExperimentInfoSection, DamagedSectionsGiveCodes) {
  const ExperimentDatabase database = Database(1);
  ExperimentInfo info;
  Add(info, 0, 3);
  Add(info, 8, -5, 0.15, 1);
  Add(info, 2, 0, 0.0, 0, "some text");
  const std::vector<uint8_t> good = Written(info, database, 1);
  // Cut anywhere: a code, never an overrun.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    const std::vector<uint8_t> part(good.begin(), good.begin() + cut);
    EXPECT_EQ(ReadBack(part, database).code, kCellReadIncomplete) << cut;
  }
  auto patched = [&good](size_t at, uint16_t value) {
    std::vector<uint8_t> bytes = good;
    std::memcpy(bytes.data() + at, &value, 2);
    return bytes;
  };
  const size_t textLength = 24 + 4 + 13 + 4;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> overLong = patched(16, 40000);
  overLong.resize(24 + 40000);
  const Case cases[] = {
      {"data length above 32768", overLong},
      {"text length not a multiple of 16", patched(textLength, 17)},
      {"text length above 1024", patched(textLength, 1040)},
      {"entry past the data", patched(16, static_cast<uint16_t>(good.size() - 24 - 3))},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadBack(c.bytes, database).code, kCellReadExperimentInfoLength) << c.what;

  ExperimentInfo many;
  for (int e = 0; e < 25; ++e) Add(many, 0, 1);
  std::vector<uint8_t> bytes = Written(many, database, 1);
  for (int k = 0; k < 4; ++k) bytes.push_back(1);  // a 26th entry
  const uint16_t length = 104;
  std::memcpy(bytes.data() + 16, &length, 2);
  EXPECT_EQ(ReadBack(bytes, database).code, kCellReadExperimentInfoLength);
}

TEST(ExperimentInfoSection, SolventValuesForTheCellInformation) {
  ExperimentDatabase database = Database(1);
  CellInfo cell;
  cell.tempDegC = 20.0f;
  ExperimentInfo info;
  ExperimentInfoSolventValuesCopy(info, database, cell);
  EXPECT_EQ(cell.viscRatio, 1.0f);
  EXPECT_EQ(cell.density, 0.99823f);
  EXPECT_EQ(cell.psv, 0.725f);
  EXPECT_EQ(cell.tempDegC, 20.0f);

  Add(info, kStandardFieldTemperature, kExperimentEntryNumber, 4.5);
  Add(info, kStandardFieldViscosityRatio, kExperimentEntryNumber, 1.02);
  Add(info, kStandardFieldDensity, kExperimentEntryNumber, 1.005);
  Add(info, kStandardFieldPartialSpecificVolume, kExperimentEntryNumber, 0.73);
  Add(info, kStandardFieldFlotation, kExperimentEntryBoolean, std::bit_cast<double>(uint64_t{1}));
  Add(info, 40, kExperimentEntryNumber, 9.0);  // no such field
  ExperimentInfoSolventValuesCopy(info, database, cell);
  EXPECT_EQ(cell.tempDegC, 4.5f);
  EXPECT_EQ(cell.viscRatio, 1.02f);
  EXPECT_EQ(cell.density, 1.005f);
  EXPECT_EQ(cell.psv, 0.73f);
  EXPECT_EQ(cell.flotation, 1);

  // A database whose field 17 is not real leaves the density alone.
  database.experimentFields[kStandardFieldDensity].type = kFieldChoices;
  ExperimentInfoSolventValuesCopy(info, database, cell);
  EXPECT_EQ(cell.density, 0.99823f);
}

}  // namespace
}  // namespace brunvel
