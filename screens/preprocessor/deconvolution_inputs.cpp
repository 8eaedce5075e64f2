// Compares the deconvolution panel with a run and copies it into the run.
#include "screens/preprocessor/deconvolution_inputs.h"

#include <algorithm>
#include <cstring>

#include "core/data/text/fixed_text.h"

namespace brunvel {

namespace {

// Keeps what fits with its terminating zero.
template <size_t N>
void FieldSet(char (&field)[N], const std::string& text) {
  // Clearing all N bytes supplies the terminator, since at most N - 1 are copied, and leaves no
  // remains of a longer earlier text. A text of 30 characters in a field of 25 keeps its first 24.
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

}  // namespace

bool DeconvolutionDiffers(const DeconvolutionInputs& panel, const CellScanData2& run) {
  // The same cap as in DeconvolutionCopy, so rows that a copy would drop do not count as a
  // difference.
  const int count = std::min<int>(static_cast<int>(panel.species.size()), CellScanData2::kMaxDeconvSpecies);
  // With no species in the panel the folder is not compared, and the species count below decides
  // alone.
  if (count > 0 && panel.outputDirectory != run.deconvText) return true;
  if (count != run.nDeconvSpecies) return true;
  for (int i = 0; i < count; ++i) {
    const DeconvolutionSpeciesRow& row = panel.species[static_cast<size_t>(i)];
    // The counts are equal from here on, so i stays within the species the run holds.
    const DeconvSpecies& stored = run.deconvSpecies[i];
    // The run holds the panel's texts cut to its fields, so compare them cut alike.
    DeconvSpecies cut;
    FieldSet(cut.name, row.name);
    FieldSet(cut.extCoeffPath, row.extCoeffPath);
    FieldSet(cut.outputFileName, row.outputFileName);
    if (FieldText(cut.name) != FieldText(stored.name) ||
        FieldText(cut.extCoeffPath) != FieldText(stored.extCoeffPath) ||
        FieldText(cut.outputFileName) != FieldText(stored.outputFileName)) {
      return true;
    }
  }
  return false;
}

void DeconvolutionCopy(const DeconvolutionInputs& panel, CellScanData2& run) {
  const int count = std::min<int>(static_cast<int>(panel.species.size()), CellScanData2::kMaxDeconvSpecies);
  run.nDeconvSpecies = count;
  run.DeconvolutionTextSet(panel.outputDirectory);
  // Goes over every slot, not just the used ones: going from 3 species to 1 resets the second and
  // third slots to a default record.
  for (int i = 0; i < CellScanData2::kMaxDeconvSpecies; ++i) {
    DeconvSpecies species;
    if (i < count) {
      const DeconvolutionSpeciesRow& row = panel.species[static_cast<size_t>(i)];
      FieldSet(species.name, row.name);
      FieldSet(species.extCoeffPath, row.extCoeffPath);
      FieldSet(species.outputFileName, row.outputFileName);
    }
    run.deconvSpecies[i] = species;
  }
}

}  // namespace brunvel
