// Recent-file lists: reading, updating, drop-down items and the maintenance
// pass over the control-file list.
#include "files/recent_file_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

#include "core/data/services/whole_file_read.h"
#include "core/data/services/whole_file_writer.h"
#include "models/model_file.h"
#include "platform/paths.h"
#include "platform/trace.h"
#include "util/text_helpers.h"
#include "util/tracked_files.h"

namespace {

// Each change to a list reads the whole file into entries, alters them in memory and writes the
// whole file back, with ListLock held from the read to the write. Settings sit behind a lock of
// their own and are handed out as copies, so an update works with one snapshot and never holds
// both locks at once. Parsing and formatting of a line mirror each other, and Storable keeps out
// text that would break that pairing. The maintenance pass also opens the control files and model
// files themselves to decide which entries stay and which model file they get.
constexpr char kMaintenanceTemporary[] = "RecentControlFiles.tmp";
constexpr char kMaintenancePrevious[] = "RecentControlFiles_prev.txt";
constexpr char kNoRecentFiles[] = "[no recent files]";
constexpr char kModelFileName[] = "ModelInfo.txt";

std::mutex& SettingsLock() {
  static std::mutex lock;
  return lock;
}

// The reference is only for use while SettingsLock is held; other code takes a copy through
// RecentFileSettingsGet.
RecentFileSettings& Settings() {
  static RecentFileSettings settings;
  return settings;
}

// Held for the whole of an update, so that two updates never interleave.
std::mutex& ListLock() {
  static std::mutex lock;
  return lock;
}

std::filesystem::path ListFolder(const RecentFileSettings& settings) {
  return settings.folder.empty() ? brunvel::UserConfigDirectory() : settings.folder;
}

// One line of a stream, with its line feed. False at the end of the stream;
// a last line without a line feed comes back without one.
bool LineRead(FILE* stream, std::string& line) {
  // A true result means line holds at least one character, which is why callers may use
  // line.back() without a check.
  line.clear();
  for (int c; (c = std::fgetc(stream)) != EOF;) {
    line.push_back(static_cast<char>(c));
    if (c == '\n') return true;
  }
  return !line.empty();
}

// Reads the list at path into entries, leaving out those for which drop is
// true. Returns 0, or the error code of a list that cannot be opened.
template <typename Drop>
int ListRead(const std::filesystem::path& path, std::vector<RecentFileEntry>& entries, Drop drop) {
  FILE* stream = nullptr;
  const int error = FileOpen(stream, path.c_str(), "r");
  if (error != 0) return error;
  for (std::string line; LineRead(stream, line);) {
    // A line without its line feed may be cut short, so it is not parsed. An update that writes
    // the list back therefore drops it from the file.
    if (line.back() != '\n') break;
    RecentFileEntry entry;
    RecentFileLineParse(line, entry);
    if (!drop(entry)) entries.push_back(std::move(entry));
  }
  FileClose(stream);
  return 0;
}

// ListRead asks its predicate whether to drop an entry, so false here means that the entry stays.
bool KeepAll(const RecentFileEntry&) { return false; }

// The line format has no escapes: a quote would shift the quoted fields, and a line end would
// split the entry in two.
bool Storable(const std::string& text) { return text.find_first_of("\"\r\n") == std::string::npos; }

std::string ListText(const std::vector<RecentFileEntry>& entries) {
  std::string text;
  for (const RecentFileEntry& entry : entries) text += RecentFileLineFormat(entry) + "\n";
  return text;
}

int KindImage(char kind) {
  static const char kKinds[] = "FESRKJDW";
  // strchr also finds the terminating zero, so kind '\0' is kept out first; otherwise it would
  // give index 8. F gives 0, W gives 7, and C, which is not in the table, gives -1.
  const char* found = kind != '\0' ? std::strchr(kKinds, kind) : nullptr;
  return found != nullptr ? static_cast<int>(found - kKinds) : -1;
}

// The model name of a fitting control file: the text between the first two
// double quotes after "modelName" on the first line that begins with it.
// Empty when the file cannot be opened or names no model.
std::string ControlFileModelName(const std::string& path) {
  FILE* stream = nullptr;
  if (FileOpen(stream, path.c_str(), "r") != 0) return {};
  std::string name;
  for (std::string line; LineRead(stream, line);) {
    if (line.compare(0, 9, "modelName") != 0) continue;
    // In the line modelName = "abc" the quotes are at 12 and 16, so the name is the 3 characters
    // from 13. With a quote missing, name stays empty.
    const size_t open = line.find('"', 9);
    const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close != std::string::npos) name = line.substr(open + 1, close - open - 1);
    // Only the first line beginning with modelName counts, even when it holds no quoted name.
    break;
  }
  FileClose(stream);
  return name;
}

// The names of the current models of a model file, as the model-file scan
// lists them (read only: no messages).
std::vector<std::string> ModelFileNames(const std::string& path) {
  FILE* stream = nullptr;
  if (FileOpen(stream, path.c_str(), "rb") != 0) return {};
  brunvel::ModelFileScanResult scan;
  brunvel::ModelFileScan(1 << 30, stream, false, scan);
  FileClose(stream);
  std::vector<std::string> all;
  for (const brunvel::ModelListEntry& entry : scan.list) {
    for (const std::string& name : entry.names) {
      if (!name.empty()) all.push_back(name);
    }
  }
  return all;
}

}  // namespace

void RecentFileSettingsSet(const RecentFileSettings& settings) {
  std::lock_guard<std::mutex> guard(SettingsLock());
  Settings() = settings;
}

RecentFileSettings RecentFileSettingsGet() {
  std::lock_guard<std::mutex> guard(SettingsLock());
  return Settings();
}

int RecentFilesRead(const std::string& listName, std::vector<RecentFileEntry>& entries) {
  // Entries already in the vector stay and are part of the returned count, so pass an empty vector
  // to get the size of the list itself.
  if (ListRead(ListFolder(RecentFileSettingsGet()) / listName, entries, KeepAll) != 0) return -1;
  return static_cast<int>(entries.size());
}

void RecentFileLineParse(std::string& line, RecentFileEntry& entry) {
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  entry = RecentFileEntry{};
  entry.kind = line.size() >= 2 && line[1] == ' ' ? line[0] : 'C';
  // Without a quote at index 2 the line is in the older form: everything from there on is the
  // path, and the session, stamp and associated file keep their defaults.
  if (line.size() < 3 || line[2] != '"') {
    entry.path = line.size() > 2 ? line.substr(2) : std::string();
    return;
  }
  entry.path = StringFieldGet(line, '"', 2);
  entry.associatedFile = StringFieldGet(line, '"', 4);
  // Splitting at the quotes makes the path field 2 and the associated file field 4; field 3
  // between them holds the session number and the stamp.
  const std::string between = StringFieldGet(line, '"', 3);
  char* end = nullptr;
  entry.session = static_cast<int32_t>(std::strtol(between.c_str(), &end, 10));
  // strtol stops behind the number, so " 12 2024-10-22 09:15:00 00001A2B " gives session 12 and
  // leaves the stamp with blanks around it. If only blanks are left, find_first_not_of returns
  // npos and the erase empties the string.
  std::string stamp = end;
  stamp.erase(0, stamp.find_first_not_of(' '));
  if (!stamp.empty() && stamp.back() == ' ') stamp.pop_back();
  entry.sessionStamp = stamp;
}

// RecentFileLineParse finds the fields by the quotes and the fixed start of kind, blank, quote, so
// a change to this layout needs the same change there.
std::string RecentFileLineFormat(const RecentFileEntry& entry) {
  return fmt::format("{} \"{}\" {} {} \"{}\"", entry.kind, entry.path, entry.session, entry.sessionStamp,
                     entry.associatedFile);
}

void RecentFilesUpdate(const std::string& listName, const std::string& associatedFile, const std::string& path,
                       char kind, int removeCount, const int* removePositions) {
  if (!Storable(path) || !Storable(associatedFile) || kind == '\n' || kind == '\r' || kind == '"') {
    brunvel::TraceLine("RecentFilesUpdate: a path holding a double quote or a line end is not stored");
    return;
  }
  const RecentFileSettings settings = RecentFileSettingsGet();
  const std::filesystem::path listPath = ListFolder(settings) / listName;

  std::lock_guard<std::mutex> guard(ListLock());
  std::vector<RecentFileEntry> entries;
  // A missing list is created; one that exists but cannot be read stays as it is.
  const int error = ListRead(listPath, entries, [&](const RecentFileEntry& entry) {
    // Storing a pair again moves it to the newest place instead of leaving two copies.
    return entry.path == path && entry.associatedFile == associatedFile;
  });
  // Going on after another read error would replace an existing list by one holding just the new
  // entry.
  if (error != 0 && error != ENOENT) return;

  if (removeCount > 0) {
    for (int i = 0; i < removeCount; ++i) {
      // Each position counts from the newest entry of the list as already shortened, so positions
      // taken from one view go in from the highest down. With A B C D E and positions 3, 1, index
      // 5-1-3=1 removes B, then 4-1-1=2 removes D. Positions outside the list are skipped.
      const long index = static_cast<long>(entries.size()) - 1 - removePositions[i];
      if (index >= 0 && index < static_cast<long>(entries.size())) entries.erase(entries.begin() + index);
    }
  } else {
    entries.push_back(RecentFileEntry{path, kind, settings.sessionNumber, settings.sessionStamp, associatedFile});
  }

  // Newest first, the first entry of each path stays; then the newest `maximum`.
  std::vector<RecentFileEntry> kept;
  // Here the path alone decides, so an older entry of the same path with another associated file
  // goes too, which the filter during the read let through.
  std::set<std::string> seen;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (!seen.insert(it->path).second) continue;
    if (static_cast<int32_t>(kept.size()) >= settings.maximum) break;
    kept.push_back(*it);
  }
  // The loop collected newest first, while the file is stored oldest first.
  std::reverse(kept.begin(), kept.end());

  const brunvel::WholeFileResult written = brunvel::WriteFileWhole(listPath, ListText(kept));
  if (!written.ok) brunvel::TraceLine("RecentFilesUpdate: " + written.error);
}

std::vector<RecentFileComboItem> RecentFilesComboItems(const std::string& listName, const std::string& kinds,
                                                       const std::string& suffix) {
  std::vector<RecentFileEntry> entries;
  // The placeholder stands for a missing or empty list only; a list whose entries are all of other
  // kinds gives no items at all.
  if (RecentFilesRead(listName, entries) <= 0) return {RecentFileComboItem{kNoRecentFiles, 0, -1}};
  std::vector<RecentFileComboItem> items;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (it->kind == '\0' || kinds.find(it->kind) == std::string::npos) continue;
    RecentFileComboItem item{it->path, 0, KindImage(it->kind)};
    // The length test keeps the subtraction below from wrapping around. With suffix ".ctl",
    // "/d/a.ctl" is shown as "/d/a" with data 2, which tells the caller to put the suffix back.
    if (!suffix.empty() && item.text.size() >= suffix.size() &&
        item.text.compare(item.text.size() - suffix.size(), suffix.size(), suffix) == 0) {
      item.text.resize(item.text.size() - suffix.size());
      item.data = 2;
    }
    items.push_back(std::move(item));
  }
  return items;
}

bool RecentControlFilesUpdate() {
  const RecentFileSettings settings = RecentFileSettingsGet();
  const std::filesystem::path folder = ListFolder(settings);

  // The lock stays held through the folder search as well, so other updates wait until the new
  // list is in place.
  std::lock_guard<std::mutex> guard(ListLock());
  std::vector<RecentFileEntry> entries;
  const std::filesystem::path list = folder / kRecentControlFilesList;
  const int readError = ListRead(list, entries, KeepAll);
  // A missing list counts as an empty one, and the pass then creates an empty file.
  if (readError != 0 && readError != ENOENT) return false;

  std::vector<RecentFileEntry> kept;
  // Runs parallel to kept: modelNames[i] is the model named by the control file of kept[i], so
  // both grow together.
  std::vector<std::string> modelNames;
  for (const RecentFileEntry& entry : entries) {
    std::string model = ControlFileModelName(brunvel::StoredPathToLocal(entry.path));
    if (model.empty()) continue;
    kept.push_back(entry);
    modelNames.push_back(std::move(model));
  }

  std::set<std::string> modelFiles;
  for (const auto& searched : settings.maintenanceFolders)
    FolderFilesNamedCollect(searched, kModelFileName, modelFiles);
  std::map<std::string, std::string> fileOfModel;
  for (const std::string& modelFile : modelFiles) {
    // emplace keeps the first file seen for a name, and the set is walked in sorted order, so of
    // several files holding a model the one whose path sorts first is used.
    for (const std::string& name : ModelFileNames(modelFile)) fileOfModel.emplace(name, modelFile);
  }
  for (size_t i = 0; i < kept.size(); ++i) {
    if (!kept[i].associatedFile.empty()) continue;
    const auto found = fileOfModel.find(modelNames[i]);
    if (found != fileOfModel.end() && Storable(found->second)) kept[i].associatedFile = found->second;
  }

  // The new list is complete in the temporary file before anything changes;
  // the old list is copied to the previous one; one rename then replaces it.
  const std::filesystem::path temporary = folder / kMaintenanceTemporary;
  brunvel::WholeFileResult result = brunvel::WriteFileWhole(temporary, ListText(kept));
  if (result.ok) {
    if (const std::optional<std::string> current = brunvel::ReadFileWhole(list))
      result = brunvel::WriteFileWhole(folder / kMaintenancePrevious, *current);
  }
  if (result.ok) {
    std::error_code error;
    // Both names lie in the same folder, so the rename replaces the list in one step without
    // copying between file systems.
    std::filesystem::rename(temporary, list, error);
    if (error) result = brunvel::WholeFileResult{false, error.message()};
  }
  if (!result.ok) brunvel::TraceLine("RecentControlFilesUpdate: " + result.error);
  return result.ok;
}

void FolderFilesNamedCollect(const std::filesystem::path& folder, const std::string& fileName,
                             std::set<std::string>& paths) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return;
  std::filesystem::recursive_directory_iterator walk(folder, std::filesystem::directory_options::skip_permission_denied,
                                                     error);
  // An error while walking ends the search and keeps the paths found so far. Links to folders are
  // not followed, which is the iterator's default.
  for (; !error && walk != std::filesystem::recursive_directory_iterator(); walk.increment(error)) {
    if (walk->path().filename() == fileName && walk->is_regular_file(error)) paths.insert(walk->path().string());
  }
}
