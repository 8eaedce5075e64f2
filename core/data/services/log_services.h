// The table through which the core's text leaves it: diagnostic trace lines,
// lines of the general fit log, the companion display program's pipe, and the
// program title that heads the core's output files.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace brunvel {

struct LogServices {
  // Writes one diagnostic line (no line end) to the trace sink. Any thread.
  std::function<void(std::string_view)> trace;
  // Whether the trace sink shows its lines now; empty: it shows every line.
  // Any thread.
  std::function<bool()> traceOn;
  // Writes one line (no line end) to the general fit log, unit 9, of the
  // current job; the allocation-failure check copies its messages there.
  // Defaults to the unit table's writer; tests may listen instead. Any thread.
  std::function<void(std::string_view)> generalLogLine;
  // Sends one message to the companion display program's pipe; dropped when
  // no reader listens, never blocking. Any thread; a display command such as
  // "$N!.100" is a message of its own.
  std::function<void(std::string_view)> displayPipeSend;
  // Fills a blank-padded text of size characters with the program title at
  // the head of the core's output files ("Brunvel" and the identification
  // line); empty: the title stays blank.
  std::function<void(char* buffer, int size)> programTitleForCore;
  // Bytes of stack left to the calling thread, for the objective's thread
  // diagnostics; empty: reported as 0. Any thread.
  std::function<int64_t()> stackSpaceAvailable;
};

// The process-wide table; written only while no job runs (start-up, tests).
// Until something is installed, trace and pipe messages go nowhere and
// general-log lines go to unit 9.
LogServices& logServices();

// The convenience roads, which tolerate empty entries.
void CoreTrace(std::string_view line);
// Whether a trace line goes anywhere: a caller builds a costly line only then.
bool CoreTraceOn();
void CorePipeSend(std::string_view text);

}  // namespace brunvel
