// The trace sink that stands in for debugger output: diagnostic lines go to
// standard error while tracing is switched on, and nowhere otherwise.
#pragma once

#include <cstdio>
#include <string_view>

namespace brunvel {

// Switched on at start-up when the environment variable BRUNVEL_TRACE is set to
// anything but "0"; a developer option may switch it later.
void TraceEnable(bool on);
bool TraceEnabled();
void TraceEnableFromEnvironment();

// Writes one line (a line end is added). Safe from any thread; lines never interleave.
void TraceLine(std::string_view line);
// A printf-formatted line (up to 639 characters), formatted only while tracing is on.
template <class... Args>
void TraceFormatted(const char* format, Args... args) {
  if (!TraceEnabled()) return;
  char line[640];
  std::snprintf(line, sizeof line, format, args...);
  TraceLine(line);
}

}  // namespace brunvel
