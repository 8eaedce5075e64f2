// Scroll arithmetic of the control screen's reaction rows and species columns.
#include "screens/control/control_screen_scroll.h"

#include <algorithm>

namespace brunvel {

// Works out, from plain numbers and without touching a window, which item comes first after a
// scroll code. The furthest first item is count - page, or 0 when all items fit, and page moves
// are cut short at either end.
std::optional<int> ScrollFirstFor(int code, int position, int first, int count, int page) {
  const int last = count > page ? count - page : 0;
  switch (code) {
    case 0:
      if (first <= 0) return std::nullopt;
      return first - 1;
    case 1:
      if (last < first + 1) return std::nullopt;
      return first + 1;
    case 2:
      if (first <= 0) return std::nullopt;
      return first - std::min(first, page);
    case 3:
      if (first >= last) return std::nullopt;
      return first + std::min(last - first, page);
    case 4:
    case 5:
      if (position == first) return std::nullopt;
      return std::clamp(position, 0, last);
    case 6:
      if (first <= 0) return std::nullopt;
      return 0;
    case 7:
      if (last < first) return std::nullopt;
      return last;
    default:
      return std::nullopt;
  }
}

ScrollBarRange ScrollBarRangeFor(int count, int page) {
  const int maximum = count - 1;
  // With 7 items at 7 a page, maximum is 6 and 7 < 7 fails, so there is no bar; an eighth item
  // enables it with maximum 7.
  if (page < maximum + 1) return {true, maximum, page};
  return {false, 0, 0};
}

}  // namespace brunvel
