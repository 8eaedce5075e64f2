// Location, creation and version update of the model file.
#include "models/model_file_location.h"

#include <unistd.h>

#include <fmt/printf.h>

#include <cerrno>
#include <filesystem>

#include "config/file_header.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/regular_file_open.h"
#include "models/model_components.h"
#include "models/model_record_io.h"
#include "util/program_texts.h"
#include "util/tracked_files.h"

namespace brunvel {

// Mode "w" empties a file that already exists, so this may be called only once the file is known
// to be missing or may be lost.
int ModelFileCreateEmpty(const std::string& path) {
  FILE* created = nullptr;
  const int result = FileOpen(created, path.c_str(), "w");
  if (result != 0) return result;
  FileHeaderWrite(path, "model information", kModelFileVersion, created, nullptr);
  FileClose(created);
  return 0;
}

// Loops so that a newly created file is opened by the same call as an existing one, for reading.
// Each failure or refusal returns 1, and a created file leads to one more round.
int ModelFileLocate(std::string& modelDirectory, std::string& path, FILE*& stream) {
  if (modelDirectory.empty()) {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    modelDirectory = error ? "." : here.string();
  }
  path = modelDirectory + "/" + kModelFileName;
  while (true) {
    const int openError = FileOpen(stream, path.c_str(), "rb");
    if (openError == 0) return 0;
    // A pipe, a device or a folder in the file's place is neither read nor
    // written over: a new file would have to replace it, and opening it to
    // write would wait for a reader.
    if (const std::string refusal = RefusalSentence(openError); !refusal.empty()) {
      CoreMessageShow(PromptIcon::Error, "The model file " + path + " cannot be read.\n\n" + refusal);
      return 1;
    }
    PromptRequest question;
    question.text = fmt::sprintf("Required file %s was not found\n\nDo you want to create a new, empty, model file?",
                                 kModelFileName);
    question.buttons = PromptButtons::YesNo;
    question.icon = PromptIcon::Error;
    if (CorePrompt(question) != PromptAnswer::Yes) return 1;
    const int result = ModelFileCreateEmpty(path);
    if (result == 0) {
      CoreMessageShow(PromptIcon::Information, fmt::sprintf("New model file created:\n\n%s ", path));
      continue;
    }
    // Mode "w" creates a missing file, so ENOENT here means that the directory itself is missing,
    // and ENOTDIR that a part of its path is not a directory.
    if (result == ENOENT || result == ENOTDIR) {
      CoreMessageShow(PromptIcon::Error, "The directory\n" + modelDirectory +
                                             (result == ENOENT ? "\ndoes not exist." : "\ndoesn't exist.") +
                                             "\n\nYou must either create it, or change the directory for the model "
                                             "file using Preferences.");
    } else {
      CoreMessageShow(PromptIcon::Error,
                      fmt::sprintf("Error %d when attempting to write model file. The path was\n\n%s", result, path));
    }
    return 1;
  }
}

// Reads each listed model, chooses its components on a copy and stores the copy if it differs.
// Each store moves the records, so the scan is renewed before the next index is used.
bool ModelFileComponentsRefresh(ModelFileScanResult& scan, const std::string& path, FILE*& stream, int& counter,
                                std::string& error) {
  std::vector<int32_t> identity(kMaxSpecies);
  // Every species is a candidate in its own order, so lower species numbers are preferred as
  // components.
  for (int s = 0; s < kMaxSpecies; ++s) identity[s] = s;
  for (size_t i = 0; i < scan.list.size() && stream != nullptr; ++i) {
    ModelRecord record;
    std::vector<std::string> quiet;
    // An unreadable record is passed over and its messages are dropped with quiet, so one bad
    // record does not stop the others from being refreshed.
    if (ModelRecordRead(record, scan.list[i].start, scan.version, static_cast<int>(i) + 1, stream, {&quiet}) !=
        kModelReadDone)
      continue;
    ModelRecord chosen = record;
    int32_t rank = 0;
    ModelComponentsSelect(chosen, identity, rank);
    if (chosen.IsEqual(record)) continue;
    ModelFileWriteFlags flags;
    // ModelFileWrite renames a new file into place, so a stream kept open would go on reading the
    // replaced one.
    FileClose(stream);
    stream = nullptr;
    if (ModelFileWrite(&chosen, nullptr, path, error, flags, nullptr, counter) != kModelFileWriteDone) {
      // The file is opened again even after a failure, so that the caller can go on with the
      // stored models.
      FileOpen(stream, path.c_str(), "rb");
      return false;
    }
    if (FileOpen(stream, path.c_str(), "r") == 0) ModelFileScan(500, stream, false, scan);
  }
  return true;
}

bool ModelFileVersionUpdate(ModelFileScanResult& scan, const std::string& path, FILE*& stream) {
  const int version = scan.version;
  // Version 0 is the value of a scan that found no version, so nothing is offered for it.
  if (version == 0 || version > 14) return true;
  std::string text = fmt::sprintf("Your ModelInfo.txt file is version %d; you need to update it to version %d",
                                  version, kModelFileVersion);
  if (scan.duplicates > 0)
    text += fmt::sprintf(
        "\n\nNote that %d model(s) with duplicate names will be deleted during the update to version %d",
        scan.duplicates, kModelFileVersion);
  text += "\n\nDo so now?";
  PromptRequest question;
  question.text = text;
  question.buttons = PromptButtons::OkCancel;
  question.icon = PromptIcon::Question;
  if (CorePrompt(question) != PromptAnswer::Ok) return false;
  ModelFileWriteFlags flags;
  std::string error;
  // The counter starts at the highest number in the file, so that a number given out by the writer
  // lies above the existing ones.
  int counter = scan.highestNumber;
  if (version < 3) {
    if (!ModelFileComponentsRefresh(scan, path, stream, counter, error)) {
      CoreMessageShow(PromptIcon::Error, error +
                                             "\n\nTry creating a new model file by deleting ModelInfo.txt and starting "
                                             "the model editor again.");
      return true;
    }
    // A refresh that stored a model has already rewritten the file and rescanned it, so a second
    // rewrite is not needed. When no model changed, scan.version is still the old one and the
    // conversion below goes on.
    if (scan.version == kModelFileVersion) return true;
  }
  FileClose(stream);
  stream = nullptr;
  // The list serves as the filter of the rewrite: only the instance it holds for each name is
  // copied, which is how the duplicates announced in the question disappear. No record is passed,
  // so nothing is appended.
  const std::vector<ModelListEntry> kept = scan.list;
  if (ModelFileWrite(nullptr, nullptr, path, error, flags, &kept, counter) != kModelFileWriteDone) {
    CoreMessageShow(PromptIcon::Error, "Error writing model file ModelInfo.txt");
    // Returns true although the conversion failed, because false is kept for a user who declines.
    // The old file is reopened for the caller.
    FileOpen(stream, path.c_str(), "rb");
    return true;
  }
  std::string message;
  if (version >= 12) {
    message = "The model file before conversion is in ModelInfo_previous.txt.";
    // ModelInfo_previous.txt is replaced at the next rewrite of the model file, so a version-14
    // file also gets a copy under a name that ordinary rewrites do not touch.
    if (version == 14) {
      const std::filesystem::path directory = std::filesystem::path(path).parent_path();
      const std::string copy = fmt::sprintf("ModelInfo_v%d.txt", version);
      std::error_code failed;
      std::filesystem::copy_file(directory / "ModelInfo_previous.txt", directory / copy,
                                 std::filesystem::copy_options::overwrite_existing, failed);
      // Only a copy that exists is named.
      if (!failed)
        message += fmt::sprintf(
            "\n\nAnother copy of the model file before conversion is in ModelInfo_v%d.txt.\n\n"
            "If you need to use a Brunvel version earlier than %s"
            ", rename ModelInfo.txt, then copy ModelInfo_v%d.txt to ModelInfo.txt.",
            version, VersionNumberText(0), version);
    }
  } else {
    message = "The model file before conversion is in ModelInfo_previous.txt";
  }
  CoreMessageShow(PromptIcon::Information, message);
  // The positions in the old scan belong to the file before conversion, so they must be replaced
  // before a record is read through them.
  if (FileOpen(stream, path.c_str(), "rb") == 0) ModelFileScan(500, stream, false, scan);
  return true;
}

}  // namespace brunvel
