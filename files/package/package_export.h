// Making a package: the export list of a fitting set-up or a dc/dt session
// (with the temporary model and preferences copies it needs) and the writer
// that stores the list as a ZIP archive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/file_info.h"
#include "files/package/package_format.h"
#include "models/model_record.h"

namespace brunvel {

inline constexpr int kPackageMaxRuns = 32;
inline constexpr int kPackageExtCoeffNamesPerCell = 96;

// Results of PackageListBuild and PackageWrite besides the entry count.
inline constexpr int kPackageWriteDone = 0;
inline constexpr int kPackageWriteNotCreated = -1;
inline constexpr int kPackageNoPreferences = -2;
inline constexpr int kPackageTemporaryFailed = -3;  // a temporary copy could not be written
inline constexpr int kPackageWriteFailed = -4;      // an entry or the closing failed; no archive is left
inline constexpr int kPackageRunUnreadable = -5;    // a cell data file the set-up names is there but cannot be read
inline constexpr int kPackageSyntheticBoundaryDeclined = -12;

// What the screen that opens the package dialog hands over.
struct PackageExportInput {
  bool dcdt = false;  // a dc/dt package; otherwise a fitting package
  std::string controlFilePath;
  std::vector<CFileInfo> runs;  // fitting: the control screen's runs; dc/dt: the loaded cell data file
  bool simulation = false;      // the control file's key simulation
  bool multiWavelength = false;  // the control file's key multiWavelength
  // extCoeffPath(cell, species): [cell - 1][species - 1], up to 96 names per cell.
  std::vector<std::vector<std::string>> extCoeffPaths;
  std::vector<int32_t> syntheticBoundary;  // per run, the key syntheticBoundary()
  std::vector<std::string> syntheticBoundaryInit;  // per run, the key syntheticBoundaryInit()
  std::optional<ModelRecord> model;  // fitting: the control screen's current model
};

// The folders a package is made in and read into.
struct PackagePlaces {
  std::string userDataDir;
  std::string currentDataDir;
  std::string modelDir;
  std::string preferencesFile;  // the current user's preferences file
};

class PreferenceSet;
struct ExperimentDatabase;

// The two boxes of the dialog, and the user's experiment database.
struct PackageOptions {
  bool experimentInformation = false;  // the experiment information goes, enciphered under a key of its own
  bool sessionFiles = false;
  const ExperimentDatabase* database = nullptr;  // needed for the experiment information
};

// The places of the preference set (user data folder, model folder, the
// current user's preferences file) with the given current data folder.
PackagePlaces PackagePlacesOf(const PreferenceSet& preferences, const std::string& currentDataDir);

// The control file's path without its extension, as the fit names its
// output files after it; a name without an extension is kept whole.
std::string PackageControlBase(const std::string& controlFilePath);

// One entry of the export list.
struct FileListEntry {
  std::string path;  // the file stored
  std::string namedAs;  // the path the entry is named after, when not path (model, preferences copy)
  std::string name;  // its name in the package (PackageEntriesName)
  PackageFileRecord record;
  int32_t kind = kPackageUnknown;
  std::string description;
  bool temporary = false;  // made for the package, removed once it is written
  // What the list box shows: the description, or the path the entry is named after.
  const std::string& ListText() const {
    return !description.empty() ? description : namedAs.empty() ? path : namedAs;
  }
};

// Builds the export list, exactly what the package will hold, and writes its
// temporary files in a private folder of the system's temporary folder (the
// temporaries of the list's previous build are removed first): the preferences copy and the session files only with
// options.sessionFiles (they are the sender's own, not the set-up's), the
// package experiment database only with options.experimentInformation.
// Returns the number of entries, or kPackageNoPreferences ("Cannot find
// preference file %s"), kPackageSyntheticBoundaryDeclined (the user gave up
// after a missing synthetic-boundary file), kPackageRunUnreadable (a cell
// data file is there but cannot be read, a pipe or a file without read
// access: the package could not hold the run its control file names; with
// its message) or kPackageTemporaryFailed (with its message).
int PackageListBuild(const PackageExportInput& input, const PackagePlaces& places, const PackageOptions& options,
                     std::vector<FileListEntry>& list);

// Removes the temporary files of list and their private folder; the owner of
// a list calls it however the list ends, written or not.
void PackageTemporariesRemove(const std::vector<FileListEntry>& list);

// Names the entries of list (PackageEntryNames) relative to root, the
// sender's current data folder.
void PackageEntriesName(std::vector<FileListEntry>& list, const std::string& root);

// Adds the minimum files of the fits of a control file: for each fit number
// 1..32 the file with the highest output number ("<base>_ffMinnnn.txt"), until
// one is missing. Returns how many were added.
int PackageMinimumFilesAdd(const std::string& controlFilePath, std::vector<FileListEntry>& list);

// Writes the archive to packagePath from list, each entry under its name;
// preferences and session files only with options.sessionFiles. The control
// file goes naming the package's files by their entry names. With options.experimentInformation and the package
// experiment database in the list, the cell data files' free texts go
// enciphered under that database's key; otherwise cell data files go byte for
// byte. Every entry that cannot be stored and a failed close are reported
// together; then no archive is left and any old file at packagePath stays.
// The temporary files of the list are removed after writing.
int PackageWrite(const std::vector<FileListEntry>& list, const std::string& packagePath,
                 const PackageOptions& options);

}  // namespace brunvel
