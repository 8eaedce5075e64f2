// Collected reader messages, and showing them.
#include "files/read_diagnostics.h"

#include <cstdio>
#include <utility>

#include "core/data/services/prompt_services.h"

namespace brunvel {

void ReadDiagnosticAdd(ReadDiagnostics& diagnostics, PromptIcon icon, std::string text) {
  PromptRequest& request = diagnostics.emplace_back();
  request.text = std::move(text);
  request.caption = "Brunvel";
  request.icon = icon;
}

std::string LineForMessage(std::string_view line) {
  constexpr size_t kShownCharacters = 100;
  std::string shown;
  for (const char c : line) {
    if (shown.size() >= kShownCharacters) return shown + "...";
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 0x20 && byte < 0x7F) || byte == '\t') {
      shown += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

void ReadDiagnosticsShow(const ReadDiagnostics& diagnostics) {
  for (const PromptRequest& request : diagnostics) CorePrompt(request);
}

}  // namespace brunvel
