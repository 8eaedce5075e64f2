// Scan-pair number codes: code = -((p·1000 + q)·2000 + r + 1000).
#include "core/output/scan_pair_number.h"

#include <cctype>
#include <cstdio>
#include <limits>

namespace brunvel {

namespace {

// Reads an optional sign and digits at pos; false (pos unchanged) when no digit follows.
bool IntegerRead(std::string_view text, size_t& pos, int64_t& value) {
  size_t at = pos;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  const size_t digits = at;
  int64_t v = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    if (v < std::numeric_limits<int32_t>::max()) v = v * 10 + (text[at] - '0');
    ++at;
  }
  if (at == digits) return false;
  value = negative ? -v : v;
  pos = at;
  return true;
}

int32_t Wrap32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

}  // namespace

ScanPairNumber ScanPairNumberFormat(int32_t code, std::string* text) {
  ScanPairNumber parts;
  if (code >= 0) {
    parts.r = code;
    if (text != nullptr) *text = std::to_string(code);
    return parts;
  }
  const int64_t x = -static_cast<int64_t>(code);
  parts.p = static_cast<int32_t>(x / 2000000);
  parts.q = static_cast<int32_t>(x / 2000 - 1000 * static_cast<int64_t>(parts.p));
  parts.r = static_cast<int32_t>(x - 2000 * (parts.q + 1000 * static_cast<int64_t>(parts.p)) - 1000);
  if (text != nullptr) {
    text->clear();
    if (parts.p > 1) *text += std::to_string(parts.p);
    if (parts.p > 0) *text += 'N';
    char buffer[16];
    if (parts.q > 1) {
      std::snprintf(buffer, sizeof buffer, "/%d", parts.q);
      *text += buffer;
    }
    if (parts.r != 0) {
      std::snprintf(buffer, sizeof buffer, "%+d", parts.r);
      *text += buffer;
    }
  }
  return parts;
}

int32_t ScanPairNumberParse(std::string_view input) {
  std::string text;
  for (char c : input)
    if (c != ' ') text += c;
  if (text.empty()) return 0;
  size_t pos = 0;
  int64_t leading = 0;
  IntegerRead(text, pos, leading);
  // A negative plain number has no code of its own: it reads as no pair.
  if (pos >= text.size()) return leading < 0 ? 0 : Wrap32(leading);
  ++pos;  // the N position, whatever character stands there
  int64_t divisor = 1;
  int64_t offset = 0;
  if (pos < text.size()) {
    const char second = text[pos];
    size_t at = pos + 1;
    int64_t value = 0;
    if (IntegerRead(text, at, value)) {
      int64_t k = 0;
      size_t after = at + 1;
      if (at < text.size() && IntegerRead(text, after, k)) {
        divisor = value;
        offset = text[at] == '-' ? -k : k;
      } else if (second == '/') {
        divisor = value;
      } else {
        offset = second == '-' ? -value : value;
      }
    }
  }
  // A text cut short ("N/", "N/3+") keeps the parts it has; divisor 0 counts as 1.
  if (divisor == 0) divisor = 1;
  const int64_t p = leading == 0 ? 1 : leading;
  return Wrap32(-((p * 1000 + divisor) * 2000 + offset + 1000));
}

int32_t ScanPairNumberValue(int32_t code, int32_t np) {
  const ScanPairNumber n = ScanPairNumberFormat(code);
  const int32_t q = n.q == 0 ? 1 : n.q;
  return Wrap32(static_cast<int64_t>(Wrap32(static_cast<int64_t>(n.p) * np)) / q + n.r);
}

}  // namespace brunvel
