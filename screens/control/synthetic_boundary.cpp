// Filling the synthetic-boundary dialog from the control data and storing its outcome.
#include "screens/control/synthetic_boundary.h"
#include "screens/control/slot_index.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace brunvel {

namespace {

// Translates between the record's single source code per data set and the dialog's separate
// switches. In syntheticBoundary, -1 is off, -2 a scan file, -3 a concentration file, and 0 or
// more the index of a scan in the loaded run. SyntheticBoundaryChoiceFill reads the code into a
// choice and SyntheticBoundaryApply writes it back, converting between that index and the scan
// number the user sees. Both take their component count from the model, bounded to the arrays'
// size.
int ComponentCount(const ModelRecord& model) { return std::clamp(model.componentCount, 0, kControlComponents); }

// A species index outside the table gives an empty name rather than a read past the array.
std::string SpeciesNameOfComponent(const ModelRecord& model, int k) {
  const int species = model.componentSpecies[Index(k)];
  return species >= 0 && species < kMaxSpecies ? model.speciesNames[Index(species)] : std::string();
}

}  // namespace

SyntheticBoundaryChoice SyntheticBoundaryChoiceFill(const ControlFileRecord& record, const ModelRecord& model,
                                                    int cell) {
  SyntheticBoundaryChoice choice;
  const size_t j = Index(cell);
  choice.cell = cell;
  choice.sbOn = record.syntheticBoundary[j] != -1;
  choice.firstCell = cell == 0;
  choice.perCell = record.SBPerCell;
  choice.simulation = record.simulation;
  choice.components = ComponentCount(model);

  const size_t source = SynBndyFracSource(record, j);
  for (int k = 0; k < choice.components; ++k) {
    const size_t kk = Index(k);
    choice.ratio[kk] = record.synBndyFrac[source][kk];
    choice.ratioFromFit[kk] = record.synBndyFracFromFit[source][kk];
    choice.ratioLo[kk] = record.synBndyFracLo[source][kk];
    choice.ratioHi[kk] = record.synBndyFracHi[source][kk];
    choice.ratioFStatCL[kk] = record.synBndyFracFStatCL[source][kk];
    // The forced marks do not stay in the dialog: SynBndyFracStore copies ratioHeld into the
    // record when the choice is applied.
    choice.ratioHeld[kk] = record.synBndyFracHeld[source][kk] || record.simulation || k == 0;
    // With species A and B the rows read "A/A" and "B/A"; the first is the component's ratio to
    // itself.
    choice.rowLabel[kk] = SpeciesNameOfComponent(model, k) + "/" + SpeciesNameOfComponent(model, 0);
  }

  const int sb = record.syntheticBoundary[j];
  // The code -1 matches neither branch and leaves all three source switches off. For a file source
  // the scan box is preset to 1, as no scan index is stored.
  if (sb == -2 || sb == -3) {
    choice.fromScanFile = sb == -2;
    choice.fromConcFile = sb == -3;
    choice.initPath = record.syntheticBoundaryInit[j];
    choice.scanNumber = 1;
  } else if (sb >= 0) {
    choice.fromScan = true;
    const CellScanData2* run = record.cellRun[j].get();
    // Without a loaded run the index cannot be named: the box stays empty.
    if (run != nullptr && sb < run->ScanCount()) choice.scanNumber = run->ScanNumber(sb);
  }
  if (choice.scanNumber) choice.scanText = std::to_string(*choice.scanNumber);
  return choice;
}

// Parses with strtol and then looks at what is left over: " 12 " gives 12, while "12a", "3.5" and
// a blank text give nothing.
std::optional<int> ScanNumberParse(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const char* start = text.c_str() + first;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so a leftover ERANGE would
  // reject a good number.
  errno = 0;
  const long value = std::strtol(start, &end, 10);
  // The int bounds are needed where long is wider than int; without them the cast below could
  // change the number.
  if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
  if (std::string(end).find_first_not_of(" \t") != std::string::npos) return std::nullopt;
  return static_cast<int>(value);
}

// Both refusals stand before the first write, which is what keeps a refused record unchanged; a
// new check has to go there too. If several source switches are on, the scan wins over the scan
// file, and that over the concentration file.
std::optional<std::string> SyntheticBoundaryApply(ControlFileRecord& record, const ModelRecord& model, int cell,
                                                  const SyntheticBoundaryChoice& choice) {
  const size_t j = Index(cell);
  const int components = ComponentCount(model);
  if (choice.sbOn && choice.fromScan) {
    if (!choice.scanNumber) return "\"" + choice.scanText + "\" is not a scan number";
    const CellScanData2* run = record.cellRun[j].get();
    // A run that is not loaded gives -1, the same as an unknown number, so both end in the same
    // refusal and a negative index never gets stored as a source code.
    const int index = run != nullptr ? run->ScanIndexOfNumber(*choice.scanNumber) : -1;
    if (index < 0) return "Scan " + std::to_string(*choice.scanNumber) + " is not part of the scans for this cell";
    record.SBPerCell = choice.perCell;
    record.syntheticBoundary[j] = index;
    SynBndyFracStore(record, cell, choice, components);
  } else if (choice.sbOn && choice.fromScanFile) {
    record.SBPerCell = choice.perCell;
    record.syntheticBoundary[j] = -2;
    record.syntheticBoundaryInit[j] = choice.initPath;
    SynBndyFracStore(record, cell, choice, components);
  } else if (choice.sbOn && choice.fromConcFile) {
    record.SBPerCell = choice.perCell;
    record.syntheticBoundary[j] = -3;
    record.syntheticBoundaryInit[j] = choice.initPath;
    // Covers every component slot, not just the model's, and holds each ratio at 0; the limits and
    // levels keep their values.
    for (size_t k = 0; k < Index(kControlComponents); ++k) {
      record.synBndyFrac[j][k] = 0.0;
      record.synBndyFracHeld[j][k] = true;
    }
  } else {
    // Also reached when the boundary is on but no source is chosen, which ends as off. Ratios are
    // left in place, so switching on again later finds them.
    if (choice.sbOn) record.SBPerCell = choice.perCell;
    record.syntheticBoundary[j] = -1;
  }

  // Read from the stored code rather than sbOn, because on without a source was stored as off.
  // Switching off unlocks the concentrations but leaves component 1's at the 1.0 set earlier.
  const bool synthetic = record.syntheticBoundary[j] != -1;
  for (int k = 0; k < components; ++k) record.loadConcReadOnly[j][Index(k)] = synthetic;
  if (components > 0 && synthetic) record.loadConc[j][0] = 1.0;
  return std::nullopt;
}

void SynBndyFracStore(ControlFileRecord& record, int cell, const SyntheticBoundaryChoice& choice, int components) {
  const size_t j = Index(cell);
  // The bound protects the fixed arrays when a caller passes a component count it has not limited.
  for (int k = 0; k < std::min(components, kControlComponents); ++k) {
    const size_t kk = Index(k);
    record.synBndyFrac[j][kk] = choice.ratio[kk];
    record.synBndyFracLo[j][kk] = choice.ratioLo[kk];
    record.synBndyFracHi[j][kk] = choice.ratioHi[kk];
    record.synBndyFracFStatCL[j][kk] = choice.ratioFStatCL[kk];
    record.synBndyFracHeld[j][kk] = choice.ratioHeld[kk];
  }
}

}  // namespace brunvel
