// The data rows of the fit analysis page without widgets: the list of cell
// data files offered to the rows, the rows read back into the control data
// (a chain head's loading concentrations reaching its hidden members), runs
// marked as one physical cell, a data file chosen for a row, a data set
// removed with every later one moved up, and the model's default limits of
// a new data set.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/file_info.h"
#include "screens/control/control_screen_model.h"

namespace brunvel {

inline constexpr int kAnalysisPageRows = 10;
inline constexpr int kAnalysisPageColumns = 4;
inline constexpr int kMaxDataFiles = 999;
inline constexpr int kDataRowsFirstMax = kControlDataSets - kAnalysisPageRows;  // 22

// Data set 1 of a simulation names the run the simulation makes
// ("simulated.abr" in a folder of the run's date and time) before it exists:
// no data row shows it, and a fit set up from the simulation drops it.
bool SimulatedRunStandIn(int dataSet, const CFileInfo& file);

// Edit identifiers of visible row r.
inline constexpr int kRowMeniscusEdit = 1088, kRowNumber = 1098, kRowFitFromEdit = 1108, kRowFitToEdit = 1118,
                     kRowBaseEdit = 1140, kRowFileBox = 1172, kRowDescriptionEdit = 1194, kRowYOffsetEdit = 3035,
                     kRowLoadConcEdit = 2800;

// One cell data file the rows may offer: the data sets whose boxes list it
// are the bits of its dataSetMask.
struct DataFileEntry {
  std::shared_ptr<CFileInfo> file;
  bool fromBrowse = false;
};

class DataFileList {
 public:
  // False, with nothing added, when the list already holds 999 files.
  bool Append(DataFileEntry entry);
  // The entries data set `dataSet`'s box lists, in order.
  std::vector<DataFileEntry> ForDataSet(int dataSet) const;
  // Data set `dataSet` was removed: its bit goes and the higher ones move down.
  void DataSetRemove(int dataSet);
  std::vector<DataFileEntry> entries;
};

// The page's own per-row state.
struct AnalysisRowState {
  AnalysisRowState() {
    listsFolder.fill(true);
    selIndex.fill(-1);
  }
  std::array<bool, kControlDataSets> listsFolder;  // false for a data set whose file came from Browse
  std::array<int32_t, kControlDataSets> selIndex;  // selected item of each data set's box
  int savedFirstRow = 0, focusRow = -1;
  int savedFirstColumn = 0, focusColumn = -1;
};

// The visible rows first..last read back into the control data, with each
// box's selection (boxSelection[r] of visible row r). A chain head's loading
// concentrations also go to every following member of its chain not shown.
void RowsToControlData(ControlScreenModel& screen, AnalysisRowState& state, int first, int last,
                       const std::array<int, kAnalysisPageRows>& boxSelection);

// The loading concentrations of data set `to` follow those of `from`
// (locked and held; shown copies of the visible texts).
void AnalysisRowCopy(ControlFileRecord& c, ControlScreenView* view, int from, int to);
// Data set cell's loading concentrations are its own: locked only for a
// constant ratio beyond the first data set.
void AnalysisRowReadOnlySet(ControlFileRecord& c, ControlScreenView* view, int cell);

// A click on the number of data set cell: links it to the head of the chain
// above, or makes a linked one a distinct cell again. Nothing for data set 0.
void RunNumberClick(ControlFileRecord& c, ControlScreenView* view, int cell);

// A constant ratio of component comp in every data set, or none: on, data
// set 0's value goes to data sets 1..31, locked and held; off, those fields
// are editable again except in linked data sets.
void ConstantRatioSet(ControlFileRecord& c, ControlScreenView* view, int comp, bool on);

// The refusal of a file for data set cell while the one before has none.
std::optional<std::string> DataFileChoiceRefusal(const ControlFileRecord& c, int cell);
// Data set cell takes entry `index` of its box's list: the types and units
// of data set 0, the file, and the boxes that list it (a browsed file only its
// own row's; a folder file every row's).
bool DataFileTake(ControlFileRecord& c, DataFileList& list, AnalysisRowState& state, int cell, int index);
// The model's default limits of each component entered in mol/L, divided by
// the component's molar mass.
void DataSetDefaultLimitsSet(ControlScreenModel& screen, int cell);
// A multi-wavelength data set's spectra: each species spectrum the run carries
// gives its file to the species of the same name, and every wavelength of the
// run is fitted. Nothing for a run of one wavelength.
void DataSetSpectraTake(ControlFileRecord& c, int cell);

// The message that refuses a file taken with Browse at 32 data sets.
std::string BrowseLimitMessage();
// A file taken with Browse for data set n: listed only in n's box.
DataFileEntry BrowsedFileEntry(const std::string& path, int n, int64_t lastWriteTime);

// Removes data set cell: a chain it heads passes to the next data set, and
// every per-data-set setting of the later data sets moves up one place
// (links renumbered); the last slot is emptied. The page's row state and
// the file list's boxes move with them.
void DataSetShiftUp(ControlFileRecord& c, AnalysisRowState& state, DataFileList& list, int cell);

}  // namespace brunvel
