// A script line that cannot be run ends the script there: one box names the
// line as the script holds it, its number and the reason. Neither a flood of
// boxes (a script of bad lines) nor a later line (a FIT after a failed
// MODIFY) follows it; the chooser stays open on the line, for the user to
// correct the script and run it again.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// The box's text for line fileLine of the script file, whose row reads `row`.
std::string ScriptLineFailureText(int32_t fileLine, const std::string& row, const std::string& reason);

// Tells the user (caption "Script line N") and ends the playing script at
// its current row. Interface thread only.
void ScriptLineFail(int32_t fileLine, const std::string& reason);

}  // namespace brunvel
