// The fit-output pages' values: records loaded and stored back unchanged,
// the log bits, the conc(r) defaults, count and frequency check, the names.
#include "screens/control/output_pages.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/data/values/core_capacities.h"

namespace brunvel {
namespace {

// Gives the pages a record with marks in KIND, UNUSED and PAD4, words that must come back
// untouched. R1 is left open to show that an unset radius survives the round trip, and later tests
// count on R0 being 6.1 and R1 being open.
OUTPUTSWITCHTYPE Record(int32_t type, int32_t produce2, bool produce, bool numberSeq) {
  OUTPUTSWITCHTYPE record{};
  record.KIND = 3;
  record.TYPE = type;
  record.PRODUCE2 = produce2;
  record.PRODUCE = produce;
  record.NUMBERSEQ = numberSeq;
  record.UNUSED[4] = 1;
  record.R0 = 6.1;
  record.R1 = NO_VALUE;
  record.FREQ = 2;
  record.PAD4 = 5;
  return record;
}

// Compares whole records byte by byte, so a changed word counts even if the pages never show it.
bool Same(const OUTPUTSWITCHTYPE& a, const OUTPUTSWITCHTYPE& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(OutputPages, EveryRecordLoadedAndStoredUnchangedIsEqualAgain) {
  for (int32_t type : {0, 1, 2})
    for (int32_t produce2 : {0, 1, 6, 7, 31})
      for (bool produce : {false, true})
        for (bool numberSeq : {false, true}) {
          const OUTPUTSWITCHTYPE record = Record(type, produce2, produce, numberSeq);
          // Each page stores into its own copy, so a word wrongly changed by one page cannot be
          // hidden or put right by another.
          OUTPUTSWITCHTYPE report = record, concR = record, concT = record, logs = record;
          ReportOutputStore(ReportOutputLoad(record), report);
          // Meniscus, base and grid size are passed in for the page's count and defaults. They
          // must not find their way into the record, and the open R1 must not be replaced by the
          // base.
          ConcROutputStore(ConcROutputLoad(record, 5.9, 7.2, 1000), concR);
          ConcTOutputStore(ConcTOutputLoad(record), concT);
          LogOutputStore(LogOutputLoad(record, "run7"), logs, false);
          EXPECT_TRUE(Same(report, record) && Same(concR, record) && Same(concT, record));
          OUTPUTSWITCHTYPE expectedLogs = record;
          expectedLogs.PRODUCE = 0;  // the logs' own switch is never stored
          EXPECT_TRUE(Same(logs, expectedLogs)) << produce2;
        }
}

TEST(OutputPages, LogSwitchesAreTheLowFiveBitsAndThePreferencesDropSymbolValues) {
  // The low five bits of 0x7FFFFFE9 are 01001, so the switches for bits 0 and 3 are on. Bit 0 is
  // the first entry of the array.
  LogOutputPageData data = LogOutputLoad(Record(0, 0x7FFFFFE9, true, false), "");
  EXPECT_EQ(data.switches, (std::array<bool, 5>{true, false, false, true, false}));
  data.switches = {true, true, true, true, true};
  // The high bits set here are gone after the store, which writes the five switches and nothing
  // else: 1 + 2 + 4 + 8 + 16 = 31.
  OUTPUTSWITCHTYPE record = Record(0, 0x7FFF0000, true, false);
  LogOutputStore(data, record, false);
  EXPECT_EQ(record.PRODUCE2, 31);
  EXPECT_EQ(record.PRODUCE, 0);
  // With the last argument true, bit 3 is left out although its switch is on: 31 - 8 = 23.
  LogOutputStore(data, record, true);
  EXPECT_EQ(record.PRODUCE2, 23);
}

TEST(OutputPages, ConcRDefaultsFollowTheRunOrFallBack) {
  const struct {
    double meniscus, base, r0, r1;
  } cases[] = {
      {5.9, 7.2, 5.9, 7.2},
      {-1.0, -1.0, 0.0, 99.0},
      {NO_VALUE, NO_VALUE, 0.0, 99.0},
      {0.5, 7.2, 0.0, 7.2},    // a meniscus of 1 cm or less is no radius to start from
      {5.9, 12.0, 5.9, 99.0},  // nor a base of 10 cm or more
  };
  for (const auto& c : cases) {
    ConcROutputPageData data = ConcROutputLoad(Record(0, 0, false, false), c.meniscus, c.base, 1000);
    // The record brings a radius of 6.1, which would be kept as given, so it is cleared to let the
    // default in. R1 is open already.
    data.r0 = NO_VALUE;
    ConcRDefaultsApply(data);
    EXPECT_EQ(data.r0, c.r0) << c.meniscus;
    EXPECT_EQ(data.r1, c.r1) << c.base;
  }
  ConcROutputPageData given = ConcROutputLoad(Record(0, 0, false, false), 5.9, 7.2, 1000);
  ConcRDefaultsApply(given);
  EXPECT_EQ(given.r0, 6.1);  // a given radius stays
}

TEST(OutputPages, ConcRCountOverTheRangeWithinTheCell) {
  // The spacing is (7.2 - 5.9) / 1000 = 0.0013 cm, and the count is the clipped range over that,
  // divided by the frequency and rounded. No count is given for a reversed range, for a frequency
  // of 0 or 10000, or when meniscus and base are unknown.
  const struct {
    double r0, r1;
    int32_t frequency;
    double meniscus, base;
    std::optional<int32_t> count;
  } cases[] = {
      {5.9, 7.2, 1, 5.9, 7.2, 1000},
      {6.0, 7.0, 2, 5.9, 7.2, 385},   // trunc(0.5 * 1.0 / 0.0013 + 0.5)
      {5.0, 9.0, 1, 5.9, 7.2, 1000},  // clipped to meniscus and base
      {7.0, 6.0, 1, 5.9, 7.2, std::nullopt},
      {5.9, 7.2, 0, 5.9, 7.2, std::nullopt},
      {5.9, 7.2, 10000, 5.9, 7.2, std::nullopt},
      {0.0, 99.0, 1, -1.0, -1.0, std::nullopt},
      {0.0, 99.0, 1, NO_VALUE, NO_VALUE, std::nullopt},
  };
  for (const auto& c : cases) {
    ConcROutputPageData data;
    data.r0 = c.r0;
    data.r1 = c.r1;
    data.frequency = c.frequency;
    data.meniscus = c.meniscus;
    data.base = c.base;
    data.gridPoints = 1000;
    EXPECT_EQ(ConcRRadialPoints(data), c.count) << c.r0 << " " << c.r1 << " " << c.frequency;
  }
}

TEST(OutputPages, FrequencyTextsOutsideOneTo9999AreRefused) {
  EXPECT_EQ(ConcRFrequencyRead("1"), 1);
  EXPECT_EQ(ConcRFrequencyRead(" 9999 "), 9999);
  // A fraction is refused, not cut to 2, and a number too large for 32 bits must not wrap round
  // into the range.
  for (const char* text : {"", "0", "-3", "10000", "2.5", "x", "99999999999999"})
    EXPECT_EQ(ConcRFrequencyRead(text), std::nullopt) << text;
}

// A radius is a number or the default; text that is no number is refused
// rather than read as 0 cm, which would leave no point to write.
TEST(OutputPages, RadiusTextsAreANumberOrTheDefault) {
  const struct {
    const char* text;
    double value;
  } read[] = {{"", NO_VALUE}, {"  ", NO_VALUE}, {"[none]", NO_VALUE}, {"6.5", 6.5},
              {" 7 ", 7.0},   {"+5.9", 5.9},    {"-1", -1.0},         {"7.2e0", 7.2}};
  // An empty or "[none]" box yields NO_VALUE, which is an accepted answer and differs from the
  // empty optional of a refusal. Whether a radius makes sense is not judged here, so -1 passes.
  for (const auto& k : read) EXPECT_EQ(ConcRRadiusRead(k.text), k.value) << k.text;
  // Number parsers in the C library accept "nan" and "inf", and may stop quietly at "cm" or a
  // comma, so the reader has to rule these out itself. 1e999 is beyond the range of a double.
  for (const char* text : {"abc", "6.5cm", "6,5", "1e999", "nan", "inf", "6 7", "+"})
    EXPECT_EQ(ConcRRadiusRead(text), std::nullopt) << text;
}

TEST(OutputPages, BaseNameFromThePathAndInsertedForEveryMark) {
  // The dot in the folder name a.b must not be taken for the start of the extension.
  EXPECT_EQ(ControlFileBaseName("/runs/a.b/run7.abc"), "run7");
  EXPECT_EQ(ControlFileBaseName("run7"), "run7");
  EXPECT_EQ(ControlFileBaseName("C:\\runs\\Run.ABC"), "Run");  // as the outputs are named
  EXPECT_EQ(BaseNameInsert("<>_LogNNN.txt or <>_LMLogNNN.txt", "run7"), "run7_LogNNN.txt or run7_LMLogNNN.txt");
  // The inserted name is not searched again. A replacement that started over from the front would
  // find the new mark and never end.
  EXPECT_EQ(BaseNameInsert("<>", "<>x"), "<>x");
}

}  // namespace
}  // namespace brunvel

namespace brunvel {
namespace {

TEST(OutputPages, OnlyATooWideLastLineIsBrokenAtItsHalf) {
  // The caller decides what fits, so the wrapping itself knows nothing of widths. Here the limit
  // is ten characters.
  const auto fitsTen = [](const std::string& line) { return line.size() <= 10; };
  EXPECT_EQ(LastLineWrap("a long first line\nshort", fitsTen, false), "a long first line\nshort");
  // Twelve characters are split after the sixth, and the first half gets a blank and an ampersand.
  // The flag in the next call doubles that ampersand. Earlier lines stay whole even when too wide,
  // as the 17 characters of the first call show.
  EXPECT_EQ(LastLineWrap("x\nabcdefghijkl", fitsTen, false), "x\nabcdef &\nghijkl");
  EXPECT_EQ(LastLineWrap("abcdefghijkl", fitsTen, true), "abcdef &&\nghijkl");
}

}  // namespace
}  // namespace brunvel
