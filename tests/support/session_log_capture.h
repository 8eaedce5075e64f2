// Makes a temporary file the session log for the life of the object, so a
// test can read the lines a command wrote.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "util/tracked_files.h"

namespace brunvel::testing {

class SessionLogCapture {
 public:
  SessionLogCapture() : log_(std::tmpfile()) { previous_ = SessionLogStreamSet(log_); }
  ~SessionLogCapture() {
    SessionLogStreamSet(previous_);
    std::fclose(log_);
  }
  SessionLogCapture(const SessionLogCapture&) = delete;
  SessionLogCapture& operator=(const SessionLogCapture&) = delete;

  std::vector<std::string> Lines() {
    std::fflush(log_);
    std::rewind(log_);
    std::vector<std::string> lines;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, log_) != nullptr) {
      std::string line = buffer;
      if (!line.empty() && line.back() == '\n') line.pop_back();
      lines.push_back(line);
    }
    std::fseek(log_, 0, SEEK_END);
    return lines;
  }

 private:
  FILE* log_;
  FILE* previous_ = nullptr;
};

}  // namespace brunvel::testing
