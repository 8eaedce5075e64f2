// The core's log table, its defaults and its convenience roads.
#include "core/data/services/log_services.h"

#include "core/data/services/unit_table.h"

namespace brunvel {

// Builds one process-wide table on first use, with the general log already bound to the unit
// table's writer, and forwards trace and pipe text through it; text for an empty entry is dropped.
LogServices& logServices() {
  static LogServices services = [] {
    LogServices defaults;
    defaults.generalLogLine = UNITTABLE::GeneralLogWrite;
    return defaults;
  }();
  return services;
}

void CoreTrace(std::string_view line) {
  const auto& trace = logServices().trace;
  if (trace) trace(line);
}

bool CoreTraceOn() {
  const LogServices& services = logServices();
  // An empty traceOn counts as on, but without a trace sink the answer is false.
  return services.trace && (!services.traceOn || services.traceOn());
}

void CorePipeSend(std::string_view text) {
  const auto& send = logServices().displayPipeSend;
  if (send) send(text);
}

}  // namespace brunvel
