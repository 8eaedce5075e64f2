// What the preprocessor reads of its deconvolution panel: the output folder
// and the species rows, compared with a run before storing and copied into it.
#pragma once

#include <string>
#include <vector>

#include "files/cell_scan_data.h"

namespace brunvel {

// One species row of the panel.
struct DeconvolutionSpeciesRow {
  std::string name;            // at most 24 characters are kept
  std::string extCoeffPath;    // at most 260
  std::string outputFileName;  // at most 260
  bool operator==(const DeconvolutionSpeciesRow&) const = default;
};

struct DeconvolutionInputs {
  std::string outputDirectory;                   // "Directory for output .abr files"
  std::vector<DeconvolutionSpeciesRow> species;  // at most kMaxDeconvSpecies
  bool operator==(const DeconvolutionInputs&) const = default;
};

// The deconvolution panel as the preprocessor sees it.
class DeconvolutionPanel {
 public:
  virtual ~DeconvolutionPanel() = default;
  // False until the panel's window was created; its fields are empty until then.
  virtual bool HasWindow() const = 0;
  virtual DeconvolutionInputs InputsRead() const = 0;
  // Whether the user changed the panel since it was last filled from the run
  // or used for a deconvolution: only then is something of the user's lost
  // unless it is stored with the run.
  virtual bool ChangedSinceShown() const = 0;
};

// True when the panel differs from the run's deconvolution information: the
// folder text (only once the panel has a species), the species count, or any
// species' name, extinction-coefficient path or output file name.
bool DeconvolutionDiffers(const DeconvolutionInputs& panel, const CellScanData2& run);

// Puts the panel's folder text and species into the run (unit code 99).
void DeconvolutionCopy(const DeconvolutionInputs& panel, CellScanData2& run);

}  // namespace brunvel
