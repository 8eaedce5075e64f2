// The spectra files of integrated dc/dt peaks: names, contents and writing.
#include "files/spectra_files.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <filesystem>

#include "core/data/numerics/physical_constants.h"
#include "core/data/services/prompt_services.h"
#include "files/cell_scan_data.h"
#include "core/data/services/whole_file_writer.h"
#include "util/file_name_checks.h"

namespace brunvel {

namespace {

// Turns the peak limits and area texts of one SpectraOutput into a text file per peak.
// SpectraFilesWrite checks each peak's name and folder, and SpectrumFileText builds the complete
// text in memory before it goes to disk. Peaks count from 1 but the arrays from 0, hence the peak
// - 1 in the lookups.
constexpr const char* kLineEnd = "\r\n";

}  // namespace

std::array<double, 2> SpectrumRange(const SpectraOutput& output, int peak) {
  // at() throws for a peak outside 1 to kMaxPeaks; peak 0 wraps to a huge index and throws too.
  const auto& limits = output.peakLimits.at(static_cast<size_t>(peak - 1));
  // A logarithm can't be converted by a factor, so those limits pass unscaled.
  const double scale = output.logarithmic ? 1.0 : kSvedbergsPerSecond;
  return {limits[0] * scale, limits[1] * scale};
}

std::string SpectrumProposedName(int peak) {
  const int k = peak - 1;
  // The letter repeats rather than counting on: peak 28 gives k = 27, so two letters of 'B',
  // "BB_spectrum.txt".
  return std::string(static_cast<size_t>(k / 26 + 1), static_cast<char>('A' + k % 26)) + "_spectrum.txt";
}

std::string SpectrumFileText(const SpectraOutput& output, int peak) {
  const auto [low, high] = SpectrumRange(output, peak);
  std::string text = std::string("Spectra output from dc/dt   File version 1") + kLineEnd;
  text += fmt::sprintf("Peak %d (%s)", peak, fmt::sprintf("%5.4g-%5.4g", low, high)) + kLineEnd;
  text += fmt::sprintf("Input file: %s", output.inputPath) + kLineEnd;
  text += fmt::sprintf("Descr: %s", output.runTitle) + kLineEnd;
  text += std::string("WL,nm    Area") + kLineEnd;
  for (size_t row = 0; row < output.wavelengths.size(); ++row) {
    std::string area;
    // The results list may have fewer rows or columns than expected; the wavelength then still
    // gets its line, with an empty area.
    if (row < output.areas.size() && static_cast<size_t>(peak - 1) < output.areas[row].size()) {
      area = output.areas[row][static_cast<size_t>(peak - 1)].substr(0, SpectraOutput::kMaxAreaTextLength);
    }
    text += WavelengthText(output.wavelengths[row]) + " " + area + kLineEnd;
  }
  return text;
}

// A name must be a plain file name, so that the file lands in the input folder.
int SpectraFilesWrite(const SpectraOutput& output) {
  int written = 0;
  std::string failures;
  // Keeps peak - 1 inside the fixed arrays; a negative count writes nothing.
  const int peaks = std::clamp(output.peakCount, 0, SpectraOutput::kMaxPeaks);
  for (int peak = 1; peak <= peaks; ++peak) {
    const std::string& name = output.fileNames[static_cast<size_t>(peak - 1)];
    // The zero byte is looked for first because c_str() would end the checked name there, leaving
    // the rest unexamined.
    if (name.find('\0') != std::string::npos || !FileNameValid(name.c_str())) {
      failures += fmt::format("\nPeak {}: \"{}\" is not an allowed file name.", peak, name);
      continue;
    }
    // With an empty folder the path would be the bare name, which resolves against the current
    // directory.
    if (output.inputFolder.empty()) {
      failures += fmt::format("\nPeak {}: there is no folder of an input file to write into.", peak);
      continue;
    }
    const std::filesystem::path path = std::filesystem::path(output.inputFolder) / name;
    const WholeFileResult result = WriteFileWhole(path, SpectrumFileText(output, peak));
    if (result.ok) {
      ++written;
    } else {
      failures += fmt::format("\nPeak {}: {} could not be written: {}", peak, path.string(), result.error);
    }
  }
  if (!failures.empty()) CoreMessageShow(PromptIcon::Warning, "These spectra were not written:\n" + failures);
  return written;
}

}  // namespace brunvel
