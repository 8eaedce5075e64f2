// The analysis page's data rows against the control data.
#include "screens/control/analysis_rows.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <fmt/printf.h>

#include "files/cell_scan_data.h"
#include "util/value_text_formats.h"

namespace brunvel {
namespace {

// Moves data between the analysis page's rows and the control record, and keeps the record
// consistent when runs are linked, chosen or deleted. RowsToControlData reads the texts of visible
// rows into the record, while the linking and ratio functions write locks and texts back through
// an optional view. Rows and columns are offsets from firstRow and firstComponent, so functions
// that touch widgets check that the field is on the page. DataFileList keeps one bit per data set
// for each file, and those bits must move together with the record's arrays when a data set is
// removed.
bool InRange(int cell) { return cell >= 0 && cell < kControlDataSets; }

// The mask is stored signed but handled unsigned, so that data set 31 can use the top bit and
// right shifts bring in zeros. The entry must have a file record.
uint32_t Mask(const DataFileEntry& entry) { return static_cast<uint32_t>(entry.file->dataSetMask); }
void MaskSet(DataFileEntry& entry, uint32_t mask) { entry.file->dataSetMask = static_cast<int32_t>(mask); }

// Moves the entries cell+1..n-1 of a per-data-set array one place up.
template <class Array>
void ShiftUp(Array& a, int cell, int n) {
  // Runs upwards so that each entry is read before it is overwritten. For cell 1 of 4, entry 2
  // goes to 1 and 3 goes to 2. Slot 3 is left over and the caller has to clear it.
  for (int d = cell; d + 1 < n; ++d) a[static_cast<size_t>(d)] = std::move(a[static_cast<size_t>(d) + 1]);
}

// For arrays indexed by species first and data set second: the shift is repeated inside each
// species' row.
template <class Array>
void ShiftUpPerSpecies(Array& a, int cell, int n) {
  for (auto& perSet : a) ShiftUp(perSet, cell, n);
}

}  // namespace

// Only the first data set can qualify, by either its scan file name or its base name.
bool SimulatedRunStandIn(int dataSet, const CFileInfo& file) {
  return dataSet == 0 && (file.ScanFileName(0) == "simulated" || file.baseName == "simulated");
}

bool DataFileList::Append(DataFileEntry entry) {
  // Refusing an entry without a file record lets the mask functions use the pointer unchecked.
  if (!entry.file || entries.size() >= static_cast<size_t>(kMaxDataFiles)) return false;
  entries.push_back(std::move(entry));
  return true;
}

// Keeps the list's order, so a position in the result can serve as the selection index that
// DataFileTake expects. The copies still point to the same file records.
std::vector<DataFileEntry> DataFileList::ForDataSet(int dataSet) const {
  std::vector<DataFileEntry> listed;
  if (!InRange(dataSet)) return listed;
  for (const DataFileEntry& entry : entries)
    if ((Mask(entry) >> dataSet) & 1u) listed.push_back(entry);
  return listed;
}

// Takes the data set's bit out of each mask and closes the gap, matching the one-place shift of
// the record's arrays.
void DataFileList::DataSetRemove(int dataSet) {
  if (!InRange(dataSet)) return;
  const uint32_t below = (1u << dataSet) - 1u;
  for (DataFileEntry& entry : entries) {
    const uint32_t mask = Mask(entry);
    // Bits above the removed one move down by one. Removing data set 2 from binary 1101 keeps 0001
    // from below and gets 0100 from above, together 0101. Data set 31 has nothing above it, and
    // shifting 32 bits by 32 would be undefined.
    const uint32_t above = dataSet < 31 ? (mask >> (dataSet + 1)) << dataSet : 0u;
    MaskSet(entry, (mask & below) | above);
  }
}

// Only rows that are both in first..last and on the page are read; other data sets keep their
// stored values, apart from linked runs that are off the page.
void RowsToControlData(ControlScreenModel& screen, AnalysisRowState& state, int first, int last,
                       const std::array<int, kAnalysisPageRows>& boxSelection) {
  ControlFileRecord& c = screen.record();
  state.savedFirstRow = c.firstRow;
  const auto text = [&screen](int id) { return screen.ViewText(ControlPage::kAnalysis, id); };
  for (int cell = std::max(first, 0); cell <= last && cell < kControlDataSets; ++cell) {
    const int row = cell - c.firstRow;
    if (row < 0 || row >= kAnalysisPageRows) continue;
    const size_t d = static_cast<size_t>(cell);
    // Without an own radius the text is the preprocessor's number, which must not be stored as if
    // it were the data set's.
    c.meniscus[d] = c.meniscusGiven[d] ? TextToDouble(text(kRowMeniscusEdit + row)) : NO_VALUE;
    c.base[d] = c.baseGiven[d] ? TextToDouble(text(kRowBaseEdit + row)) : NO_VALUE;
    state.selIndex[d] = boxSelection[static_cast<size_t>(row)];
    c.fitRangeStart[d] = TextToDouble(text(kRowFitFromEdit + row));
    c.fitRangeEnd[d] = TextToDouble(text(kRowFitToEdit + row));
    for (int column = 0; column < kAnalysisPageColumns; ++column) {
      const int comp = c.firstComponent + column;
      if (comp >= kControlComponents) break;
      const size_t k = static_cast<size_t>(comp);
      const double value = TextToDouble(text(kRowLoadConcEdit + 4 * row + column));
      c.loadConc[d][k] = value;
      // Only the first run of a chain passes its value on; a linked run just stores its own text.
      if (c.masterCell[d] >= 0) continue;
      // The chain's members below the shown rows take the head's value.
      for (int member = cell + 1; member < std::min(c.numDataSets, kControlDataSets) && c.masterCell[static_cast<size_t>(member)] >= 0;
           ++member) {
        const int memberRow = member - c.firstRow;
        // Members on the page have a text field of their own, so only those scrolled out of sight
        // are filled in here.
        if (memberRow < 0 || memberRow >= kAnalysisPageRows) c.loadConc[static_cast<size_t>(member)][k] = value;
      }
    }
    c.yOffset[d] = TextToDouble(text(kRowYOffsetEdit + row));
  }
}

// Locks and holds all components of the target run, including those off the page. The record's
// concentrations are not written here: the copied text reaches them when RowsToControlData reads
// the row.
void AnalysisRowCopy(ControlFileRecord& c, ControlScreenView* view, int from, int to) {
  if (!InRange(from) || !InRange(to)) return;
  const int fromRow = from - c.firstRow, toRow = to - c.firstRow;
  for (int comp = 0; comp < kControlComponents; ++comp) {
    c.loadConcReadOnly[static_cast<size_t>(to)][static_cast<size_t>(comp)] = true;
    c.loadConcHeld[static_cast<size_t>(to)][static_cast<size_t>(comp)] = true;
    const int column = comp - c.firstComponent;
    // Both rows must be visible, since the text is taken from one widget and put into another.
    const bool shown = view && column >= 0 && column < kAnalysisPageColumns && fromRow >= 0 &&
                       fromRow < kAnalysisPageRows && toRow >= 0 && toRow < kAnalysisPageRows;
    if (!shown) continue;
    const int target = kRowLoadConcEdit + 4 * toRow + column;
    view->TextSet(ControlPage::kAnalysis, target, view->Text(ControlPage::kAnalysis, kRowLoadConcEdit + 4 * fromRow + column));
    view->ReadOnlySet(ControlPage::kAnalysis, target, true);
  }
}

// Restores the locks that a run has without a link, which depend on the constant ratio alone. Held
// flags are left as they are.
void AnalysisRowReadOnlySet(ControlFileRecord& c, ControlScreenView* view, int cell) {
  if (!InRange(cell)) return;
  const int row = cell - c.firstRow;
  for (int comp = 0; comp < kControlComponents; ++comp) {
    // Data set 0 stays editable because it is the source of a constant ratio's value.
    const bool locked = cell > 0 && c.constantRatio[static_cast<size_t>(comp)];
    c.loadConcReadOnly[static_cast<size_t>(cell)][static_cast<size_t>(comp)] = locked;
    const int column = comp - c.firstComponent;
    if (view && column >= 0 && column < kAnalysisPageColumns && row >= 0 && row < kAnalysisPageRows)
      view->ReadOnlySet(ControlPage::kAnalysis, kRowLoadConcEdit + 4 * row + column, locked);
  }
}

void RunNumberClick(ControlFileRecord& c, ControlScreenView* view, int cell) {
  // The first run has none above it to be linked to.
  if (cell <= 0 || cell >= kControlDataSets) return;
  const size_t d = static_cast<size_t>(cell);
  if (c.masterCell[d] < 0) {
    // The link names the first run of the chain, not the run just above. If run 2 is already
    // linked to run 1, clicking run 3 walks past run 2 and stores index 0.
    int head = cell - 1;
    while (head > 0 && c.masterCell[static_cast<size_t>(head)] >= 0) --head;
    c.masterCell[d] = head;
    AnalysisRowCopy(c, view, head, cell);
  } else {
    c.masterCell[d] = -1;
    AnalysisRowReadOnlySet(c, view, cell);
  }
}

void ConstantRatioSet(ControlFileRecord& c, ControlScreenView* view, int comp, bool on) {
  if (comp < 0 || comp >= kControlComponents) return;
  const size_t k = static_cast<size_t>(comp);
  c.constantRatio[k] = on;
  const int column = comp - c.firstComponent;
  const bool columnShown = view && column >= 0 && column < kAnalysisPageColumns;
  const int firstRow = c.firstRow;
  // The number typed in the first row may not be in the record yet, so it is fetched before being
  // copied to the other data sets. This is possible only while that row and the column are on the
  // page.
  if (on && columnShown && firstRow == 0)
    c.loadConc[0][k] = TextToDouble(view->Text(ControlPage::kAnalysis, kRowLoadConcEdit + column));
  // Covers all data set slots, not only those in use, and skips data set 0 as the source.
  for (int cell = 1; cell < kControlDataSets; ++cell) {
    const size_t d = static_cast<size_t>(cell);
    const bool linked = c.masterCell[d] >= 0;
    if (on) {
      c.loadConc[d][k] = c.loadConc[0][k];
      // Switching the ratio on locks and holds the value; switching it off below lifts only the
      // lock.
      c.loadConcReadOnly[d][k] = c.loadConcHeld[d][k] = true;
    } else if (!linked) {
      c.loadConcReadOnly[d][k] = false;
    }
    const int row = cell - firstRow;
    if (!columnShown || row < 0 || row >= kAnalysisPageRows) continue;
    const int id = kRowLoadConcEdit + 4 * row + column;
    if (on) view->TextSet(ControlPage::kAnalysis, id, DoubleTextCompact(c.loadConc[d][k], 6));
    view->ReadOnlySet(ControlPage::kAnalysis, id, c.loadConcReadOnly[d][k]);
  }
}

// Files must be chosen without gaps, so a data set is refused while the one before it has no file.
// The first one is never refused.
std::optional<std::string> DataFileChoiceRefusal(const ControlFileRecord& c, int cell) {
  if (cell <= 0 || cell >= kControlDataSets || !c.cellFile[static_cast<size_t>(cell) - 1].baseName.empty())
    return std::nullopt;
  // The index counts from 0, so cell is also the previous data set's number counted from 1: index
  // 2 asks for #2 before #3.
  return fmt::sprintf("Before you can select data set #%d, you have to select #%d", cell + 1, cell);
}

// The index refers to the list filtered for this data set, not to the whole file list.
bool DataFileTake(ControlFileRecord& c, DataFileList& list, AnalysisRowState& state, int cell, int index) {
  if (!InRange(cell)) return false;
  const size_t d = static_cast<size_t>(cell);
  // Done before the index is checked, so the data set takes over the first one's types and units
  // even when no file is chosen.
  c.loadConcType[d] = c.loadConcType[0];
  c.loadConcUnits[d] = c.loadConcUnits[0];
  const std::vector<DataFileEntry> listed = list.ForDataSet(cell);
  if (index < 0 || index >= static_cast<int>(listed.size())) return false;
  DataFileEntry chosen = listed[static_cast<size_t>(index)];  // shares the list's file record
  state.selIndex[d] = index;
  // Copies the file record's contents, so later mask changes in the list do not reach the control
  // record.
  c.cellFile[d] = *chosen.file;
  // A browsed file is read again, even one a run is still loaded from: it may have changed on disk.
  c.cellRun[d].reset();
  const uint32_t bit = 1u << cell;
  if (chosen.fromBrowse) {
    MaskSet(chosen, Mask(chosen) | bit);
  } else {
    // Files that were not browsed for are offered as a group, so all of them are marked for this
    // data set, not just the chosen one.
    for (DataFileEntry& entry : list.entries)
      if (!entry.fromBrowse) MaskSet(entry, Mask(entry) | bit);
  }
  return true;
}

// Converts the model's concentration ranges into molar limits, and so needs a molar mass row.
// Components in weight units keep the limits they have.
void DataSetDefaultLimitsSet(ControlScreenModel& screen, int cell) {
  ControlFileRecord& c = screen.record();
  if (!InRange(cell) || c.paramRowM < 0) return;
  const ModelRecord& model = screen.currentModel();
  const int components = std::clamp(model.componentCount, 0, kControlComponents);
  const size_t d = static_cast<size_t>(cell);
  for (int comp = 0; comp < components; ++comp) {
    const size_t k = static_cast<size_t>(comp);
    const int species = c.component[k];
    if (species < 0 || c.loadConcUnits[d][k] != 1) continue;
    const double m = screen.MolParValueGet(c.paramRowM, species, 0, 0, true);
    // An unknown or zero mass cannot be divided by, so the present limits stay.
    if (m == NO_VALUE || m == 0.0) continue;
    // A range end of 0.5 with a molar mass of 50000 becomes 0.00001 mol/L.
    c.loadConcLo[d][k] = model.loadConcentrations[k].rangeLow / m;
    c.loadConcHi[d][k] = model.loadConcentrations[k].rangeHigh / m;
  }
}

std::string BrowseLimitMessage() {
  return "You already have the maximum of " + std::to_string(kControlDataSets) +
         " run files; you must delete one of them if you want select another";
}

DataFileEntry BrowsedFileEntry(const std::string& path, int n, int64_t lastWriteTime) {
  DataFileEntry entry;
  entry.file = std::make_shared<CFileInfo>();
  entry.file->PathSplit(path);
  entry.file->sourceKind = 8;
  // The new entry is listed for data set n alone. An n out of range gives an empty mask, which
  // also avoids shifting by an invalid amount.
  entry.file->dataSetMask = InRange(n) ? static_cast<int32_t>(1u << n) : 0;
  entry.file->lastWriteTime = lastWriteTime;
  entry.fromBrowse = true;
  return entry;
}

// Deletes data set cell by moving the later ones up. numDataSets must still include the deleted
// one, since it decides which slot is cleared at the end, and it is not reduced here.
void DataSetShiftUp(ControlFileRecord& c, AnalysisRowState& state, DataFileList& list, int cell) {
  const int n = std::min(c.numDataSets, kControlDataSets);
  if (cell < 0 || cell >= n) return;
  // When the first run of a chain goes, the next one takes over as first and loses its link. This
  // has to happen before the shift, while the indexes still have their old meaning.
  if (c.masterCell[static_cast<size_t>(cell)] < 0 && cell + 1 < n && c.masterCell[static_cast<size_t>(cell) + 1] >= 0)
    c.masterCell[static_cast<size_t>(cell) + 1] = -1;
  c.cellRun[static_cast<size_t>(cell)].reset();

  ShiftUp(c.cellFile, cell, n);
  ShiftUp(c.cellRun, cell, n);
  ShiftUp(c.runDescription, cell, n);
  ShiftUp(c.avgTemperature, cell, n);
  ShiftUp(c.fitRangeStart, cell, n);
  ShiftUp(c.fitRangeEnd, cell, n);
  ShiftUp(c.scansToFit, cell, n);
  ShiftUp(c.wavelengthsToFit, cell, n);
  ShiftUp(c.weighting, cell, n);
  ShiftUp(c.nSpacings, cell, n);
  ShiftUp(c.fractDist, cell, n);
  ShiftUp(c.gridDens, cell, n);
  for (auto* a : {&c.meniscus, &c.meniscusLo, &c.meniscusHi, &c.base, &c.baseLo, &c.baseHi, &c.meniscusFStatConfLev,
                  &c.baseFStatConfLev, &c.yOffset, &c.yOffsetLo, &c.yOffsetHi, &c.yOffsetFStatConfLev})
    ShiftUp(*a, cell, n);
  for (auto* a : {&c.meniscusGiven, &c.baseGiven, &c.meniscusHeld, &c.meniscusLog, &c.baseHeld, &c.baseLog,
                  &c.yOffsetHeld, &c.yOffsetLog, &c.meniscusReadOnly, &c.baseReadOnly, &c.yOffsetReadOnly,
                  &c.meniscusFromFit, &c.baseFromFit, &c.yOffsetFromFit})
    ShiftUp(*a, cell, n);
  ShiftUp(c.syntheticBoundary, cell, n);
  ShiftUp(c.syntheticBoundaryInit, cell, n);
  // These arrays are indexed by data set first, so one move carries all components of a data set.
  for (auto* a : {&c.synBndyFrac, &c.synBndyFracLo, &c.synBndyFracHi, &c.synBndyFracFStatCL, &c.loadConc,
                  &c.loadConcLo, &c.loadConcHi, &c.loadConcFStatConfLev})
    ShiftUp(*a, cell, n);
  for (auto* a : {&c.synBndyFracHeld, &c.synBndyFracFromFit, &c.loadConcHeld, &c.loadConcLog, &c.loadConcReadOnly,
                  &c.loadConcDerived, &c.loadConcFromFit})
    ShiftUp(*a, cell, n);
  ShiftUp(c.loadConcType, cell, n);
  ShiftUp(c.loadConcUnits, cell, n);
  ShiftUpPerSpecies(c.extCoeffPath, cell, n);
  for (auto* a : {&c.molParCell, &c.molParCellLo, &c.molParCellHi, &c.molParCellFStatConfLev}) ShiftUpPerSpecies(*a, cell, n);
  for (auto* a : {&c.molParCellHeld, &c.molParCellLog, &c.molParCellDerived, &c.molParCellFromFit})
    ShiftUpPerSpecies(*a, cell, n);
  // Links name the chain's first data set, which moved up with the others.
  ShiftUp(c.masterCell, cell, n);
  // Links beyond the deleted index drop by one: after deleting 2, a link to 5 becomes 4. A link
  // equal to the deleted index stays, because the chain's new first run has just moved into that
  // slot.
  for (int d = cell; d + 1 < n; ++d)
    if (c.masterCell[static_cast<size_t>(d)] > cell) --c.masterCell[static_cast<size_t>(d)];
  ShiftUp(state.listsFolder, cell, n);
  ShiftUp(state.selIndex, cell, n);

  // The last slot still holds what the shift left there, or the deleted data set itself when that
  // was the last. It is emptied so that no file, run or link remains.
  const size_t last = static_cast<size_t>(n - 1);
  c.cellRun[last].reset();
  c.cellFile[last].Clear();
  c.masterCell[last] = -1;
  state.listsFolder[last] = true;
  state.selIndex[last] = -1;
  // The file masks lose the same position, so each remaining file stays listed for the data set it
  // belonged to.
  list.DataSetRemove(cell);
}

// Takes the extinction spectra and wavelengths from the run already loaded for the data set.
// Without a run, or with a single wavelength run, nothing changes.
void DataSetSpectraTake(ControlFileRecord& c, int cell) {
  if (cell < 0 || cell >= kControlDataSets) return;
  const size_t d = static_cast<size_t>(cell);
  const CellScanData2* run = c.cellRun[d].get();
  if (run == nullptr || !run->IsMultiWavelength()) return;
  // Clamped because the count comes from the loaded data and indexes a fixed array.
  const int spectra = std::clamp(run->nDeconvSpecies, 0, CellScanData2::kMaxDeconvSpecies);
  for (int k = 0; k < spectra; ++k) {
    const DeconvSpecies& spectrum = run->deconvSpecies[k];
    // The name is a fixed character array that may fill its whole size without a closing zero, so
    // its length is bounded by that size.
    const std::string name(spectrum.name, strnlen(spectrum.name, sizeof spectrum.name));
    // Each species slot with the same name receives the path; an empty name is skipped so that it
    // cannot match unnamed slots.
    for (size_t s = 0; s < c.speciesName.size(); ++s)
      if (!name.empty() && c.speciesName[s] == name)
        c.extCoeffPath[s][d] = std::string(spectrum.extCoeffPath, strnlen(spectrum.extCoeffPath, sizeof spectrum.extCoeffPath));
  }
  ControlBitSet& wavelengths = c.wavelengthsToFit[d];
  const int count = std::max(run->WavelengthCount(), 0);
  // The set is sized to this run's wavelengths first, then each one is selected for fitting,
  // replacing any earlier choice.
  wavelengths.Reset(count);
  for (int w = 0; w < count; ++w) wavelengths.Set(w);
}

}  // namespace brunvel
