// The characters-and-lengths entry of the output header.
#include "core/output/output_header_c.h"

#include <algorithm>
#include <string_view>

#include "core/output/output_header.h"

namespace {

// Turns character-and-length pairs into string views, cuts the kind to ten characters and passes
// both to OUTPUTHEADER.
constexpr int32_t kKindCharacters = 10;

// A null pointer gives an empty view whatever its length.
std::string_view Text(const char* text, int32_t length) {
  return text == nullptr || length <= 0 ? std::string_view() : std::string_view(text, static_cast<size_t>(length));
}

}  // namespace

void OUTPUTHEADER_C(const char* path, const int32_t& pathLength, const char* kind, const int32_t& kindLength) {
  OUTPUTHEADER(Text(path, pathLength), Text(kind, std::min(kindLength, kKindCharacters)));
}
