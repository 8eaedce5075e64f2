// Message texts of the integrators.
#include "core/ode/ode_messages.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/data/services/unit_table.h"

namespace brunvel {

void AssignFixedText(char* text, int32_t length, std::string_view message) {
  if (length <= 0) return;
  const size_t n = static_cast<size_t>(length);
  const size_t kept = std::min(message.size(), n);
  std::copy_n(message.data(), kept, text);
  std::fill(text + kept, text + n, ' ');
}

FixedText<200>& SeulexMessageBuffer() {
  thread_local FixedText<200> buffer;
  return buffer;
}

void WriteStreamLine(int32_t unit, std::string_view line) {
  if (unit != kStandardOutputUnit && UNITTABLE::UnitIsOpen(unit)) {
    UNITTABLE::UnitWrite(unit, line);
    return;
  }
  std::string text(line);
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace brunvel
