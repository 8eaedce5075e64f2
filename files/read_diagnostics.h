// The messages a file reader collects for the user while it parses: the
// reader only parses, and its caller shows what it collected once the read is
// over, so a parse never waits on a message box and a test or fuzz run reads
// the messages instead of answering them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/data/services/prompt_types.h"

namespace brunvel {

// Each message as the box would show it (an OK box: text, caption, icon).
using ReadDiagnostics = std::vector<PromptRequest>;

// Appends an OK box with the program's caption, as CoreMessageShow shows it.
void ReadDiagnosticAdd(ReadDiagnostics& diagnostics, PromptIcon icon, std::string text);

// A line of the file as a message quotes it: printable ASCII and TAB as they
// are, every other byte as \xNN, and no more than 100 characters of it (then
// "..."), so that a binary file named like a text file shows a readable box.
std::string LineForMessage(std::string_view line);

// Shows the messages one after the other through the core's prompt service.
void ReadDiagnosticsShow(const ReadDiagnostics& diagnostics);

}  // namespace brunvel
