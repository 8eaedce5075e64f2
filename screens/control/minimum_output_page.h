// The values of the minimum-file page ("Minima") without its widgets: loading
// them from the output record, the dc/dt pair list and the pair schedule,
// storing them back, reading the page's texts with their checks, and the
// example file name.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/data/records/data_transfer_control.h"

namespace brunvel {

inline constexpr int kMinimumDcdtCapacity = 6;

struct MinimumOutputPageData {
  bool produce = false;
  int32_t units = 0;  // 0 g/L (mg/mL), 1 mol/L
  bool numberSequentially = false;
  bool brief = false;
  bool includeDcdt = false;
  bool first = false;
  bool last = false;
  bool middle = false;
  std::array<int32_t, 3> explicitPairs{};  // lower scan numbers, 0 for none
  std::string controlPath;                 // for the example name only
  std::array<int32_t, 16> schedule{};      // rows Early, Mid, Late {start, end, show, skip}; {choice, n, count, unused}
};

// The dc/dt list's codes: 0 the first pair, -2 the middle one, -3 the last
// one, k >= 1 the pair whose lower scan is number k + 1.
MinimumOutputPageData MinimumOutputSettingsLoad(const OUTPUTSWITCHTYPE& record, const std::string& controlPath,
                                                int32_t dcdtCount, const int32_t* dcdtList,
                                                const std::array<int32_t, 16>& schedule);

// The inverse; dcdtList has room for kMinimumDcdtCapacity codes. KIND, the
// other bits of PRODUCE2 and the unused words stay as they are.
void MinimumOutputSettingsStore(const MinimumOutputPageData& data, OUTPUTSWITCHTYPE& record, int32_t& dcdtCount,
                                int32_t* dcdtList, std::array<int32_t, 16>& schedule);

// The texts of the page's boxes when the page is left.
struct MinimumOutputTexts {
  std::array<std::string, 3> explicitPairs;
  std::array<std::string, 12> schedule;  // Early Start, End, Show, Skip; Mid ...; Late ...
  std::string everyNth;
  std::string largestCount;
};

// Reads the texts into data (its brief and its choice, schedule[12], already set). An explicit pair
// outside 1..9801 is no pair. A schedule box whose text is the one its value
// shows keeps that value as it is; a changed text without a usable code keeps
// the old value in a box the choice does not use, and is refused when the
// choice is "Selected". A refusal, as for the count the current choice uses
// ("every nth" or "no more than") below 1, is the message naming the box, and
// data is unchanged.
std::optional<std::string> MinimumOutputTextsRead(const MinimumOutputTexts& texts, MinimumOutputPageData& data);

// The names of the twelve schedule boxes as the refusal quotes them.
std::string MinimumScheduleBoxName(int index);

// The example minimum-file name: the control file's name without a final
// ".abc", then "_rrMinnnn.txt" when numbered sequentially, else "_rr.min".
std::string MinimumFileExampleName(const std::string& controlPath, bool numberSequentially);

}  // namespace brunvel
