// Opening cell data files and scan files from the preprocessor screen.
#include "ui/files/data_files_open.h"

#include "config/preference_set.h"
#include "files/cell_scan_data.h"

namespace brunvel {

int DataFilesOpen(DataFilesScreen& screen, const std::string& title, const std::string& initialFolder,
                  const std::string& filter, const std::string& defaultExtension, const std::string& initialFileName,
                  int mode) {
  DataFilesFields& fields = screen.DataFilesFieldsGet();
  // The set list changes only with a pick: a cancelled picker leaves it with
  // the set of the scans still shown, which its new entry replaces otherwise.
  RunFileChoice experiments;
  const int result = RunFilesBrowse(title, initialFolder, defaultExtension, initialFileName, filter, fields.pick,
                                    experiments, fields.set, mode == kOpenScanFiles);
  if (result != 1) return result;
  screen.ExperimentListSet(experiments);

  if (mode == kOpenCellDataFile) {
    // The file picked is read, also when the folder's list (its names
    // filtered by the preferences' pattern) does not show it.
    CFileInfo picked;
    picked.PathSplit(fields.set.directory + "/" + fields.pick.pickedFileName);
    picked.TypeSet(kSourceRun);
    RunFileChoice cellData;
    CellDataListWithPicked(cellData, picked, fields.pick.pickedFileName);
    screen.CellDataListSet(cellData);
    screen.CellDataReadStart();
  } else if (mode == kOpenScanFiles) {
    RunFileChoice sets;
    ScanFilesPickListAdd(fields.set, sets);
    fields.pickTime = fields.set.runDate;
    screen.ScanSetListSet(sets);
    screen.OnCentDataSelected();
  }
  return result;
}

void CellDataFileBrowse(DataFilesScreen& screen) {
  const std::string folder = screen.DataFilesFieldsGet().cellDataFolder;
  DataFilesOpen(screen, "Cell data files to open", folder.empty() ? thePreferences.defPathData : folder,
                kCellDataFileFilter, "abr", "*.abr", kOpenCellDataFile);
}

void ScanFilesBrowse(DataFilesScreen& screen) {
  const std::string folder = screen.DataFilesFieldsGet().scanFileFolder;
  DataFilesOpen(screen, "Select centrifuge data files to process (^A for all)",
                folder.empty() ? thePreferences.defPathData : folder, kScanFileFilter, "", "", kOpenScanFiles);
}

}  // namespace brunvel
