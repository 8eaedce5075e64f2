// Filling the preprocessor's data lists from an experiment folder.
#include "screens/preprocessor/experiment_file_lists.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "files/cell_scan_data.h"
#include "screens/dcdt/dcdt_paths.h"
#include "util/text_helpers.h"

namespace brunvel {

namespace {

constexpr const char* kSettingsMark = ".setting.mwrs";

std::string Lower(std::string text) {
  StringToLower(text);
  return text;
}

}  // namespace

std::pair<RunFileList, RunFileList> ExperimentFilesList(const std::string& folder, const RunFileFilter& cellData,
                                                       const RunFileFilter& scanFiles) {
  std::pair<RunFileList, RunFileList> lists;
  std::string unused;
  RunFilesComboCreate(folder, true, cellData, false, false, lists.first, unused);
  RunFilesComboCreate(folder, true, scanFiles, true, false, lists.second, unused);
  // The fold needs the complete scan list, because an XML file can stand before or after the sets
  // it belongs to.
  XmlItemsFold(lists.second);
  return lists;
}

std::string StartingDataFolder(const std::string& dataDir, const std::string& experiment,
                               const std::string& lastCellData, const std::string& lastScanFolder) {
  // The folder of the last cell data file wins over the last scan folder, which counts only when
  // no cell data file is remembered.
  const std::string lastRead =
      !lastCellData.empty() ? std::filesystem::path(lastCellData).parent_path().string() : lastScanFolder;
  if (experiment.empty()) return lastRead;
  const std::string chosen = (std::filesystem::path(dataDir) / experiment).string();
  // With dataDir /data and experiment e1, a last file /data/e1/a/x gives /data/e1, one level above
  // the data read. A last file /other/x lies outside e1 and gives /other.
  if (lastRead.empty() || PathInsideFolder(lastRead, chosen).has_value()) return chosen;
  return lastRead;
}

void WrittenRunsListAdd(RunFileList& list, const std::vector<std::string>& paths) {
  // The list is captured by reference and searched as it grows, so a path given twice in paths is
  // added once.
  const auto listed = [&list](const CFileInfo& run) {
    return std::any_of(list.begin(), list.end(), [&run](const RunFileListEntry& entry) {
      return entry.record != nullptr && entry.record->directory == run.directory &&
             entry.record->baseName == run.baseName && entry.record->extension == run.extension;
    });
  };
  for (const std::string& path : paths) {
    auto run = std::make_shared<CFileInfo>();
    run->PathSplit(path);
    run->TypeSet(kSourceRun);
    if (listed(*run)) continue;
    if (list.size() == 1 && list.front().record == nullptr) list.clear();  // the "(no files found)" notice
    list.push_back({std::filesystem::path(path).filename().string(), std::move(run)});
  }
}

void XmlItemsFold(RunFileList& list) {
  // The index advances only past entries that stay; after an erase the same index already names
  // the next entry.
  for (size_t i = 0; i < list.size();) {
    const std::shared_ptr<CFileInfo> xml = list[i].record;
    if (xml == nullptr || Lower(xml->extension) != "xml") {
      ++i;
      continue;
    }
    const std::string name = xml->ScanFileName(0);
    std::string stem = name;
    int removed = 0;
    // The search resumes where the mark was cut out, so repeated marks go too. "run1.setting.mwrs"
    // becomes "run1" with removed 1 and is only dropped; a plain "run1" has removed 0 and goes on
    // to look for its sets.
    for (size_t at = stem.find(kSettingsMark); at != std::string::npos; at = stem.find(kSettingsMark, at)) {
      stem.erase(at, std::char_traits<char>::length(kSettingsMark));
      ++removed;
    }
    if (removed != 1) {
      for (RunFileListEntry& entry : list) {
        if (entry.record == nullptr || Lower(entry.record->extension) == "xml") continue;
        const std::string full = entry.record->ScanFileName(0) + "." + entry.record->extension;
        // The set's side is cut at its first ".", the stem is not, so a stem that still holds a
        // "." matches no set. The comparison is case-sensitive, and a later XML file with the same
        // stem replaces the companion name set here.
        if (full.substr(0, full.find('.')) == stem) entry.record->companionName = name + "." + xml->extension;
      }
    }
    // The entry after it moves into this place and is examined next.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::pair<std::string, std::string> CentrifugeSetItemText(const std::string& itemText, const CFileInfo& set) {
  std::pair<std::string, std::string> lines;
  // A set without a known time (0) or one the calendar cannot show names none.
  const std::time_t when = static_cast<std::time_t>(set.runDate);
  std::tm local{};
  if (set.runDate != 0 && localtime_r(&when, &local) != nullptr) {
    // tm counts years from 1900 and months from 0. Only the time is padded, as in "2024-3-5
    // 09:07:02".
    lines.first = fmt::format("{}-{}-{}  {:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                              local.tm_hour, local.tm_min, local.tm_sec);
  }
  // Upper case on a copy of the first five characters lets the prefix match in either case and
  // leaves baseName as it is.
  std::string head = set.baseName.substr(0, 5);
  StringToUpper(head);
  if (head == "RUNID") lines.first += fmt::sprintf(" ID %d", set.runId);
  if (set.signalKind == 3 || set.signalKind == 4) lines.first += " Intens";

  lines.second = set.SelectionText() + "." + set.extension + "  ";
  // An empty text counts as type 0, which gives neither mark.
  const int type = itemText.empty() ? 0 : LeadingNumber(itemText);
  if (type == 2 || type == 5) lines.second += "Sam";
  if (type == 3 || type == 6) lines.second += "Ref";
  if (const size_t caret = itemText.find('^'); caret != std::string::npos) lines.second += itemText.substr(caret + 1);
  if (Lower(set.extension) == "mwrs" && set.cellNumber > 0) lines.second += fmt::sprintf(" Cell %d", set.cellNumber);
  return lines;
}

}  // namespace brunvel
