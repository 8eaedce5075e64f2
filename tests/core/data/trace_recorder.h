// Collects the core's trace lines for the lifetime of the object, so a test can
// check what a routine reported; the previous trace sink comes back afterwards.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/data/services/log_services.h"

namespace brunvel::testing {

class TraceRecorder {
 public:
  TraceRecorder() : previous_(logServices().trace) {
    logServices().trace = [this](std::string_view line) {
      const std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    };
  }
  ~TraceRecorder() { logServices().trace = std::move(previous_); }
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;

  std::vector<std::string> lines() const {
    const std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::function<void(std::string_view)> previous_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace brunvel::testing
