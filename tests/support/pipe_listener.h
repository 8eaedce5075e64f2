// The companion display program's end of the display pipe, for tests: a
// listening sequenced-packet socket that hands back each message as received.
#pragma once

#include <filesystem>
#include <string>

namespace brunvel::testing {

class PipeListener {
 public:
  explicit PipeListener(const std::filesystem::path& path);
  ~PipeListener();
  PipeListener(const PipeListener&) = delete;
  PipeListener& operator=(const PipeListener&) = delete;

  // Takes the waiting connection.
  void Accept();
  // The next message with its terminating zero byte; "<none>" when nothing
  // arrives within a second.
  std::string Next();

 private:
  int listening_ = -1;
  int connection_ = -1;
};

}  // namespace brunvel::testing
