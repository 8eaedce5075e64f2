// Debugging text on the trace.
#include "core/data/text/debug_text.h"

#include <string>

#include "core/data/services/log_services.h"
#include "core/data/text/blank_trim.h"

// No program road calls this; it is kept for tests/core/data/text/debug_text_test.cpp.
void DEBUGTEXT_OUTPUT(std::string_view text) {
  std::string line(brunvel::TrailingBlanksTrimmed(text));
  if (!line.empty() && line[0] == '!') line[0] = '\n';
  brunvel::CoreTrace(line);
}
