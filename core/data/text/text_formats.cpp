// Number format of a fit and text conversions between the core and the
// interface.
#include "core/data/text/text_formats.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace TEXTFORMATS {
namespace {

// A whole number with an optional sign, nothing else.
bool WholeNumber(std::string_view text, long long& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

size_t TrimmedLength(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? 0 : last + 1;
}

brunvel::FixedText<50> NumberDescriptorApply(std::string_view templateText, std::string_view descriptor) {
  std::string result(templateText.substr(0, 50));
  for (size_t at = result.find('%'); at != std::string::npos; at = result.find('%')) {
    result.replace(at, 1, descriptor);
    if (result.size() > 50) result.resize(50);
  }
  return brunvel::FixedText<50>(result);
}

}  // namespace

// The display format is read as the runtime reads it: positions are counted
// from 1 in a blank-padded work text, p is the last character that is not a
// digit (the letter when the format is well formed), the width lies between
// the "%" and the first ".", the decimals between that "." and p.
void NUMBERFORMAT_SET() {
  std::string letters = "E";
  long long width = 15;
  long long decimals = 8;
  if (PARAMFMT[0] == '%') {
    const size_t count = std::find(PARAMFMT, PARAMFMT + sizeof PARAMFMT, '\0') - PARAMFMT;
    std::string work(PARAMFMT, count);
    size_t p = 1;
    for (size_t i = 0; i < work.size(); ++i)
      if (work[i] < '0' || work[i] > '9') p = i + 1;
    work.resize(50, ' ');
    const size_t dot = work.find('.');
    if (dot != std::string::npos && dot + 1 <= p) {
      const size_t q = dot + 1;
      long long w = 0;
      long long d = 0;
      const bool numbers = WholeNumber(std::string_view(work).substr(1, q - 2), w) && p > q &&
                           WholeNumber(std::string_view(work).substr(q, p - 1 - q), d);
      const char letter = work[p - 1];
      const bool letterValid = std::string_view("EeFfGg").find(letter) != std::string_view::npos && work[p] == ' ';
      if (numbers && w >= 7 && d >= 0 && w >= d + 3 && letterValid) {
        letters = std::string(1, letter);
        width = w;
        decimals = d;
      }
    }
  }
  if (letters == "E" || letters == "e") letters += 'S';
  NUMBERFORMAT = letters + std::to_string(width) + "." + std::to_string(decimals);
}

brunvel::FixedText<50> NUMBERFORMAT_APPLY(std::string_view templateText) {
  return NumberDescriptorApply(templateText, NUMBERFORMAT.trimmed());
}

void FSTRING_TERMINATE(std::span<char> text, int32_t size) {
  const size_t limit = std::clamp<size_t>(static_cast<size_t>(std::max(size, 1)), 1, text.size());
  const size_t trimmed = TrimmedLength(std::string_view(text.data(), text.size()));
  text[std::min(trimmed + 1, limit) - 1] = '\0';
}

void FSTRING_TO_CSTRING(char* buffer, std::string_view text, int32_t capacity) {
  const size_t room = capacity > 1 ? static_cast<size_t>(capacity - 1) : 0;
  const size_t count = std::min(TrimmedLength(text), room);
  std::copy_n(text.data(), count, buffer);
  buffer[count] = '\0';
}

void CSTRING_TO_FSTRING(std::span<char> text, std::string_view interfaceText, int32_t n, int32_t& length,
                        bool terminate) {
  const size_t field = std::min(static_cast<size_t>(std::max(n, 0)), text.size());
  const size_t available = std::min(interfaceText.find('\0'), interfaceText.size());
  const size_t count = std::min(available, field);
  std::copy_n(interfaceText.data(), count, text.data());
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(count), text.begin() + static_cast<std::ptrdiff_t>(field), ' ');
  length = static_cast<int32_t>(count);
  if (terminate && count < field) text[count] = '\0';
}

// No program road calls this; it is kept for tests/core/data/text/text_formats_test.cpp.
void CBUFFER_TO_FSTRING(std::span<char> text, std::span<const char> buffer, int32_t& length, bool terminate) {
  const size_t available = std::find(buffer.begin(), buffer.end(), '\0') - buffer.begin();
  const size_t count = std::min(available, text.size());
  std::copy_n(buffer.data(), count, text.data());
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(count), text.end(), ' ');
  length = static_cast<int32_t>(count);
  if (terminate && count < text.size()) text[count] = '\0';
}

}  // namespace TEXTFORMATS

namespace brunvel {

FixedText<50> NumberFormatTemplateApply(std::string_view templateText) {
  return TEXTFORMATS::NUMBERFORMAT.blank() ? TEXTFORMATS::NumberDescriptorApply(templateText, "ES15.8")
                                           : TEXTFORMATS::NUMBERFORMAT_APPLY(templateText);
}

}  // namespace brunvel
