// Scan-pair number codes: code = -((p·1000 + q)·2000 + r + 1000).
#include "core/fit/report/scan_pair_number.h"

#include <cctype>
#include <cstdio>
#include <limits>
#include <string>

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

namespace {

// A text read as leading integer, then optionally the N position with its
// divisor and offset; complete is false when a part the text starts is missing.
struct ParsedText {
  int64_t leading = 0;
  bool plain = true;
  int64_t divisor = 1;
  int64_t offset = 0;
  bool complete = true;
};

ParsedText TextParse(std::string_view input) {
  std::string text;
  for (char c : input)
    if (c != ' ') text += c;
  ParsedText parsed;
  size_t pos = 0;
  IntegerRead(text, pos, parsed.leading);
  if (pos >= text.size()) return parsed;
  parsed.plain = false;
  ++pos;  // the N position, whatever character stands there
  if (pos >= text.size()) return parsed;
  const char second = text[pos];
  size_t at = pos + 1;
  int64_t value = 0;
  // Only "/", "+" and "-" follow N; the readers take anything, the check refuses it.
  const bool knownOperator = second == '/' || second == '+' || second == '-';
  if (!knownOperator) parsed.complete = false;
  if (!IntegerRead(text, at, value)) {
    parsed.complete = false;
    return parsed;
  }
  if (at >= text.size()) {
    if (second == '/')
      parsed.divisor = value;
    else
      parsed.offset = second == '-' ? -value : value;
    return parsed;
  }
  // A divisor then a signed offset; "N-3x" and "N/3+" leave the offset unread.
  size_t after = at + 1;
  int64_t k = 0;
  parsed.divisor = value;
  if (!IntegerRead(text, after, k)) {
    parsed.complete = false;
    return parsed;
  }
  parsed.offset = text[at] == '-' ? -k : k;
  parsed.complete = after == text.size() && second == '/' && (text[at] == '+' || text[at] == '-');
  return parsed;
}

int64_t CodeOf(const ParsedText& parsed) {
  const int64_t p = parsed.leading == 0 ? 1 : parsed.leading;
  return -((p * 1000 + parsed.divisor) * 2000 + parsed.offset + 1000);
}

}  // namespace

int32_t ScanPairNumberParse(std::string_view input) {
  ParsedText parsed = TextParse(input);
  // A negative plain number has no code of its own: it reads as no pair.
  if (parsed.plain) return parsed.leading < 0 ? 0 : Wrap32(parsed.leading);
  // A text cut short ("N/", "N/3+") keeps the parts it has; divisor 0 counts as 1.
  if (parsed.divisor == 0) parsed.divisor = 1;
  return Wrap32(CodeOf(parsed));
}

std::optional<int32_t> ScanPairNumberCheck(std::string_view input) {
  const ParsedText parsed = TextParse(input);
  if (parsed.plain) {
    if (parsed.leading < 0 || parsed.leading > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(parsed.leading);
  }
  if (!parsed.complete || parsed.leading < 0 || parsed.divisor < 1 || parsed.divisor > 999 || parsed.offset < -1000 ||
      parsed.offset > 999)
    return std::nullopt;
  const int64_t code = CodeOf(parsed);
  if (code < std::numeric_limits<int32_t>::min()) return std::nullopt;
  return static_cast<int32_t>(code);
}

int32_t ScanPairNumberValue(int32_t code, int32_t np) {
  const ScanPairNumber n = ScanPairNumberFormat(code);
  const int32_t q = n.q == 0 ? 1 : n.q;
  return Wrap32(static_cast<int64_t>(Wrap32(static_cast<int64_t>(n.p) * np)) / q + n.r);
}

}  // namespace brunvel
