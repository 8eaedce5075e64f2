// The XML element writer of the logs.
#include "core/data/text/xml_element_writer.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "core/data/services/log_services.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/core_texts.h"
#include "core/data/text/fortran_format.h"

namespace XMLWRITER {
namespace {

// Both limits match the FixedText lengths, 1000 for a line and 260 for a text value.
constexpr size_t kLineLength = 1000;
constexpr size_t kEscapedLength = 260;

std::string_view Entity(char c) {
  switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '\'': return "&apos;";
    case '"': return "&quot;";
    default: return {};
  }
}

// Stops before the first character whose entity would pass the limit, so the result never ends in
// half an entity.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : brunvel::TrailingBlanksTrimmed(text)) {
    const std::string_view entity = Entity(c);
    const size_t needed = entity.empty() ? 1 : entity.size();
    if (out.size() + needed > kEscapedLength) break;
    if (entity.empty()) out.push_back(c);
    else out.append(entity);
  }
  return out;
}

// Cuts an escaped text to at most `length` characters without splitting an
// entity.
void CutEscaped(std::string& text, size_t length) {
  if (text.size() <= length) return;
  text.resize(length);
  // Escaped text holds "&" only at the start of an entity, so a last "&" with no ";" after it
  // marks a split one: "a&lt;b" cut to 3 is "a&l" and becomes "a".
  const size_t amp = text.rfind('&');
  if (amp != std::string::npos && text.find(';', amp) == std::string::npos) text.resize(amp);
}

std::string ValueText(const XMLATTRIBUTE& attribute) {
  switch (attribute.KIND) {
    case 'I': return std::to_string(attribute.IVALUE);
    case 'R': {
      const std::string text = brunvel::FortranWrite("(ES23.16)", attribute.RVALUE);
      // The edit pads on the left, so leading blanks go; the min turns an all-blank result into an
      // empty text instead of an out-of-range substr.
      return text.substr(std::min(text.find_first_not_of(' '), text.size()));
    }
    case 'B': return attribute.LVALUE != 0 ? "T" : "F";
    case 'S': return Escaped(attribute.SVALUE.view());
    case 'T': return brunvel::ElapsedClockText(attribute.TVALUE);
    default: return {};
  }
}

// Must list the same kinds as ValueText: a kind missing there would be written with an empty
// value.
bool Written(const XMLATTRIBUTE& attribute) {
  const char kind = attribute.KIND;
  return kind == 'B' || kind == 'I' || kind == 'R' || kind == 'S' || kind == 'T';
}

void TraceDeepNesting(std::string_view name) {
  static std::atomic<bool> traced{false};
  // The exchange lets one thread through, once per process, so deep nesting in a loop does not
  // flood the trace.
  if (!traced.exchange(true)) {
    brunvel::CoreTrace("XML log: more than 16 open elements; element " + std::string(name) + " is not stacked");
  }
}

}  // namespace

// No program road calls this; it is kept for tests/core/data/text/xml_element_writer_test.cpp.
void XML_ESCAPE(brunvel::FixedText<260>& result, std::string_view text) { result = Escaped(text); }

std::mutex& XmlLogLock() {
  static std::mutex lock;
  return lock;
}

void XML_ELEMENT_WRITE(brunvel::FixedText<1000>& line, std::string_view tag,
                       std::span<const XMLATTRIBUTE> attributes) {
  // The stack is read and changed here without taking XmlLogLock(); parallel callers must already
  // hold it.
  const int32_t depth = XMLDEPTH;
  if (brunvel::TrailingBlanksTrimmed(tag) == "/") {
    if (depth <= 0) {
      line.clear();
      return;
    }
    // An end tag lines up with its start tag: at depth 2 it is indented four blanks and leaves
    // depth 1.
    line = std::string(static_cast<size_t>(depth - 1) * 4, ' ') + "</" + XMLELEMENTS(depth).trimmed() + ">";
    XMLDEPTH = depth - 1;
    return;
  }

  brunvel::FixedText<20> name(tag);
  const bool empty = tag.find('/') != std::string_view::npos;
  if (empty) {
    std::string kept = name.trimmed();
    // Drops the slash that marks an empty element, so "Param/" is written as "Param".
    if (!kept.empty()) kept.pop_back();
    name = kept;
  }
  const bool stacked = depth < kMaxXmlDepth;
  // An empty element is pushed as well; the last statement takes it off again by restoring the
  // depth.
  if (stacked) {
    XMLELEMENTS(depth + 1) = name;
    XMLDEPTH = depth + 1;
  } else {
    TraceDeepNesting(name.trimmed());
  }

  std::string head = std::string(static_cast<size_t>(std::max(depth, 0)) * 4, ' ') + "<" + name.trimmed();
  struct Part {
    std::string name;
    std::string value;
    bool text;
  };
  std::vector<Part> parts;
  for (const XMLATTRIBUTE& attribute : attributes) {
    if (!Written(attribute)) continue;
    parts.push_back({attribute.NAME.trimmed(), ValueText(attribute), attribute.KIND == 'S'});
  }
  const std::string_view closing = empty ? "/>" : ">";

  // Shorten the longest text values until the line fits; attributes that
  // still do not fit are left out from the last one back.
  const auto length = [&] {
    size_t total = head.size() + closing.size();
    // The 4 counts the blank, the equals sign and the two quotes around each attribute.
    for (const Part& part : parts) total += part.name.size() + part.value.size() + 4;
    return total;
  };
  while (length() > kLineLength) {
    // Values other than texts count as 0, so a number is never cut short; it is written whole or
    // dropped.
    auto longest = std::max_element(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
      return (a.text ? a.value.size() : 0) < (b.text ? b.value.size() : 0);
    });
    if (parts.empty()) break;
    // The longest being no text, or an empty one, means nothing is left to shorten, so the last
    // attribute goes.
    if (!longest->text || longest->value.empty()) {
      parts.pop_back();
      continue;
    }
    // With a total of 1100 the excess is 100, and a 260-character value is cut to 160 or slightly
    // less at an entity. A value no longer than the excess is emptied, and the next pass takes the
    // next longest. Each pass shortens or removes something, so the loop ends.
    const size_t excess = length() - kLineLength;
    CutEscaped(longest->value, longest->value.size() > excess ? longest->value.size() - excess : 0);
  }

  std::string text = head;
  for (const Part& part : parts) {
    text += ' ';
    text += part.name;
    text += "=\"";
    text += part.value;
    text += '"';
  }
  text += closing;
  line = text;
  if (empty && stacked) XMLDEPTH = depth;
}

}  // namespace XMLWRITER
