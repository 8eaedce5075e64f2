// Opening the numbered calculation-detail files that a computation writes for
// diagnosis (for instance "Deconvolution calculation details").
#pragma once

#include <cstdint>
#include <string>

#include "config/debug_output_files.h"

namespace brunvel {

// Builds the record's folder (by its directory choice: 0 its own directory,
// 1 ".Brunvel debugging" in userDataDirectory, the preference defPathData of
// the job, 2 its directory beside `path`, "[invalid directory]" when `path`
// has no folder), creates it, and opens "<folder>/<prefix><number>.txt" into
// the record: appending for numbering 1, anew otherwise; numbering 2 takes the
// next free three-digit number. Returns 0, or the errno of the failed open
// (the record's file then stays empty). A worker opens its job's copy of the
// record.
int DetailFileOpen(DebugOutputFile& record, const std::string& path, const std::string& userDataDirectory);

// The same for entry `index` of the preference set's debugging outputs, which
// keeps the open file: interface thread only.
int DetailFileOpen(int index, const std::string& path);

// The next free number of "<prefix>ddd.txt" files in `folder` (0 when none).
int DetailFileNextNumber(const std::string& folder, const std::string& prefix);

}  // namespace brunvel
