// Reading of an extinction-coefficient file into a wavelength table.
#include "files/control/extinction_coeff_file.h"

#include <cmath>
#include <cstdio>

#include <fmt/printf.h>

#include "core/data/values/core_capacities.h"
#include "core/data/services/log_services.h"
#include "util/line_file.h"
#include "util/text_helpers.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

// Reads wavelength and coefficient pairs from a text file into a fixed table, in file order, keyed
// in 0.1 nm. It returns 0, the error of a failed open, -1 for a repeated key or -2 when no line
// was usable; count and minimumKey are written only on 0, but entries changes in every case.
constexpr int kLineBytes = 200;  // 199 characters and the end
constexpr double kLongestWavelength = 100000.0;

}  // namespace

int32_t ExtCoeffFileRead(const std::string& path, int32_t& count, ExtCoeffTable& entries, int32_t& minimumKey) {
  for (ExtCoeffEntry& entry : entries) entry.coefficient = NO_VALUE;
  FILE* stream = nullptr;
  const int error = FileOpen(stream, path.c_str(), "r");
  CoreTrace(fmt::sprintf("\nExtCoeffFileRead: path=%s err=%d", path, error));
  if (error != 0) return error;

  int32_t filled = 0;
  int32_t lowest = 0;
  char line[kLineBytes];
  while (FileLineReadUncommented(stream, line, kLineBytes) == 0) {
    TextCommentStrip(line);
    double wavelength = 0.0;
    double coefficient = 0.0;
    if (std::sscanf(line, "%le %le", &wavelength, &coefficient) != 2) continue;
    if (!std::isfinite(wavelength) || !(wavelength > 0.0) || !(wavelength < kLongestWavelength)) continue;
    // Once the table is full, further lines are dropped without an error or a check for repeats.
    if (filled >= kExtCoeffEntries) continue;
    // Rounding can make near wavelengths collide: 280.0 and 280.04 both give 2800, which ends the
    // read with -1.
    const auto key = static_cast<int32_t>(std::lround(wavelength * 10.0));
    for (int32_t i = 0; i < filled; ++i) {
      if (entries[static_cast<size_t>(i)].wavelengthKey == key) {
        FileClose(stream);
        return -1;
      }
    }
    entries[static_cast<size_t>(filled)] = {coefficient, key};
    // The first row must set lowest, as no key of a positive wavelength is below its starting 0.
    if (filled == 0 || key < lowest) lowest = key;
    ++filled;
  }
  FileClose(stream);
  CoreTrace(fmt::sprintf("\nExtCoeffFileRead: nValidLines=%d", filled));
  if (filled == 0) return -2;
  count = filled;
  minimumKey = lowest;
  return 0;
}

}  // namespace brunvel
