// Debugging text on the trace.
#include "core/data/text/debug_text.h"

#include <string>

#include "core/data/services/log_services.h"

void DEBUGTEXT_OUTPUT(std::string_view text) {
  const std::string_view::size_type end = text.find_last_not_of(' ');
  std::string line(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
  if (!line.empty() && line[0] == '!') line[0] = '\n';
  brunvel::CoreTrace(line);
}
