// Collected reader messages, and showing them.
#include "files/read_diagnostics.h"

#include <utility>

#include "core/data/services/prompt_services.h"

namespace brunvel {

void ReadDiagnosticAdd(ReadDiagnostics& diagnostics, PromptIcon icon, std::string text) {
  PromptRequest& request = diagnostics.emplace_back();
  request.text = std::move(text);
  request.caption = "Brunvel";
  request.icon = icon;
}

void ReadDiagnosticsShow(const ReadDiagnostics& diagnostics) {
  for (const PromptRequest& request : diagnostics) CorePrompt(request);
}

}  // namespace brunvel
