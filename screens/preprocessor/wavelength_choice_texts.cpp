// The wavelength choice texts, formatted from fixed templates.
#include "screens/preprocessor/wavelength_choice_texts.h"

#include <fmt/printf.h>

#include <algorithm>
#include <numeric>

namespace brunvel {

// The further-wavelengths note names exactly the wavelengths beyond the three
// offered: with four, five or six wavelengths it ends after the first, second
// or third wavelength phrase, its ";" there made a full stop.
WavelengthChoiceTexts WavelengthChoiceTextsBuild(const ScanWavelengthTally& tally, double tolerance) {
  WavelengthChoiceTexts texts;
  const int n = std::clamp<int>(tally.count, 0, ScanWavelengthTally::kListed);
  const int offered = std::min(n, WavelengthChoiceTexts::kChoices);
  const auto& counts = tally.scanCounts;
  const auto wavelength = [&](int i) { return static_cast<double>(tally.wavelengths[static_cast<size_t>(i)]); };
  for (int i = 0; i < offered; ++i) {
    texts.choices.push_back(
        fmt::sprintf("Preprocess only scans at %.1f nm (%d scans)", wavelength(i), counts[static_cast<size_t>(i)]));
  }
  if (n <= WavelengthChoiceTexts::kChoices) return texts;

  const int listed = std::accumulate(counts.begin(), counts.begin() + offered, 0);
  const int others = std::accumulate(counts.begin() + 6, counts.end(), 0);
  std::string note = fmt::sprintf(
      "In addition to the %d scans listed, there are %d scans at wavelengths %.1f nm; %d at %.1f nm; %d at %.1f nm; "
      "and %d other scans.",
      listed, counts[3], wavelength(3), counts[4], wavelength(4), counts[5], wavelength(5), others);
  if (n < 7) {
    size_t end = 0;  // just past the ";" that closes the last phrase kept
    for (int phrase = 3; phrase < n; ++phrase) end = note.find(';', end) + 1;
    note.resize(end);
    note.back() = '.';
  }
  texts.furtherNote = std::move(note);
  texts.toleranceNote = fmt::sprintf(
      "You may want to increase the wavelength tolerance from its present value of %.1f nm to include these. To "
      "change the tolerance, use Preferences/Preprocessor.",
      tolerance);
  return texts;
}

}  // namespace brunvel
