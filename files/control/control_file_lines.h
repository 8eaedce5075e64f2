// The line builder of the control file writer: CR LF line ends, the value
// texts of the format, and the refusal of texts the format cannot carry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/control/control_file_format.h"
#include "util/program_texts.h"
#include "util/value_text_formats.h"

namespace brunvel {

class ControlFileLines {
 public:
  void Line(std::string_view line) {
    text_ += line;
    text_ += kControlLineEnd;
  }
  // A text between double quotes; a text holding a double quote, TAB, CR or LF
  // cannot be read back, so the first such field is remembered by name.
  std::string Quoted(const std::string& value, std::string_view field) {
    Check(value, "\"\t\r\n", field);
    return "\"" + value + "\"";
  }
  // Remembers the field when value holds one of the characters.
  void Check(const std::string& value, const char* characters, std::string_view field) {
    if (refusedField_.empty() && value.find_first_of(characters) != std::string::npos) refusedField_ = field;
  }
  const std::string& text() const { return text_; }
  std::string& text() { return text_; }
  const std::string& refusedField() const { return refusedField_; }

 private:
  std::string text_;
  std::string refusedField_;
};

inline std::string Real(double x) { return ControlDoubleText(x); }
inline std::string Bool(bool b) { return BoolText(b); }
inline std::string State(bool held, bool logScale) { return ControlKeywordText(held, logScale); }

class ControlData;

// The data-set blocks of a fit or simulation file, from the first "sample#" on,
// followed by the limits and near-base lines that close the section.
void ControlDataSetLinesWrite(ControlData& data, const std::string& path, ControlFileLines& out);

}  // namespace brunvel
