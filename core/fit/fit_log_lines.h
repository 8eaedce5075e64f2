// The fit-data reading's lines for the general fit log: each record of a
// (possibly multi-line) text goes to the log's line writer when the log is on.
#pragma once

#include <string_view>

namespace FITDATA {

void GeneralLogLines(std::string_view text);

}  // namespace FITDATA
