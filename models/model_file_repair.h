// Check and repair of the model file: inconsistent model numbers, names and
// name links found from the record headers, reported in one message and, when
// the user agrees, mended into a purged and a corrected copy of the file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "models/model_file.h"

namespace brunvel {

struct ModelHeaderEntry {
  int32_t modelNumber = -1;
  int32_t status = 0;
  std::array<std::string, 3> names;
  std::array<int32_t, 3> headerValues{-1, -1, -1};
  int64_t position = 0;
  std::vector<int> members;  // this entry first, then the copies it supersedes, latest first
  bool current = true;
  int action = 0;
  int linkTarget = -1;
};

// A name not in names: the comparison form of name followed by
// " (name change k)"; it is added to names.
std::string ModelNameUnique(const std::string& name, std::set<std::string>& names);

// Examines the file open on stream (format version) and, when the user agrees,
// writes "ModelInfo_Purged.txt" and "ModelInfo_Corrected.txt" beside path.
// Returns the number of problems repaired (0 when none or declined);
// correctedPath and purgedPath receive the two files' paths. The caller puts
// the corrected file in place and tells the user.
int ModelFileCheckRepair(int version, FILE* stream, const std::string& path, std::string& correctedPath,
                         std::string& purgedPath);

// The scan of the editor: up to three rounds of check and repair (the file
// before each correction kept as "<stem>_before_correction_<time>.txt", the
// corrected one put in its place and reopened into stream), then ModelFileScan.
void ModelFileScanChecked(int capacity, const std::string& path, FILE*& stream, bool reportDuplicates,
                          ModelFileScanResult& result);

}  // namespace brunvel
