// The core's service table and its defaults.
#include "core/data/services/core_services.h"

#include "core/data/services/unit_table.h"

namespace brunvel {

// Keeps one process-wide table, built on first use with only the general-log writer filled in, and
// lets callers prompt or trace without testing for an empty entry.
CoreServices& coreServices() {
  static CoreServices services = [] {
    CoreServices defaults;
    defaults.generalLogLine = UNITTABLE::GeneralLogWrite;
    return defaults;
  }();
  return services;
}

PromptAnswer CorePrompt(const PromptRequest& request) {
  const auto& prompt = coreServices().prompt;
  return prompt ? prompt(request) : DefaultAnswer(request);
}

void CoreMessageShow(PromptIcon icon, std::string text, std::string caption) {
  PromptRequest request;
  request.text = std::move(text);
  request.caption = std::move(caption);
  request.icon = icon;
  // The answer is dropped, so the caller cannot tell how the message was closed.
  CorePrompt(request);
}

void CoreTrace(std::string_view line) {
  const auto& trace = coreServices().trace;
  if (trace) trace(line);
}

}  // namespace brunvel
