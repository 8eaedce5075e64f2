// Package listing and import. The archive's names come from another machine,
// so every target is planned first: names are checked, each target's folder
// must lie inside the current data folder (symbolic links resolved), sizes
// are capped, and existing files are replaced only when the user agrees.
// Entries are written to a fresh file beside their target, checked against
// their CRC and only then renamed into place.
#include "files/package/package_import.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/data/services/prompt_services.h"
#include "core/data/services/whole_file_writer.h"
#include "models/model_file.h"
#include "models/model_record_io.h"

namespace brunvel {

namespace fs = std::filesystem;

namespace {

constexpr size_t kBlockBytes = 4096;
constexpr char kModelEntryName[] = "ModelInfo.txt";
// A model file of one record is far smaller; its text is read into memory.
constexpr uint64_t kModelEntryMaxBytes = uint64_t{64} << 20;

struct PackageEntry {
  std::string name;
  int32_t kind = kPackageUnknown;
  uint64_t size = 0;  // declared uncompressed size
  unz64_file_pos position{};
  std::string directory;  // D: the name up to its last separator
  std::string fileName;   // F
  std::string extension;  // X: the last four characters
  bool model = false;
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

// Reads the current entry's data into bytes (at most limit bytes); 0, or the
// import result that stops it.
int EntryRead(unzFile zip, uint64_t limit, std::string& bytes, const std::string& name) {
  bytes.clear();
  if (unzOpenCurrentFile(zip) != UNZ_OK) return kPackageImportDamaged;
  char block[kBlockBytes];
  int count = 0;
  while ((count = unzReadCurrentFile(zip, block, sizeof block)) > 0) {
    if (bytes.size() + count > limit) {
      unzCloseCurrentFile(zip);
      CoreMessageShow(PromptIcon::Error, "The package entry \"" + name + "\" is larger than allowed; nothing more was imported.");
      return kPackageImportTooLarge;
    }
    bytes.append(block, count);
  }
  const int closed = unzCloseCurrentFile(zip);
  return count < 0 || closed != UNZ_OK ? kPackageImportDamaged : 0;
}

// Reads the current entry's data through; false when it fails its check. An
// entry larger than limit is not read to its end (and counts as checked).
bool EntryChecked(unzFile zip, uint64_t limit) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  char block[kBlockBytes];
  uint64_t read = 0;
  int count = 0;
  while ((count = unzReadCurrentFile(zip, block, sizeof block)) > 0) {
    read += count;
    if (read > limit) {
      unzCloseCurrentFile(zip);
      return true;
    }
  }
  return unzCloseCurrentFile(zip) == UNZ_OK && count == 0;
}

bool Inside(const fs::path& root, const fs::path& candidate) {
  const fs::path relative = candidate.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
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

int Refuse(const PackageEntry& entry) {
  CoreMessageShow(PromptIcon::Error, "The package entry \"" + entry.name +
                                         "\" would be placed outside the current data folder " +
                                         "or has a name that cannot be used; nothing was imported.");
  return kPackageImportUnsafeEntry;
}

// Creates the missing folders of target's folder inside root; each created
// folder is appended to created, outermost first. Returns 0,
// kPackageImportNotCreated when a folder cannot be made, or
// kPackageImportUnsafeEntry when one leads out of root.
int FoldersCreate(const fs::path& root, const fs::path& target, std::vector<std::string>& created) {
  fs::path folder = root;
  for (const fs::path& part : target.parent_path().lexically_relative(root)) {
    folder /= part;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder, error))) {
      if (!fs::create_directory(folder, error)) return kPackageImportNotCreated;
      created.push_back(folder.string());
    }
    const fs::path real = fs::canonical(folder, error);
    if (error || !Inside(root, real)) return kPackageImportUnsafeEntry;
  }
  return 0;
}

// Writes the current entry into target through the whole-file writer's fresh
// temporary file beside it (created exclusively), which replaces the target
// only after the entry's CRC check passed; on any failure it is removed.
int EntryPlace(unzFile zip, const PackageEntry& entry, const PackageImportLimits& limits, uint64_t& total) {
  WholeFileWriter file(entry.target, 0644);
  if (!file.ok()) return kPackageImportNotCreated;
  if (unzGoToFilePos64(zip, &entry.position) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
    return kPackageImportDamaged;
  char block[kBlockBytes];
  uint64_t written = 0;
  int count = 0;
  while ((count = unzReadCurrentFile(zip, block, sizeof block)) > 0) {
    written += count;
    total += count;
    if (written > limits.entryBytes || total > limits.packageBytes) {
      unzCloseCurrentFile(zip);
      CoreMessageShow(PromptIcon::Error, "The package entry \"" + entry.name +
                                             "\" makes the import larger than allowed; it was stopped there.");
      return kPackageImportTooLarge;
    }
    if (!file.write(block, static_cast<size_t>(count))) {
      unzCloseCurrentFile(zip);
      return kPackageImportNotCreated;
    }
  }
  if (unzCloseCurrentFile(zip) != UNZ_OK || count < 0 || written != entry.size) return kPackageImportDamaged;
  return file.commit() ? 0 : kPackageImportNotCreated;
}

// The model of the placed temporary model file merged into the model file and
// the control screen's list.
int ModelMerge(const PackagePlaces& places, PackageModelList& models, PackageImportResults& results) {
  const std::string temporary = (fs::path(places.modelDir) / kPackageModelTemporary).string();
  FILE* stream = std::fopen(temporary.c_str(), "rb");
  if (stream == nullptr) return kPackageImportDamaged;
  ModelFileScanResult scan;
  ModelFileScan(1, stream, false, scan);
  std::vector<std::string> messages;
  const bool read = !scan.list.empty() &&
                    ModelRecordRead(results.model, scan.list[0].start, scan.version, 1, stream, {&messages}) ==
                        kModelReadDone;
  std::fclose(stream);
  if (!read) {
    CoreMessageShow(PromptIcon::Error, "The model in the package cannot be read.");
    return kPackageImportDamaged;
  }
  results.modelNameAsRead = results.model.name;
  for (int slot = 0; slot < models.ModelCount(); ++slot) {
    if (models.ModelAt(slot).IsEqual(results.model)) {
      results.modelIndex = slot;
      return kPackageImportDone;
    }
  }
  if (models.ModelCount() >= kPackageMaxModels) {
    CoreMessageShow(PromptIcon::Error, "This is a new model \"" + results.model.name +
                                           "\", but it can't be imported, \nbecause you already have the maximum " +
                                           std::to_string(kPackageMaxModels) + " models in your model file.");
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
                  "Added model \"" + results.model.name + "\" to your model file, " + modelFile);
  results.modelIndex = models.ModelAdd(results.model);
  return kPackageImportDone;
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
  results = PackageImportResults{};
  if (packagePath.empty()) {
    CoreMessageShow(PromptIcon::Error, "You have to select a package file to import first.");
    return kPackageImportNoPackage;
  }
  Archive archive;
  archive.file = unzOpen64(packagePath.c_str());
  if (archive.file == nullptr || unzGoToFirstFile(archive.file) != UNZ_OK) return kPackageImportUnreadable;

  // The directory of the archive.
  std::vector<PackageEntry> entries;
  int step = UNZ_OK;
  for (; step == UNZ_OK; step = unzGoToNextFile(archive.file)) {
    unz_file_info64 info{};
    char name[261] = {};
    char extra[100];
    char comment[101] = {};
    if (unzGetCurrentFileInfo64(archive.file, &info, name, sizeof name - 1, extra, sizeof extra, comment,
                                sizeof comment - 1) != UNZ_OK)
      return kPackageImportUnreadable;
    PackageEntry entry;
    entry.name = name;
    if (info.size_filename > 260) entry.name += '\x01';  // a cut name is never placed
    entry.kind = PackageKindOfTag(comment);
    entry.size = info.uncompressed_size;
    unzGetFilePos64(archive.file, &entry.position);
    const size_t separator = entry.name.find_last_of("\\/");
    entry.directory = separator == std::string::npos ? std::string() : entry.name.substr(0, separator);
    entry.fileName = separator == std::string::npos ? entry.name : entry.name.substr(separator + 1);
    entry.extension = entry.name.size() >= 4 ? entry.name.substr(entry.name.size() - 4) : entry.name;
    entry.model = entry.fileName == kModelEntryName;
    entries.push_back(std::move(entry));
  }
  if (step != UNZ_END_OF_LIST_OF_FILE) return kPackageImportUnreadable;

  if (listing) {
    std::string modelName;
    for (const PackageEntry& entry : entries) {
      std::string line = entry.name;
      if (entry.model) {
        std::string text;
        unzGoToFilePos64(archive.file, &entry.position);
        if (const int result = EntryRead(archive.file, std::min(limits.entryBytes, kModelEntryMaxBytes), text, entry.name);
            result != 0)
          return result;
        const size_t mark = text.find("*MODEL001");
        const size_t open = mark == std::string::npos ? mark : text.find('"', mark);
        const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
        if (modelName.empty() && close != std::string::npos) modelName = text.substr(open + 1, close - open - 1);
        line += ", containing the model \"" + modelName + "\"";
      }
      results.listLines.push_back(line);
    }
    // Every other entry's data is read through for its check; nothing is kept.
    for (const PackageEntry& entry : entries) {
      if (entry.model) continue;
      if (unzGoToFilePos64(archive.file, &entry.position) != UNZ_OK || !EntryChecked(archive.file, limits.entryBytes))
        return kPackageImportDamaged;
    }
    return kPackageImportDone;
  }

  // The sender's root and the folder of the first cell data file.
  std::string root;
  std::string folder;
  std::string modelText;
  bool haveModel = false;
  for (const PackageEntry& entry : entries) {
    if (entry.model) {
      unzGoToFilePos64(archive.file, &entry.position);
      if (const int result =
              EntryRead(archive.file, std::min(limits.entryBytes, kModelEntryMaxBytes), modelText, entry.name);
          result != 0)
        return result;
      haveModel = true;
      if (const std::string sender = RootFromModelText(modelText); !sender.empty()) root = sender;
    } else if (entry.extension == ".dbc") {
      std::string block;
      unzGoToFilePos64(archive.file, &entry.position);
      if (unzOpenCurrentFile(archive.file) != UNZ_OK) return kPackageImportDamaged;
      block.resize(kBlockBytes);
      const int count = unzReadCurrentFile(archive.file, block.data(), kBlockBytes);
      unzCloseCurrentFile(archive.file);
      block.resize(std::max(count, 0));
      root = RootFromDcdtControl(block);
    } else if (entry.extension == ".abr" && folder.empty()) {
      const std::string directory = Slashed(entry.directory);
      folder = directory.substr(directory.find_last_of('/') == std::string::npos ? 0 : directory.find_last_of('/') + 1);
    }
  }
  root = PackageRootNormalise(root);

  // Plan every target.
  std::error_code error;
  const fs::path dataRoot = fs::canonical(places.currentDataDir, error);
  if (error) return kPackageImportNotCreated;
  uint64_t declared = 0;
  std::vector<std::string> existing;
  for (PackageEntry& entry : entries) {
    if (entry.model) continue;
    const bool control = entry.extension == ".abc" || entry.extension == ".dbc";
    if (!control && entry.extension != ".abr" && entry.kind != kPackageExtinction) continue;
    if (entry.extension == ".abc") results.dcdt = false;
    if (entry.extension == ".dbc") results.dcdt = true;
    const std::string name = Slashed(entry.name);
    std::string relative;
    if (!root.empty() && name.rfind(root + "/", 0) == 0)
      relative = name.substr(root.size() + 1);
    else if (!root.empty() && !folder.empty())
      relative = folder + "/" + entry.fileName;
    if (relative.empty()) {
      if (control) results.controlFilePath.clear();
      continue;
    }
    if (!PackageEntryNameSafe(entry.name) || !PackageEntryNameSafe(relative)) return Refuse(entry);
    entry.target = dataRoot / relative;
    const fs::path parent = fs::weakly_canonical(entry.target.parent_path(), error);
    if (error || !Inside(dataRoot, parent)) return Refuse(entry);
    if (entry.size > limits.entryBytes || (declared += entry.size) > limits.packageBytes) {
      CoreMessageShow(PromptIcon::Error, "The package entry \"" + entry.name +
                                             "\" makes the import larger than allowed; nothing was imported.");
      return kPackageImportTooLarge;
    }
    if (fs::exists(fs::symlink_status(entry.target, error))) existing.push_back(entry.target.string());
    if (control) results.controlFilePath = entry.target.string();
  }
  if (!existing.empty()) {
    PromptRequest question;
    question.text = "These files already exist and would be replaced by the package's files:\n";
    for (const std::string& path : existing) question.text += path + "\n";
    question.text += "\nReplace them?";
    question.buttons = PromptButtons::YesNo;
    question.icon = PromptIcon::Question;
    question.defaultButton = 2;
    if (CorePrompt(question) != PromptAnswer::Yes) {
      results.controlFilePath.clear();
      return kPackageImportDeclined;
    }
  }

  // Write: the model first, then the files in the archive's order.
  if (haveModel && !results.dcdt) {
    const WholeFileResult written = WriteFileWhole(fs::path(places.modelDir) / kPackageModelTemporary, modelText);
    if (!written.ok) return kPackageImportNotCreated;
  }
  uint64_t total = 0;
  for (const PackageEntry& entry : entries) {
    if (entry.target.empty()) continue;
    std::vector<std::string> created;
    const int folders = FoldersCreate(dataRoot, entry.target, created);
    if (!created.empty()) {
      std::string text = "Created new directories:\n";
      for (const std::string& path : created) text += path + "\n";
      CoreMessageShow(PromptIcon::Information, text);
    }
    if (folders == kPackageImportUnsafeEntry) return Refuse(entry);
    if (folders != 0) return folders;
    if (const int result = EntryPlace(archive.file, entry, limits, total); result != 0) return result;
  }
  if (results.dcdt || !haveModel || models == nullptr) return kPackageImportDone;
  return ModelMerge(places, *models, results);
}

}  // namespace brunvel
