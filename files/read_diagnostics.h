// The messages a file reader collects for the user while it parses: the
// reader only parses, and its caller shows what it collected once the read is
// over, so a parse never waits on a message box and a test or fuzz run reads
// the messages instead of answering them.
#pragma once

#include <string>
#include <vector>

#include "core/data/services/prompt_types.h"

namespace brunvel {

// Each message as the box would show it (an OK box: text, caption, icon).
using ReadDiagnostics = std::vector<PromptRequest>;

// Appends an OK box with the program's caption, as CoreMessageShow shows it.
void ReadDiagnosticAdd(ReadDiagnostics& diagnostics, PromptIcon icon, std::string text);

// Shows the messages one after the other through the core's prompt service.
void ReadDiagnosticsShow(const ReadDiagnostics& diagnostics);

}  // namespace brunvel
