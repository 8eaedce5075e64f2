// Spectra of integrated dc/dt peaks: for a multi-wavelength run, one small
// text file per marked peak that lists the peak's area at every selected
// wavelength, written into the folder of the dc/dt screen's input file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brunvel {

// What the peak integration window hands over for its spectra.
struct SpectraOutput {
  static constexpr int kMaxPeaks = 10;
  static constexpr size_t kMaxNameLength = 260;
  static constexpr size_t kMaxAreaTextLength = 29;

  int32_t peakCount = 0;                                     // marked peaks, at most kMaxPeaks
  std::array<std::array<float, 2>, kMaxPeaks> peakLimits{};  // lower and upper: s* in s, or ln / log10 s*
  bool logarithmic = false;                                  // the s* axis is logarithmic
  std::vector<uint16_t> wavelengths;                         // 0.1 nm, one per row of the results list
  std::vector<std::vector<std::string>> areas;               // [row][peak - 1], the results list's texts
  std::string inputFolder;                                   // folder of the dc/dt screen's input file
  std::string inputPath;                                     // full path of that file
  std::string runTitle;                                      // the run's title text
  std::array<std::string, kMaxPeaks> fileNames;              // one per peak, set by the dialog
};

// The limits of peak k (from 1) as shown: svedberg on a linear axis, as
// stored on a logarithmic one.
std::array<double, 2> SpectrumRange(const SpectraOutput& output, int peak);
// "A_spectrum.txt" for peak 1, ..., "Z_spectrum.txt", then "AA_spectrum.txt".
std::string SpectrumProposedName(int peak);
// The whole file of peak k, every line ended by CR LF.
std::string SpectrumFileText(const SpectraOutput& output, int peak);

// Writes each peak's file whole into the input folder, replacing a file of
// the same name. A peak whose name is not a plain file name, or whose file
// cannot be written, is skipped; all such peaks are reported in one message.
// Returns the number of files written.
int SpectraFilesWrite(const SpectraOutput& output);

}  // namespace brunvel
