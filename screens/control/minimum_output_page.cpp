// The minimum-file page's values, checks and example name.
#include "screens/control/minimum_output_page.h"

#include <algorithm>
#include <cstdlib>

#include "core/fit/report/scan_pair_number.h"
#include "screens/control/output_pages.h"

namespace brunvel {

namespace {

// Carries the settings of the minimum-file page between their stored form and the page.
// MinimumOutputSettingsLoad fills the page values from the record, the pair list and the schedule;
// MinimumOutputTextsRead merges the box texts into them; MinimumOutputSettingsStore writes them
// back. Explicit dc/dt pairs are held by lower scan number on the page but one less in the list,
// so both directions shift by one. The texts are either accepted as a whole or refused with a
// message.
constexpr int32_t kFirstPair = 0, kMiddlePair = -2, kLastPair = -3;
constexpr int kChoiceEveryNth = 1, kChoiceUniform = 2, kChoiceSelected = 3;

// The base-10 integer at the start of text after white space; 0 when there is none.
int64_t LeadingInteger(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// The text a schedule box shows for its code.
std::string ScheduleText(int32_t code) {
  std::string text;
  ScanPairNumberFormat(code, &text);
  return text;
}

}  // namespace

MinimumOutputPageData MinimumOutputSettingsLoad(const OUTPUTSWITCHTYPE& record, const std::string& controlPath,
                                                int32_t dcdtCount, const int32_t* dcdtList,
                                                const std::array<int32_t, 16>& schedule) {
  MinimumOutputPageData data;
  data.units = record.TYPE;
  data.produce = record.PRODUCE != 0;
  data.schedule = schedule;
  // The clamp keeps the loop inside the list's six codes, and a negative count reads as an empty
  // list.
  const int32_t count = std::clamp(dcdtCount, 0, kMinimumDcdtCapacity);
  data.includeDcdt = count > 0;
  size_t slot = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t code = dcdtList[i];
    data.first = data.first || code == kFirstPair;
    data.middle = data.middle || code == kMiddlePair;
    data.last = data.last || code == kLastPair;
    // Code 4 is shown as scan 5. There are three slots, so a fourth positive code is dropped, as
    // is a negative code other than the middle and last ones.
    if (code > 0 && slot < data.explicitPairs.size()) data.explicitPairs[slot++] = code + 1;
  }
  data.numberSequentially = record.NUMBERSEQ != 0;
  data.brief = (record.PRODUCE2 & 1) != 0;
  data.controlPath = controlPath;
  return data;
}

void MinimumOutputSettingsStore(const MinimumOutputPageData& data, OUTPUTSWITCHTYPE& record, int32_t& dcdtCount,
                                int32_t* dcdtList, std::array<int32_t, 16>& schedule) {
  record.TYPE = data.units;
  record.PRODUCE = data.produce;
  schedule = data.schedule;
  // With includeDcdt off the list stays empty whatever the other flags say. Otherwise three flags
  // and three pairs give at most six codes, which is exactly kMinimumDcdtCapacity.
  dcdtCount = 0;
  if (data.includeDcdt) {
    if (data.first) dcdtList[dcdtCount++] = kFirstPair;
    if (data.middle) dcdtList[dcdtCount++] = kMiddlePair;
    if (data.last) dcdtList[dcdtCount++] = kLastPair;
    // Scan 1 becomes code 0, which is also kFirstPair, so it loads back as the first-pair flag and
    // not as an explicit pair.
    for (int32_t v : data.explicitPairs)
      if (v > 0) dcdtList[dcdtCount++] = v - 1;
  }
  record.NUMBERSEQ = data.numberSequentially;
  record.PRODUCE2 = (record.PRODUCE2 & ~1) | (data.brief ? 1 : 0);
}

std::string MinimumScheduleBoxName(int index) {
  static const char* const rows[] = {"Early", "Mid", "Late"};
  static const char* const columns[] = {"Start", "End", "Show", "Skip"};
  // The index must lie in 0 to 11: index 6 is row 1, column 2, hence "Mid Show".
  return std::string(rows[index / 4]) + " " + columns[index % 4];
}

std::optional<std::string> MinimumOutputTextsRead(const MinimumOutputTexts& texts, MinimumOutputPageData& data) {
  // Edits go to a copy, so a refusal halfway through the boxes leaves data.schedule as it was.
  std::array<int32_t, 16> schedule = data.schedule;
  const int32_t choice = schedule[12];
  const bool scheduleUsed = !data.brief && choice == kChoiceSelected;
  for (int i = 0; i < 12; ++i) {
    // A box left as the page showed it keeps its value, even one that is no
    // pair number (the -1 that marks an unset schedule shows as "-999").
    if (texts.schedule[i] == ScheduleText(schedule[i])) continue;
    const std::optional<int32_t> code = ScanPairNumberCheck(texts.schedule[i]);
    if (code) {
      schedule[i] = *code;
      continue;
    }
    if (!scheduleUsed) continue;  // a disabled box the choice does not use is never refused
    return "The scan pair \"" + texts.schedule[i] + "\" in the box " + MinimumScheduleBoxName(i) +
             " is not a pair number (such as 12, N, N-3, N/2 or 2N/3+1; a divisor from 1 to 999, an offset from -1000 "
             "to 999).";
  }
  const int64_t everyNth = LeadingInteger(texts.everyNth);
  const int64_t largest = LeadingInteger(texts.largestCount);
  // An empty box reads as 0 and is refused here. The 64-bit value lets 3000000000 be seen as too
  // large instead of wrapping when narrowed.
  if (!data.brief && choice == kChoiceEveryNth && (everyNth < 1 || everyNth > INT32_MAX))
    return std::string("The number n of \"First, last, every nth\" must be 1 or more.");
  if (!data.brief && choice == kChoiceUniform && (largest < 1 || largest > INT32_MAX))
    return std::string("The number of pairs of \"No more than this, distributed uniformly\" must be 1 or more.");
  // This loop writes straight into data, so it must stay below the last refusal.
  for (size_t i = 0; i < data.explicitPairs.size(); ++i) {
    const int64_t v = LeadingInteger(texts.explicitPairs[i]);
    data.explicitPairs[i] = v >= 1 && v <= 9801 ? static_cast<int32_t>(v) : 0;
  }
  // Boxes a choice does not use may hold anything; they are kept within 32 bits.
  schedule[13] = static_cast<int32_t>(std::clamp<int64_t>(everyNth, INT32_MIN, INT32_MAX));
  schedule[14] = static_cast<int32_t>(std::clamp<int64_t>(largest, INT32_MIN, INT32_MAX));
  data.schedule = schedule;
  return std::nullopt;
}

std::string MinimumFileExampleName(const std::string& controlPath, bool numberSequentially) {
  return ControlFileBaseName(controlPath) + (numberSequentially ? "_rrMinnnn.txt" : "_rr.min");
}

}  // namespace brunvel
