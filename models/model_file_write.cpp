// The rewrite of the model file: under a lock file, every stored record is
// copied into a unique temporary file beside the model file, the new instance
// is appended, the old file is copied to the "_previous" backup (itself
// written whole, so a killed copy never leaves half a backup) and the new
// one renamed over it. Two programs storing at once therefore keep both
// models, and a failure leaves the model file as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/printf.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "config/file_header.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/regular_file_open.h"
#include "core/data/services/whole_file_writer.h"
#include "models/model_file.h"
#include "models/model_file_lines.h"
#include "models/model_record_io.h"
#include "platform/file_lock.h"
#include "util/program_texts.h"
#include "util/session_files.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

struct ModelFileEvent {
  double seconds = 0.0;
  int kind = 0;
  int result = 0;
  int error = 0;
  std::string first;
  std::string second;
};

struct EventRing {
  std::mutex mutex;
  std::array<ModelFileEvent, 20> entries;
  size_t next = 0;
  std::string trace;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

EventRing& Ring() {
  static EventRing ring;
  return ring;
}

void LogEvent(int kind, int result, int error, const std::string& first, const std::string& second = "") {
  EventRing& ring = Ring();
  std::lock_guard<std::mutex> guard(ring.mutex);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - ring.start).count();
  ring.entries[ring.next] = ModelFileEvent{seconds, kind, result, error, first.substr(0, 259), second.substr(0, 259)};
  ring.next = (ring.next + 1) % ring.entries.size();
}

std::string SystemError(int error) { return fmt::sprintf("\nO/S error %d: %s", error, std::strerror(error)); }

// The record that starts at the stream's position (after empty lines): its
// lines and its start; false at the end of the file.
bool RawRecordRead(FILE* stream, int64_t& start, std::string& raw) {
  std::string line;
  raw.clear();
  do {
    start = ModelFileTell(stream);
    if (!ModelLineRead(stream, line)) return false;
  } while (line.find_first_not_of(" \t") == std::string::npos);
  do {
    raw += line + "\n";
  } while (ModelLineRead(stream, line) && line.find_first_not_of(" \t") != std::string::npos);
  return true;
}

// The record written into a text; false when the writer refuses it.
bool RecordText(bool newModel, int numberOverride, ModelRecord& record, std::string& text) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* memory = open_memstream(&buffer, &size);
  if (memory == nullptr) return false;
  const int result = ModelRecordWrite(newModel, numberOverride, false, record, memory);
  std::fclose(memory);
  text.assign(buffer, size);
  std::free(buffer);
  return result == 0;
}

}  // namespace

std::vector<std::string> ModelFileLogLines() {
  EventRing& ring = Ring();
  std::lock_guard<std::mutex> guard(ring.mutex);
  std::vector<std::string> lines;
  char started[64] = "";
  const std::time_t start = SessionStartTime;
  std::tm local{};
  localtime_r(&start, &local);
  std::strftime(started, sizeof started, "  Started %Y-%m-%d %H:%M:%S", &local);
  lines.push_back(DateStampText() + started);
  lines.push_back(ring.trace);
  lines.emplace_back();
  for (const ModelFileEvent& event : ring.entries) {
    char line[700];
    std::snprintf(line, sizeof line, "%10.3lf %2d %6d %6d \"%s\" \"%s\"", event.seconds, event.kind, event.result,
                  event.error, event.first.c_str(), event.second.c_str());
    lines.emplace_back(line);
  }
  return lines;
}

std::function<bool(const std::string&)>& ModelFileClipboardWriter() {
  static std::function<bool(const std::string&)> writer;
  return writer;
}

void ModelFileLogToClipboard(std::string& errorText) {
  std::string text;
  for (const std::string& line : ModelFileLogLines()) text += line + "\n";
  const auto& writer = ModelFileClipboardWriter();
  errorText += writer && writer(text) ? "\nLog copied to clipboard" : "\nCan't open clipboard for output";
}

int ModelFileWrite(ModelRecord* record, FILE** openFile, const std::string& path, std::string& errorText,
                   ModelFileWriteFlags& flags, const std::vector<ModelListEntry>* filter, int& modelCounter) {
  namespace fs = std::filesystem;
  errorText.clear();
  if (openFile != nullptr && *openFile != nullptr) {
    // The caller opened it through the tracked-file registry: closed there,
    // or a later stream at the same address would be taken for it.
    FileClose(*openFile);
    *openFile = nullptr;
  }
  const fs::path target(path);
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string backup = (directory / (target.stem().string() + "_previous.txt")).string();
  FileLock lock(directory / (target.stem().string() + ".lock"), FileLock::Wait::Block);

  // The new file is written whole: its text is built in memory, then goes to a
  // temporary file beside the model file that replaces it after the backup.
  WholeFileWriter file(path, 0644);
  if (!file.ok()) {
    CoreMessageShow(PromptIcon::Error, fmt::sprintf("Error when attempting to open temporary file %s.\n\n"
                                                    "Error was code %d, \"%s\"",
                                                    (directory / ".ModelEdit").string(), file.errorNumber(),
                                                    std::strerror(file.errorNumber())));
    return kModelFileWriteNoTemporary;
  }
  char* contents = nullptr;
  size_t contentsSize = 0;
  FILE* output = open_memstream(&contents, &contentsSize);
  if (output == nullptr) {
    errorText = "Error writing temporary file " + file.temporaryPath().string() + SystemError(errno);
    return kModelFileWriteNoTemporary;
  }
    FileHeaderWrite(path, "model information", 16, output, nullptr);

  // Copy every stored record, as the file is now (another program may have
  // stored since our last scan).
  int highest = 0;
  bool haveOld = false;
  if (FILE* old = RegularFileStream(path, "rb"); old != nullptr) {
    haveOld = true;
    int64_t position = 0;
    int version = 0;
    ModelFileScanResult scan;
    ModelFileScan(1 << 30, old, false, scan);
    highest = scan.highestNumber;
    if (ModelFileVersionRead(old, position, version) == 0) {
      int ordinal = 0;
      int64_t start = 0;
      std::string raw;
      while (RawRecordRead(old, start, raw)) {
        const int64_t after = ModelFileTell(old);
        ++ordinal;
        ModelRecord stored;
        std::vector<std::string> quiet;
        const bool readable = ModelRecordRead(stored, start, version, ordinal, old, {&quiet}) == kModelReadDone;
        ModelFileSeek(old, after);
        if (readable) highest = std::max(highest, stored.modelNumber);
        bool keep = true;
        // The filter keeps the instance that the scan listed for the name: the
        // same place in the file (numbers of old files are only ordinals).
        if (readable && filter != nullptr) {
          const int entry = ModelListFind(0, stored.name, *filter);
          keep = entry >= 0 && (*filter)[entry].start == start;
        }
        if (readable && keep && flags.purging) {
          if (stored.status == kModelDeleted) {
            keep = false;
          } else {
            ++flags.examined;
            const int entry = ModelListFind(stored.modelNumber, stored.name, flags.purgeList);
            keep = entry >= 0 && flags.purgeList[entry].start == start;
          }
          if (!keep) ++flags.purged;
        }
        if (!keep) continue;
        std::string text;
        if (!readable || !RecordText(false, 0, stored, text)) text = raw;
        std::fprintf(output, "\n%s", text.c_str());
        ++flags.written;
      }
    }
    std::fclose(old);
  }

  if (record != nullptr && !record->name.empty()) {
    const int old = record->modelNumber;
    const bool neverStored = record->storedDate[2] == 0;
    const int counterIn = modelCounter;
    if (neverStored) {
      modelCounter = counterIn == kModelCounterFirstNumber ? counterIn : std::max(modelCounter, highest) + 1;
      record->modelNumber = modelCounter;
      record->status = kModelNew;
    } else {
      record->status = flags.deleting ? kModelDeleted : kModelEdited;
    }
    if (flags.nameLink) {
      std::fprintf(output, "\n");
      ModelHeaderLineWrite(old, "NameLink", old, record->modelNumber, 0, output);
    }
    if (flags.updateDate) record->DateStamp();
    std::string text;
    if (!RecordText(neverStored, counterIn == kModelCounterFirstNumber ? 1 : 0, *record, text)) {
      std::fclose(output);
      std::free(contents);
      errorText = "The model \"" + record->name +
                  "\" was not stored: its reactions give no valid equilibrium information (they may be dependent, "
                  "or the components may not match them).";
      return kModelFileWriteRefused;
    }
    std::fprintf(output, "\n%s", text.c_str());
  }
  const bool built = std::fclose(output) == 0;
  const bool written = built && file.write(contents, contentsSize) && file.finish();
  std::free(contents);
  if (!written) {
    errorText = "Error writing temporary file " + file.temporaryPath().string() +
                SystemError(built ? file.errorNumber() : errno);
    return kModelFileWriteNoTemporary;
  }
  {
    std::lock_guard<std::mutex> guard(Ring().mutex);
    Ring().trace = "deleting=" + std::to_string(flags.deleting) + " purging=" + std::to_string(flags.purging) +
                   " updateDate=" + std::to_string(flags.updateDate) +
                   " nModels=" + std::to_string(flags.purgeList.size());
  }
  if (haveOld) {
    const WholeFileResult copied = CopyFileWhole(path, backup);
    if (!copied.ok) {
      const int error = copied.errorNumber;
      LogEvent(2, -1, error, path, backup);
      errorText =
          fmt::sprintf("Error 1 writing model file: copy of %s to %s failed.", path, backup) + SystemError(error);
      ModelFileLogToClipboard(errorText);
      return kModelFileWriteBackupFailed;
    }
    LogEvent(3, 0, 0, path, backup);
  }
  const std::string temporary = file.temporaryPath().string();
  if (!file.replace()) {
    const int error = file.errorNumber();
    LogEvent(4, -1, error, temporary, path);
    errorText =
        fmt::sprintf("Error 2 writing model file: rename of %s to %s failed.", temporary, path) + SystemError(error);
    ModelFileLogToClipboard(errorText);
    return kModelFileWriteRenameFailed;
  }
  LogEvent(5, 0, 0, temporary, path);
  return kModelFileWriteDone;
}

int ModelFileWriteAt(std::unique_ptr<ModelRecord> record, FILE** openFile, const std::string& directory,
                     const std::string& fileName, std::string& errorText, ModelFileWriteFlags& flags,
                     const std::vector<ModelListEntry>* filter, int& modelCounter) {
  const std::string path = (std::filesystem::path(directory) / fileName).string();
  return ModelFileWrite(record.get(), openFile, path, errorText, flags, filter, modelCounter);
}

}  // namespace brunvel
