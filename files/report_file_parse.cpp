// Reads a stored dc/dt or WDA report back into its comparison record.
#include "files/report_file_parse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fmt/printf.h>

#include "core/data/services/prompt_services.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/tab_columns.h"
#include "files/cell_data_file_reader.h"
#include "util/tracked_files.h"

namespace brunvel {
namespace {

// Loads a report into memory and walks it once from top to bottom, picking up the analysis stamp,
// the recorded paths, the wavelength, the column heading and the data rows. Searches only move
// forward, so the steps of ReportFileParse follow the order of the lines in a report, and a search
// for an optional line puts the position back afterwards. The recorded cell data path is expanded
// and moved to where the report now lies before that file's header is read. Rows are not stored:
// they widen the plot ranges of the record, from which PlotRangeSelect later picks the ones for a
// WDA plot.
constexpr double kLn10 = 2.302585092994046;

// A whole report in memory and the position of the next line.
struct ReportText {
  // The lines handed out are views into this string, so it must not change while one of them is in
  // use.
  std::string bytes;
  size_t position = 0;

  bool AtEnd() const { return position >= bytes.size(); }

  // The next line without its line end and trailing blanks.
  std::string_view NextLine() {
    const std::string_view all(bytes);
    const size_t end = all.find('\n', position);
    const std::string_view line =
        all.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position);
    position = end == std::string_view::npos ? all.size() : end + 1;
    return TrailingWhitespaceTrimmed(line);
  }

  // Reads forward to the first line that contains needle; false at the end.
  bool Search(std::string_view needle, std::string_view& line) {
    // A hit leaves the position behind the matching line, a miss leaves it at the end of the
    // report. A caller looking for a line that may be absent saves the position first.
    while (!AtEnd()) {
      line = NextLine();
      if (line.find(needle) != std::string_view::npos) return true;
    }
    return false;
  }
};

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Running up to and including size() adds the part behind the last separator, so there is always
  // at least one part, even for an empty path. "/a/b.txt" gives "", "a" and "b.txt".
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/' || path[i] == '\\') {
      parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// The placeholder number of a path that begins "[n]", 0 when none.
int PlaceholderNumber(std::string_view path) {
  if (path.size() >= 3 && path[0] == '[' && path[1] >= '0' && path[1] <= '9' && path[2] == ']') return path[1] - '0';
  return 0;
}

void Widen(double value, double& low, double& high) {
  low = std::min(low, value);
  high = std::max(high, value);
}
void TakeX(PlotRange& range, double value) { Widen(value, range.xMin, range.xMax); }
void TakeY(PlotRange& range, double value) { Widen(value, range.yMin, range.yMax); }

// The column of the first heading found among names that lies within a row.
int32_t FirstColumn(const std::vector<std::string>& fields, std::initializer_list<std::string_view> names,
                    std::string_view* found = nullptr) {
  // The order of names is the order of preference, not the order of the columns. A column beyond
  // the values a row holds counts as not found, and found is written only on success.
  for (const std::string_view name : names) {
    const int32_t c = ColumnIndexFind(fields, name);
    if (c >= 0 && c < kReportRowValues) {
      if (found != nullptr) *found = name;
      return c;
    }
  }
  return -1;
}

std::string Digits(const char* text, size_t count) {
  // The text is a fixed-size field, so all count characters are looked at and everything but
  // digits, zero bytes included, is passed over.
  std::string out;
  for (size_t i = 0; i < count; ++i)
    if (text[i] >= '0' && text[i] <= '9') out += text[i];
  return out;
}

// Date and time tokens of the identification line.
void AnalysisStampTake(std::string_view rest, ComparePlotRecord& record) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < rest.size() && tokens.size() < 12) {
    while (i < rest.size() && rest[i] == ' ') ++i;
    const size_t start = i;
    while (i < rest.size() && rest[i] != ' ') ++i;
    if (i > start) tokens.emplace_back(rest.substr(start, std::min<size_t>(i - start, 29)));
  }
  if (tokens.size() < 2) return;
  // Goes back from the last token to one with a colon, the time; the token before it is the date.
  // "v2 2024-10-22 09:15:00" gives t = 2 and the date from token 1. The search stops at 1, so a
  // token for the date always remains.
  size_t t = tokens.size() - 1;
  while (t > 1 && tokens[t].find(':') == std::string::npos) --t;
  record.analysisTime = tokens[t].substr(0, 8);
  record.analysisDate = tokens[t - 1].substr(0, 10);
}

// A placeholder definition "[n] text" (n 1..3) into definitions.
void DefinitionTake(std::string_view line, std::array<std::string, 3>& definitions, int& lastRead) {
  if (line.size() < 2 || line[0] != '[' || line[1] < '1' || line[1] > '3') return;
  const int n = line[1] - '0';
  std::string text(line.size() > 4 ? line.substr(4) : std::string_view());
  // Takes out a blank behind a drive letter and then one closing separator: "[1] C: \data\" is
  // stored as "C:\data", so that "[1]\run" expands without a doubled separator.
  if (text.size() > 2 && text[2] == ' ') text.erase(2, 1);
  if (!text.empty() && (text.back() == '\\' || text.back() == '/')) text.pop_back();
  definitions[static_cast<size_t>(n - 1)] = text;
  lastRead = n;
}

bool ColumnsFind(bool isWda, std::string_view heading, ComparePlotRecord& r) {
  std::vector<std::string> f;
  TabFieldsSplit(heading, f);
  std::string_view logName;
  // Headings are matched by their beginning and the leftmost match wins. The plain s* column must
  // therefore stand left of columns such as "s* gHat(s*)", which begin the same way.
  r.lnSColumn = FirstColumn(f, {"ln(s*)", "log10(s*)", "ln(-s*)", "log10(-s*)"}, &logName);
  r.xIsLog10 = r.lnSColumn >= 0 && logName.starts_with("log10");
  r.sStarColumn = FirstColumn(f, {"s*"});
  if (isWda) {
    r.gColumn = FirstColumn(f, {"g(s*)"});
    r.gHatColumn = FirstColumn(f, {"gHat(s*)"});
    r.sgColumn = FirstColumn(f, {"s*\xB7g(s*)", "<s* g(s*)>"});
    r.sgHatColumn = FirstColumn(f, {"s* gHat(s*)", "<s* gHat(s*)>"});
    // The shorter second name also matches a heading that was cut off before its closing brackets.
    r.normSgHatColumn = FirstColumn(f, {"Norm <s* gHat(s*)>", "Norm <s* gHat(s*"});
    r.sgHatLn10Column = FirstColumn(f, {"<s* gHat(s*)>*ln 10", "<s* gHat(s*)>*ln"});
    r.normSgColumn = FirstColumn(f, {"Norm <s* g(s*)>"});
    r.sgLn10Column = FirstColumn(f, {"<s* g(s*)>*ln 10"});
    // A WDA report needs only these two columns. The others may stay -1, and RowTake then leaves
    // their ranges alone.
    return r.lnSColumn >= 0 && r.sgColumn >= 0;
  }
  r.gColumn = FirstColumn(f, {"<g(s*)>"});
  r.gHatColumn = FirstColumn(f, {"<g^(s*)>"});
  r.sgColumn = FirstColumn(f, {"s*\xB7g(s*)"});
  // A dc/dt report is accepted only with all five columns.
  return r.sStarColumn >= 0 && r.gColumn >= 0 && r.gHatColumn >= 0 && r.lnSColumn >= 0 && r.sgColumn >= 0;
}

void RowTake(bool isWda, const ReportRow& v, ComparePlotRecord& r) {
  // Skips columns that were not found (-1), so each line below may name an optional column.
  auto at = [&v](int32_t c, auto&& use) {
    if (c >= 0 && c < kReportRowValues) use(v[static_cast<size_t>(c)]);
  };
  at(r.sStarColumn, [&](double x) { TakeX(r.ranges[0], x); });
  if (isWda) {
    // For WDA, slot 4 holds the logarithmic x range and slots 0, 2 and 4 to 7 the y ranges. The ln
    // 10 columns have no slot, since PlotRangeSelect gets their ranges by scaling slots 4 and 6.
    at(r.lnSColumn, [&](double x) { TakeX(r.ranges[4], x); });
    at(r.gColumn, [&](double y) { TakeY(r.ranges[0], y); });
    at(r.gHatColumn, [&](double y) { TakeY(r.ranges[2], y); });
    at(r.sgColumn, [&](double y) { TakeY(r.ranges[4], y); });
    at(r.normSgColumn, [&](double y) { TakeY(r.ranges[5], y); });
    at(r.sgHatColumn, [&](double y) { TakeY(r.ranges[6], y); });
    at(r.normSgHatColumn, [&](double y) { TakeY(r.ranges[7], y); });
  } else {
    at(r.gColumn, [&](double y) { TakeY(r.ranges[0], y); });
    at(r.gHatColumn, [&](double y) { TakeY(r.ranges[2], y); });
    // For dc/dt, slot 8 is measured directly from the rows; for WDA it is filled by
    // PlotRangeSelect.
    at(r.lnSColumn, [&](double x) { TakeX(r.ranges[8], x); });
    at(r.sgColumn, [&](double y) { TakeY(r.ranges[8], y); });
  }
}

}  // namespace

int ReportFileParse(bool isWda, const std::string& reportPath, ComparePlotRecord& record) {
  // Clears what an earlier report left, as ranges only ever widen. After a failure the record
  // holds whatever was read up to that point.
  record = ComparePlotRecord{};
  ReportText report;
  int code = FileReadWhole(reportPath.c_str(), report.bytes);
  if (code != 0) return code;
  record.reportPath = reportPath;

  std::string_view line = report.NextLine();
  if (line.find("<?xml") != std::string_view::npos) return kReportXml;
  // The first line was read only for the XML test and may itself be the identification line, so
  // the search starts again from the top.
  report.position = 0;

  if (!report.Search("Brunvel ", line)) return kReportNoIdentification;
  AnalysisStampTake(line.substr(line.find("Brunvel ") + 8), record);

  if (!report.Search("This is file ", line)) return kReportNoOwnPath;
  std::string recordedReport(line.substr(line.find("This is file ") + 13).substr(0, kReportPathLimit));
  int needed = PlaceholderNumber(recordedReport);

  const std::string_view inputText = isWda ? "Input from " : "Input is from file ";
  if (!report.Search(inputText, line)) return kReportNoInput;
  std::string_view input = line.substr(line.find(inputText) + inputText.size());
  input = input.substr(0, input.find(" : "));
  std::string recordedCellData(input.substr(0, kReportPathLimit));
  const int inputNumber = PlaceholderNumber(recordedCellData);
  // needed becomes the higher of the two leading placeholder numbers, 0 when neither path begins
  // with one.
  if (inputNumber > 0 && inputNumber >= needed) needed = inputNumber;

  if (needed > 0) {
    std::array<std::string, 3> definitions;
    int lastRead = 0;
    // The definitions are sought below the input line, and reading stops at the one numbered
    // needed, so lower ones have to come before it. The position then goes back, because the
    // wavelength and heading are searched from here too.
    const size_t resume = report.position;
    while (!report.AtEnd() && lastRead != needed) DefinitionTake(report.NextLine(), definitions, lastRead);
    report.position = resume;
    recordedReport = PathPlaceholdersExpand(recordedReport, definitions);
    recordedCellData = PathPlaceholdersExpand(recordedCellData, definitions);
  }

  // Relocation compares the expanded paths, so it has to come after the placeholders are replaced.
  std::string cellData = ReportCellDataRelocate(recordedReport, reportPath, recordedCellData);
  std::replace(cellData.begin(), cellData.end(), '\\', '/');
  auto state = std::make_unique<CellDataReadState>();
  CellDataFileBytes bytes;
  code = CellDataFileHeaderRead("", cellData, false, true, bytes, *state);
  // A report whose cell data header cannot be read is refused with the reader's code, and
  // cellDataPath stays empty.
  if (code != 0) return code;
  record.cellDataPath = cellData;
  // The field may fill its array without a terminating zero, hence the bounded length.
  std::string description(state->title.descr, strnlen(state->title.descr, sizeof state->title.descr));
  while (!description.empty() && description.back() == ' ') description.pop_back();
  if (description.starts_with("cm/pixel: ")) description.erase(0, 11);
  record.description = description;
  const std::string date = Digits(state->title.centrifugeRunDate, sizeof state->title.centrifugeRunDate);
  const std::string time = Digits(state->title.centrifugeRunTime, sizeof state->title.centrifugeRunTime);
  // Eight digits such as 20241022 become 2024-10-22, and six such as 091500 become 09:15:00 below.
  // With any other number of digits the field stays empty.
  if (date.size() == 8) record.collectedDate = date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
  if (time.size() == 6) record.collectedTime = time.substr(0, 2) + ":" + time.substr(2, 2) + ":" + time.substr(4, 2);

  size_t remembered = report.position;
  if (report.Search("Wavelength = ", line)) {
    const std::string number(line.substr(line.find("Wavelength = ") + 13));
    // Stored in tenths, rounded by adding a half before the cut: 280.04 gives 2800.4 + 0.5 and so
    // 2800. strtod ignores text behind the number and gives 0 when there is none.
    record.wavelengthTenths = static_cast<int32_t>(std::strtod(number.c_str(), nullptr) * 10.0 + 0.5);
  } else {
    report.position = remembered;
  }

  if (isWda) {
    bool found = false;
    while (!report.AtEnd() && !found) {
      line = report.NextLine();
      found = line.find("Interpolating") != std::string_view::npos ||
              line.find("Uninterpolated") != std::string_view::npos;
    }
    if (!found) return kReportNoInterpolation;
    remembered = report.position;
    // The note may stand anywhere below, so this search can run past the heading and all rows;
    // without going back to remembered no heading would be found.
    record.normsAvailable = !report.Search("Norms shown as 0", line);
    report.position = remembered;
  }

  if (!report.Search("s*", line)) return kReportNoHeading;
  if (!ColumnsFind(isWda, line, record)) {
    CoreMessageShow(PromptIcon::Warning, fmt::sprintf("Unrecognized header format\nReport file: %s\nHeader: \"%s\"",
                                                      reportPath, std::string(line)));
    return kReportMissingColumn;
  }

  // The offset of the first data row in the file, from which ReportDataRowRead can go through the
  // rows again.
  record.dataStart = report.position;
  ReportRow values{};
  size_t position = record.dataStart;
  for (int row = 0; row < kReportRowLimit; ++row) {
    if (ReportDataRowRead(report.bytes, position, values) != 0) {
      // A blank line or the end of the text closes the table; only a table without a first row is
      // an error.
      if (row == 0) return kReportNoRows;
      break;
    }
    RowTake(isWda, values, record);
  }
  // RowTake records just the y values for slot 2, which is plotted over the same s* values as slot
  // 0.
  record.ranges[2].xMin = record.ranges[0].xMin;
  record.ranges[2].xMax = record.ranges[0].xMax;
  return 0;
}

int ReportDataRowRead(std::string_view text, size_t& position, ReportRow& values) {
  if (position >= text.size()) return 1;
  const size_t end = text.find('\n', position);
  std::string line(text.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position));
  const size_t next = end == std::string_view::npos ? text.size() : end + 1;
  // On a blank line, as at the end of the text, position stays where it was; it moves on only when
  // a row is taken.
  if (line.find_first_not_of(" \t\r") == std::string::npos) return 1;
  position = next;
  auto replace = [&line](std::string_view from, std::string_view to) {
    for (size_t at = line.find(from); at != std::string::npos; at = line.find(from, at + to.size()))
      line.replace(at, from.size(), to);
  };
  replace("NaN", "0.0");
  // Has to come before the plain "Infinity", which would otherwise match inside it and leave
  // "-0.0". Each replacement is as long as the text it replaces.
  replace("-Infinity", "0.0      ");
  replace("Infinity", "0.0     ");
  std::vector<std::string> fields;
  TabFieldsSplit(line, fields);
  for (size_t j = 0; j < values.size(); ++j) {
    // Every value is set, so nothing of the previous row remains in the caller's array. Missing
    // fields, text that is no number and numbers too large for a double all give 0.0.
    values[j] = 0.0;
    if (j >= fields.size()) continue;
    const char* start = fields[j].c_str();
    char* stop = nullptr;
    const double v = std::strtod(start, &stop);
    if (stop != start && std::isfinite(v)) values[j] = v;
  }
  return 0;
}

size_t TabFieldsSplit(std::string_view text, std::vector<std::string>& fields) {
  // Emptiness is tested before trimming: an empty column is left out and moves later indexes down,
  // while one of blanks stays as an empty field. Heading and rows are split by this same function,
  // so their indexes agree as long as the same columns are empty. Fields are appended to what the
  // vector already holds.
  for (const std::string_view column : TabColumns(text))
    if (!column.empty()) fields.emplace_back(WhitespaceTrimmed(column));
  return fields.size();
}

int32_t ColumnIndexFind(const std::vector<std::string>& fields, std::string_view heading) {
  for (size_t i = 0; i < fields.size(); ++i)
    if (std::string_view(fields[i]).starts_with(heading)) return static_cast<int32_t>(i);
  return -1;
}

std::string PathPlaceholdersExpand(std::string_view path, const std::array<std::string, 3>& definitions) {
  std::string out;
  for (size_t i = 0; i < path.size(); ++i) {
    if (i + 2 < path.size() && path[i] == '[' && path[i + 1] >= '1' && path[i + 1] <= '3' && path[i + 2] == ']') {
      out += definitions[static_cast<size_t>(path[i + 1] - '1')];
      // Together with the loop's own step this passes the three characters of "[n]". Inserted text
      // is not searched again, a number without a definition gives nothing, and "[4]" stays as
      // written.
      i += 2;
    } else {
      out += path[i];
    }
  }
  if (out.size() > kReportPathLimit) out.resize(kReportPathLimit);
  return out;
}

bool ComparePlotRecordNewerFirst(const ComparePlotRecord& a, const ComparePlotRecord& b) {
  // Comparing the text gives the order in time for dates written year first, as in 2024-10-22.
  // Equal stamps give false both ways, as a sort needs, and records without a stamp come last.
  const std::string ka = (a.analysisDate + a.analysisTime).substr(0, 20);
  const std::string kb = (b.analysisDate + b.analysisTime).substr(0, 20);
  return ka.compare(kb) > 0;  // std::string compares as unsigned characters
}

std::string ReportCellDataRelocate(std::string_view recordedReport, std::string_view listedReport,
                                   std::string_view recordedCellData) {
  std::vector<std::string_view> from = Components(recordedReport);
  std::vector<std::string_view> to = Components(listedReport);
  // Drops the file names so that only the folders are compared.
  from.pop_back();
  to.pop_back();
  if (from == to) return std::string(recordedCellData);
  size_t common = 0;
  // Counts the folders both paths share at their end; what stands before them is the part that
  // moved. With /old/proj/rep/r.txt now at /new/x/proj/rep/r.txt, "proj" and "rep" are shared, and
  // /old/proj/data/c.dat becomes /new/x/proj/data/c.dat.
  while (common < from.size() && common < to.size() && from[from.size() - 1 - common] == to[to.size() - 1 - common])
    ++common;
  const size_t oldPrefix = from.size() - common, newPrefix = to.size() - common;
  const std::vector<std::string_view> cell = Components(recordedCellData);
  // The recorded path stays as it is unless it lies below the old prefix. The size test must come
  // before std::equal, which would otherwise read past the end of cell.
  if (oldPrefix == 0 || newPrefix == 0 || cell.size() <= oldPrefix ||
      !std::equal(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(oldPrefix), cell.begin()))
    return std::string(recordedCellData);
  std::string out;
  for (size_t i = 0; i < newPrefix; ++i) out += std::string(to[i]) + "/";
  for (size_t i = oldPrefix; i < cell.size(); ++i) out += std::string(cell[i]) + (i + 1 < cell.size() ? "/" : "");
  return out;
}

int32_t WdaYColumn(const ComparePlotRecord& r, int32_t plotKind) {
  switch (plotKind) {
    case 0: return r.gColumn;
    case 1: return r.sgColumn;
    case 2: return r.normSgColumn;
    case 3: return r.sgLn10Column;
    case 4: return r.gHatColumn;
    case 5: return r.sgHatColumn;
    case 7: return r.sgHatLn10Column;
    // Kind 6 and every unknown kind end here, matching the fallback to 6 in PlotRangeSelect. Any
    // of these columns may be -1 when the report lacks it.
    default: return r.normSgHatColumn;
  }
}

void PlotRangeSelect(ComparePlotRecord& r, int32_t plotKind, int32_t xAxisKind) {
  // The slots are those RowTake fills for WDA, in the order of the kinds in WdaYColumn. Kinds 3
  // and 7 reuse the slots of 1 and 5, scaled by ln 10: a yMax of 2.0 becomes about 4.605.
  static constexpr std::array<int, 8> kSlot = {0, 4, 5, 4, 2, 6, 7, 6};
  const PlotRange& x = r.ranges[xAxisKind == 2 ? 0 : 4];
  const int kind = plotKind >= 0 && plotKind < 8 ? plotKind : 6;
  const PlotRange& y = r.ranges[static_cast<size_t>(kSlot[static_cast<size_t>(kind)])];
  const double factor = kind == 3 || kind == 7 ? kLn10 : 1.0;
  // Only slot 8 is written, so the measured ranges stay intact and another plot kind can be
  // selected later. On a dc/dt record this would overwrite the range measured from its rows.
  PlotRange& out = r.ranges[8];
  out.xMin = x.xMin;
  out.xMax = x.xMax;
  out.yMin = y.yMin * factor;
  out.yMax = y.yMax * factor;
}

}  // namespace brunvel
