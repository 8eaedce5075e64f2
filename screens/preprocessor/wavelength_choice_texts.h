// The texts of the choice the preprocessor offers when a set of scan files
// holds scans at several wavelengths: one choice per listed wavelength, a
// note on the scans at further wavelengths and a note on the tolerance that
// decides which scans count as one wavelength.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brunvel {

// The preprocessor's tally of the wavelengths of the scans it reads.
struct ScanWavelengthTally {
  static constexpr int kListed = 10;
  int32_t count = 0;                              // distinct wavelengths listed, at most kListed
  std::array<float, kListed> wavelengths{};       // nm, in the order first met
  std::array<int32_t, kListed + 1> scanCounts{};  // scans at each; the last: scans at further wavelengths
};

struct WavelengthChoiceTexts {
  static constexpr int kChoices = 3;
  std::vector<std::string> choices;  // one per wavelength offered, at most kChoices
  std::string furtherNote;           // empty when not shown
  std::string toleranceNote;         // empty when not shown
};

// tolerance: the preference that decides when two scans share a wavelength, nm.
WavelengthChoiceTexts WavelengthChoiceTextsBuild(const ScanWavelengthTally& tally, double tolerance);

}  // namespace brunvel
