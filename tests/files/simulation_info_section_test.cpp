// The simulation-information section: the current form written and read back,
// the older forms built byte by byte here and read, and damaged sections.
#include "files/simulation_info_section.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#include "files/cell_data_file_format.h"

namespace brunvel {
namespace {

// A record of a small scheme: 2 reactions, 3 species, 4 parameters, 1 component.
SimInfoRecord SmallScheme() {
  SimInfoRecord r;
  // The full record's byte count. The current form stores its own shorter length instead, 492 for
  // this scheme.
  r.fixedPartLength = SimInfoRecord::kBytes;
  r.nRadii = 800;
  r.fracConcChg = 0.01;
  r.fracTot = 0.02;
  r.dtAdj0 = 0.5;
  r.dtAdj = 1.1;
  r.loadConc[0] = 0.7;
  r.noiseStdDev = 0.005;
  r.nRxns = 2;
  r.nSpecies = 3;
  r.parPerSpecies = 4;
  r.nGrid = 400;
  // Equal to nSpecies - nRxns, 3 - 2. The tests that drop the component count rely on this,
  // because the reader then derives it from that difference.
  r.nComp = 1;
  r.Keq[0] = 1e5;
  r.Keq[1] = 2e5;
  r.kf[0] = 1e-3;
  r.kf[1] = 2e-3;
  r.kr[0] = 1e-8;
  r.kr[1] = 1e-8;
  // Each cell gets its own value, so swapped indexes show up: [1][2] is 12.5 and [2][1] is 21.5.
  for (int p = 0; p < 4; ++p)
    for (int s = 0; s < 3; ++s) r.molPars[p][s] = 10.0 * p + s + 0.5;
  r.BrunvelVersion = 794;
  // Only the first and the last of the four parameters get a type and a name, which shows that the
  // reader keeps their positions.
  r.PTYPE[0] = 1;
  r.PTYPE[3] = 4;
  std::strcpy(r.parNames[0], "M");
  std::strcpy(r.parNames[3], "vbar");
  r.temperatureDegC = 4.0;
  r.maxComp = 12;
  r.maxSpecies = 96;
  r.maxRxns = 95;
  r.maxParPerSpecies = 8;
  return r;
}

// The header field has 16 bits and a sign, so a length above 32767 turns negative. DamagedSections
// uses this on purpose: 0x8000 + 5 becomes -32763.
CellInfo WithLength(size_t length) {
  CellInfo info;
  info.simInfoLength = static_cast<int16_t>(length);
  return info;
}

// The strings start as "untouched" so that a reader which never sets them can be told from one
// that reads an empty string.
struct ReadResult {
  int code = -1;
  SimInfoRecord record;
  std::string control = "untouched", model = "untouched";
  size_t consumed = 0;
  ReadDiagnostics diagnostics;
};

// The section length is passed apart from the bytes, so a test can claim more than the data holds
// (a file cut short) or less (a wrong header).
ReadResult Read(const std::vector<uint8_t>& bytes, int32_t version, size_t simInfoLength,
                const CellEnvironment& environment = {}) {
  ReadResult result;
  ByteReader in(bytes);
  result.code = SimInfoRead(in, version, &result.record, environment, &result.control, &result.model,
                            WithLength(simInfoLength), result.diagnostics);
  result.consumed = in.offset();
  return result;
}

// A legacy form laid out by K components, R reactions, S species and P
// parameters, up to its molecular parameters and then, by parts: 2 the
// version, types and component count, 3 the names, 4 the temperature.
std::vector<uint8_t> LegacyForm(const SimInfoRecord& r, int K, int R, int S, int P, int parts,
                                const std::vector<double>& beyondRxns = {}) {
  ByteWriter out;
  // A placeholder: the length is known only once the form is complete and is copied over this word
  // below.
  out.field(int32_t{0});
  out.field(int32_t{0});
  for (double v : {r.fracConcChg, r.fracTot, r.dtAdj0, r.dtAdj}) out.field(v);
  for (int k = 0; k < K; ++k) out.field(k < SimInfoRecord::kMaxComp ? r.loadConc[k] : 0.0);
  out.field(r.noiseStdDev);
  // The fourth word is written as 0 in place of r.nGrid, so a grid count never comes back from a
  // form built here.
  for (int32_t v : {r.nRxns, r.nSpecies, r.parPerSpecies, 0}) out.field(v);
  // Each array takes R slots whatever nRxns is. Slots past the record's capacity come from
  // beyondRxns, or are zero, alike for all three arrays.
  for (const double* array : {r.Keq, r.kf, r.kr})
    for (int k = 0; k < R; ++k)
      out.field(k < SimInfoRecord::kMaxRxns
                    ? array[k]
                    : (k - 95 < static_cast<int>(beyondRxns.size()) ? beyondRxns[k - 95] : 0.0));
  // Rows are S values wide, not the record's 96, so the position of a parameter depends on S.
  // Cells outside the record's 8 by 96 are zero.
  for (int p = 0; p < P; ++p)
    for (int s = 0; s < S; ++s) out.field(p < 8 && s < 96 ? r.molPars[p][s] : 0.0);
  if (parts >= 2) {
    out.field(r.BrunvelVersion);
    for (int p = 0; p < P; ++p) out.field(p < 8 ? r.PTYPE[p] : 0);
    out.field(r.nComp);
  }
  // Unlike the types above, the names have no bound check, so P must not exceed 8 when parts is 3
  // or more.
  if (parts >= 3)
    for (int p = 0; p < P; ++p) out.field(r.parNames[p]);
  if (parts >= 4) out.field(r.temperatureDegC);
  std::vector<uint8_t> bytes = out.take();
  // Taken before the strings are added, so the stored length covers the form alone. For K 4, R 6,
  // S 7, P 7 and parts 2 it is 64 + 32 + 144 + 392 + 36 = 668.
  const auto length = static_cast<int32_t>(bytes.size());
  std::memcpy(bytes.data(), &length, 4);
  for (char c : std::string("ctl.abc")) bytes.push_back(static_cast<uint8_t>(c));
  bytes.push_back(0);
  // The first zero ends the control name; this one is an empty model name.
  bytes.push_back(0);
  return bytes;
}

// Legacy bytes do not hold the array sizes they were laid out with, so the reader takes them from
// here. They must match the K, R, S and P given to LegacyForm, in the same order, or later fields
// are looked up at wrong offsets.
CellEnvironment Limits(uint16_t comp, uint16_t rxns, uint16_t species, uint16_t pars) {
  CellEnvironment environment;
  environment.maxComp = comp;
  environment.maxRxns = rxns;
  environment.maxSpecies = species;
  environment.maxParPerSpecies = pars;
  return environment;
}

// The arrays are compared whole, so slots beyond the scheme's counts must match too. nComp, nRadii
// and nGrid are left out because some forms do not carry them; tests check those on their own.
void ExpectSameScheme(const SimInfoRecord& a, const SimInfoRecord& b) {
  EXPECT_EQ(a.nRxns, b.nRxns);
  EXPECT_EQ(a.nSpecies, b.nSpecies);
  EXPECT_EQ(a.parPerSpecies, b.parPerSpecies);
  EXPECT_EQ(a.fracConcChg, b.fracConcChg);
  EXPECT_EQ(a.dtAdj, b.dtAdj);
  EXPECT_EQ(a.noiseStdDev, b.noiseStdDev);
  EXPECT_EQ(0, std::memcmp(a.loadConc, b.loadConc, sizeof a.loadConc));
  EXPECT_EQ(0, std::memcmp(a.Keq, b.Keq, sizeof a.Keq));
  EXPECT_EQ(0, std::memcmp(a.kf, b.kf, sizeof a.kf));
  EXPECT_EQ(0, std::memcmp(a.kr, b.kr, sizeof a.kr));
  EXPECT_EQ(0, std::memcmp(a.molPars, b.molPars, sizeof a.molPars));
}

TEST(SimInfoSection, CurrentFormRoundTrip) {
  const SimInfoRecord written = SmallScheme();
  // 296 is the fixed part, 48 the three constants of 2 reactions, 8 one loading concentration. The
  // 140 are 4 parameters of 3 species values, a 4-byte type and a 7-byte name: 4 * (24 + 4 + 7).
  EXPECT_EQ(SimInfoStoredLength(written), 492);  // 296 + 48 + 8 + 140
  const int32_t length = SimInfoSectionLength(written, "/runs/sim.abc", "dimer");
  // 494 is the form plus one terminating zero for each string; 13 and 5 are the string lengths.
  EXPECT_EQ(length, 494 + 13 + 5);
  ByteWriter out;
  ASSERT_TRUE(SimInfoWrite(out, written, "/runs/sim.abc", "dimer"));
  const std::vector<uint8_t> bytes = out.take();
  ASSERT_EQ(bytes.size(), static_cast<size_t>(length));

  // The fixed part's words where the form puts them.
  ByteReader words(bytes);
  // Seeks before each read, so the checks below do not depend on their order.
  const auto at = [&words](size_t offset) {
    words.seek(offset);
    return words.get<int32_t>();
  };
  EXPECT_EQ(at(0), 492);
  EXPECT_EQ(static_cast<uint32_t>(at(4)), kSimInfoMagic);
  EXPECT_EQ(at(8), 2);
  EXPECT_EQ(at(16), 3);
  EXPECT_EQ(at(20), 2);
  EXPECT_EQ(at(24), 1);
  EXPECT_EQ(at(28), 4);
  EXPECT_EQ(at(40), 6);
  EXPECT_EQ(at(60), 8);
  EXPECT_EQ(at(64), 10000);
  EXPECT_EQ(at(80), 794);
  words.seek(296);
  EXPECT_EQ(words.get<double>(), 1e5);  // Keq first

  const ReadResult read = Read(bytes, 19, bytes.size());
  ASSERT_EQ(read.code, kCellReadOk);
  EXPECT_EQ(read.consumed, bytes.size());
  ExpectSameScheme(read.record, written);
  // The reader keeps the stored length here, while the older forms come back with the full
  // record's 8792.
  EXPECT_EQ(read.record.fixedPartLength, 492);
  EXPECT_EQ(read.record.nComp, 1);
  EXPECT_EQ(read.record.nRadii, 800);
  EXPECT_EQ(read.record.nGrid, 400);
  EXPECT_EQ(read.record.BrunvelVersion, 794);
  EXPECT_EQ(read.record.temperatureDegC, 4.0);
  EXPECT_EQ(read.record.PTYPE[3], 4);
  EXPECT_STREQ(read.record.parNames[3], "vbar");
  EXPECT_EQ(read.record.maxSpecies, 96);
  EXPECT_EQ(read.control, "/runs/sim.abc");
  EXPECT_EQ(read.model, "dimer");
}

TEST(SimInfoSection, RecordImageOffsets) {
  SimInfoRecord r = SmallScheme();
  r.signalLimitLo = -0.5;
  r.dataType = 3;
  // The field is an integer that holds the bits of a float. The image must carry those bits
  // unchanged, and ReferenceIntensity() turns them back into a number.
  r.referenceIntensity = std::bit_cast<int32_t>(12500.0f);
  r.reserved[71] = 7;
  const std::vector<uint8_t> image = SimInfoRecordImage(r);
  ASSERT_EQ(image.size(), 8792u);
  ByteReader in(image);
  // Each parameter's row is 96 doubles, 768 bytes, so [3][2] lies at 2440 + 2304 + 16 = 4760.
  in.seek(2440 + 768 * 3 + 8 * 2);
  EXPECT_EQ(in.get<double>(), r.molPars[3][2]);
  in.seek(8680);
  EXPECT_EQ(in.get<double>(), 4.0);
  // Names take 7 bytes each; this is the first letter of "vbar", the fourth name.
  EXPECT_EQ(image[8624 + 3 * 7], 'v');
  in.seek(8696);
  EXPECT_EQ(in.get<double>(), -0.5);
  EXPECT_EQ(image[8714], 3);
  in.seek(8716);
  EXPECT_EQ(in.get<float>(), 12500.0f);
  EXPECT_EQ(r.ReferenceIntensity(), 12500.0);
  EXPECT_EQ(image[8791], 7);
  SimInfoRecord back;
  ASSERT_TRUE(SimInfoRecordFromImage(image, back));
  EXPECT_EQ(0, std::memcmp(&back, &r, sizeof r));
  // An image shorter than the full 8792 bytes is refused.
  EXPECT_FALSE(SimInfoRecordFromImage(std::span(image).first(8000), back));
}

TEST(SimInfoSection, NoSimulationGivesZeroRecord) {
  const std::vector<uint8_t> bytes(16, 0xEE);
  ReadResult read;
  // Filled beforehand to show that a section length of 0 clears the record rather than leaving it
  // alone. The temperature becomes 0 here, not the 20 that older forms default to, and no byte is
  // consumed.
  read.record = SmallScheme();
  ByteReader in(bytes);
  EXPECT_EQ(SimInfoRead(in, 19, &read.record, {}, nullptr, nullptr, WithLength(0), read.diagnostics), kCellReadOk);
  EXPECT_EQ(read.record.nRxns, 0);
  EXPECT_EQ(read.record.temperatureDegC, 0.0);
  EXPECT_EQ(in.offset(), 0u);
}

TEST(SimInfoSection, EarlyForm) {
  ByteWriter out;
  // This form opens directly with its nine doubles, with no length word. The size adds up as 72 +
  // 16 + 144 + 392 = 624.
  for (double v : {0.1, 0.2, 0.3, 0.4, 1.0, 2.0, 3.0, 4.0, 0.01}) out.field(v);
  for (int32_t v : {3, 4, 5, 99}) out.field(v);
  for (int k = 0; k < 18; ++k) out.field(100.0 + k);   // Keq, kf, kr: 6 each
  for (int k = 0; k < 49; ++k) out.field(1000.0 + k);  // 7 x 7 parameters
  ASSERT_EQ(out.offset(), 624u);
  for (char c : std::string("a.abc")) out.field(c);
  out.pad(1);
  for (char c : std::string("model")) out.field(c);
  out.pad(1);
  const std::vector<uint8_t> bytes = out.take();
  const ReadResult read = Read(bytes, 7, bytes.size());
  ASSERT_EQ(read.code, kCellReadOk);
  const SimInfoRecord& r = read.record;
  EXPECT_EQ(r.fixedPartLength, 8792);
  EXPECT_EQ(r.BrunvelVersion, 0);
  // Stays 0 although nSpecies - nRxns is 1: the component count is not derived for this form, as
  // it is for the legacy one.
  EXPECT_EQ(r.nComp, 0);
  EXPECT_EQ(r.temperatureDegC, 20.0);
  EXPECT_EQ(r.loadConc[3], 4.0);
  EXPECT_EQ(r.noiseStdDev, 0.01);
  EXPECT_EQ(r.nRxns, 3);
  EXPECT_EQ(r.nSpecies, 4);
  EXPECT_EQ(r.parPerSpecies, 5);
  EXPECT_EQ(r.Keq[5], 105.0);
  // The constants were numbered in file order, so 106 is the first value after the 6 of Keq, and
  // 117 the last of kr. Likewise molPars[p][s] is 1000 + 7p + s.
  EXPECT_EQ(r.kf[0], 106.0);
  EXPECT_EQ(r.kr[5], 117.0);
  EXPECT_EQ(r.molPars[6][6], 1048.0);
  EXPECT_EQ(r.molPars[1][0], 1007.0);
  EXPECT_EQ(read.control, "a.abc");
  EXPECT_EQ(read.model, "model");
}

TEST(SimInfoSection, LegacyFormDropsConstantsBeyondTheRecord) {
  SimInfoRecord r = SmallScheme();
  r.nComp = 0;  // a form that gives no component count
  struct Case {
    double beyondKf;  // the value at index 95 of the stored kf
    size_t warnings;
  };
  // The form has 100 slots per array and the record 95, so slots 95 to 99 cannot be kept. Zeros
  // there are dropped silently; a single nonzero value brings the warning.
  for (const Case& c : {Case{0.0, 0}, Case{3.5, 1}}) {
    SCOPED_TRACE(c.beyondKf);
    std::vector<uint8_t> bytes = LegacyForm(r, 12, 100, 96, 8, 4);
    // kf[95] lies after noise, counts and the 100 Keq values.
    const size_t kfAt = 64 + 8 * 12 + 8 * 100;
    std::memcpy(bytes.data() + kfAt + 8 * 95, &c.beyondKf, 8);
    const ReadResult read = Read(bytes, 19, bytes.size(), Limits(12, 100, 96, 8));
    ASSERT_EQ(read.code, kCellReadOk);
    ASSERT_EQ(read.diagnostics.size(), c.warnings);
    if (c.warnings > 0) {
      EXPECT_EQ(read.diagnostics[0].text, "Warning: In simulation info, 1-5 kinetic constants were discarded.");
      EXPECT_EQ(read.diagnostics[0].icon, PromptIcon::Warning);
    }
    ExpectSameScheme(read.record, r);
    EXPECT_EQ(read.record.nComp, 1);  // nSpecies - nRxns
    EXPECT_EQ(read.record.temperatureDegC, 4.0);
    EXPECT_STREQ(read.record.parNames[3], "vbar");
    EXPECT_EQ(read.record.fixedPartLength, 8792);
    EXPECT_EQ(read.control, "ctl.abc");
  }
}

TEST(SimInfoSection, LegacyFormEndingEarlyKeepsLaterFields) {
  const SimInfoRecord r = SmallScheme();
  // Cut before the names: the names and temperature keep their defaults.
  std::vector<uint8_t> bytes = LegacyForm(r, 4, 6, 7, 7, 2);
  const ReadResult read = Read(bytes, 12, bytes.size(), Limits(4, 6, 7, 7));
  ASSERT_EQ(read.code, kCellReadOk);
  // The record written had 4.0, but parts 2 stops before the temperature, so the default shows.
  EXPECT_EQ(read.record.temperatureDegC, 20.0);
  EXPECT_EQ(read.record.parNames[0][0], 0);
  EXPECT_EQ(read.record.nRadii, 0);
  EXPECT_EQ(read.record.nGrid, 0);
  EXPECT_EQ(read.record.BrunvelVersion, 794);
  EXPECT_EQ(read.record.nComp, 1);
  EXPECT_EQ(read.record.molPars[3][2], r.molPars[3][2]);
  EXPECT_EQ(read.record.Keq[1], r.Keq[1]);

  // Ending before its component count, a form of 20 species without reactions
  // keeps the component count within the record.
  SimInfoRecord wide = SmallScheme();
  wide.nRxns = 0;
  wide.nSpecies = 20;
  bytes = LegacyForm(wide, 4, 6, 7, 7, 1);
  const ReadResult cut = Read(bytes, 12, bytes.size(), Limits(4, 6, 7, 7));
  ASSERT_EQ(cut.code, kCellReadOk);
  // The count derived from 20 species and 0 reactions would be 20, which is cut to the 12 that
  // loadConc can hold.
  EXPECT_EQ(cut.record.nComp, 12);
  EXPECT_EQ(cut.record.BrunvelVersion, 0);
}

TEST(SimInfoSection, RecordImageStandsOrIsRepaired) {
  SimInfoRecord r = SmallScheme();
  // Every byte from the signal limits to the end.
  std::memset(reinterpret_cast<uint8_t*>(&r) + offsetof(SimInfoRecord, signalLimitLo), 0xAB,
              sizeof r - offsetof(SimInfoRecord, signalLimitLo));
  // The full record image followed by "x" and "y" as control and model strings.
  auto section = [](const SimInfoRecord& record) {
    std::vector<uint8_t> bytes = SimInfoRecordImage(record);
    bytes.push_back('x');
    bytes.push_back(0);
    bytes.push_back('y');
    bytes.push_back(0);
    return bytes;
  };
  {
    const std::vector<uint8_t> bytes = section(r);
    const ReadResult read = Read(bytes, 19, bytes.size());
    ASSERT_EQ(read.code, kCellReadOk);
    // A record that passes validation is taken as it stands, so even the 0xAB filler survives.
    EXPECT_EQ(0, std::memcmp(&read.record, &r, sizeof r));
    EXPECT_EQ(read.model, "y");
  }
  // nComp 0 fails validation; the repair finds the counts at word 36.
  r.nComp = 0;
  const std::vector<uint8_t> bytes = section(r);
  // These limits equal the record's own array sizes, so the legacy layout puts the counts where
  // the image has them: 48 + 8 * 12 = 144 bytes, word 36.
  const ReadResult read = Read(bytes, 19, bytes.size(), Limits(12, 95, 96, 8));
  ASSERT_EQ(read.code, kCellReadOk);
  // The repair derives nComp as 3 - 2 and clears the reserved bytes; the other filled fields keep
  // their 0xAB.
  SimInfoRecord expected = r;
  expected.nComp = 1;
  std::fill(std::begin(expected.reserved), std::end(expected.reserved), uint8_t{0});
  EXPECT_EQ(0, std::memcmp(&read.record, &expected, sizeof expected));
  EXPECT_EQ(read.control, "x");
}

TEST(SimInfoSection, RecordImageWithoutPlausibleCountsBecomesZero) {
  SimInfoRecord r = SmallScheme();
  r.nComp = 0;
  r.parPerSpecies = 50;  // and nowhere else three words that could be counts
  std::vector<uint8_t> bytes = SimInfoRecordImage(r);
  // Bytes 144 to 159 keep the real counts, which fail because 50 parameters exceed 8. All other
  // words from byte 48 on read as -1, so a search for counts finds none there.
  for (size_t k = 48; k < bytes.size(); ++k)
    if (k < 144 || k >= 160) bytes[k] = 0xFF;
  bytes.push_back(0);
  bytes.push_back(0);
  const ReadResult read = Read(bytes, 19, bytes.size());
  ASSERT_EQ(read.code, kCellReadOk);
  EXPECT_EQ(read.record.nRxns, 0);
  EXPECT_EQ(read.record.nSpecies, 0);
  EXPECT_EQ(read.record.nComp, 0);
  EXPECT_EQ(read.record.fracConcChg, 0.0);
}

TEST(SimInfoSection, WriterRefusesWhatTheReaderCannotKeep) {
  ByteWriter out;
  SimInfoRecord r = SmallScheme();
  r.nRxns = 96;
  EXPECT_EQ(SimInfoSectionLength(r, "", ""), -1);
  EXPECT_FALSE(SimInfoWrite(out, r, "", ""));
  r = SmallScheme();
  r.nComp = -1;
  EXPECT_FALSE(SimInfoWrite(out, r, "", ""));
  r = SmallScheme();
  EXPECT_FALSE(SimInfoWrite(out, r, std::string(40000, 'p'), ""));  // beyond the 16-bit section length
  // None of the three refusals above may leave a partial section behind.
  EXPECT_EQ(out.offset(), 0u);
  // The largest scheme fits.
  r.nRxns = 95;
  r.nSpecies = 96;
  r.parPerSpecies = 8;
  r.nComp = 12;
  // 296 + 95 * 24 + 12 * 8 + 8 * (96 * 8 + 4 + 7) = 8904, plus the two string terminators.
  EXPECT_EQ(SimInfoSectionLength(r, "", ""), 8904 + 2);
}

TEST(SimInfoSection, DamagedSectionsGiveCodes) {
  ByteWriter out;
  ASSERT_TRUE(SimInfoWrite(out, SmallScheme(), "c", "m"));
  const std::vector<uint8_t> good = out.take();

  // A file that ends inside the section.
  for (size_t cut = 0; cut < good.size(); cut += 7) {
    const std::vector<uint8_t> part(good.begin(), good.begin() + cut);
    EXPECT_EQ(Read(part, 19, good.size()).code, kCellReadIncomplete) << cut;
  }
  // A section length shorter than its form, or negative.
  EXPECT_EQ(Read(good, 19, 400).code, kCellReadCorrupt);
  EXPECT_EQ(Read(good, 7, good.size()).code, kCellReadCorrupt);  // shorter than the early form
  EXPECT_EQ(Read(good, 19, 0x8000 + 5).code, kCellReadCorrupt);  // simInfoLength wraps negative

  // Every word of the fixed part set to a huge or negative value: a code, never an overrun.
  for (size_t word = 0; word < 74; ++word)
    for (int32_t value : {-1, 0x7FFFFFFF, 1000}) {
      std::vector<uint8_t> bytes = good;
      std::memcpy(bytes.data() + 4 * word, &value, 4);
      const int code = Read(bytes, 19, bytes.size()).code;
      EXPECT_TRUE(code == kCellReadOk || code == kCellReadCorrupt) << word;
    }
  std::vector<uint8_t> bytes = good;
  const int32_t rxns = 200;
  // Byte 20 holds the reaction count; 200 exceeds the record's 95, so here only the corrupt code
  // will do.
  std::memcpy(bytes.data() + 20, &rxns, 4);
  EXPECT_EQ(Read(bytes, 19, bytes.size()).code, kCellReadCorrupt);

  // A legacy form whose counts exceed the record, and ones ending before their
  // component count whose species less reactions pass the range of an int.
  SimInfoRecord big = SmallScheme();
  big.nSpecies = 500;
  const std::vector<uint8_t> legacy = LegacyForm(big, 12, 6, 7, 7, 4);
  EXPECT_EQ(Read(legacy, 19, legacy.size(), Limits(12, 6, 7, 7)).code, kCellReadCorrupt);
  // 2147483647 + 5 passes the top of a 32-bit int, and -1000000000 - 2000000000 passes the bottom.
  // Parts 1 leaves out the component count, so the reader has to cope with that difference.
  for (const auto& [species, rxns] : {std::pair{2147483647, -5}, std::pair{-1000000000, 2000000000}}) {
    SimInfoRecord wild = SmallScheme();
    wild.nSpecies = species;
    wild.nRxns = rxns;
    const std::vector<uint8_t> cut = LegacyForm(wild, 4, 6, 7, 7, 1);
    EXPECT_EQ(Read(cut, 12, cut.size(), Limits(4, 6, 7, 7)).code, kCellReadCorrupt) << species;
  }
}

TEST(SimInfoSection, SummaryReadsOver) {
  ByteWriter out;
  ASSERT_TRUE(SimInfoWrite(out, SmallScheme(), "c", "m"));
  std::vector<uint8_t> bytes = out.take();
  bytes.push_back(0x5A);  // the next section
  ByteReader in(bytes);
  ReadDiagnostics diagnostics;
  // With no record to fill, the reader must still end exactly at the next section, one byte before
  // the end.
  EXPECT_EQ(SimInfoRead(in, 19, nullptr, {}, nullptr, nullptr, WithLength(bytes.size() - 1), diagnostics), kCellReadOk);
  EXPECT_EQ(in.offset(), bytes.size() - 1);
}

}  // namespace
}  // namespace brunvel
