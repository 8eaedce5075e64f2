// The number format of a fit (the user's printf-style display format turned into
// an edit descriptor of the core's formatted output) and the conversions between
// the core's fixed-length blank-padded texts and the interface's NUL-terminated
// texts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace TEXTFORMATS {

struct TextFormatsRecords {
  // The parameter display format of the fit: the first ten characters of the
  // user's format, NUL-terminated when shorter. Filled by the interface before
  // the fit starts.
  char PARAMFMT[10] = {};
  // The current number edit descriptor, such as "ES15.8".
  brunvel::FixedText<50> NUMBERFORMAT;
};
inline constinit TextFormatsRecords theTextFormatsRecords{};
inline const bool theTextFormatsRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theTextFormatsRecords); });
// The module's names, each a field of theTextFormatsRecords.
inline auto& PARAMFMT = theTextFormatsRecords.PARAMFMT;
inline auto& NUMBERFORMAT = theTextFormatsRecords.NUMBERFORMAT;

// Sets NUMBERFORMAT from PARAMFMT: "%<w>.<d><letter>" with w >= 7, d >= 0,
// w >= d + 3 and the letter one of E e F f G g gives that descriptor (E gains an
// S: %15.8e gives eS15.8); anything else gives ES15.8.
void NUMBERFORMAT_SET();

// The template cut to 50 characters with every "%" replaced by NUMBERFORMAT
// without its trailing blanks, cut to 50 characters again after each.
brunvel::FixedText<50> NUMBERFORMAT_APPLY(std::string_view templateText);

// Writes a NUL into the text at position min(trimmed length + 1, size),
// counting from 1; 1 <= size <= the text's length.
void FSTRING_TERMINATE(std::span<char> text, int32_t size);

// Copies the text without its trailing blanks into the buffer, at most
// capacity - 1 characters, followed by a NUL; capacity >= 1.
void FSTRING_TO_CSTRING(char* buffer, std::string_view text, int32_t capacity);

// Copies the interface text (up to its first NUL), at most n characters, into
// the first n characters of the core text and blank-fills the rest of them;
// length receives the number copied. With terminate, a NUL follows them when
// fewer than n were copied. n is the field length and is held to the text's
// own length.
void CSTRING_TO_FSTRING(std::span<char> text, std::string_view interfaceText, int32_t n, int32_t& length,
                        bool terminate);

// Copies the buffer's characters up to its first NUL (or its end when it has
// none), at most the text's length, and blank-fills the rest of the text;
// length receives the number copied. With terminate, a NUL follows them when
// the text has room.
void CBUFFER_TO_FSTRING(std::span<char> text, std::span<const char> buffer, int32_t& length, bool terminate);

}  // namespace TEXTFORMATS

namespace brunvel {

// NUMBERFORMAT_APPLY of a row template; before a fit has set NUMBERFORMAT the
// core's default descriptor ES15.8 takes the place of "%".
FixedText<50> NumberFormatTemplateApply(std::string_view templateText);

}  // namespace brunvel
