// The statements of a fitting control file after its identification line:
// each is checked against the key table (known key, subscripts in range, a
// data set named before keys that need one, readable numbers and bit texts,
// lists and texts within their storage) and then applied by the key-and-value
// engine; a refused statement becomes one warning naming its line and key.
#pragma once

#include <string>
#include <vector>

#include "files/control/control_file_keys.h"

namespace brunvel {

// Sets every key to its default, then applies the statements of `lines` (the
// file's lines after the first, line ends removed). Equation lines (emptied
// first) and the schedule (replaced by the file's) go straight to the control data. Warnings are appended; line
// numbers count the identification line as line 1.
void ControlStatementsApply(std::vector<std::string> lines, ControlKeyTable& table, ControlReadStaging& staging,
                            ControlFileRecord& record, const std::string& path, std::vector<std::string>& warnings);

// One refused or mended line: "Line <n>, key "<key>": <reason>".
std::string ControlLineWarning(int32_t line, const std::string& key, const std::string& reason);

}  // namespace brunvel
