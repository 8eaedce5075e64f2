/*
 * Turns UTF-8 text into one byte per character in a single pass, with "?" standing for what the
 * two-byte Latin-1 case does not cover.
 */
#include "core/data/text/windows_1252.h"

namespace brunvel {

std::string Windows1252FromUtf8(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      bytes += static_cast<char>(lead);
      ++i;
      continue;
    }
    // Two-byte sequences C2 xx and C3 xx carry U+0080 to U+00FF.
    const bool twoByteLatin1 = (lead == 0xC2 || lead == 0xC3) && i + 1 < utf8.size() &&
                               (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80;
    if (twoByteLatin1) {
      const auto next = static_cast<unsigned char>(utf8[i + 1]);
      // "é" is C3 A9: 03 shifted left by six gives C0, and 29 from the second byte makes E9.
      bytes += static_cast<char>(((lead & 0x03) << 6) | (next & 0x3F));
      i += 2;
      continue;
    }
    bytes += '?';
    // Skipping the continuation bytes makes "€" (E2 82 AC) one "?", not three.
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
  }
  return bytes;
}

}  // namespace brunvel
