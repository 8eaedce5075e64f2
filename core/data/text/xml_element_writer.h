// One line of the XML log at a time: start tags with attributes, empty-element
// tags and end tags, indented four blanks per open element. The writer keeps
// the stack of open elements, so an element is named once when it opens and
// closed with the tag "/".
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>

#include "core/data/numerics/arrays.h"
#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace XMLWRITER {

// One attribute. KIND selects the value written: 'B' logical, 'I' integer,
// 'R' real, 'S' text, 'T' time of day in seconds since midnight; any other
// kind leaves the attribute out.
struct XMLATTRIBUTE {
  brunvel::FixedText<20> NAME;
  char KIND = ' ';
  int32_t IVALUE = 0;
  double RVALUE = 0.0;
  int32_t LVALUE = 0;
  brunvel::FixedText<260> SVALUE;
  int32_t TVALUE = 0;
};

// One attribute of each kind: integer, real, text and true/false.
inline XMLATTRIBUTE XmlInteger(std::string_view name, int32_t value) {
  XMLATTRIBUTE a;
  a.NAME = name;
  a.KIND = 'I';
  a.IVALUE = value;
  return a;
}
inline XMLATTRIBUTE XmlReal(std::string_view name, double value) {
  XMLATTRIBUTE a;
  a.NAME = name;
  a.KIND = 'R';
  a.RVALUE = value;
  return a;
}
inline XMLATTRIBUTE XmlText(std::string_view name, std::string_view value) {
  XMLATTRIBUTE a;
  a.NAME = name;
  a.KIND = 'S';
  a.SVALUE = value;
  return a;
}
inline XMLATTRIBUTE XmlFlag(std::string_view name, bool value) {
  XMLATTRIBUTE a;
  a.NAME = name;
  a.KIND = 'B';
  a.LVALUE = value ? 1 : 0;
  return a;
}

inline constexpr int32_t kMaxXmlDepth = 16;

struct XmlElementWriterRecords {
  // The stack of open elements for the whole process (entry 1 the outermost)
  // and its depth. Callers in parallel loops hold XmlLogLock() around the call
  // and the write of its line.
  brunvel::FixedArray<brunvel::FixedText<20>, brunvel::Dim1(kMaxXmlDepth)> XMLELEMENTS;
  int32_t XMLDEPTH = 0;
};
inline constinit XmlElementWriterRecords theXmlElementWriterRecords{};
inline const bool theXmlElementWriterRecordsJoined = brunvel::RecordFamilyJoin(
    brunvel::kFitJob | brunvel::kQuorbinJob, [] { brunvel::RecordsToInitial(theXmlElementWriterRecords); });
// The module's names, each a field of theXmlElementWriterRecords.
inline auto& XMLELEMENTS = theXmlElementWriterRecords.XMLELEMENTS;
inline auto& XMLDEPTH = theXmlElementWriterRecords.XMLDEPTH;

// The one lock of the XML log's writers that run inside parallel loops.
std::mutex& XmlLogLock();

// Builds one line (1000 characters, blank-padded). The tag "/" closes the
// innermost element; a tag holding "/" anywhere ("Param/") is an empty element;
// any other tag opens an element. A line never splits an entity, an attribute
// value's closing quote or the closing "/>" or ">": when the attributes would
// not fit, the longest text values are shortened. An opening beyond 16 open
// elements writes its line but is not stacked (and is traced).
void XML_ELEMENT_WRITE(brunvel::FixedText<1000>& line, std::string_view tag,
                       std::span<const XMLATTRIBUTE> attributes = {});

// The text without its trailing blanks, with < > & ' " replaced by their
// entities, cut at 260 characters before any entity that would not fit whole.
void XML_ESCAPE(brunvel::FixedText<260>& result, std::string_view text);

}  // namespace XMLWRITER
