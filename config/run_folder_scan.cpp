// The run-folder scan: listing, name parsing and grouping.
#include "config/run_folder_scan.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <tuple>

#include "config/folder_entries.h"
#include "config/path_helpers.h"
#include "config/run_dates.h"
#include "config/run_file_kinds.h"
#include "files/cell_data_file_sections.h"
#include "files/crc32c.h"
#include "util/program_constants.h"
#include "files/run_id_names.h"
#include "util/text_helpers.h"

namespace brunvel {

namespace {

using Results = std::vector<std::shared_ptr<CFileInfo>>;

struct EntryContext {
  const RunScanOptions& options;
  RunFileList* list;
  Results* results;
  bool showDate;
  bool wantFolders;
  const std::string& prefix;
  int64_t runTime;
};

std::string RunTimeText(int64_t runTime) { return LocalTimeText(runTime, "%Y%m%d%H%M%S"); }

}  // namespace

bool RunFileNamePartsGet(const std::string& name, const std::string& srLetter, RunFileNameParts& parts) {
  parts = RunFileNameParts{};
  parts.display = name;
  if (name.find('.') == std::string::npos) return true;
  const size_t dot = name.rfind('.');
  const std::string extensionAsWritten = name.substr(dot + 1);
  std::string extension = extensionAsWritten;
  StringToLower(extension);
  if (RunIdNameTest(name)) {
    RunIdFields fields;
    if (RunIdFileNameParse(name, fields) != 0) return false;
    char text[160];
    std::snprintf(text, sizeof text, "RunId%d %s %s %d %02d %05d %04d", fields.runNumber, extensionAsWritten.c_str(),
                  srLetter.c_str(), fields.cell, fields.sNumber, fields.scanNumber, 10 * fields.wavelength);
    parts.display = text;
    parts.nameClass = 3;
    parts.runKey = fields.runNumber;
    parts.cell = fields.cell;
    parts.scanNumber = fields.scanNumber;
    parts.scanType = ScanTypeCode(extension);
    parts.firstNumber = fields.sNumber - 1;
  } else if (extension == "mwrs") {
    const std::string field1 = StringFieldGet(name, '.', 1);
    const std::string field2 = StringFieldGet(name, '.', 2);
    const std::string field3 = StringFieldGet(name, '.', 3);
    const std::string field5 = StringFieldGet(name, '.', 5);
    parts.display = "mwrs." + field1 + "." + srLetter + " " + field2 + " " + field3 + field5;
    parts.nameClass = 1;
    parts.runKey = static_cast<int32_t>(Crc32c(field1));
    parts.cell = LeadingNumber(field2);
    parts.channelLetter = ChannelLetterGet(name, extension);
    parts.scanNumber = LeadingNumber(field5);
    parts.scanType = 3;
  } else if (extension == "xml") {
    parts.display = "<XML>";
  } else if (extension.compare(0, 2, "mw") == 0) {
    parts.display = name;
    parts.nameClass = 1;
    parts.cell = extension.empty() ? 0 : LeadingNumber(extension, extension.size() - 1);
    parts.channelLetter = ChannelLetterGet(name, extension);
    parts.scanNumber = LeadingNumber(name, parts.channelLetter == ' ' ? 0 : 1);
    parts.scanType = 3;
  } else {
    parts.display = extensionAsWritten + " " + srLetter + " " + name.substr(0, dot);
    parts.cell = LeadingNumber(extension, 2);
    parts.scanNumber = LeadingNumber(name);
    if (parts.scanNumber == 0 && !name.empty()) {
      parts.leadingLetter = name[0];
      parts.scanNumber = LeadingNumber(name, 1);
    }
    parts.scanType = ScanTypeCode(extension);
  }
  return true;
}

namespace {

bool RunFileEntryAdd(const std::string& folder, const FolderEntry& entry, const std::string& srLetter,
                     const EntryContext& context) {
  const std::string& name = entry.name;
  if (entry.isFolder != context.wantFolders || name == "." || name == "..") return false;
  const std::string path = folder + "/" + name;
  const EntryTimes times = EntryTimesGet(path);

  RunFileNameParts parts;
  parts.display = name;
  int64_t runTime = context.runTime;
  const bool parse = context.options.parseAndGroup && name.find('.') != std::string::npos;
  if (parse) {
    if (runTime == 0) runTime = times.lastWrite;
    if (!RunFileNamePartsGet(name, srLetter, parts)) return false;
  } else {
    runTime = 0;
  }
  if (parts.runKey == 0) parts.runKey = static_cast<int32_t>(static_cast<signed char>(parts.leadingLetter) + static_cast<uint32_t>(runTime));

  auto record = std::make_shared<CFileInfo>();
  record->creationTime = times.creation;
  record->lastWriteTime = times.lastWrite;
  record->lastAccessTime = times.lastAccess;
  record->runDate = runTime;
  record->DirAndNameSet(folder, name);
  if (context.options.parseAndGroup) {
    std::string extension = record->extension;
    StringToLower(extension);
    const int32_t kind = RunFileDataKind(extension, srLetter, parts.nameClass, parts.channelLetter, parts.scanType);
    if (kind != 0) record->TypeSet(kind);
  } else {
    record->TypeSet(8);
  }
  if (parts.scanNumber >= 0) record->ScanRangeSet(parts.scanNumber, parts.scanNumber);
  record->signalKind = parts.scanType;
  record->cellNumber = static_cast<uint8_t>(parts.cell);
  record->runId = parts.runKey;
  record->channelLetter = parts.channelLetter;
  record->prefixLetter = parts.leadingLetter;
  record->setIndex = parts.firstNumber;

  if (context.results) context.results->push_back(record);
  if (context.list) {
    std::string text = parts.display;
    if (context.showDate)
      text = FileModifiedTimeText(parts.display, times.lastWrite);
    else if (!context.prefix.empty())
      text = context.prefix + " " + parts.display;
    context.list->push_back({text, record});
  }
  return true;
}

int NameTest(const RunScanOptions& options, const std::string& name) {
  return options.useFilter ? options.filter.Matches(name) : ScanFileNameTest(name);
}

// 1 added, 0 not, -1 when the name test gave a negative result.
int RunFolderEntryTest(const std::string& folder, const FolderEntry& entry, const EntryContext& context) {
  const int test = NameTest(context.options, entry.name);
  if (test == 0) return 0;
  if (test < 0) return -1;
  return RunFileEntryAdd(folder, entry, SampleReferenceLetter(entry.name), context) ? 1 : 0;
}

int32_t RunFolderEntriesAdd(const std::string& folder, const EntryContext& context) {
  int32_t added = 0;
  FolderEntriesVisit(folder, [&](const FolderEntry& entry) {
    added += RunFolderEntryTest(folder, entry, context);
    return true;
  });
  return added;
}

// The creation time of the first entry that passes the name test (else of the
// last entry examined; 0 when there was none).
int64_t FolderFirstMatchTime(const std::string& folder, const RunScanOptions& options) {
  std::string last;
  FolderEntriesVisit(folder, [&](const FolderEntry& entry) {
    last = entry.name;
    return NameTest(options, entry.name) == 0;
  });
  return last.empty() ? 0 : EntryTimesGet(folder + "/" + last).creation;
}

}  // namespace

int32_t RunFilesScan(const std::string& folder, const RunScanOptions& options, RunFileList* list, Results* results,
                     std::string& outText) {
  outText.clear();
  const size_t listStart = list ? list->size() : 0;
  int32_t added = 0;
  if (options.dateFolders) {
    FolderEntriesVisit(folder, [&](const FolderEntry& date) {
      if (!date.isFolder || !DateTextCheck(date.name)) return true;
      const std::string dateFolder = folder + "/" + date.name;
      FolderEntriesVisit(dateFolder, [&](const FolderEntry& time) {
        if (!time.isFolder || !TimeTextCheck(time.name)) return true;
        const int64_t runTime = RunDateParse(date.name, time.name);
        if (options.dateTextWanted) outText = RunTimeText(runTime);
        const EntryContext context{options, list, results, options.showDate, false, outText, runTime};
        added += RunFolderEntriesAdd(dateFolder + "/" + time.name, context);
        return true;
      });
      return true;
    });
  } else {
    std::string rest = folder;
    const std::string timeName = PathFileName(rest);
    const std::string dateName = PathFileName(rest);
    const int64_t runTime = DateTextCheck(dateName) && TimeTextCheck(timeName) ? RunDateParse(dateName, timeName)
                                                                                  : FolderFirstMatchTime(folder, options);
    if (options.dateTextWanted) outText = RunTimeText(runTime);
    const EntryContext context{options, list, results, false, options.wantFolders, outText, runTime};
    added = RunFolderEntriesAdd(folder, context);
  }
  if (options.parseAndGroup && list) RunFilesGroup(*list, listStart, static_cast<size_t>(added));
  return added;
}

bool RunFileOrderLess(const CFileInfo& a, const CFileInfo& b) {
  if (a.runId != b.runId) return a.runId < b.runId;
  if (const int order = a.directory.compare(b.directory); order != 0) return order < 0;
  return std::make_tuple(a.signalKind, a.cellNumber, static_cast<signed char>(a.channelLetter), a.setIndex, a.lastScan) <
         std::make_tuple(b.signalKind, b.cellNumber, static_cast<signed char>(b.channelLetter), b.setIndex, b.lastScan);
}

// A group closes with its head taking the range from its own scan to the last
// member's, cut to what one run holds; the head's count is the last member's
// index. Only heads stay; the other members' records are released.
void RunFilesGroup(RunFileList& list, size_t first, size_t count) {
  first = std::min(first, list.size());
  count = std::min(count, list.size() - first);
  const auto begin = list.begin() + static_cast<std::ptrdiff_t>(first);
  std::vector<std::shared_ptr<CFileInfo>> records;
  for (auto it = begin; it != begin + static_cast<std::ptrdiff_t>(count); ++it)
    if (it->record) records.push_back(it->record);
  list.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return RunFileOrderLess(*a, *b); });

  std::vector<std::shared_ptr<CFileInfo>> heads;
  std::shared_ptr<CFileInfo> head;
  std::shared_ptr<CFileInfo> previous;
  int32_t index = 0;
  const auto close = [&] {
    const int32_t first = head->firstScan;
    const int32_t last = previous->firstScan;
    // A run holds at most kCellFileMaxScans scans: a longer set is offered
    // with the range a run can take, and keeps its last scan to say what is
    // left when it is read.
    if (first >= 0 && first <= last && last - first < kCellFileMaxScans) {
      head->ScanRangeSet(first, last);
    } else if (first >= 0 && first <= last) {
      head->ScanRangeSet(first, first + kCellFileMaxScans - 1);
      head->lastScanInFolder = last;
    }
    head->groupCount = index;
    heads.push_back(head);
  };
  for (const auto& record : records) {
    const bool newGroup = !previous || record->runId != previous->runId || record->directory != previous->directory ||
                          record->signalKind != previous->signalKind || record->cellNumber != previous->cellNumber ||
                          record->channelLetter != previous->channelLetter;
    if (newGroup) {
      if (previous) close();
      head = record;
      index = 0;
    } else {
      ++index;
    }
    previous = record;
  }
  if (previous) close();

  RunFileList grouped;
  for (const auto& kept : heads) {
    if (kept->sourceKind == 4) {
      grouped.push_back({"2", kept});
      grouped.push_back({"3", kept});
    } else if (kept->sourceKind == 7) {
      grouped.push_back({"5", kept});
      grouped.push_back({"6", kept});
    } else {
      grouped.push_back({std::to_string(kept->sourceKind), kept});
    }
  }
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(first), grouped.begin(), grouped.end());
}

int32_t RunFilesComboCreate(const std::string& folder, bool useFilter, const RunFileFilter& filter, bool parseAndGroup,
                            bool dateTextWanted, RunFileList& list, std::string& outText) {
  list.clear();
  RunScanOptions options;
  options.useFilter = useFilter;
  options.filter = filter;
  options.parseAndGroup = parseAndGroup;
  options.dateTextWanted = dateTextWanted;
  options.dateFolders = true;
  const int32_t fromDateFolders = RunFilesScan(folder, options, &list, nullptr, outText);
  options.dateFolders = false;
  RunFileList hidden;
  const int32_t fromFolder = RunFilesScan(folder, options, &hidden, nullptr, outText);
  if (fromDateFolders == 0 && fromFolder == 0) {
    list.clear();
    list.push_back({NoFilesFoundText, nullptr});
  } else {
    const size_t copied = std::min(hidden.size(), static_cast<size_t>(fromFolder));
    list.insert(list.end(), hidden.begin(), hidden.begin() + static_cast<std::ptrdiff_t>(copied));
  }
  return fromDateFolders + fromFolder;
}

}  // namespace brunvel
