// One line of debugging text to the trace.
#pragma once

#include <string_view>

// Sends text without its trailing blanks as one trace line; a leading "!"
// becomes a line feed.
void DEBUGTEXT_OUTPUT(std::string_view text);
