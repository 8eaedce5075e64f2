// Finds report files, writes the library's list files and reads them back.
#include "files/report_library.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/data/services/prompt_services.h"
#include "core/data/services/whole_file_writer.h"
#include "core/data/text/blank_trim.h"
#include "util/tracked_files.h"

namespace brunvel {
namespace fs = std::filesystem;

// Walks a folder tree for file names with a given suffix, stores the paths found one per line in a
// list file for each report kind, and later turns such a list back into parsed records.
// ReportLibraryRescan starts the writing side, where ReportLibraryScan collects paths through
// FilesBySuffixFind and saves them. ReportListRead is the reading side and passes every non-blank
// line up to its limit to ReportFileParse. The two sides share nothing but the list file on disk,
// so a scan has to write it before a read can succeed. The remaining functions work on names and
// records already read.
void FilesBySuffixFind(const std::string& directory, const std::string& suffix, std::vector<std::string>& list) {
  std::error_code error;
  fs::directory_iterator it(directory, fs::directory_options::skip_permission_denied, error);
  if (error) return;
  std::vector<fs::directory_entry> entries;
  // A failed step ends the walk of this folder, yet the entries gathered before it are still
  // sorted and handled below.
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    entries.push_back(*it);
  }
  // A stable order, so that two scans of one tree list alike.
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
  for (const fs::directory_entry& entry : entries) {
    std::error_code e;
    // The link test has to come first because is_directory and is_regular_file follow links. A
    // link to a matching file is listed under the link's own path.
    if (entry.is_symlink(e)) {
      if (entry.is_regular_file(e) && entry.path().filename().string().ends_with(suffix))
        list.push_back(entry.path().string());
      continue;  // a linked folder may lead back up the tree
    }
    if (entry.is_directory(e)) {
      // Recursing here puts a subfolder's matches at the folder's own place in the sorted order,
      // not after the files beside it.
      FilesBySuffixFind(entry.path().string(), suffix, list);
    } else if (entry.is_regular_file(e) && entry.path().filename().string().ends_with(suffix)) {
      list.push_back(entry.path().string());
    }
  }
}

ReportScanResult ReportLibraryScan(const std::string& suffix, const std::string& listName, const std::string& directory,
                                   const std::string& libraryDir, bool rebuild) {
  ReportScanResult result;
  std::vector<std::string> paths;
  FilesBySuffixFind(directory, suffix, paths);
  // The count is set before the library directory is checked, so a caller can report how many were
  // found even when nothing could be written.
  result.found = static_cast<int32_t>(paths.size());
  std::error_code error;
  if (libraryDir.empty() || !fs::is_directory(libraryDir, error)) {
    result.problem = "the library directory \"" + libraryDir + "\" does not exist";
    return result;
  }
  std::string text;
  for (const std::string& path : paths) text += path + "\n";
  const fs::path listPath = fs::path(libraryDir) / listName;
  if (rebuild) {
    // A rebuild that found nothing still hands over the empty text, so old entries do not outlive
    // it.
    const WholeFileResult written = WriteFileWhole(listPath, text);
    result.written = written.ok;
    result.problem = written.error;
    return result;
  }
  FILE* stream = nullptr;
  // Append mode creates a missing list and leaves existing lines as they are, without comparing
  // them with the new ones. Binary mode keeps the line ends as LF on every platform.
  const int code = FileOpen(stream, listPath.string().c_str(), "ab");
  if (code != 0) {
    result.problem = std::strerror(code);
    return result;
  }
  const bool wrote = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // Closing the stream may change errno, so the value left by a short write is kept first.
  const int savedErrno = errno;
  const bool closed = FileClose(stream) == 0;
  result.written = wrote && closed;
  // A complete write means the close failed, and errno is then still current; otherwise the saved
  // value tells the reason.
  if (!result.written) result.problem = std::strerror(wrote ? errno : savedErrno);
  return result;
}

namespace {

std::string ScanSummary(const char* kind, const std::string& listName, const std::string& libraryDir,
                        const ReportScanResult& r) {
  std::string text = std::string(kind) + " reports: " + std::to_string(r.found) + " found, ";
  if (r.written) return text + "list " + (fs::path(libraryDir) / listName).string() + " written.";
  return text + "but the list " + listName + " could not be written: " + r.problem + ".";
}

}  // namespace

// Each chosen kind walks the tree on its own, and a failure of the first does not stop the second.
// With neither chosen the text is empty.
std::string ReportLibraryRescan(bool scanDcdt, bool scanWda, bool rebuild, const std::string& directory,
                                const std::string& libraryDir) {
  std::string text;
  if (scanDcdt)
    text += ScanSummary("dc/dt", kDcdtReportList, libraryDir,
                        ReportLibraryScan(kDcdtReportSuffix, kDcdtReportList, directory, libraryDir, rebuild));
  if (scanWda) {
    if (!text.empty()) text += "\n";
    text += ScanSummary("WDA", kWdaReportList, libraryDir,
                        ReportLibraryScan(kWdaReportSuffix, kWdaReportList, directory, libraryDir, rebuild));
  }
  return text;
}

// Joins the same list names that ReportLibraryRescan passes to the scan, so that reader and writer
// meet at one file.
std::string ReportListPath(bool isWda, const std::string& libraryDir) {
  return (fs::path(libraryDir) / (isWda ? kWdaReportList : kDcdtReportList)).string();
}

int ReportListRead(bool isWda, const std::string& libraryDir, std::vector<ComparePlotRecord>& records) {
  records.clear();
  const std::string listPath = ReportListPath(isWda, libraryDir);
  std::error_code error;
  if (!fs::exists(listPath, error)) return kReportListMissing;
  std::string bytes;
  if (FileReadWhole(listPath.c_str(), bytes) != 0) return kReportListUnreadable;

  bool dropped = false;
  size_t position = 0;
  while (position < bytes.size()) {
    // A last line without LF makes find return npos, which the minimum turns into the end of the
    // text; position then passes the size and the loop ends.
    const size_t end = std::min(bytes.find('\n', position), bytes.size());
    const std::string line(TrailingWhitespaceTrimmed(std::string_view(bytes).substr(position, end - position)));
    position = end + 1;
    if (line.empty()) continue;
    // The limit counts records kept, not lines read, so blank and unparsable lines use up none of
    // it. The test precedes parsing: once 10000 are kept, the next non-blank line sets dropped
    // whether or not it would parse.
    if (static_cast<int>(records.size()) >= kReportRecordLimit) {
      dropped = true;
      break;
    }
    // A fresh record for every line keeps values of one report from leaking into the next.
    ComparePlotRecord record;
    if (ReportFileParse(isWda, line, record) != 0) continue;
    // A report can parse and still have an empty cell data path; such a record is left out here,
    // as is one whose path has no "/".
    if (record.reportPath.empty() || record.cellDataPath.find('/') == std::string::npos) continue;
    records.push_back(std::move(record));
  }
  if (dropped)
    CoreMessageShow(PromptIcon::Warning, "The report list " + listPath + " names more than " +
                                             std::to_string(kReportRecordLimit) + " reports; only the first " +
                                             std::to_string(kReportRecordLimit) + " are shown.");
  // The stable sort leaves reports with equal analysis date and time in list order.
  std::stable_sort(records.begin(), records.end(), ComparePlotRecordNewerFirst);
  return 0;
}

std::string PathFileName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only the file name is searched, so a "_" in a folder name does not matter:
// "/d/run_c1_a_gOfs.txt" gives "c1_a". With a single "_" the rest of the name is returned, and a
// path without a separator gives an empty text.
std::string ReportAnalysisInfo(const std::string& reportPath) {
  const size_t slash = reportPath.find_last_of("/\\");
  if (slash == std::string::npos) return "";
  const std::string name = reportPath.substr(slash + 1);
  const size_t first = name.find('_');
  if (first == std::string::npos) return "";
  const size_t last = name.rfind('_');
  if (last == first) return name.substr(first + 1);
  return name.substr(first + 1, last - first - 1);
}

// Sorts row indexes instead of rows, so each key lands at its row's own position. Checked names
// "b", "a", "b" are visited as rows 1, 0, 2 and get "  B1", "  A1", "  B2".
std::vector<std::string> ReportKeysAssign(const std::vector<std::string>& names, const std::vector<bool>& checked) {
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::vector<std::string> keys(names.size());
  std::vector<size_t> order;
  for (size_t i = 0; i < names.size() && i < checked.size(); ++i)
    if (checked[i]) order.push_back(i);
  // Sorting brings equal names together, which the comparison with the previous name below relies
  // on; stability keeps the numbers in row order.
  std::stable_sort(order.begin(), order.end(), [&names](size_t a, size_t b) { return names[a] < names[b]; });
  size_t distinct = 0;
  int number = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    if (k == 0 || names[order[k]] != names[order[k - 1]]) {
      ++distinct;
      number = 0;
    }
    // The first pass always raises distinct to 1, so the index starts at 0 and cannot wrap.
    const std::string letter = distinct <= kLetters.size() ? std::string(1, kLetters[distinct - 1]) : "+";
    keys[order[k]] = "  " + letter + std::to_string(++number);
  }
  return keys;
}

std::string ReportListProblemText(int code, const std::string& libraryDir, const std::string& listPath) {
  if (code == kReportListMissing)
    return "There is no report list file in the directory " + libraryDir +
           "\nUse the Library maintenance function in the File menu to create one.";
  if (code == kReportListUnreadable) return "Unable to open the report list file " + listPath + ".";
  return "Unknown error in ComparePlotsDlg::ListPlots; please report to Brunvel developers.";
}

// The error_code form makes a missing or unreachable file give false instead of an exception.
bool ReportOpenable(const ComparePlotRecord& record) {
  std::error_code error;
  const std::string name = PathFileName(record.reportPath);
  return !record.reportPath.empty() && fs::is_regular_file(record.reportPath, error) &&
         (name.ends_with(kDcdtReportSuffix) || name.ends_with(kWdaReportSuffix));
}

}  // namespace brunvel
