// Tracked opening and closing of the interface's files, and the session log.
//
// Every text file of the interface is opened with FileOpen and closed with
// FileClose. A process-wide registry remembers which name is open on which
// stream, so that a name opened a second time, or a stream closed that was not
// open, leaves a line in the session log. Streams are named in the log by a
// number given to each one at its open (0 for a stream opened elsewhere), never
// by their address. The registry and the session log share one lock, so both
// may be used from any thread, and each log line reaches the log in one write.
#pragma once

#include <fmt/printf.h>

#include <cstdio>
#include <string>
#include <string_view>

// Opens name with the fopen mode. stream is null on failure. Returns 0, or the
// error code of the failed open. A mode that only reads opens nothing but a
// regular file, and never waits: a pipe, device or socket gives
// kNotRegularFileError, a folder EISDIR (core/data/services/regular_file_open.h,
// whose OpenFailureReason words them). hidden has no effect on this system (the
// session files it marks live in the per-user folders anyway).
int FileOpen(FILE*& stream, const char* name, const char* mode, bool hidden = false);

// Closes stream (any stream, also one opened elsewhere); 0 for a null stream,
// else fclose's result. A stream must not be closed twice.
int FileClose(FILE* stream);

// Reads all of file name, opened with FileOpen and closed with FileClose.
// Returns 0, or the error code of the failed open or read; bytes are then empty.
int FileReadWhole(const char* name, std::string& bytes);

// The name registered for stream, which leaves the registry; empty when none.
std::string FileNameOfStream(FILE* stream);

// The stream of the current session log, owned by the session start and end:
// set it after opening the log and set it back to null before closing it.
// Returns the stream that was set before.
FILE* SessionLogStreamSet(FILE* stream);

// Appends text and a line feed to the session log (nothing while no log is
// open); with flush, the log is flushed at once. The text is written as it is.
void SessionLogWriteText(bool flush, std::string_view text);

// A format that is a string literal of the program, never a text from outside.
class SessionLogFormat {
 public:
  template <size_t N>
  consteval SessionLogFormat(const char (&text)[N]) : text_(text) {}  // NOLINT: implicit by design
  const char* c_str() const { return text_; }

 private:
  const char* text_;
};

// Formats the values with printf conventions and appends the line. The
// formatting is type-safe: a value that does not suit its conversion is never
// misread; the line then holds the format text itself.
template <typename... Args>
void SessionLogWrite(bool flush, SessionLogFormat format, const Args&... args) {
  std::string line;
  try {
    line = fmt::sprintf(format.c_str(), args...);
  } catch (const fmt::format_error&) {
    line = format.c_str();
  }
  SessionLogWriteText(flush, line);
}
