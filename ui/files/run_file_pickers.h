// Picking cell data files or centrifuge scan files with the open-file dialog
// (through the prompt service, so tests answer it) and turning the pick into
// the experiment-folder list and the run-file lists of the screens.
#pragma once

#include <string>

#include "config/run_folder_scan.h"
#include "files/file_info.h"

class CComboBoxFile;

namespace brunvel {

// Dialog filters as pairs of description and patterns joined by "|", ending
// with "||".
extern const char* const kCellDataFileFilter;
extern const char* const kScanFileFilter;
// The same filter in the form of the Qt file dialog: "Description (*.a *.b);;...".
std::string FileDialogFilterText(const std::string& pairs);

// A run-file list with its selected entry (-1: none).
struct RunFileChoice {
  RunFileList entries;
  int selected = -1;
};

// What a pick gives besides the set record.
struct RunFilePick {
  std::string pickedFileName;  // name and extension
  std::string dateFolder;      // empty when the layout is not recognised
  std::string timeFolder;
  std::string extension;       // with its dot, as the name has it
  std::string experimentPath;  // data root/experiment, empty when not recognised
};

// Shows the open-file dialog (with multi-select, one that picks several
// files). Cancel returns 2 and changes nothing. On OK: the set's names (with
// multi-select: the picked path, or for several files their folder followed
// by their names in ascending byte order), its folder, the pick's
// fields; when the folder lies in the experiment layout the data root in use
// becomes its root, `experiments` lists the root's folders with the experiment
// selected. Returns 1.
int RunFilesBrowse(const std::string& title, const std::string& initialFolder, const std::string& defaultExtension,
                   const std::string& initialFileName, const std::string& filter, RunFilePick& pick,
                   RunFileChoice& experiments, CFileInfo& set, bool multiSelect);

// Turns a scan-file pick into the scan-set list: the set's folder and first
// name (a single picked path is split; several names lose their leading
// folder), its run time now, and the entry "List of files", selected, with a
// copy of the set whose data kind follows its first name. The set itself
// becomes kind 1.
void ScanFilesPickListAdd(CFileInfo& set, RunFileChoice& setList);

// Lists the cell data files of the record's folder into `list`, selecting the
// entry named `fileName` exactly.
void RunFilesComboFill(RunFileChoice& list, const CFileInfo& record, const std::string& fileName);

// Lists the cell data files of the record's folder into `list` with the one
// named `fileName` selected. A picked file whose name the cell data pattern
// does not take is still the user's choice: it is added at the end, selected,
// carrying the record.
void CellDataListWithPicked(RunFileChoice& list, const CFileInfo& record, const std::string& fileName);

// CellDataListWithPicked, shown in `combo`.
void CellDataComboShowPicked(CComboBoxFile& combo, const CFileInfo& record, const std::string& fileName);

}  // namespace brunvel
