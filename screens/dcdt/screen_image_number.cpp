// Numbering the dc/dt screen's images.
#include "screens/dcdt/screen_image_number.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

namespace brunvel {

// Takes the largest number in use rather than the first free one, so gaps are not refilled: 1, 2
// and 7 give 8.
int NextScreenImageNumber(const std::vector<std::string>& names, const std::string& prefix,
                          const std::string& extension) {
  int largest = 0;
  for (const std::string& name : names) {
    // The length test comes first so that prefix and extension cannot overlap, which keeps first
    // at or before end.
    if (name.size() < prefix.size() + extension.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
      continue;
    const char* first = name.data() + prefix.size();
    const char* end = name.data() + name.size() - extension.size();
    const char* digits = first;
    while (digits < end && std::isdigit(static_cast<unsigned char>(*digits)) != 0) ++digits;
    int number = 0;
    if (digits > first && std::from_chars(first, digits, number).ec != std::errc()) continue;
    // Adding 1 to INT_MAX in the return would overflow.
    if (number == INT_MAX) continue;
    largest = std::max(largest, number);
  }
  return largest + 1;
}

}  // namespace brunvel
