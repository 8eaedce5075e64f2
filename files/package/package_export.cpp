// The export list of a package and the archive writer over minizip.
#include "files/package/package_export.h"

#include <minizip/zip.h>
#include <openssl/crypto.h>
#include <zlib.h>

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/printf.h>

#include "config/preference_set.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/regular_file_open.h"
#include "core/data/services/whole_file_read.h"
#include "core/data/services/whole_file_writer.h"
#include "files/cell_data_file_reader.h"
#include "files/experiment_database.h"
#include "files/package/package_control_paths.h"
#include "files/package/package_experiment.h"
#include "models/model_file.h"
#include "util/session_files.h"
#include "util/text_helpers.h"

namespace brunvel {

namespace fs = std::filesystem;

namespace {

constexpr uint8_t kCellFlagExtinctionFiles = 0x10;
constexpr size_t kChunkBytes = 4096;

bool IsFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

bool ListedWithoutCase(const std::vector<FileListEntry>& list, const std::string& path) {
  const std::string upper = StringUpper(path);
  return std::any_of(list.begin(), list.end(),
                     [&](const FileListEntry& entry) { return StringUpper(entry.path) == upper; });
}

// Adds path with its record; false (nothing added) when it is not a readable file.
bool EntryAdd(std::vector<FileListEntry>& list, const std::string& path, int32_t kind, std::string description = {}) {
  FileListEntry entry;
  if (!PackageFileRecordRead(path, entry.record)) return false;
  entry.path = path;
  entry.kind = kind;
  entry.description = std::move(description);
  list.push_back(std::move(entry));
  return true;
}

void SessionFilesAdd(const PackagePlaces& places, std::vector<FileListEntry>& list) {
  const fs::path folder(places.userDataDir);
  // The walk ends at the first file missing, so without SessionID.txt no session file goes.
  for (const char* name : {kSessionIdFileName, kSessionListFileName})
    if (!EntryAdd(list, (folder / name).string(), kPackageSessionFile)) return;
  std::vector<std::string> logs;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(folder, error)) {
    const std::string name = item.path().filename().string();
    if (name.rfind("BrunvelSessionFile", 0) == 0 && name.size() > 22 && name.ends_with(".txt"))
      logs.push_back(item.path().string());
  }
  std::sort(logs.begin(), logs.end());
  for (const std::string& log : logs) EntryAdd(list, log, kPackageSessionFile);
}

int PackageExtCoeffFilesAdd(const PackageExportInput& input, int cell, int speciesCount, std::vector<FileListEntry>& list) {
  if (cell < 1 || cell > static_cast<int>(input.extCoeffPaths.size())) return 0;
  int added = 0;
  const std::vector<std::string>& names = input.extCoeffPaths[cell - 1];
  const int count = std::min({speciesCount, static_cast<int>(names.size()), kPackageExtCoeffNamesPerCell});
  for (int species = 0; species < count; ++species) {
    const std::string& name = names[species];
    if (name.empty() || name[0] == '[' || ListedWithoutCase(list, name)) continue;
    if (EntryAdd(list, name, kPackageExtinction)) ++added;
  }
  return added;
}

// The private folder (mode 0700, under the system's temporary folder) that
// holds one list's temporary copies, made when the first copy is written.
// The copies never go to the data folder, where a dialog left without writing
// would leave them, and where the model copy's lock and backup names are
// those of a model file kept there.
class TemporaryFolder {
 public:
  // The path of name inside the folder; empty, with the reason shown, when
  // the folder cannot be made.
  std::string PathOf(const char* name) {
    if (folder_.empty()) {
      std::error_code error;
      std::string pattern = (fs::temp_directory_path(error) / "BrunvelPackage.XXXXXX").string();
      if (error || mkdtemp(pattern.data()) == nullptr) {
        CoreMessageShow(PromptIcon::Error, "Cannot make a temporary folder for the package's copies " + pattern +
                                               "\n" + (error ? error.message() : std::strerror(errno)));
        return {};
      }
      folder_ = pattern;
    }
    return (fs::path(folder_) / name).string();
  }

 private:
  std::string folder_;
};

// The preferences file with the developer key set back to 0, as a temporary copy.
int PreferencesCopyAdd(const PackagePlaces& places, TemporaryFolder& temporary, std::vector<FileListEntry>& list) {
  PackageFileRecord record;
  std::ifstream file;
  int openError = 0;
  if (!RegularFileOpen(file, places.preferencesFile, openError) || !PackageFileRecordRead(places.preferencesFile, record)) {
    CoreMessageShow(PromptIcon::Error, fmt::sprintf("Cannot find preference file %s", places.preferencesFile));
    return kPackageNoPreferences;
  }
  std::string copy;
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind("key\t", 0) == 0) {
      const size_t valueEnd = line.find('\t', 4);
      line = "key\t0" + (valueEnd == std::string::npos ? std::string() : line.substr(valueEnd));
    }
    copy += line;
    if (!file.eof()) copy += '\n';
  }
  const std::string path = temporary.PathOf(kPackagePreferencesTemporary);
  if (path.empty()) return kPackageTemporaryFailed;
  const WholeFileResult written = WriteFileWhole(path, copy, 0600);
  if (!written.ok) {
    CoreMessageShow(PromptIcon::Error, "Cannot write the package's copy of the preference file " + path + "\n" +
                                           written.error);
    return kPackageTemporaryFailed;
  }
  FileListEntry entry;
  entry.path = path;
  entry.namedAs = places.preferencesFile;
  entry.record = record;
  PackageFileRecordRead(path, entry.record);
  entry.record.lastWriteTime = record.lastWriteTime;
  entry.record.lastAccessTime = record.lastAccessTime;
  entry.record.creationTime = record.creationTime;
  entry.kind = kPackagePreferences;
  entry.temporary = true;
  list.push_back(std::move(entry));
  return 0;
}

// The control screen's current model as a new one-record model file. Its
// first line names the copy as made in the sender's current data folder,
// since the receiving side takes that folder from it.
int ModelCopyAdd(const ModelRecord& model, const PackagePlaces& places, TemporaryFolder& temporary,
                 std::vector<FileListEntry>& list) {
  const std::string path = temporary.PathOf(kPackageModelTemporary);
  if (path.empty()) return kPackageTemporaryFailed;
  ModelRecord copy = model;
  ModelFileWriteFlags flags;
  std::string errorText;
  int counter = copy.modelNumber;
  const int result = ModelFileWrite(&copy, nullptr, path, errorText, flags, nullptr, counter);
  std::error_code error;
  fs::remove(fs::path(path).parent_path() / "ModelInfo.lock", error);
  if (result != kModelFileWriteDone) {
    if (!errorText.empty()) CoreMessageShow(PromptIcon::Error, errorText);
    return kPackageTemporaryFailed;
  }
  const std::string madeAs = "// File " + path + " ";
  const std::string namedAs = "// File " + (fs::path(places.currentDataDir) / kPackageModelTemporary).string() + " ";
  std::optional<std::string> text = ReadFileWhole(path);
  if (!text || text->rfind(madeAs, 0) != 0) return kPackageTemporaryFailed;
  text->replace(0, madeAs.size(), namedAs);
  if (const WholeFileResult written = WriteFileWhole(path, *text, 0600); !written.ok) {
    CoreMessageShow(PromptIcon::Error, "Cannot write the package's copy of the model " + path + "\n" + written.error);
    return kPackageTemporaryFailed;
  }
  if (!EntryAdd(list, path, kPackageModel, "Model \"" + model.name + "\"")) return kPackageTemporaryFailed;
  list.back().namedAs = (fs::path(places.modelDir) / kModelFileName).string();
  list.back().temporary = true;
  return 0;
}

}  // namespace

PackagePlaces PackagePlacesOf(const PreferenceSet& preferences, const std::string& currentDataDir) {
  PackagePlaces places;
  places.userDataDir = preferences.actualPathData;
  places.currentDataDir = currentDataDir;
  places.modelDir = preferences.actPathModel;
  const int user = std::clamp(preferences.preferenceUserIndex, 0, PreferenceValues::kMaxUsers - 1);
  places.preferencesFile = preferences.preferenceUsers[user].path;
  return places;
}

std::string PackageControlBase(const std::string& controlFilePath) {
  return fs::path(controlFilePath).replace_extension().string();
}

int PackageMinimumFilesAdd(const std::string& controlFilePath, std::vector<FileListEntry>& list) {
  int added = 0;
  if (controlFilePath.size() <= 4) return added;
  const fs::path base(PackageControlBase(controlFilePath));
  const std::string prefix = base.filename().string() + "_";
  std::map<int, int> highest;  // fit number -> highest output number
  std::error_code error;
  for (const auto& item : fs::directory_iterator(base.parent_path().empty() ? "." : base.parent_path(), error)) {
    const std::string name = item.path().filename().string();
    if (name.size() != prefix.size() + 12 || name.rfind(prefix, 0) != 0 || !name.ends_with(".txt")) continue;
    if (name.compare(prefix.size() + 2, 3, "Min") != 0) continue;
    int fit = 0;
    int output = 0;
    if (std::sscanf(name.c_str() + prefix.size(), "%2dMin%3d", &fit, &output) != 2) continue;
    if (fit < 1 || fit > kPackageMaxRuns) continue;
    highest[fit] = std::max(highest[fit], output);
  }
  for (const auto& [fit, output] : highest) {
    if (output < 1) continue;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "_%02dMin%03d.txt", fit, output);
    const std::string path = base.string() + suffix;
    if (!EntryAdd(list, path, kPackageMinimumFile)) break;
    ++added;
  }
  return added;
}

int PackageListBuild(const PackageExportInput& input, const PackagePlaces& places, const PackageOptions& options,
                     std::vector<FileListEntry>& list) {
  PackageTemporariesRemove(list);
  list.clear();
  TemporaryFolder temporary;
  if (options.sessionFiles) {
    if (const int result = PreferencesCopyAdd(places, temporary, list); result != 0) {
      list.clear();
      return result;
    }
    SessionFilesAdd(places, list);
  }
  const int runCount = std::min(static_cast<int>(input.runs.size()), kPackageMaxRuns);
  const int speciesCount = !input.dcdt && input.model ? input.model->speciesCount : 0;
  if (IsFile(input.controlFilePath))
    EntryAdd(list, input.controlFilePath, input.dcdt ? kPackageDcdtControl : kPackageFitControl);

  if (input.simulation && !input.dcdt) {
    if (input.multiWavelength) PackageExtCoeffFilesAdd(input, 1, speciesCount, list);
  } else {
    for (int run = 0; run < runCount; ++run) {
      const std::string path = input.runs[run].ScanFilePath(0);
      // A cell data file fitted as several runs (one speed each) goes once:
      // the archive holds one entry per name.
      if (ListedWithoutCase(list, path)) continue;
      if (const int error = RegularFileOpenError(path); error != 0 && error != ENOENT) {
        CoreMessageShow(PromptIcon::Error, "The package cannot hold the cell data file " + path + ": " +
                                               OpenFailureReason(error) + ".\nNo package was written.");
        return kPackageRunUnreadable;
      }
      if (!EntryAdd(list, path, kPackageCellData)) continue;
      CellDataSummary summary;
      if (CellDataFileSummaryRead(path, summary) == 0 && (summary.flags & kCellFlagExtinctionFiles) != 0)
        PackageExtCoeffFilesAdd(input, input.runs[run].cellNumber, speciesCount, list);
    }
  }

  if (!input.dcdt) {
    for (int run = 0; run < runCount; ++run) {
      if (run >= static_cast<int>(input.syntheticBoundary.size())) break;
      const int code = input.syntheticBoundary[run];
      if (code != -2 && code != -3) continue;
      const std::string name =
          run < static_cast<int>(input.syntheticBoundaryInit.size()) ? input.syntheticBoundaryInit[run] : "";
      if (!IsFile(name)) {
        PromptRequest question;
        question.text = fmt::sprintf(
            "Error locating synthetic boundary initialization file %s for package.\nPackage may be unusable. Continue?",
            name);
        question.buttons = PromptButtons::YesNo;
        question.icon = PromptIcon::Error;
        if (CorePrompt(question) == PromptAnswer::No) return kPackageSyntheticBoundaryDeclined;
        continue;
      }
      if (!ListedWithoutCase(list, name)) EntryAdd(list, name, kPackageSyntheticBoundary);
    }
  }
  if (options.experimentInformation && options.database != nullptr) {
    const std::string path = temporary.PathOf(kPackageExperimentDatabaseTemporary);
    if (path.empty()) return kPackageTemporaryFailed;
    ExperimentDatabase package;
    std::string error;
    const bool written = PackageExperimentDatabaseWrite(*options.database, path, package, error);
    OPENSSL_cleanse(package.encryptionWords, sizeof package.encryptionWords);
    if (!written) {
      CoreMessageShow(PromptIcon::Error, "Cannot write the package's experiment information " + path + "\n" + error);
      return kPackageTemporaryFailed;
    }
    if (!EntryAdd(list, path, kPackageExperimentDatabase)) return kPackageTemporaryFailed;
    list.back().namedAs = (fs::path(places.currentDataDir) / kPackageExperimentDatabaseTemporary).string();
    list.back().temporary = true;
  }
  if (!input.dcdt && input.model) {
    if (const int result = ModelCopyAdd(*input.model, places, temporary, list); result != 0) return result;
  }
  PackageMinimumFilesAdd(input.controlFilePath, list);
  PackageEntriesName(list, places.currentDataDir);
  return static_cast<int>(list.size());
}

void PackageEntriesName(std::vector<FileListEntry>& list, const std::string& root) {
  std::vector<std::string> paths;
  for (const FileListEntry& entry : list) paths.push_back(entry.namedAs.empty() ? entry.path : entry.namedAs);
  const std::vector<std::string> names = PackageEntryNames(paths, root);
  for (size_t k = 0; k < list.size(); ++k) list[k].name = names[k];
}

namespace {

// Stores one file (or, when given, contents in its place) as one entry; false
// when the file could not be read or the entry not written.
bool PackageFileAdd(zipFile zip, const FileListEntry& entry, const std::string* contents) {
  FILE* source = contents != nullptr ? fmemopen(const_cast<char*>(contents->data()), contents->size(), "rb")
                                     : RegularFileStream(entry.path, "rb");
  if (source == nullptr) return false;
  if (entry.name.empty()) {
    std::fclose(source);
    return false;
  }
  const std::string& name = entry.name;
  const std::array<uint8_t, 36> extra = PackageNtfsExtraField(entry.record);
  zip_fileinfo info{};
  info.dosDate = PackageDosDateTime(entry.record.lastWriteTime);
  info.external_fa = entry.record.attributes;
  const int zip64 = entry.record.size >= 0xffffffffULL ? 1 : 0;
  bool ok = zipOpenNewFileInZip4_64(zip, name.c_str(), &info, extra.data(), extra.size(), extra.data(), extra.size(),
                                    kPackageKindTags[entry.kind], Z_DEFLATED, 9, 0, -MAX_WBITS, 8,
                                    Z_DEFAULT_STRATEGY, nullptr, 0, 0, 0, zip64) == ZIP_OK;
  if (!ok) {
    std::fclose(source);
    return false;
  }
  std::vector<char> chunk(kChunkBytes);
  size_t count = 0;
  while (ok && (count = std::fread(chunk.data(), 1, chunk.size(), source)) > 0)
    ok = zipWriteInFileInZip(zip, chunk.data(), static_cast<unsigned>(count)) == ZIP_OK;
  ok = ok && std::ferror(source) == 0;
  std::fclose(source);
  return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

// The control file's text naming the package's files by their entry names;
// nullopt when it cannot be read.
std::optional<std::string> ControlTextForPackage(const FileListEntry& control, const std::vector<FileListEntry>& list) {
  const std::optional<std::string> text = ReadFileWhole(control.path);
  if (!text) return std::nullopt;
  std::vector<PackagePathMove> moves;
  for (const FileListEntry& entry : list)
    if (entry.kind == kPackageCellData || entry.kind == kPackageExtinction || entry.kind == kPackageSyntheticBoundary)
      moves.emplace_back(entry.path, entry.name);
  return PackageControlText(*text, control.name, moves, [](const std::string& path) { return path; });
}

}  // namespace

void PackageTemporariesRemove(const std::vector<FileListEntry>& list) {
  std::error_code error;
  for (const FileListEntry& entry : list) {
    if (!entry.temporary) continue;
    fs::remove(entry.path, error);
    fs::remove(fs::path(entry.path).parent_path(), error);  // the list's private folder, once it is empty
  }
}

int PackageWrite(const std::vector<FileListEntry>& list, const std::string& packagePath,
                 const PackageOptions& options) {
  // The archive is written to the whole-file writer's temporary file, so a
  // failure never leaves a partial package or spoils an old one.
  WholeFileWriter file(packagePath);
  zipFile zip = file.ok() ? zipOpen64(file.temporaryPath().c_str(), APPEND_STATUS_CREATE) : nullptr;
  if (zip == nullptr) {
    CoreMessageShow(PromptIcon::Error, fmt::sprintf("Unable to open output package file %s", packagePath));
    return kPackageWriteNotCreated;
  }
  // The key of the package's experiment information, read back from its database.
  ExperimentDatabase package;
  bool rewrite = false;
  if (options.experimentInformation && options.database != nullptr) {
    for (const FileListEntry& entry : list) {
      if (entry.kind != kPackageExperimentDatabase) continue;
      std::string contents = ReadFileWhole(entry.path).value_or(std::string());
      ExperimentDatabaseTextRead(contents, package);
      std::fill(contents.begin(), contents.end(), '\0');
      rewrite = std::any_of(std::begin(package.encryptionWords), std::end(package.encryptionWords),
                            [](uint32_t word) { return word != 0; });
    }
  }
  std::vector<std::string> failed;
  for (const FileListEntry& entry : list) {
    const bool sendersOwn =
        entry.kind == kPackagePreferences || entry.kind == kPackageSessionFile || entry.kind == kPackageSession;
    if (sendersOwn && !options.sessionFiles) continue;
    bool ok = entry.kind >= 1 && entry.kind < static_cast<int32_t>(kPackageKindTags.size());
    if (ok && rewrite && entry.kind == kPackageCellData) {
      std::string contents;
      ok = PackageCellDataBytes(entry.path, *options.database, package, contents) &&
           PackageFileAdd(zip, entry, &contents);
    } else if (ok && (entry.kind == kPackageFitControl || entry.kind == kPackageDcdtControl)) {
      const std::optional<std::string> contents = ControlTextForPackage(entry, list);
      ok = contents && PackageFileAdd(zip, entry, &*contents);
    } else if (ok) {
      ok = PackageFileAdd(zip, entry, nullptr);
    }
    if (!ok) failed.push_back(entry.path);
  }
  OPENSSL_cleanse(package.encryptionWords, sizeof package.encryptionWords);
  const bool closed = zipClose(zip, PackageArchiveComment().c_str()) == ZIP_OK;
  PackageTemporariesRemove(list);
  if (!failed.empty() || !closed || !file.commit()) {
    std::string text = "The package file " + packagePath + " was not written.";
    if (!failed.empty()) {
      text += "\nThese files could not be stored:";
      for (const std::string& path : failed) text += "\n" + path;
    }
    if (!closed || failed.empty()) text += "\nError closing package file";
    CoreMessageShow(PromptIcon::Error, text);
    return kPackageWriteFailed;
  }
  return kPackageWriteDone;
}

}  // namespace brunvel
