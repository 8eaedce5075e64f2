// The registry of open files and the session log, under one process-wide lock.
#include "util/tracked_files.h"

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/data/services/regular_file_open.h"

namespace {

// One stream opened through FileOpen. Only the first open of a name is
// registered under it; a second open of the same name is listed (for its
// number) but not registered.
struct OpenStream {
  FILE* stream = nullptr;
  std::string name;
  uint32_t number = 0;
  bool registered = false;
};

struct Registry {
  std::mutex lock;
  std::vector<OpenStream> streams;
  uint32_t lastNumber = 0;
  FILE* sessionLog = nullptr;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Caller holds the lock.
void LogLineLocked(Registry& registry, bool flush, const std::string& line) {
  if (registry.sessionLog == nullptr) return;
  const std::string withEnd = line + "\n";
  std::fwrite(withEnd.data(), 1, withEnd.size(), registry.sessionLog);
  if (flush) std::fflush(registry.sessionLog);
}

}  // namespace

namespace {

// A mode that only reads ("r", "rb", "rt"): such an open goes through the
// checked open, so a pipe or a device in place of the file is refused.
bool ReadsOnly(std::string_view mode) { return mode.starts_with('r') && mode.find('+') == std::string_view::npos; }

FILE* StreamOpen(const char* name, const char* mode, int& error) {
  error = 0;
  if (!ReadsOnly(mode)) {
    errno = 0;
    FILE* stream = std::fopen(name, mode);
    if (stream == nullptr) error = errno != 0 ? errno : EIO;
    return stream;
  }
  return brunvel::RegularFileStream(name, mode, error);
}

}  // namespace

int FileOpen(FILE*& stream, const char* name, const char* mode, bool /*hidden*/) {
  int error = 0;
  stream = StreamOpen(name, mode, error);

  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  const OpenStream* earlier = nullptr;
  for (const OpenStream& open : registry.streams) {
    if (open.registered && open.name == name) earlier = &open;
  }
  if (earlier != nullptr) {
    LogLineLocked(registry, true, fmt::sprintf("FileOpen  ****Above file was already open: f=%X", earlier->number));
  }
  if (stream != nullptr) {
    registry.streams.push_back(OpenStream{stream, name, ++registry.lastNumber, earlier == nullptr});
  }
  return error;
}

int FileClose(FILE* stream) {
  if (stream == nullptr) return 0;
  {
    // Taken out of the registry before the close, so that a stream opened
    // meanwhile on the same address is never mistaken for this one.
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    bool registered = false;
    uint32_t number = 0;
    for (auto it = registry.streams.begin(); it != registry.streams.end(); ++it) {
      if (it->stream == stream) {
        registered = it->registered;
        number = it->number;
        registry.streams.erase(it);
        break;
      }
    }
    if (!registered) {
      LogLineLocked(registry, true,
                    fmt::sprintf("FileClose ****Closing a file which was already closed: stream=%X", number));
    }
  }
  return std::fclose(stream);
}

int FileReadWhole(const char* name, std::string& bytes) {
  bytes.clear();
  FILE* stream = nullptr;
  if (const int code = FileOpen(stream, name, "rb"); code != 0) return code;
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) bytes.append(buffer, got);
  const int error = std::ferror(stream) ? (errno != 0 ? errno : EIO) : 0;
  FileClose(stream);
  if (error != 0) bytes.clear();
  return error;
}

std::string FileNameOfStream(FILE* stream) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (auto it = registry.streams.begin(); it != registry.streams.end(); ++it) {
    if (it->stream == stream && it->registered) {
      std::string name = it->name;
      registry.streams.erase(it);
      return name;
    }
  }
  return {};
}

FILE* SessionLogStreamSet(FILE* stream) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  FILE* previous = registry.sessionLog;
  registry.sessionLog = stream;
  return previous;
}

void SessionLogWriteText(bool flush, std::string_view text) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  LogLineLocked(registry, flush, std::string(text));
}
