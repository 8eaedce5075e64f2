// The debug radii, index lists and header date and time of the listings.
#include "core/claverie/debug_radii.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace CLAVSIM_SUBS {

// The three loops write 5 + 5 + 15 entries, which fills LIST exactly, so a change to one range
// must change COUNT and the array size too. For n = 100 the table is 1..5, 48..52 and 86..100.
void DEBUGRADIITABLE(const int32_t& n) {
  DEBUGRADIITYPE& t = DEBUGRADII;
  t.COUNT = 25;
  int32_t k = 0;
  for (int32_t i = 1; i <= 5; ++i) t.LIST[k++] = i;
  for (int32_t i = -2; i <= 2; ++i) t.LIST[k++] = n / 2 + i;
  for (int32_t i = 14; i >= 0; --i) t.LIST[k++] = n - i;
}

// No program road calls this; it is kept for tests/core/claverie/clavsim_subs_test.cpp.
bool ISDEBUGRADIUS(const int32_t& i) {
  const DEBUGRADIITYPE& t = DEBUGRADII;
  // Positions lo..hi count from 1, hence LIST[mid - 1]. The halving relies on ascending entries,
  // which the table has from n = 33 on.
  int32_t lo = 1, hi = t.COUNT;
  while (lo <= hi) {
    const int32_t mid = (lo + hi) / 2;
    const int32_t value = t.LIST[mid - 1];
    if (i < value) {
      hi = mid - 1;
    } else if (i > value) {
      lo = mid + 1;
    } else {
      return true;
    }
  }
  return false;
}

std::vector<int32_t> DebugRadiiWithin(int32_t n) {
  std::vector<int32_t> within;
  for (int32_t k = 0; k < DEBUGRADII.COUNT; ++k) {
    if (DEBUGRADII.LIST[k] >= 1 && DEBUGRADII.LIST[k] <= n) within.push_back(DEBUGRADII.LIST[k]);
  }
  // The sort has to come first, because std::unique drops only equal neighbours. For a table built
  // with n = 10, the ranges 1..5, 3..7 and −4..10 end up as 1..10.
  std::sort(within.begin(), within.end());
  within.erase(std::unique(within.begin(), within.end()), within.end());
  return within;
}

int32_t INDEXRANGESFILL(const int32_t& first, const int32_t& last, const int32_t& n, const int32_t& d,
                        std::span<int32_t> v) {
  if (n < 0 || static_cast<int64_t>(v.size()) < n) return -1;
  // Slots outside 1..n come back as null and are skipped, so a d larger than n cannot write beyond
  // the part of v that was asked for.
  const auto at = [&v, n](int32_t index) -> int32_t* {
    return index >= 1 && index <= n ? &v[static_cast<size_t>(index) - 1] : nullptr;
  };
  for (int32_t k = 1; k <= d; ++k) {
    if (int32_t* p = at(k)) *p = first + k - 1;
    if (int32_t* p = at(n - d + k)) *p = last - d + k;
  }
  if (n - d > d) {
    const int32_t e = n - 2 * d;
    // The division rounds down, so the gap before the last d indices can be wider than the others.
    // With first = 1, last = 100, n = 10 and d = 2, e is 6 and step is 97 / 7 = 13, which gives 1,
    // 2, 16, 29, 42, 55, 68, 81, 99, 100.
    const int32_t step = (last - first - 2 * d + 2) / (e + 1);
    for (int32_t k = 1; k <= e; ++k) {
      if (int32_t* p = at(d + k)) *p = first + d + k * step;
    }
  }
  return n;
}

bool INLIST(const int32_t& value, const int32_t& n, std::span<const int32_t> list) {
  // A negative n is raised to 0 before the conversion to size_t, where it would otherwise wrap to
  // a huge count; the list's own size then caps the search.
  const size_t count = std::min(list.size(), static_cast<size_t>(std::max(n, 0)));
  return std::find(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count), value) !=
         list.begin() + static_cast<std::ptrdiff_t>(count);
}

void DateTimeTextAt(std::chrono::system_clock::time_point moment, std::string& date, std::string& time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count() % 1000;
  std::tm local{};
  // localtime_r fills the caller's own tm, so threads that format times at once do not share a
  // buffer.
  localtime_r(&seconds, &local);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  date = buffer;
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis < 0 ? millis + 1000 : millis));
  time = buffer;
}

void DATETIMETEXT(std::string& date, std::string& time) {
  DateTimeTextAt(std::chrono::system_clock::now(), date, time);
}

}  // namespace CLAVSIM_SUBS
