// Reading of an extinction-coefficient file: one species' coefficient at each
// wavelength of a multi-wavelength analysis.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace brunvel {

inline constexpr int kExtCoeffEntries = 2500;

struct ExtCoeffEntry {
  double coefficient = 0.0;
  int32_t wavelengthKey = 0;  // wavelength in tenths of a nanometre
};

using ExtCoeffTable = std::array<ExtCoeffEntry, kExtCoeffEntries>;

// Reads the file's data lines (a wavelength in nm and a coefficient, in file
// order) into the table; every coefficient without a line is NO_VALUE.
// Returns 0 with count and minimum key set; the open error code when the file
// cannot be opened; -1 when two lines give the same tenth of a nanometre;
// -2 when no data line was found. Count and minimum key change only on success.
// A wavelength that is not finite or not in (0, 100000) nm makes no data line.
int32_t ExtCoeffFileRead(const std::string& path, int32_t& count, ExtCoeffTable& entries, int32_t& minimumKey);

}  // namespace brunvel
