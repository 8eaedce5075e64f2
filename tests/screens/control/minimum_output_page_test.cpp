// The minimum-file page's values: load and store against the record, the
// dc/dt list and the schedule; the texts' checks; the example name.
#include "screens/control/minimum_output_page.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/fit/report/scan_pair_number.h"

namespace brunvel {
namespace {

// Builds the record for the round trip below. The named words and UNUSED are set to something
// other than zero, so a store that drops or clears one of them shows up in the byte comparison.
// PRODUCE2 becomes 0x17: bit 0 is the brief switch, and the 0x16 beside it stands for bits the
// page must leave alone.
OUTPUTSWITCHTYPE RecordWithEveryWordSet() {
  OUTPUTSWITCHTYPE record{};
  record.KIND = 7;
  record.TYPE = 1;
  record.PRODUCE2 = 0x16 | 1;
  record.PRODUCE = 1;
  record.NUMBERSEQ = 1;
  for (auto& b : record.UNUSED) b = 1;
  record.R0 = 6.5;
  record.R1 = 7.1;
  record.FREQ = 3;
  record.PAD4 = 9;
  return record;
}

TEST(MinimumOutputPage, DcdtListShowsItsChecksAndExplicitPairsAndStoresBackTheSame) {
  // The stored list counts from 0 and uses negative marks. Here 0 is the first pair, -3 the last
  // and 4 an explicit pair, which the box shows as 5 because the boxes count from 1. The mark -2
  // for the middle pair is absent, so that check must stay off.
  const int32_t list[] = {0, -3, 4};
  std::array<int32_t, 16> schedule{};
  schedule[0] = ScanPairNumberParse("N/2");
  schedule[12] = 3;
  const OUTPUTSWITCHTYPE record = RecordWithEveryWordSet();
  const MinimumOutputPageData data = MinimumOutputSettingsLoad(record, "/x/run7.abc", 3, list, schedule);
  EXPECT_TRUE(data.includeDcdt && data.first && data.last);
  EXPECT_FALSE(data.middle);
  EXPECT_EQ(data.explicitPairs, (std::array<int32_t, 3>{5, 0, 0}));
  EXPECT_TRUE(data.produce && data.numberSequentially && data.brief);
  EXPECT_EQ(data.units, 1);

  // The store writes into a copy of the record, because it changes just the page's own words and
  // leaves the rest as it finds them. The count starts at -1 so that a store that never sets it is
  // noticed.
  OUTPUTSWITCHTYPE back = record;
  int32_t count = -1;
  int32_t stored[kMinimumDcdtCapacity] = {};
  std::array<int32_t, 16> scheduleBack{};
  MinimumOutputSettingsStore(data, back, count, stored, scheduleBack);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(stored[0], 0);
  EXPECT_EQ(stored[1], -3);
  EXPECT_EQ(stored[2], 4);
  EXPECT_EQ(scheduleBack, schedule);
  EXPECT_EQ(std::memcmp(&back, &record, sizeof record), 0);  // KIND, other bits and unused words kept

  // Switching the list off gives a count of 0 although first, last and pair 5 are still set in the
  // data. Clearing brief takes away bit 0 alone, so 0x17 becomes 0x16.
  MinimumOutputPageData unchecked = data;
  unchecked.includeDcdt = false;
  unchecked.brief = false;
  MinimumOutputSettingsStore(unchecked, back, count, stored, scheduleBack);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(back.PRODUCE2, 0x16);
}

// Fixes the order of the stored list: first, middle, last, then the explicit pairs in box order,
// each lowered by one. So 2, 9801 and 40 become 1, 9800 and 39. Three checks and three pairs need
// six places, so the list's capacity must not fall below that.
TEST(MinimumOutputPage, EveryDcdtChoiceAtOnceFillsTheSixPlaces) {
  MinimumOutputPageData data;
  data.includeDcdt = data.first = data.middle = data.last = true;
  data.explicitPairs = {2, 9801, 40};
  OUTPUTSWITCHTYPE record{};
  int32_t count = 0;
  int32_t list[kMinimumDcdtCapacity] = {};
  std::array<int32_t, 16> schedule{};
  MinimumOutputSettingsStore(data, record, count, list, schedule);
  ASSERT_EQ(count, 6);
  EXPECT_EQ((std::array<int32_t, 6>{list[0], list[1], list[2], list[3], list[4], list[5]}),
            (std::array<int32_t, 6>{0, -2, -3, 1, 9800, 39}));
}

TEST(MinimumOutputPage, TextsAreReadIntoTheScheduleAndAnEmptiedBoxIsZero) {
  MinimumOutputPageData data;
  // Choice 3 is the one that uses the schedule boxes, so their texts are really checked here.
  data.schedule[12] = 3;
  MinimumOutputTexts texts;
  texts.schedule[0] = "N";
  texts.schedule[1] = "N-3";
  texts.schedule[4] = "2N/3+1";
  texts.schedule[5] = "12";
  // Pair numbers outside the range are turned into 0 without a refusal, unlike bad schedule texts.
  // 9802 and -1 therefore leave 5, 0, 0.
  texts.explicitPairs = {"5", "9802", "-1"};
  texts.everyNth = "0";  // not used by the choice "Selected"
  ASSERT_EQ(MinimumOutputTextsRead(texts, data), std::nullopt);
  EXPECT_EQ(data.schedule[0], -2003000);
  // The offset is folded into the code with its sign turned: N is -2003000, and N-3 is three
  // higher at -2002997.
  EXPECT_EQ(data.schedule[1], -2002997);
  EXPECT_EQ(data.schedule[2], 0);
  EXPECT_EQ(data.schedule[4], -4007001);
  EXPECT_EQ(data.schedule[5], 12);
  EXPECT_EQ(data.explicitPairs, (std::array<int32_t, 3>{5, 0, 0}));
}

TEST(MinimumOutputPage, RefusalsNameTheBoxAndLeaveTheDataAlone) {
  // Each row spoils one input and gives the words the refusal must contain. Every nth is checked
  // under choice 1 and the largest count under choice 2 without brief, which is why -2 as the
  // largest count passes under choice 1.
  const struct {
    int choice;
    bool brief;
    int box;  // -1: none
    const char* text;
    const char* everyNth;
    const char* largest;
    const char* named;  // empty: accepted
  } cases[] = {
      {3, false, 6, "N/", "1", "1", "Mid Show"},
      {3, false, 11, "N/3+", "1", "1", "Late Skip"},
      {3, false, 0, "-4", "1", "1", "Early Start"},
      {1, false, -1, "", "0", "1", "every nth"},
      {1, false, -1, "", "", "1", "every nth"},
      {2, false, -1, "", "5", "0", "No more than"},
      {2, true, -1, "", "5", "0", ""},  // brief files print no pairs
      {1, false, -1, "", "3", "-2", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    MinimumOutputPageData data;
    data.brief = c.brief;
    data.schedule[12] = c.choice;
    // A mark in a box whose text is not filled in here. A read that stored some boxes before
    // refusing another could overwrite it, and the comparison with the earlier schedule would then
    // fail.
    data.schedule[3] = 77;
    const MinimumOutputPageData before = data;
    MinimumOutputTexts texts;
    if (c.box >= 0) texts.schedule[c.box] = c.text;
    texts.everyNth = c.everyNth;
    texts.largestCount = c.largest;
    const std::optional<std::string> refusal = MinimumOutputTextsRead(texts, data);
    if (*c.named == '\0') {
      EXPECT_EQ(refusal, std::nullopt);
      continue;
    }
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find(c.named), std::string::npos) << *refusal;
    EXPECT_EQ(data.schedule, before.schedule);
  }
}

// The -1 that marks an unset schedule shows as "-999", which is no pair
// number: left as shown it is kept under every choice; a box the choice does
// not use keeps its value whatever it holds; only a changed text the choice
// "Selected" uses is refused.
TEST(MinimumOutputPage, AValueLeftAsShownOrInAnUnusedBoxIsNeverRefused) {
  const struct {
    int choice;
    bool brief;
    const char* earlyStart;
    int32_t stored;  // 1: refused
  } cases[] = {
      {0, false, "-999", -1}, {3, false, "-999", -1}, {3, true, "-999", -1}, {1, false, "-999", -1},
      {0, false, "N/", -1},   {2, true, "-4", -1},    {3, false, "N", -2003000}, {0, false, "", 0},
      {3, false, "-998", 1},  {3, false, "N/", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.earlyStart) + " choice " + std::to_string(c.choice) + (c.brief ? " brief" : ""));
    MinimumOutputPageData data;
    data.brief = c.brief;
    // This is the unset mark, which the box shows as "-999". The rows with that text stand for a
    // box the user never touched, while "-998" is a changed text and is refused under choice 3.
    data.schedule[0] = -1;
    data.schedule[12] = c.choice;
    MinimumOutputTexts texts;
    // The other boxes hold valid texts, so a refusal can come from Early Start alone.
    texts.schedule.fill("0");
    texts.schedule[0] = c.earlyStart;
    texts.everyNth = texts.largestCount = "1";
    const std::optional<std::string> refusal = MinimumOutputTextsRead(texts, data);
    if (c.stored == 1) {
      ASSERT_TRUE(refusal.has_value());
      EXPECT_NE(refusal->find("Early Start"), std::string::npos) << *refusal;
      EXPECT_EQ(data.schedule[0], -1);
      continue;
    }
    EXPECT_EQ(refusal, std::nullopt);
    EXPECT_EQ(data.schedule[0], c.stored);
  }
  // Ties the "-999" typed in the table to what the formatter really shows. If the shown text
  // changed, those rows would no longer test a box left as shown.
  std::string shown;
  ScanPairNumberFormat(-1, &shown);
  EXPECT_EQ(shown, "-999");
}

TEST(MinimumOutputPage, ExampleNameFromTheControlFile) {
  // The folder goes, whether split by slashes or backslashes, and so does the extension, even one
  // of four letters. A placeholder in angle brackets passes through as it is.
  EXPECT_EQ(MinimumFileExampleName("/data/any/run7.abc", false), "run7_rr.min");
  EXPECT_EQ(MinimumFileExampleName("C:\\runs\\run7.abc", true), "run7_rrMinnnn.txt");
  EXPECT_EQ(MinimumFileExampleName("<control file name>.abc", false), "<control file name>_rr.min");
  EXPECT_EQ(MinimumFileExampleName("run7.abcd", false), "run7_rr.min");  // named as the files are
}

}  // namespace
}  // namespace brunvel
