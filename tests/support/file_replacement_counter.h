// Counts how often a file is replaced while an object of this class lives:
// each time the system reports another file renamed onto it (as a writer
// that writes a file whole through a temporary does) or the file made anew.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace brunvel::testing {

class FileReplacementCounter {
 public:
  explicit FileReplacementCounter(const std::filesystem::path& file)
      : name_(file.filename().string()), descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (descriptor_ >= 0) inotify_add_watch(descriptor_, file.parent_path().c_str(), IN_MOVED_TO | IN_CREATE);
  }
  ~FileReplacementCounter() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  FileReplacementCounter(const FileReplacementCounter&) = delete;
  FileReplacementCounter& operator=(const FileReplacementCounter&) = delete;

  bool watching() const { return descriptor_ >= 0; }

  // The replacements reported since the last call.
  int Replacements() {
    alignas(inotify_event) char events[64 * 1024];
    int count = 0;
    for (ssize_t length; (length = read(descriptor_, events, sizeof events)) > 0;) {
      for (char* at = events; at < events + length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0 && name_ == event->name) ++count;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return count;
  }

 private:
  std::string name_;
  int descriptor_;
};

}  // namespace brunvel::testing
