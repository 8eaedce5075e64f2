// Keeping a dc/dt or WDA analysis: OK writes the screen's settings to a .dbc
// control file beside the experiment and records it in the recent list;
// "Last" reads the newest one back, reloads its cell data file and computes
// again, setting the stored scans, WDA radii, smoothing, s* step, averaging
// range and dc/dt zero.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "config/preference_set.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/regular_file_open.h"
#include "core/data/services/whole_file_writer.h"
#include "files/file_exception_text.h"
#include "files/recent_file_list.h"
#include "screens/dcdt/dcdt_control_file.h"
#include "screens/dcdt/dcdt_paths.h"
#include "ui/controls/combo_box_file.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/files/run_file_pickers.h"
#include "util/tracked_files.h"

namespace brunvel {

void CdcdtDlg::ControlValuesGet(DcdtControlValues& v) {
  const QString smoothing = Edit(kSmoothingPercentEdit)->text();
  v = screen_.ControlValuesOf(experimentPath_, cellDataPath_,
                              smoothing.isEmpty() ? NO_VALUE : std::atof(smoothing.toStdString().c_str()), logPlot_);
  v.interpolate = interpolateCheck_->isChecked();
}

bool CdcdtDlg::ControlFileSave() {
  DcdtControlValues values;
  ControlValuesGet(values);
  const std::string folder = experimentPath_.empty() ? cellDataFile_.directory : experimentPath_;
  const std::string path = folder + "/" + DcdtControlFileName(cellDataFile_.ScanFileName(0));
  // The file's texts cannot hold these characters: such a key would be left out.
  for (const std::string* text : {&values.cellDataFile, &values.experimentPath}) {
    if (text->find_first_of("\"\r\n") != std::string::npos) {
      CoreMessageShow(PromptIcon::Error, "Control file " + path + " could not be written: the path " + *text +
                                             " holds a double quote or a line break.");
      return false;
    }
  }
  const WholeFileResult written = WriteFileWhole(path, DcdtControlFileText(path, values));
  if (!written.ok) {
    CoreMessageShow(PromptIcon::Error, "Control file " + path + " could not be written: " + written.error);
    return false;
  }
  controlFilePath_ = path;
  RecentFilesUpdate(kRecentDcdtControlFilesList, "", path, values.doWide ? 'W' : 'D', 0, nullptr);
  return true;
}

void CdcdtDlg::OnLast() {
  SessionLogWrite(true, "dc/dt LastControlFile");
  std::vector<RecentFileEntry> entries;
  RecentFilesRead(kRecentDcdtControlFilesList, entries);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (it->kind != 'D' && it->kind != 'W') continue;
    ControlFileLoad(it->path);
    return;
  }
  CoreMessageShow(PromptIcon::Information, "There is no dc/dt control file in the list of recent files.");
}

void CdcdtDlg::ControlFileLoad(const std::string& path) {
  if (Busy()) return;
  std::ifstream file;
  if (int error = 0; !RegularFileOpen(file, path, error)) {
    CoreMessageShow(PromptIcon::Error, "\nControl file " + path + "\n" +
                                           (RefusalSentence(error).empty()
                                                ? FileExceptionCauseText(FileExceptionCauseFromErrno(error))
                                                : RefusalSentence(error)));
    return;
  }
  // What the file does not name keeps the screen's value.
  DcdtControlValues v;
  ControlValuesGet(v);
  // A file without the header line is read as format version 0; one that names no data is of no use.
  DcdtControlFileRead(file, path, v);
  if (v.cellDataFile.empty()) {
    CoreMessageShow(PromptIcon::Error, path + " is not a dc/dt control file that names a cell data file.");
    return;
  }
  // The cell data file's own folder is the experiment, whatever the file says.
  const std::filesystem::path data(v.cellDataFile);
  experimentPath_ = data.parent_path().string();
  experimentEdit_->setText(
      QString::fromStdString(PathInsideFolder(experimentPath_, thePreferences.actualPathData).value_or("")));
  CFileInfo chosen;
  chosen.PathSplit(v.cellDataFile);
  chosen.TypeSet(8);  // a cell data file
  CellDataComboShowPicked(*cellCombo_, chosen, data.filename().string());
  logPlot_ = v.logPlot;
  screen_.LogBase10Set(v.logBase10);
  logRadio_->setChecked(logPlot_);
  linearRadio_->setChecked(!logPlot_);
  interpolateCheck_->setChecked(v.interpolate);
  flotationCheck_->setChecked(v.flotation);
  screen_.FlotationChoiceSet(v.flotation);
  // The mode is set without the reload a mode change starts: the file is opened below.
  dataLoaded_ = false;
  screen_.ModeSet(v.doWide);
  wideRadio_->setChecked(v.doWide);
  dcdtRadio_->setChecked(!v.doWide);
  ModeControlsShow();
  pending_ = {v.smoothPct,
              v.userChoseDeltaS ? v.ds : 0,
              v.dcdt0,
              {v.xAvgRange0, v.xAvgRange1},
              v.numScansTaken,
              v.scansToFit,
              v.nRadialPoints,
              std::vector<double>(v.radialPoints.begin(), v.radialPoints.end()),
              std::vector<bool>(v.radialPlotOn.begin(), v.radialPlotOn.end())};
  // A file that is not read again leaves nothing pending for a later one.
  if (CellDataFileOpen(0, false) != kOpenStarted) pending_ = {};
}

}  // namespace brunvel
