// Widget-free rules of the fit screen's parameter list and status alert: the
// cells of a status row, the list's columns, the current row, and the lines
// of the alert with its style code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brunvel {

inline constexpr size_t kMaxCellChars = 49;
inline constexpr int kListColumnWidth = 150;
inline constexpr int kMaxAlertLines = 10;

// The tab-separated cells of a row, each cut to kMaxCellChars characters.
std::vector<std::string> StatusRowCells(std::string_view row);

// The number of leading non-empty cells of the heading row (row 0): the
// parameter list's data columns.
int StatusColumnCount(std::string_view headingRow);

// The row given the current-row mark among rows first..last (row indices,
// row 0 the headings): in an equilibrium-calculator run the last non-empty
// row of the range, else the row before the last (rowCount - 2); -1 when none.
int StatusCurrentRow(const std::vector<std::string>& rows, int first, int last, bool equilibriumCalcRun);

// The alert as shown: at most kMaxAlertLines lines of the text after the
// style byte, plus "Mouse over for more information." when bit 5 of the
// style byte is set; nothing for an empty alert.
std::vector<std::string> StatusAlertLines(std::string_view status);

// Bits 0-2 of the style byte: the hover text (0..7); 0 for an empty alert.
int StatusAlertHoverCode(std::string_view status);
// Bits 3-4 of the style byte: one of four fonts.
int StatusAlertFont(std::string_view status);

// Field `field` (1-based) of a row, cut to kMaxCellChars; empty when the row has fewer.
std::string StatusRowField(std::string_view row, int field);

// The F-statistics status table as its list shows it: the text up to its
// last non-blank character among the first 999 (a NUL ends it sooner), line
// by line at newlines, each line's cells at tabs; an empty line or one of
// more than 297 characters ends the table.
std::vector<std::vector<std::string>> FStatTableRows(std::string_view table);

// An n-mer value in the parameter list by the style's printf format when it
// is one conversion of a double (flags, width, precision, then e, E, f, g or
// G, with text around it); any other format is not used: "%15.8E" is.
std::string NmerValueText(std::string_view format, double value);

// The rows joined for the clipboard: cells separated by tabs, rows by newlines.
std::string StatusRowsCopyText(const std::vector<std::string>& rows);

}  // namespace brunvel
