// The lists of recently used files: fitting control files, dc/dt control files
// and script files, each a small text file in the per-user configuration
// folder, oldest entry first. One line per entry:
//   F "/data/exp/run.abc" 12 2024-10-22 09:15:00 00001A2B "/models/ModelInfo.txt"
// (kind letter, quoted path, session number, session stamp, quoted associated
// file); an older form holds only the kind letter, a blank and the path.
// A list that cannot be read is empty; a list that cannot be written stays as
// it was. Updates run under one process-wide lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

inline constexpr char kRecentControlFilesList[] = "RecentControlFiles.txt";
inline constexpr char kRecentDcdtControlFilesList[] = "RecentDcdtControlFiles.txt";
inline constexpr char kRecentScriptFilesList[] = "RecentScriptFiles.txt";

struct RecentFileEntry {
  std::string path;            // full path of the remembered file
  char kind = 'C';             // analysis-type letter, D or W for dc/dt, 0 for scripts; C when unknown
  int32_t session = 0;         // program session that stored the entry; 0 when unknown
  std::string sessionStamp;    // "%04d-%02d-%02d %02d:%02d:%02d %08X" of that session's start; may be empty
  std::string associatedFile;  // for control files the model file stored with it; may be empty
};

// Where the lists live and what new entries carry. Set at start-up and when the
// preferences or the session change.
struct RecentFileSettings {
  std::filesystem::path folder;  // empty: the per-user configuration folder
  int32_t maximum = 99;          // entries kept per list (the recentControlFilesMax preference)
  int32_t sessionNumber = 0;     // the current session, stored with new entries
  std::string sessionStamp;
  // Folders searched (with their subfolders) for model files by the
  // maintenance pass, such as the model folder and the user data folder.
  std::vector<std::filesystem::path> maintenanceFolders;
};
void RecentFileSettingsSet(const RecentFileSettings& settings);
RecentFileSettings RecentFileSettingsGet();

// Appends the entries of the list to entries. Returns the number of entries in
// the vector, or -1 when the list cannot be opened. A last line without a line
// end is ignored.
int RecentFilesRead(const std::string& listName, std::vector<RecentFileEntry>& entries);

// Parses one line; its line end (LF, or CR LF) is removed from line first.
void RecentFileLineParse(std::string& line, RecentFileEntry& entry);

// The line of an entry, without its line feed.
std::string RecentFileLineFormat(const RecentFileEntry& entry);

// Either adds path (with associatedFile and kind) as the newest entry
// (removeCount 0), or removes the entries at removePositions, counted from the
// newest (0 the newest), with empty path and associated file. Older entries of
// the same path go; the newest `maximum` entries are kept. A path or associated
// file holding a double quote, CR or LF is not stored (a line cannot carry it).
void RecentFilesUpdate(const std::string& listName, const std::string& associatedFile, const std::string& path,
                       char kind, int removeCount, const int* removePositions);

// One item of a recent-files drop-down.
struct RecentFileComboItem {
  std::string text;
  int data = 0;    // 2 when the path suffix was cut off, else 0
  int image = -1;  // image index of the kind: F E S R K J D W give 0..7; -1 none
};

// The items of a drop-down of the list, newest first, for the entries whose
// kind is among kinds, with suffix cut off the paths that end with it; the one
// item "[no recent files]" when the list is missing or empty.
std::vector<RecentFileComboItem> RecentFilesComboItems(const std::string& listName, const std::string& kinds,
                                                       const std::string& suffix);

// Maintenance of the control-file list: drops entries whose control file is
// gone or names no model, and fills in a missing model file from the model
// files found under the maintenance folders. The old list is kept as
// "RecentControlFiles_prev.txt"; the new one replaces the list in one rename,
// so the folder never lacks a list. Returns false (list unchanged) on failure.
bool RecentControlFilesUpdate();

// Adds the full path of every regular file named fileName (exactly) in folder
// and its subfolders to paths; nothing when the folder does not exist.
void FolderFilesNamedCollect(const std::filesystem::path& folder, const std::string& fileName,
                             std::set<std::string>& paths);
