// The preprocessor screen's handlers of its two "Browse" buttons and of its
// menu items "Open cell data..." and "Open centrifuge data...": pick cell data
// files or scan files and put the pick into the screen's lists. They reach the
// screen only through DataFilesScreen, so they work without the window.
#pragma once

#include <cstdint>
#include <string>

#include "ui/files/run_file_pickers.h"

namespace brunvel {

// The fields of the screen that the pickers read and write.
struct DataFilesFields {
  std::string cellDataFolder;  // where cell data files were last looked for; empty at first
  std::string scanFileFolder;  // where scan files were last looked for; empty at first
  RunFilePick pick;            // experiment path, picked name, date and time folders, extension
  CFileInfo set;               // the screen's current scan-file set record
  int64_t pickTime = 0;        // time of the last scan-file pick (seconds since 1970)
};

// What the pickers need of the screen: its fields, its three lists (each
// replaced whole, with its selection) and its two selection handlers.
class DataFilesScreen {
 public:
  virtual ~DataFilesScreen() = default;
  virtual DataFilesFields& DataFilesFieldsGet() = 0;
  virtual void ExperimentListSet(const RunFileChoice& list) = 0;
  virtual void CellDataListSet(const RunFileChoice& list) = 0;  // the "Cell data" list
  virtual void ScanSetListSet(const RunFileChoice& list) = 0;   // the "Centrifuge" list
  // A cell data file was chosen in the cell-data list: read it.
  virtual void CellDataReadStart() = 0;
  // A scan-file set was chosen in the scan-file set list.
  virtual void OnCentDataSelected() = 0;
};

// Modes of DataFilesOpen.
inline constexpr int kOpenCellDataFile = 1;
inline constexpr int kOpenScanFiles = 2;

// Picks files (several in mode kOpenScanFiles, whose set list is emptied
// first) and on OK fills the screen's lists: mode kOpenCellDataFile lists the
// pick's folder in the cell-data list with the picked file selected and starts
// reading it; mode kOpenScanFiles adds the "List of files" entry of the pick
// and selects it. Returns the dialog's result (1 for OK, 2 for Cancel).
int DataFilesOpen(DataFilesScreen& screen, const std::string& title, const std::string& initialFolder,
                  const std::string& filter, const std::string& defaultExtension, const std::string& initialFileName,
                  int mode);

// The "Browse" handlers: start in the screen's folder of that kind of file,
// or in the default user data directory when it is empty.
void CellDataFileBrowse(DataFilesScreen& screen);
void ScanFilesBrowse(DataFilesScreen& screen);

}  // namespace brunvel
