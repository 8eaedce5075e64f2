// The fit report's document: markup conversion, line replacement, tab stops,
// and the plain-text and RTF writers.
#include "core/output/report_document.h"

#include <algorithm>
#include <utility>
#include <cstdlib>

#include "core/data/records/fit_info.h"
#include "core/data/services/record_families.h"
#include "core/data/services/whole_file_read.h"
#include "core/output/output_names.h"

namespace brunvel {

namespace {

// One entry of a format list: the position in the converted line where a
// range starts or ends, and for colour starts the colour.
struct Mark {
  size_t position;
  bool start;
  uint32_t colour;
};

struct MarkLists {
  std::vector<Mark> bold, italic, heading, superscript, subscript, colour;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// Applies one list: a start opens a range unless one is open, an end closes
// the open range (an end with none open is skipped); a range still open runs
// to the end of the line.
template <class Apply>
void ApplyList(const std::vector<Mark>& list, std::vector<ReportCharFormat>& formats, Apply apply) {
  const Mark* open = nullptr;
  const auto applyRange = [&](size_t from, size_t to) {
    for (size_t i = from; i < std::min(to, formats.size()); ++i) apply(formats[i], *open);
  };
  for (const Mark& mark : list) {
    if (mark.start) {
      if (open == nullptr) open = &mark;
    } else if (open != nullptr) {
      applyRange(open->position, mark.position);
      open = nullptr;
    }
  }
  if (open != nullptr) applyRange(open->position, formats.size());
}

// RTF sizes and offsets are in half points.
int32_t HalfPoints(int32_t twips) { return (std::abs(twips) + 5) / 10; }

constexpr int32_t kTwipsPerPixel = 15;  // 96 pixels to the inch

// The code point of the well-formed UTF-8 character at `at` and its length
// in bytes, or length 0 when the bytes there are no such character.
std::pair<char32_t, size_t> Utf8CharacterAt(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead >= 0xF5 || at + length > text.size()) return {0, 0};
  char32_t point = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    point = (point << 6) | (next & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return {0, 0};
  return {point, length};
}

// RTF's "\uN?": N a signed 16-bit unit, "?" the one fallback character the
// header's "\uc1" announces; beyond U+FFFF a surrogate pair.
void RtfUnicode(std::string& out, char32_t point) {
  const auto unit = [&out](uint32_t value) {
    out += "\\u" + std::to_string(value > 0x7FFF ? static_cast<int32_t>(value) - 0x10000 : static_cast<int32_t>(value));
    out += '?';
  };
  if (point <= 0xFFFF) {
    unit(point);
    return;
  }
  const uint32_t above = point - 0x10000;
  unit(0xD800 + (above >> 10));
  unit(0xDC00 + (above & 0x3FF));
}

// File and folder names reach a report in UTF-8, the program's own texts
// already in Windows-1252 (the document's code page): a well-formed UTF-8
// character is written as the character it is, any other byte as that code
// page's.
void RtfEscape(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const auto byte = static_cast<unsigned char>(ch);
    const auto [point, length] = byte >= 0x80 ? Utf8CharacterAt(text, i) : std::pair<char32_t, size_t>{0, 0};
    if (length > 0) {
      RtfUnicode(out, point);
      i += length - 1;
    } else if (ch == '\\' || ch == '{' || ch == '}') {
      out += '\\';
      out += ch;
    } else if (ch == '\t') {
      out += "\\tab ";
    } else if (byte < 0x20 || byte >= 0x80) {
      out += "\\'";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += ch;
    }
  }
}

int32_t ColourIndex(std::vector<uint32_t>& table, uint32_t colour) {
  const auto found = std::find(table.begin(), table.end(), colour);
  if (found != table.end()) return static_cast<int32_t>(found - table.begin()) + 1;
  table.push_back(colour);
  return static_cast<int32_t>(table.size());
}

std::string RunGroup(const ReportCharFormat& format, int32_t colourIndex, std::string_view text) {
  std::string out = "{\\f0\\fs" + std::to_string(HalfPoints(format.sizeTwips)) + "\\cf" + std::to_string(colourIndex);
  if (format.bold) out += "\\b";
  if (format.italic) out += "\\i";
  if (format.offsetTwips > 0) out += "\\up" + std::to_string(HalfPoints(format.offsetTwips));
  if (format.offsetTwips < 0) out += "\\dn" + std::to_string(HalfPoints(format.offsetTwips));
  out += ' ';
  RtfEscape(out, text);
  out += '}';
  return out;
}

// The listing that developer option 20 adds to a saved report: the header
// line and the control file's text, or nothing when the file cannot be read.
std::string ControlFileListing() {
  if (FITINFO::DEVELOPEROPTIONS(20) == 0) return {};
  const std::optional<std::string> text = brunvel::ReadFileWhole(OUTPUTNAMES::CONTROLFILEPATH.trimmed());
  if (!text) return {};
  return "****** Control file follows\n" + *text;
}

}  // namespace

ReportParagraph ReportMarkupConvert(std::string_view text) {
  ReportParagraph paragraph;
  std::string& plain = paragraph.text;
  plain.reserve(text.size());
  MarkLists lists;
  bool colourSeen = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      plain += text[i];
      continue;
    }
    const char code = text[++i];
    const size_t here = plain.size();
    switch (code) {
      case 'b': lists.bold.push_back({here, true, 0}); break;
      case 'i': lists.italic.push_back({here, true, 0}); break;
      case 'n':
        lists.bold.push_back({here, false, 0});
        lists.italic.push_back({here, false, 0});
        break;
      case 'h': lists.heading.push_back({here, true, 0}); break;
      case 't': lists.heading.push_back({here, false, 0}); break;
      case '^': lists.superscript.push_back({here, true, 0}); break;
      case '_': lists.subscript.push_back({here, true, 0}); break;
      case '-':
        lists.superscript.push_back({here, false, 0});
        lists.subscript.push_back({here, false, 0});
        break;
      case 'c': {
        uint32_t colour = 0;
        for (int digit = 0; digit < 6; ++digit) {
          const bool present = i + 1 < text.size();
          colour = colour * 16 + static_cast<uint32_t>(present ? HexDigit(text[++i]) : 0);
        }
        if (colourSeen) lists.colour.push_back({here, false, 0});
        lists.colour.push_back({here, true, colour});
        colourSeen = true;
        break;
      }
      case 'T': plain += '\t'; break;
      case '.': plain += kMiddleDot; break;
      default: plain += code; break;
    }
  }

  paragraph.formats.assign(plain.size(), ReportCharFormat{});
  auto& formats = paragraph.formats;
  ApplyList(lists.bold, formats, [](ReportCharFormat& f, const Mark&) { f.bold = true; });
  ApplyList(lists.italic, formats, [](ReportCharFormat& f, const Mark&) { f.italic = true; });
  ApplyList(lists.heading, formats, [](ReportCharFormat& f, const Mark&) { f.sizeTwips = kReportHeadingSizeTwips; });
  ApplyList(lists.superscript, formats, [](ReportCharFormat& f, const Mark&) {
    f.sizeTwips = kReportScriptSizeTwips;
    f.offsetTwips = kReportSuperscriptOffsetTwips;
  });
  ApplyList(lists.subscript, formats, [](ReportCharFormat& f, const Mark&) {
    f.sizeTwips = kReportScriptSizeTwips;
    f.offsetTwips = kReportSubscriptOffsetTwips;
  });
  ApplyList(lists.colour, formats, [](ReportCharFormat& f, const Mark& start) { f.colour = start.colour; });
  return paragraph;
}

void ReportDocument::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void ReportDocument::lineWrite(int32_t line, std::string_view markup) {
  if (line < 1) return;
  ReportParagraph paragraph = ReportMarkupConvert(markup);
  std::lock_guard lock(mutex_);
  const auto index = static_cast<size_t>(line - 1);
  if (index >= lines_.size()) lines_.resize(index + 1);
  lines_[index] = std::move(paragraph);
}

void ReportDocument::tabStopsSet(int32_t first, int32_t last, int32_t count, const int32_t* positions) {
  if (count <= 0 || positions == nullptr) return;
  const std::vector<int32_t> stops(positions, positions + std::min(count, kMaxTabStops));
  std::lock_guard lock(mutex_);
  for (int32_t line = std::max(first, 1); line <= last && line <= static_cast<int32_t>(lines_.size()); ++line)
    lines_[static_cast<size_t>(line - 1)].tabStops = stops;
}

void ReportDocument::marginSet(int32_t pixels) {
  std::lock_guard lock(mutex_);
  marginPixels_ = pixels;
}

int32_t ReportDocument::lineCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int32_t>(lines_.size());
}

std::vector<ReportParagraph> ReportDocument::paragraphs() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

int32_t ReportDocument::marginPixels() const {
  std::lock_guard lock(mutex_);
  return marginPixels_;
}

std::string ReportDocument::plainText(std::string_view trailer) const {
  std::lock_guard lock(mutex_);
  std::string out;
  for (const ReportParagraph& paragraph : lines_) {
    out += paragraph.text;
    out += '\n';
  }
  out += trailer;
  return out;
}

std::string ReportDocument::rtfText(std::string_view trailer) const {
  std::lock_guard lock(mutex_);
  std::vector<uint32_t> colours{0};  // black is entry 1, the base colour
  std::string body;
  const std::string indent = marginPixels_ > 0 ? "\\li" + std::to_string(marginPixels_ * kTwipsPerPixel) : "";
  for (const ReportParagraph& paragraph : lines_) {
    body += "\\pard" + indent;
    for (const int32_t stop : paragraph.tabStops) body += "\\tx" + std::to_string(stop);
    size_t from = 0;
    while (from < paragraph.text.size()) {
      size_t to = from + 1;
      while (to < paragraph.text.size() && paragraph.formats[to] == paragraph.formats[from]) ++to;
      const ReportCharFormat& format = paragraph.formats[from];
      body += RunGroup(format, ColourIndex(colours, format.colour),
                       std::string_view(paragraph.text).substr(from, to - from));
      from = to;
    }
    body += "\\par\n";
  }
  // The trailer's lines, each a paragraph in the base format.
  for (size_t start = 0; start < trailer.size();) {
    size_t end = trailer.find('\n', start);
    if (end == std::string_view::npos) end = trailer.size();
    std::string_view line = trailer.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    body += "\\pard" + indent + RunGroup(ReportCharFormat{}, 1, line) + "\\par\n";
    start = end + 1;
  }

  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}}\n";
  out += "{\\colortbl ;";
  for (const uint32_t colour : colours) {
    out += "\\red" + std::to_string(colour & 0xFF) + "\\green" + std::to_string((colour >> 8) & 0xFF) + "\\blue" +
           std::to_string((colour >> 16) & 0xFF) + ";";
  }
  out += "}\n\\viewkind4\\uc1\n";
  out += body;
  out += "}\n";
  return out;
}

ReportDocument& TheReportDocument() {
  static ReportDocument document;
  return document;
}

namespace {
// The last fit's report, until the next fit starts.
[[maybe_unused]] const bool theReportDocumentJoined =
    RecordFamilyJoin(kFitJob, [] { RecordsToInitial(TheReportDocument()); });
}  // namespace

WholeFileResult ReportWindowWrite(const int32_t& line, const char* text, int32_t length) {
  std::string_view given(text, text == nullptr ? 0 : static_cast<size_t>(std::max(length, 0)));
  given = given.substr(0, given.find('\0'));
  ReportDocument& document = TheReportDocument();
  if (line == 0) {
    document.clear();
    return {true, {}};
  }
  if (line > 0) {
    document.lineWrite(line, given);
    return {true, {}};
  }
  const std::string listing = ControlFileListing();
  const std::string contents = line == -1 ? document.rtfText(listing) : document.plainText(listing);
  return WriteFileWhole(std::string(given), contents);
}

void ReportTabStopsSet(const int32_t& first, const int32_t& last, const int32_t& count, const int32_t* positions) {
  TheReportDocument().tabStopsSet(first, last, count, positions);
}

void ReportMarginSet() { TheReportDocument().marginSet(kReportMarginPixels); }

}  // namespace brunvel
