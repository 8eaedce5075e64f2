// The fit report as the core composes it: one paragraph per report line with
// its character formats and tab stops, the report markup that fills it, and
// the writers that save it as plain text or RTF.
//
// The fit thread writes the document directly through ReportWindowWrite,
// ReportTabStopsSet and ReportMarginSet; any other thread may read it, since
// every operation takes the document's one mutex.
//
// Sizes and offsets are in twips (1440 to the inch); the left margin is in
// pixels. Colours are 0x00BBGGRR values.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/services/whole_file_writer.h"

namespace brunvel {

struct ReportCharFormat {
  bool bold = false;
  bool italic = false;
  int32_t sizeTwips = 200;    // 10 points
  int32_t offsetTwips = 0;    // positive raised, negative lowered
  uint32_t colour = 0;        // BBGGRR; 0 black
  friend bool operator==(const ReportCharFormat&, const ReportCharFormat&) = default;
};

// One report line: its plain 8-bit characters (no line end) and one format
// per character.
struct ReportParagraph {
  std::string text;
  std::vector<ReportCharFormat> formats;  // text.size() entries
  std::vector<int32_t> tabStops;          // twips, at most kMaxTabStops
};

inline constexpr int32_t kReportBaseSizeTwips = 200;
inline constexpr int32_t kReportHeadingSizeTwips = 240;
inline constexpr int32_t kReportScriptSizeTwips = 123;
inline constexpr int32_t kReportSuperscriptOffsetTwips = 60;
inline constexpr int32_t kReportSubscriptOffsetTwips = -76;
inline constexpr int32_t kReportMarginPixels = 148;
inline constexpr int32_t kMaxTabStops = 32;
inline constexpr char kMiddleDot = static_cast<char>(183);  // Windows-1252

// Converts one line of report markup into its paragraph: "\b" bold, "\i"
// italic, "\n" ends both; "\h" 12-point heading, "\t" ends it; "\^"
// superscript, "\_" subscript, "\-" ends both; "\c" and six hexadecimal
// digits BBGGRR a colour from there on (a non-digit counts as 0; a code cut
// by the end of the line takes what remains, the missing digits as 0); "\T"
// a tab, "\." a middle dot; a backslash before any other character gives
// that character, and a lone backslash at the end stays a backslash. A code
// without its end code holds to the end of the line.
ReportParagraph ReportMarkupConvert(std::string_view text);

class ReportDocument {
 public:
  // Empties the document (the margin is kept).
  void clear();
  // Puts the converted text in place of report line `line` (1-based); a line
  // beyond the last appends, with empty lines in any gap. Lines below 1 are ignored.
  void lineWrite(int32_t line, std::string_view markup);
  // Tab stops of lines first..last that exist: the first min(count, 32)
  // positions; nothing when count is 0 or less.
  void tabStopsSet(int32_t first, int32_t last, int32_t count, const int32_t* positions);
  void marginSet(int32_t pixels);

  int32_t lineCount() const;
  std::vector<ReportParagraph> paragraphs() const;
  int32_t marginPixels() const;

  // The document as the files hold it: each line followed by LF; and as RTF
  // (serif font table, colour table, margin, tab stops, one group per run of
  // equal format, every run escaped). `trailer` goes after the last line:
  // as it is in the text, escaped as its own paragraphs in the RTF body.
  std::string plainText(std::string_view trailer = {}) const;
  std::string rtfText(std::string_view trailer = {}) const;

 private:
  mutable std::mutex mutex_;
  std::vector<ReportParagraph> lines_;
  int32_t marginPixels_ = 0;
};

// The report window of the fit: one document for the process.
ReportDocument& TheReportDocument();

// The report writer's road into the document. line = 0 empties it; line > 0
// replaces report line `line` with the converted text; line < 0 saves the
// document to the file named by text (RTF for -1, plain text otherwise),
// whole or not at all. With developer option 20 on, the save ends with
// "****** Control file follows" and the control file the fit runs on.
// Returns the save's result (always ok for line >= 0); a failed save keeps
// the document and any old file.
WholeFileResult ReportWindowWrite(const int32_t& line, const char* text, int32_t length);
void ReportTabStopsSet(const int32_t& first, const int32_t& last, const int32_t& count, const int32_t* positions);
// Sets the left margin to 148 pixels.
void ReportMarginSet();

}  // namespace brunvel
