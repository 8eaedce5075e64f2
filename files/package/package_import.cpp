// Package listing and import. The archive's names come from another machine,
// so every target is planned first: names are checked (duplicates and cut
// names refused), each target's folder must lie inside the current data
// folder (symbolic links resolved), sizes are capped, and existing files are
// replaced only when the user agrees. The import is all or nothing: every
// entry is written to a fresh file beside its target and checked against its
// CRC, and only when all of them passed are they renamed into place. Every
// refusal names the entry and the reason. The placed control file names the
// placed files in place of the sender's, so that nothing run from it reads
// the sender's paths. A placed dc/dt control file joins the dc/dt screen's
// recent control files, the road by which that screen opens one.
#include "files/package/package_import.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <fmt/printf.h>

#include "core/data/services/prompt_services.h"
#include "core/data/services/regular_file_open.h"
#include "core/data/services/whole_file_writer.h"
#include "files/package/package_control_paths.h"
#include "files/package/package_staging.h"
#include "files/read_diagnostics.h"
#include "files/recent_file_list.h"
#include "util/box_list.h"
#include "models/model_file.h"
#include "models/model_record_io.h"

namespace brunvel {

namespace fs = std::filesystem;

namespace {

constexpr size_t kBlockBytes = 4096;
constexpr size_t kEntryNameMaxChars = 260;
constexpr char kModelEntryName[] = "ModelInfo.txt";
// A model file of one record is far smaller; its text is read into memory.
constexpr uint64_t kModelEntryMaxBytes = uint64_t{64} << 20;
// A control file is read whole to name the placed files in it.
constexpr uint64_t kControlEntryMaxBytes = uint64_t{64} << 20;

struct PackageEntry {
  std::string name;
  bool nameCut = false;  // the stored name is longer than kEntryNameMaxChars
  int32_t kind = kPackageUnknown;
  uint64_t size = 0;  // declared uncompressed size
  unz64_file_pos position{};
  std::string directory;  // D: the name up to its last separator
  std::string fileName;   // F
  std::string extension;  // X: the last four characters
  bool model = false;
  bool control = false;  // a fitting or dc/dt control file
  fs::path target;  // empty: listed only
};

std::string Slashed(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

// Closes the archive on every way out.
struct Archive {
  unzFile file = nullptr;
  ~Archive() {
    if (file != nullptr) unzClose(file);
  }
};

// An entry's name as a message shows it: the name comes from another machine.
std::string NameShown(const std::string& name) { return BytesShown(name, QuotedText::Name); }

// Tells the user why the package stops, naming the entry; returns code.
int Refuse(int code, const PackageEntry& entry, const std::string& reason, bool listing) {
  const std::string name = NameShown(entry.nameCut ? entry.name + "..." : entry.name);
  CoreMessageShow(PromptIcon::Error,
                  "The package entry \"" + name + "\" " + reason + (listing ? "." : "; nothing was imported."));
  return code;
}

int RefuseUnsafe(const PackageEntry& entry) {
  return Refuse(kPackageImportUnsafeEntry, entry,
                "would be placed outside the current data folder or has a name that cannot be used", false);
}

constexpr char kDamaged[] = "is damaged: its data fail the package's check";
constexpr char kTooLarge[] = "makes the import larger than allowed";

enum class DataEnd { Whole, Damaged, Stopped };

// Reads the entry's data block by block into sink; a sink that returns false
// stops the read there. Whole only when every byte arrived and the entry
// passed its CRC check.
DataEnd EntryData(unzFile zip, const PackageEntry& entry, const std::function<bool(const char*, size_t)>& sink) {
  unz64_file_pos position = entry.position;
  if (unzGoToFilePos64(zip, &position) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) return DataEnd::Damaged;
  char block[kBlockBytes];
  uint64_t read = 0;
  int count = 0;
  while ((count = unzReadCurrentFile(zip, block, sizeof block)) > 0) {
    read += static_cast<uint64_t>(count);
    if (!sink(block, static_cast<size_t>(count))) {
      unzCloseCurrentFile(zip);
      return DataEnd::Stopped;
    }
  }
  const int closed = unzCloseCurrentFile(zip);
  return count == 0 && closed == UNZ_OK && read == entry.size ? DataEnd::Whole : DataEnd::Damaged;
}

// Reads the entry's data into bytes (at most limit bytes); 0, or the result
// that stops the import (its reason shown).
int EntryRead(unzFile zip, const PackageEntry& entry, uint64_t limit, std::string& bytes, bool listing) {
  bytes.clear();
  const DataEnd end = EntryData(zip, entry, [&](const char* block, size_t count) {
    if (bytes.size() + count > limit) return false;
    bytes.append(block, count);
    return true;
  });
  if (end == DataEnd::Stopped) return Refuse(kPackageImportTooLarge, entry, "is larger than allowed", listing);
  if (end == DataEnd::Damaged) return Refuse(kPackageImportDamaged, entry, kDamaged, listing);
  return 0;
}

// The first line of the model entry names the temporary model file it was
// made as, in the sender's current data folder: "// File <root>\ModelInfo.tmp contains".
std::string RootFromModelText(const std::string& text) {
  const std::string first = text.substr(0, std::min(text.find_first_of("\r\n"), size_t{274}));
  if (first.rfind("// File ", 0) != 0) return {};
  for (const char* marker : {"\\ModelInfo.tmp contains", "/ModelInfo.tmp contains"}) {
    const size_t at = first.find(marker);
    if (at != std::string::npos) return first.substr(8, at - 8);
  }
  return {};
}

// The folder of the dc/dt control file's experimentPath value.
std::string RootFromDcdtControl(const std::string& firstBlock) {
  const std::string key = "experimentPath\t\"";
  const size_t at = firstBlock.find(key);
  if (at == std::string::npos) return {};
  const size_t start = at + key.size();
  const size_t end = firstBlock.find('"', start);
  if (end == std::string::npos) return {};
  const std::string value = firstBlock.substr(start, end - start);
  const size_t separator = value.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : value.substr(0, std::min(separator, size_t{274}));
}

// Opens the archive at its first entry; 0, or kPackageImportUnreadable with
// the reason shown.
int ArchiveOpen(const std::string& packagePath, Archive& archive) {
  // The archive reader opens the file itself, and would wait on a pipe.
  if (const int openError = RegularFileOpenError(packagePath); !RefusalSentence(openError).empty()) {
    CoreMessageShow(PromptIcon::Error,
                    "The package \"" + packagePath + "\" cannot be opened: " + OpenFailureReason(openError) + ".");
    return kPackageImportUnreadable;
  }
  archive.file = unzOpen64(packagePath.c_str());
  if (archive.file != nullptr && unzGoToFirstFile(archive.file) == UNZ_OK) return 0;
  std::string reason = "is not a package (a ZIP archive), or it is damaged";
  if (FILE* probe = std::fopen(packagePath.c_str(), "rb")) std::fclose(probe);
  else reason = std::string("cannot be opened: ") + std::strerror(errno);
  CoreMessageShow(PromptIcon::Error, "The package \"" + packagePath + "\" " + reason + ".");
  return kPackageImportUnreadable;
}

// The archive's directory, from its current (first) entry on; 0, or
// kPackageImportUnreadable with the reason shown.
int DirectoryRead(unzFile zip, const std::string& packagePath, std::vector<PackageEntry>& entries) {
  int step = UNZ_OK;
  for (; step == UNZ_OK; step = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    char name[kEntryNameMaxChars + 1] = {};
    char extra[100];
    char comment[101] = {};
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, extra, sizeof extra, comment, sizeof comment - 1) !=
        UNZ_OK)
      break;
    PackageEntry entry;
    entry.name = name;
    entry.nameCut = info.size_filename > kEntryNameMaxChars;
    entry.kind = PackageKindOfTag(comment);
    entry.size = info.uncompressed_size;
    unzGetFilePos64(zip, &entry.position);
    const size_t separator = entry.name.find_last_of("\\/");
    entry.directory = separator == std::string::npos ? std::string() : entry.name.substr(0, separator);
    entry.fileName = separator == std::string::npos ? entry.name : entry.name.substr(separator + 1);
    entry.extension = entry.name.size() >= 4 ? entry.name.substr(entry.name.size() - 4) : entry.name;
    entry.model = entry.fileName == kModelEntryName;
    entries.push_back(std::move(entry));
  }
  if (step == UNZ_END_OF_LIST_OF_FILE) return 0;
  std::string where = entries.empty() ? "" : " after the entry \"" + NameShown(entries.back().name) + "\"";
  CoreMessageShow(PromptIcon::Error,
                  "The package \"" + packagePath + "\" is damaged" + where + "; its list of files cannot be read.");
  return kPackageImportUnreadable;
}

// One line per entry; every other entry's data is read through for its check.
int PackageList(unzFile zip, const std::vector<PackageEntry>& entries, const PackageImportLimits& limits,
                PackageImportResults& results) {
  std::string modelName;
  for (const PackageEntry& entry : entries) {
    std::string line = NameShown(entry.name);
    if (entry.model) {
      std::string text;
      if (const int result = EntryRead(zip, entry, std::min(limits.entryBytes, kModelEntryMaxBytes), text, true);
          result != 0)
        return result;
      const size_t mark = text.find("*MODEL001");
      const size_t open = mark == std::string::npos ? mark : text.find('"', mark);
      const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
      if (modelName.empty() && close != std::string::npos) modelName = text.substr(open + 1, close - open - 1);
      line += fmt::sprintf(", containing the model \"%s\"", modelName);
    }
    results.listLines.push_back(line);
  }
  for (const PackageEntry& entry : entries) {
    if (entry.model) continue;
    // An entry larger than the import would take is not read to its end.
    uint64_t read = 0;
    const DataEnd end = EntryData(zip, entry, [&](const char*, size_t count) {
      read += count;
      return read <= limits.entryBytes;
    });
    if (end == DataEnd::Damaged) return Refuse(kPackageImportDamaged, entry, kDamaged, true);
  }
  return kPackageImportDone;
}

// Refuses an entry whose name was cut, and a name (either separator) that
// appears twice; 0 when there is none.
int NamesCheck(const std::vector<PackageEntry>& entries) {
  std::map<std::string, const PackageEntry*> seen;
  for (const PackageEntry& entry : entries) {
    if (entry.nameCut)
      return Refuse(kPackageImportUnsafeEntry, entry,
                    "has a name longer than " + std::to_string(kEntryNameMaxChars) + " characters", false);
    if (!seen.emplace(Slashed(entry.name), &entry).second)
      return Refuse(kPackageImportUnsafeEntry, entry, "appears more than once in the package", false);
  }
  return 0;
}

// Writes the entry's data into the staged file and finishes it; 0, or the
// result that stops the import (its reason shown).
int EntryStage(unzFile zip, const PackageEntry& entry, WholeFileWriter& file, const PackageImportLimits& limits,
               uint64_t& total) {
  uint64_t written = 0;
  bool tooLarge = false;
  const DataEnd end = EntryData(zip, entry, [&](const char* block, size_t count) {
    written += count;
    total += count;
    tooLarge = written > limits.entryBytes || total > limits.packageBytes;
    return !tooLarge && file.write(block, count);
  });
  if (tooLarge) return Refuse(kPackageImportTooLarge, entry, kTooLarge, false);
  if (end == DataEnd::Damaged) return Refuse(kPackageImportDamaged, entry, kDamaged, false);
  // Handed to the disk now and synced with the others once all are written,
  // so that the syncs of many entries overlap.
  if (end == DataEnd::Stopped || !file.startWriteOut())
    return Refuse(kPackageImportNotCreated, entry, "cannot be written: " + file.error(), false);
  return 0;
}

// Reads the model entry's text as the model file it was made as, before
// anything of the package is placed, so that an unreadable model refuses the
// whole import; 0, or kPackageImportDamaged with the reason shown.
int ModelEntryRead(std::string& text, ModelRecord& model) {
  FILE* stream = text.empty() ? nullptr : fmemopen(text.data(), text.size(), "rb");
  bool read = false;
  if (stream != nullptr) {
    ModelFileScanResult scan;
    ModelFileScan(1, stream, false, scan);
    std::vector<std::string> messages;
    read = !scan.list.empty() &&
           ModelRecordRead(model, scan.list[0].start, scan.version, 1, stream, {&messages}) == kModelReadDone;
    std::fclose(stream);
  }
  if (read) return 0;
  CoreMessageShow(PromptIcon::Error, "The model in the package cannot be read.");
  return kPackageImportDamaged;
}

// The package's model (read by ModelEntryRead) merged into the model file and
// the control screen's list.
int ModelMerge(const PackagePlaces& places, PackageModelList& models, PackageImportResults& results) {
  results.modelNameAsRead = results.model.name;
  for (int slot = 0; slot < models.ModelCount(); ++slot) {
    if (models.ModelAt(slot).IsEqual(results.model)) {
      results.modelIndex = slot;
      return kPackageImportDone;
    }
  }
  if (models.ModelCount() >= kPackageMaxModels) {
    CoreMessageShow(PromptIcon::Error, fmt::sprintf("This is a new model \"%s\", but it can't be imported, \nbecause "
                                                    "you already have the maximum %d models in your model file.",
                                                    results.model.name, kPackageMaxModels));
    return kPackageImportModelFileFull;
  }
  auto nameTaken = [&](const std::string& name) {
    for (int slot = 0; slot < models.ModelCount(); ++slot)
      if (models.ModelAt(slot).name == name) return true;
    return false;
  };
  for (int suffix = 0; suffix < kPackageMaxModels; ++suffix) {
    const std::string candidate =
        results.modelNameAsRead + " (imported" + (suffix == 0 ? "" : " " + std::to_string(suffix)) + ")";
    if (!nameTaken(candidate)) {
      results.model.name = candidate;
      break;
    }
  }
  results.model.packageName = results.modelNameAsRead;
  // A model never stored on this machine: the writer gives it the next number and the status "New".
  results.model.storedDate = {};
  const std::string modelFile = (fs::path(places.modelDir) / kModelFileName).string();
  std::string errorText;
  ModelFileWriteFlags flags;
  if (ModelFileWrite(&results.model, nullptr, modelFile, errorText, flags, nullptr, models.ModelCounter()) !=
      kModelFileWriteDone) {
    if (!errorText.empty()) CoreMessageShow(PromptIcon::Error, errorText);
    return kPackageImportModelNotWritten;
  }
  CoreMessageShow(PromptIcon::Information,
                  fmt::sprintf("Added model \"%s\" to your model file, %s", results.model.name, modelFile));
  results.modelIndex = models.ModelAdd(results.model);
  return kPackageImportDone;
}

// Older writers named every file by its full path with "\\" separators and
// never wrote "/"; this one names files relative to the sender's data folder.
bool LegacyNames(const std::vector<PackageEntry>& entries) {
  const auto has = [&entries](char c) {
    return std::any_of(entries.begin(), entries.end(),
                       [c](const PackageEntry& entry) { return entry.name.find(c) != std::string::npos; });
  };
  return has('\\') && !has('/');
}

// Where an old package's files lay on the sender's machine: his data folder
// (R), and the folder name of the first cell data file (M).
struct SenderLayout {
  std::string root;
  std::string folder;
};

// The last folder name of a name's directory part.
std::string LastFolderOf(const PackageEntry& entry) {
  const std::string directory = Slashed(entry.directory);
  const size_t separator = directory.find_last_of('/');
  return separator == std::string::npos ? directory : directory.substr(separator + 1);
}

SenderLayout SenderLayoutOf(unzFile zip, const std::vector<PackageEntry>& entries, const std::string& modelText) {
  SenderLayout layout;
  layout.root = RootFromModelText(modelText);
  for (const PackageEntry& entry : entries) {
    if (entry.extension == ".dbc") {
      std::string block;
      EntryData(zip, entry, [&block](const char* data, size_t count) {
        block.assign(data, count);
        return false;  // the first block holds the key
      });
      layout.root = RootFromDcdtControl(block);
    } else if (entry.extension == ".abr" && layout.folder.empty()) {
      layout.folder = LastFolderOf(entry);
    }
  }
  layout.root = PackageRootNormalise(layout.root);
  return layout;
}

// Where an entry goes below the current data folder: a new package's name as
// it is; an old one's below the sender's data folder as it lay there, and any
// other (also when that folder is not known, as for a dc/dt package whose
// experiment folder was left empty) in the folder of the first cell data
// file, or else in a folder named like its own.
std::string RelativeTarget(const PackageEntry& entry, bool legacy, const SenderLayout& layout) {
  const std::string name = Slashed(entry.name);
  if (!legacy) return name;
  if (!layout.root.empty() && name.rfind(layout.root + "/", 0) == 0) return name.substr(layout.root.size() + 1);
  const std::string folder = layout.folder.empty() ? LastFolderOf(entry) : layout.folder;
  return folder.empty() ? entry.fileName : folder + "/" + entry.fileName;
}

// Plans the target of every entry that is placed (control files, cell data,
// extinction-coefficient and minimum files), each checked to lie inside the data
// folder; existing receives the targets that exist. 0, or the result that
// refuses the import (its reason shown).
int TargetsPlan(std::vector<PackageEntry>& entries, bool legacy, const SenderLayout& layout, const fs::path& dataRoot,
                const PackageImportLimits& limits, PackageImportResults& results, std::vector<std::string>& existing) {
  uint64_t declared = 0;
  std::error_code error;
  std::map<fs::path, const PackageEntry*> targets;
  for (PackageEntry& entry : entries) {
    if (entry.model) continue;
    entry.control = entry.extension == ".abc" || entry.extension == ".dbc";
    // A fit's minimum file goes beside its control file, so that the receiver
    // can load the best fit the sender's package carries.
    const bool minimumFile = entry.kind == kPackageMinimumFile && entry.extension == ".txt";
    if (!entry.control && !minimumFile && entry.extension != ".abr" && entry.kind != kPackageExtinction) continue;
    if (entry.extension == ".abc") results.dcdt = false;
    if (entry.extension == ".dbc") results.dcdt = true;
    const std::string relative = RelativeTarget(entry, legacy, layout);
    if (!PackageEntryNameSafe(entry.name) || !PackageEntryNameSafe(relative)) return RefuseUnsafe(entry);
    entry.target = dataRoot / relative;
    const fs::path parent = fs::weakly_canonical(entry.target.parent_path(), error);
    if (error || !PackagePathInside(dataRoot, parent)) return RefuseUnsafe(entry);
    if (const auto [other, added] = targets.emplace(entry.target, &entry); !added)
      return Refuse(kPackageImportUnsafeEntry, entry,
                    "would be placed where the entry \"" + NameShown(other->second->name) + "\" goes", false);
    if (entry.size > limits.entryBytes || (declared += entry.size) > limits.packageBytes)
      return Refuse(kPackageImportTooLarge, entry, kTooLarge, false);
    const fs::file_status status = fs::symlink_status(entry.target, error);
    if (fs::is_directory(status)) return Refuse(kPackageImportNotCreated, entry, "would replace a folder", false);
    if (fs::exists(status)) existing.push_back(entry.target.string());
    if (entry.control) results.controlFilePath = entry.target.string();
  }
  return 0;
}

// Writes every planned entry to its staged file; a control file goes naming
// the places of the package's other files in place of the sender's paths.
// 0, or the result that stops the import (its reason shown).
int EntriesStage(unzFile zip, const std::vector<PackageEntry>& entries, const PackageImportLimits& limits,
                 const PackageImportWork& work, PackageStaging& staging, std::vector<const PackageEntry*>& staged) {
  std::vector<PackagePathMove> moves;
  int64_t planned = 0;
  for (const PackageEntry& entry : entries) {
    if (entry.target.empty()) continue;
    ++planned;
    if (!entry.control) moves.emplace_back(PackageRootNormalise(entry.name), entry.target.string());
  }
  // Progress in a hundred steps at most, however many entries there are.
  const int64_t chunk = std::max<int64_t>(1, planned / 100);
  if (work.progress) work.progress(0, planned);
  // The leftovers of killed writers go once for all the targets, each folder
  // listed once: a writer looking for its own would list its folder again for
  // every entry, a folder that fills with the staged files as it goes.
  std::vector<fs::path> targets;
  for (const PackageEntry& entry : entries)
    if (!entry.target.empty()) targets.push_back(entry.target);
  StaleTemporariesRemove(targets);
  std::vector<std::pair<const PackageEntry*, WholeFileWriter*>> unsynced;
  uint64_t total = 0;
  std::string reason;
  for (const PackageEntry& entry : entries) {
    if (entry.target.empty()) continue;
    if (work.stop.stop_requested()) return kPackageImportStopped;
    bool outside = false;
    if (!staging.FoldersCreate(entry.target, reason, outside))
      return outside ? RefuseUnsafe(entry) : Refuse(kPackageImportNotCreated, entry, reason, false);
    WholeFileWriter* file = staging.Add(entry.target, 0644, reason);
    if (file == nullptr) return Refuse(kPackageImportNotCreated, entry, reason, false);
    if (entry.control) {
      std::string text;
      if (const int result = EntryRead(zip, entry, std::min(limits.entryBytes, kControlEntryMaxBytes), text, false);
          result != 0)
        return result;
      text = PackageControlText(text, entry.target.string(), moves, PackageRootNormalise);
      if (!file->write(text) || !file->finish())
        return Refuse(kPackageImportNotCreated, entry, "cannot be written: " + file->error(), false);
    } else if (const int result = EntryStage(zip, entry, *file, limits, total); result != 0) {
      return result;
    } else {
      unsynced.emplace_back(&entry, file);
    }
    staged.push_back(&entry);
    const auto done = static_cast<int64_t>(staged.size());
    if (work.progress && (done % chunk == 0 || done == planned)) work.progress(done, planned);
  }
  for (const auto& [entry, file] : unsynced)
    if (!file->finish()) return Refuse(kPackageImportNotCreated, *entry, "cannot be written: " + file->error(), false);
  return 0;
}

// The analysis letter of a dc/dt control file's identification line
// ("Brunvel 5 794 W ..."): W for a wide distribution analysis, else D.
char DcdtKindOf(const fs::path& control) {
  std::ifstream file;
  int openError = 0;
  RegularFileOpen(file, control, openError);
  std::string line;
  std::getline(file, line);
  char product[8] = {};
  int format = 0;
  int program = 0;
  char letter = 0;
  const bool read = std::sscanf(line.c_str(), "%7s %d %d %c", product, &format, &program, &letter) == 4;
  return read && std::string(product) == "Brunvel" && letter == 'W' ? 'W' : 'D';
}

// Tells the user what was placed and where, and which folders were made; for
// a dc/dt session also how to open it (dcdtControl, empty for a fit).
void PlacedShow(const std::string& packagePath, const std::vector<std::string>& placed,
                const std::vector<std::string>& createdFolders, const std::string& dcdtControl) {
  std::string text;
  if (!createdFolders.empty()) text = "Created new directories:\n" + BoxListText(createdFolders) + "\n\n";
  text += "Imported from the package " + packagePath + ":\n" + BoxListText(placed) + "\n";
  if (!dcdtControl.empty())
    text += "\nThe dc/dt control file is now the newest of the dc/dt screen's recent control files: \"Last\" on "
            "the dc/dt screen opens it.";
  CoreMessageShow(PromptIcon::Information, text);
}

int NoPackageRefusal() {
  CoreMessageShow(PromptIcon::Error, kPackageNoPackageText);
  return kPackageImportNoPackage;
}

}  // namespace

std::string PackageRootNormalise(const std::string& root) {
  std::string text = Slashed(root);
  if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':') {
    text.erase(0, 2);
  } else if (text.rfind("//", 0) == 0) {
    const size_t server = text.find('/', 2);
    text.erase(0, server == std::string::npos ? text.size() : server + 1);
  }
  const size_t first = text.find_first_not_of('/');
  text = first == std::string::npos ? std::string() : text.substr(first);
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text;
}

bool PackageEntryNameSafe(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == ':') return false;
  const std::string slashed = Slashed(name);
  size_t start = 0;
  while (start <= slashed.size()) {
    const size_t end = std::min(slashed.find('/', start), slashed.size());
    const std::string part = slashed.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

int PackageImport(const std::string& packagePath, bool listing, const PackagePlaces& places,
                  const PackageImportLimits& limits, PackageModelList* models, PackageImportResults& results) {
  if (listing) {
    results = PackageImportResults{};
    Archive archive;
    std::vector<PackageEntry> entries;
    if (packagePath.empty()) return NoPackageRefusal();
    if (const int opened = ArchiveOpen(packagePath, archive); opened != 0) return opened;
    if (const int read = DirectoryRead(archive.file, packagePath, entries); read != 0) return read;
    return PackageList(archive.file, entries, limits, results);
  }
  if (const int placed = PackageImportFiles(packagePath, places, limits, models != nullptr, results);
      placed != kPackageImportDone)
    return placed;
  return PackageImportFinish(places, models, results);
}

int PackageImportFiles(const std::string& packagePath, const PackagePlaces& places, const PackageImportLimits& limits,
                       bool mergeModel, PackageImportResults& results, const PackageImportWork& work) {
  results = PackageImportResults{};
  if (packagePath.empty()) return NoPackageRefusal();
  Archive archive;
  if (const int opened = ArchiveOpen(packagePath, archive); opened != 0) return opened;
  std::vector<PackageEntry> entries;
  if (const int read = DirectoryRead(archive.file, packagePath, entries); read != 0) return read;
  if (const int names = NamesCheck(entries); names != 0) return names;

  const bool legacy = LegacyNames(entries);
  SenderLayout layout;
  std::string modelText;
  const PackageEntry* modelEntry = nullptr;
  for (const PackageEntry& entry : entries) {
    if (!entry.model) continue;
    if (const int result =
            EntryRead(archive.file, entry, std::min(limits.entryBytes, kModelEntryMaxBytes), modelText, false);
        result != 0)
      return result;
    modelEntry = &entry;
  }
  if (legacy) layout = SenderLayoutOf(archive.file, entries, modelText);

  std::error_code error;
  const fs::path dataRoot = fs::canonical(places.currentDataDir, error);
  if (error) {
    CoreMessageShow(PromptIcon::Error, "The current data folder " + places.currentDataDir +
                                           " cannot be used: " + error.message() + "; nothing was imported.");
    return kPackageImportNotCreated;
  }
  std::vector<std::string> existing;
  if (const int planned = TargetsPlan(entries, legacy, layout, dataRoot, limits, results, existing); planned != 0)
    return planned;
  const bool modelMerged = modelEntry != nullptr && !results.dcdt && mergeModel;
  const bool placing =
      std::any_of(entries.begin(), entries.end(), [](const PackageEntry& entry) { return !entry.target.empty(); });
  if (!placing && !modelMerged) {
    CoreMessageShow(PromptIcon::Error, "The package \"" + packagePath +
                                           "\" holds no control file, cell data file or extinction-coefficient "
                                           "file to place; nothing was imported.");
    return kPackageImportNothingToPlace;
  }
  if (modelMerged) {
    if (const int read = ModelEntryRead(modelText, results.model); read != 0) {
      results.controlFilePath.clear();
      return read;
    }
  }
  if (!existing.empty()) {
    PromptRequest question;
    question.text = "These files already exist and would be replaced by the package's files:\n" +
                    BoxListText(existing) + "\n\nReplace them?";
    question.buttons = PromptButtons::YesNo;
    question.icon = PromptIcon::Question;
    question.defaultButton = 2;
    if (CorePrompt(question) != PromptAnswer::Yes) {
      results.controlFilePath.clear();
      return kPackageImportDeclined;
    }
  }

  // Stage every file in the archive's order, then place them all.
  PackageStaging staging(dataRoot);
  std::vector<const PackageEntry*> staged;
  if (const int result = EntriesStage(archive.file, entries, limits, work, staging, staged); result != 0) {
    results.controlFilePath.clear();
    return result;
  }
  size_t failed = 0;
  std::string reason;
  if (!staging.Place(failed, reason)) {
    CoreMessageShow(PromptIcon::Error, "The package entry \"" + NameShown(staged[failed]->name) + "\" " + reason +
                                           "; the entries before it were imported, the others were not.");
    return kPackageImportNotCreated;
  }
  for (const PackageEntry* entry : staged) results.placedPaths.push_back(entry->target.string());
  results.createdFolders = staging.createdFolders();
  results.packagePath = packagePath;
  results.modelToMerge = modelMerged;
  return kPackageImportDone;
}

int PackageImportFinish(const PackagePlaces& places, PackageModelList* models, PackageImportResults& results) {
  const std::string dcdtControl = results.dcdt ? results.controlFilePath : std::string();
  if (!dcdtControl.empty())
    RecentFilesUpdate(kRecentDcdtControlFilesList, "", dcdtControl, DcdtKindOf(dcdtControl), 0, nullptr);
  if (!results.placedPaths.empty())
    PlacedShow(results.packagePath, results.placedPaths, results.createdFolders, dcdtControl);
  if (!results.modelToMerge || models == nullptr) return kPackageImportDone;
  return ModelMerge(places, *models, results);
}

}  // namespace brunvel
