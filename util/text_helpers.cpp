// Small stateless text routines shared by the interface's text-file readers and writers.
#include "util/text_helpers.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Changes only the ASCII letters, whatever the locale, so the bytes of multi-byte UTF-8 characters
// pass through untouched.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Where fields first..last of text lie, as [begin, end); begin > end when they do not exist.
struct FieldSpan {
  // The defaults form the "does not exist" value. An existing but empty field has begin == end,
  // which keeps the two cases apart.
  size_t begin = 1;
  size_t end = 0;
};

// Fields count from 1 and empty ones count too. In "a;b;;d", fields 2 to 3 start at 2; the loop
// passes the delimiter at 3 and stops at the one at 4, so the span [2, 4) holds "b;" with the
// inner delimiter kept.
FieldSpan FieldsLocate(const char* text, size_t length, char delimiter, int first, int last) {
  FieldSpan none;
  // A text of length characters has at most length + 1 fields, so a larger first is refused
  // without scanning. The test for first < 1 must precede the cast to an unsigned type.
  if (first < 1 || static_cast<size_t>(first) > length + 1 || last < first) return none;
  size_t position = 0;
  for (int skipped = 0; skipped < first - 1; ++skipped) {
    const void* found = std::memchr(text + position, delimiter, length - position);
    if (found == nullptr) return none;
    position = static_cast<size_t>(static_cast<const char*>(found) - text) + 1;
  }
  size_t end = position;
  for (int field = first; field <= last; ++field) {
    const void* found = std::memchr(text + end, delimiter, length - end);
    // A last beyond the final field is no error: the span then runs to the end of the text.
    if (found == nullptr) return FieldSpan{position, length};
    end = static_cast<size_t>(static_cast<const char*>(found) - text);
    if (field < last) ++end;
  }
  return FieldSpan{position, end};
}

std::string FieldsOf(const std::string& text, char delimiter, int first, int last) {
  const FieldSpan span = FieldsLocate(text.c_str(), text.size(), delimiter, first, last);
  if (span.begin > span.end) return {};
  return text.substr(span.begin, span.end - span.begin);
}

}  // namespace

// Bytes are compared unsigned after folding to lower case, so non-ASCII bytes sort after all ASCII
// ones. When one text is the beginning of the other, the shorter sorts first.
int StringCompareNoCase(const std::string& a, const std::string& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(LowerAscii(a[i]));
    const auto y = static_cast<unsigned char>(LowerAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void TextToLower(char* text) {
  for (; *text != '\0'; ++text) *text = LowerAscii(*text);
}

void StringToLower(std::string& text) {
  for (char& c : text) c = LowerAscii(c);
}

void StringToUpper(std::string& text) {
  for (char& c : text) c = UpperAscii(c);
}

std::string StringUpper(std::string text) {
  StringToUpper(text);
  return text;
}

// Reads digits only, without sign or leading blanks: "12ab" from 0 gives 12, and no digit at start
// gives 0. Checking the limit after every digit caps the result at INT32_MAX and keeps the 64-bit
// value from overflowing.
int32_t LeadingNumber(const std::string& text, size_t start) {
  int64_t value = 0;
  for (size_t i = start; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

std::string& StringReverse(std::string& text) {
  std::reverse(text.begin(), text.end());
  return text;
}

// A negative n turns into a huge count and therefore returns the whole text.
std::string StringRight(const std::string& text, int n) {
  const auto count = static_cast<size_t>(n);
  return count >= text.size() ? text : text.substr(text.size() - count);
}

// Works in place and returns the new length, or -1 when the buffer is too small; the text is then
// still terminated, with the characters before that point already escaped.
int TextEscape(char* text, int bufferSize) {
  size_t length = std::strlen(text);
  for (size_t i = 0; i < length; ++i) {
    char letter = 0;
    switch (text[i]) {
      case '\r':
        letter = 'r';
        break;
      case '\n':
        letter = 'n';
        break;
      case '\t':
        letter = 't';
        break;
      case '\\':
        letter = '\\';
        break;
      default:
        continue;
    }
    // The text grows by one character and needs its terminator, hence length + 2. Escaping the tab
    // in a text of 3 characters takes a buffer of at least 5.
    if (length + 2 > static_cast<size_t>(std::max(bufferSize, 0))) return -1;
    // Moves the rest of the text together with its terminator one place right, leaving two places
    // for the backslash and the letter.
    std::memmove(text + i + 1, text + i, length - i + 1);
    text[i] = '\\';
    text[i + 1] = letter;
    ++length;
    // Steps over the letter just written; otherwise the second backslash of an escaped backslash
    // would be escaped again, without end.
    ++i;
  }
  return static_cast<int>(length);
}

// Undoes TextEscape in place. The output is never longer than the input, so out cannot overtake
// in.
void TextUnescape(char* text) {
  char* out = text;
  for (const char* in = text; *in != '\0'; ++in) {
    // A lone backslash at the very end has no letter to combine with and is copied as it is.
    if (*in != '\\' || in[1] == '\0') {
      *out++ = *in;
      continue;
    }
    ++in;
    switch (*in) {
      case 'r':
        *out++ = '\r';
        break;
      case 'n':
        *out++ = '\n';
        break;
      case 't':
        *out++ = '\t';
        break;
      default:
        *out++ = '\\';
        break;
    }
  }
  *out = '\0';
}

// Returns the full length of the fields, negated when they had to be cut: "alpha" with outSize 4
// stores "alp" and returns -5. Both a missing and an empty field give 0 and an empty out. outSize
// must be at least 1, as the terminator is always written.
int TextFieldsGet(char* out, int outSize, const char* text, char delimiter, int first, int last) {
  out[0] = '\0';
  const size_t length = std::strlen(text);
  const FieldSpan span = FieldsLocate(text, length, delimiter, first, last);
  if (span.begin > span.end) return 0;
  const size_t taken = span.end - span.begin;
  const size_t room = static_cast<size_t>(outSize - 1);
  const size_t copied = std::min(taken, room);
  std::memcpy(out, text + span.begin, copied);
  out[copied] = '\0';
  return copied < taken ? -static_cast<int>(taken) : static_cast<int>(taken);
}

int TextFieldGet(char* out, int outSize, const char* text, char delimiter, int n) {
  return TextFieldsGet(out, outSize, text, delimiter, n, n);
}

std::string CStringFieldsGet(const std::string& text, char delimiter, int first, int last) {
  return FieldsOf(text, delimiter, first, last);
}

std::string StringFieldGet(const std::string& text, char delimiter, int n) { return FieldsOf(text, delimiter, n, n); }

// Runs of delimiters count as one and those at the ends are ignored, so ";;a;;b" gives "a" and
// "b". Empty fields never appear here, unlike in StringFieldGet, so field numbers of the two do
// not correspond.
std::vector<std::string> StringSplit(const std::string& text, char delimiter) {
  std::vector<std::string> fields;
  size_t position = 0;
  while (true) {
    position = text.find_first_not_of(delimiter, position);
    if (position == std::string::npos) break;
    size_t end = text.find(delimiter, position);
    if (end == std::string::npos) end = text.size();
    fields.push_back(text.substr(position, end - position));
    position = end;
  }
  return fields;
}

int64_t StringReplaceAll(std::string& subject, const std::string& search, const std::string& replacement) {
  // An empty search text matches at every position, so the loop below would not end.
  if (search.empty()) return 0;
  int64_t count = 0;
  // The search resumes behind the inserted text, so replacing "a" by "aa" ends and does not match
  // its own output.
  for (size_t position = subject.find(search); position != std::string::npos;
       position = subject.find(search, position + replacement.size())) {
    subject.replace(position, search.size(), replacement);
    ++count;
  }
  return count;
}

std::string& StringTrimChars(std::string& text, const char* chars) {
  const size_t last = text.find_last_not_of(chars);
  if (last == std::string::npos) {
    text.clear();
    return text;
  }
  // The tail goes first. The character at last remains, so the search for the first character to
  // keep is sure to find one.
  text.erase(last + 1);
  text.erase(0, text.find_first_not_of(chars));
  return text;
}

std::string& StringTrim(std::string& text) { return StringTrimChars(text, " \t\n"); }

std::string& StringTrimRight(std::string& text) {
  text.erase(text.find_last_not_of(" \t\n") + 1);  // npos + 1 is 0: all blank
  return text;
}

int TextTrimLeft(char* text) {
  size_t skip = 0;
  while (IsBlankOrTab(text[skip])) ++skip;
  const size_t length = std::strlen(text + skip);
  // Source and destination overlap, which memmove permits; the extra byte carries the terminator
  // along.
  std::memmove(text, text + skip, length + 1);
  return static_cast<int>(length);
}

int TextTrimRight(char* text) {
  size_t length = std::strlen(text);
  while (length > 0 && IsBlankOrTab(text[length - 1])) --length;
  text[length] = '\0';
  return static_cast<int>(length);
}

// Tokens are taken one at a time from a resume position. With the blank
// separator, an unquoted token ends at a blank or tab and the scan resumes
// just after it; a quoted token ends at its closing quote and the scan resumes
// after the first blank or tab that follows (anything glued to the quote is
// dropped). With another separator both kinds resume after the next separator,
// and a separator followed only by blanks still yields a final, empty token.
int TextTokenise(const char* line, char* slots, int slotCount, int slotWidth, char separator) {
  // slots is one block of slotCount rows of slotWidth bytes each, and slotWidth must be at least
  // 1. The result is the number of tokens, negated if one was cut, found no slot or lacked its
  // closing quote.
  const size_t length = std::strlen(line);
  if (length == 0) return 0;
  const bool blankMode = separator == ' ';
  auto endsToken = [&](char c) { return IsBlankOrTab(c) || (!blankMode && c == separator); };
  auto resumeAfter = [&](size_t from) -> size_t {
    for (size_t i = from; i < length; ++i) {
      if (blankMode ? IsBlankOrTab(line[i]) : line[i] == separator) return i + 1;
    }
    return length;
  };

  int count = 0;
  bool error = false;
  size_t position = 0;
  while (true) {
    while (position < length && IsBlankOrTab(line[position])) ++position;
    // Lets the empty token after a final separator through. With ',' the line "a, " gives 2
    // tokens, the second empty, whereas "a," gives 1, because there the scan already stops at the
    // end of the line.
    if (position >= length && (blankMode || count == 0)) break;
    size_t begin = position;
    size_t end = position;
    size_t resume = length;
    bool unclosed = false;
    if (position < length && line[position] == '"') {
      begin = position + 1;
      const char* closing = std::strchr(line + begin, '"');
      if (closing == nullptr) {
        end = length;
        unclosed = true;
      } else {
        end = static_cast<size_t>(closing - line);
        resume = resumeAfter(end + 1);
      }
    } else {
      while (end < length && !endsToken(line[end])) ++end;
      resume = resumeAfter(end);
    }

    // Tokens beyond the last slot are still counted though not stored: "a b c" with two slots
    // fills both and returns -3.
    if (count < slotCount) {
      char* slot = slots + static_cast<size_t>(count) * static_cast<size_t>(slotWidth);
      const size_t tokenLength = end - begin;
      const size_t copied = std::min(tokenLength, static_cast<size_t>(slotWidth - 1));
      std::memcpy(slot, line + begin, copied);
      slot[copied] = '\0';
      if (copied < tokenLength) error = true;
    } else {
      error = true;
    }
    ++count;
    // An unclosed quote has taken the rest of the line as its token, so nothing is left to scan.
    if (unclosed) {
      error = true;
      break;
    }
    position = resume;
    if (position >= length) break;
  }
  return error ? -count : count;
}

int TextCommentStripCopy(const char* source, char* destination, bool trim, bool checkEscapes) {
  // destination needs room for the whole source including comment and line end, since cutting
  // happens only after the copy. The two may be the same buffer.
  if (destination != source) std::memmove(destination, source, std::strlen(source) + 1);
  size_t length = std::strlen(destination);
  while (length > 0 && (destination[length - 1] == '\r' || destination[length - 1] == '\n')) --length;
  destination[length] = '\0';

  // Tracks whether the scan is inside double quotes, where "//" is ordinary text: a "//" b // c
  // becomes a "//" b with trimming, and 8 is returned.
  bool quoted = false;
  for (size_t i = 0; i < length; ++i) {
    const char c = destination[i];
    if (quoted) {
      if (checkEscapes && c == '\\') {
        // Inside quotes, a backslash needs its letter and at least one more character, the closing
        // quote; otherwise the result is -1. An unknown escape letter gives -2. In both cases
        // destination keeps the uncut text.
        if (i + 2 >= length) return -1;
        const char escaped = destination[i + 1];
        if (std::strchr("\\\"nrt", escaped) == nullptr) return -2;
        ++i;
      } else if (c == '"') {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == '/' && destination[i + 1] == '/') {
      // Looking one character ahead is within bounds even for a final "/", as the terminator
      // follows it.
      length = i;
      destination[length] = '\0';
      break;
    }
  }
  if (trim) {
    while (length > 0 && IsBlankOrTab(destination[length - 1])) --length;
    destination[length] = '\0';
  }
  return static_cast<int>(length);
}

// Without escape checking neither error code can arise, so the result is always a length.
int TextCommentStrip(char* text) { return TextCommentStripCopy(text, text, true, false); }

int CStringCommentStrip(std::string& text) {
  std::string copy = text;
  // Both arguments point to the same buffer, so the text is stripped in place; the string's own
  // size is not updated, which is why the result is assigned by the returned length.
  const int length = TextCommentStripCopy(copy.c_str(), copy.data(), true, false);
  text.assign(copy.c_str(), static_cast<size_t>(length));
  return length;
}
