// The data rows of the control screen: a data set's cell data file loaded
// into its row (description, radii, averaged temperature, run type), read
// only when no run of that file is loaded yet; a row cleared, and the file
// choices each row's box offers.
#include "ui/control/fit_params_dlg.h"

#include <QComboBox>

#include <algorithm>
#include <cstring>
#include <span>

#include "config/file_type_list.h"
#include "config/preference_set.h"
#include "config/run_folder_scan.h"
#include "core/data/services/prompt_services.h"
#include "files/cell_data_file_reader.h"
#include "files/control/data_set_geometry.h"
#include "screens/control/analysis_rows.h"
#include "screens/preprocessor/preprocessor_texts.h"
#include "screens/preprocessor/scan_selection.h"
#include "ui/controls/keyboard_list.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_pages.h"
#include "ui/preprocessor/analysis_scan_choice.h"
#include "util/tracked_files.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

constexpr int kEmptyScanPoints = 20;
constexpr size_t kMaxFileChoices = 999;

// The name a row's box shows for a file: its first scan's, or a cell data file's own.
std::string ShownFileName(const CFileInfo& file) {
  const std::string scan = file.ScanFileName(0);
  return (scan.empty() ? file.baseName : scan) + "." + file.extension;
}

std::string RadiusText(double x) { return x < 0.0 || x == NO_VALUE ? "" : DoubleTextCompact6(x); }

// The data set's stored scan choice as one flag per scan of the run; a data
// set without one starts from the scans the preprocessor stored as plotted.
void ScanChoiceApply(const ControlBitSet& bits, CellScanData2& run) {
  if (bits.bitCount > 0) {
    run.SelectionSet(bits.Flags(static_cast<int>(run.scans.size())));
    return;
  }
  std::vector<bool> selected(run.scans.size(), false);
  for (size_t s = 0; s < selected.size() && s < static_cast<size_t>(CellInfo::kScansToPlotBits); ++s)
    selected[s] = (run.cellInfo.scansToPlot[s / 32] >> (s % 32)) & 1u;
  run.SelectionSet(selected);
}

// The preprocessor's question for a scan of too few points: true when the
// user marks it unusable.
bool EmptyScanAsk(int scanNumber, int points) {
  return CoreYesNo(EmptyScanQuestionText(scanNumber, points), PromptIcon::Warning);
}

}  // namespace

void CFitParamsDlg::DataRowClear(int dataSet) {
  ControlFileRecord& c = Record();
  c.runDescription[static_cast<size_t>(dataSet)].clear();
  const int row = dataSet - c.firstRow;
  if (row < 0 || row >= kAnalysisRows) return;
  for (int id : {kRowDescriptionEdit, kRowMeniscusEdit, kRowBaseEdit, kRowFitFromEdit, kRowFitToEdit, kRowYOffsetEdit})
    TextSet(ControlPage::kAnalysis, id + row, "");
  for (int col = 0; col < kLoadConcColumns; ++col) TextSet(ControlPage::kAnalysis, kLoadConcEditId + 4 * row + col, "");
}

int CFitParamsDlg::RunTypeCheck(int dataSet, bool clear) {
  ControlFileRecord& c = Record();
  const size_t i = static_cast<size_t>(dataSet);
  const int row = dataSet - c.firstRow;
  const bool visible = row >= 0 && row < kAnalysisRows;
  if (clear) {
    DataRowClear(dataSet);
    c.meniscusGiven[i] = c.baseGiven[i] = false;
    c.cellRun[i].reset();
    return 0;
  }
  const CFileInfo& file = c.cellFile[i];
  const std::string path = file.directory + "/" + file.baseName + (file.extension.empty() ? "" : "." + file.extension);
  // A cell data file can be tens of MB: a run still loaded from it is taken
  // as it is, with the bad-scan marks the user gave it since.
  std::shared_ptr<CellScanData2> run = file.baseName.empty() ? nullptr : model_.RunReadFrom(dataSet, path);
  const bool read = !run && !file.baseName.empty();
  if (read) {
    std::unique_ptr<CellScanData2> loaded;
    uint32_t tagBits = 0, statusBits = 0;
    if (CellDataFileLoad(path, true, false, false, false, tagBits, loaded, statusBits, nullptr) == 0 && loaded) {
      run = std::move(loaded);
      model_.RunReadNote(run, path);
    }
  }
  if (!run) {
    DataRowClear(dataSet);
    c.cellRun[i].reset();
  } else {
    ScanChoiceApply(c.scansToFit[i], *run);
    const size_t columns = (run->cellInfo.flags & kCellMultiWavelength) ? run->columnWavelengths.size() : 1;
    run->wavelengthsToFit = c.wavelengthsToFit[i].Flags(static_cast<int>(std::max<size_t>(columns, 1)));

    double sum = 0.0;
    int count = 0;
    bool selectionChanged = false;
    for (size_t s = 0; s < run->scans.size(); ++s) {
      if (run->cellInfo.badScanSet.count(static_cast<int16_t>(s))) continue;
      const CentrifugeParams& scan = run->scans[s].params;
      // Asked once, when the file is read: a loaded run keeps the answer.
      if (read && scan.nPoints < kEmptyScanPoints && EmptyScanAsk(scan.scanNum, scan.nPoints)) {
        run->cellInfo.badScanSet.insert(static_cast<int16_t>(s));
        if (s < run->selectedScans.size()) run->selectedScans[s] = false;
        selectionChanged = true;
        continue;
      }
      sum += scan.tempDegC;
      ++count;
    }
    if (selectionChanged) c.scansToFit[i] = ControlBitSet::FromFlags(run->selectedScans);
    if (count > 0) c.avgTemperature[i] = sum / count;

    const bool equilibrium = (run->cellInfo.flags & kCellEquilibrium) != 0;
    const bool oldType = c.fitType;
    if (dataSet == 0) {
      c.fitType = equilibrium;
      model_.LimitsFromModel(true);
    } else if (equilibrium != c.fitType) {
      CoreMessageShow(PromptIcon::Warning,
                      "WARNING: this run is not the same type (sedimentation velocity or equilibrium) as the "
                      "other(s).\n\nAll must be the same to do a fit");
    }
    if (c.fitType != oldType) {
      LoadConcHeadersSet();
      c.relStdDevToExit = c.fitType ? model_.preferences().relStdDevToExitEq : model_.preferences().relStdDevToExit;
      model_.LimitsFromModel(false);
      // The other run type has its own parameter table and shows the y offsets or the point count.
      MolecularRowsLayout();
    }
    c.runDescription[i] = std::string(run->title.descr, strnlen(run->title.descr, sizeof run->title.descr));
    const double runMeniscus = DataSetFileMeniscus(*run, c.scansToFit[i]);
    const double runBase = DataSetFileBase(*run, c.scansToFit[i]);
    const double meniscus = c.meniscusGiven[i] ? c.meniscus[i] : runMeniscus;
    const double base = c.baseGiven[i] ? c.base[i] : runBase;
    c.fitRangeStart[i] = run->cellInfo.xFitRange0 >= 0.0f ? run->cellInfo.xFitRange0 : NO_VALUE;
    c.fitRangeEnd[i] = run->cellInfo.xFitRange1 >= 0.0f ? run->cellInfo.xFitRange1 : NO_VALUE;
    if (visible) {
      TextSet(ControlPage::kAnalysis, kRowMeniscusEdit + row, RadiusText(meniscus));
      TextSet(ControlPage::kAnalysis, kRowBaseEdit + row, RadiusText(base));
      TextSet(ControlPage::kAnalysis, kRowFitFromEdit + row, RadiusText(c.fitRangeStart[i]));
      TextSet(ControlPage::kAnalysis, kRowFitToEdit + row, RadiusText(c.fitRangeEnd[i]));
    }
    c.cellRun[i] = std::move(run);
  }
  if (visible) {
    TextSet(ControlPage::kAnalysis, kRowDescriptionEdit + row, c.runDescription[i]);
    ReadOnlySet(ControlPage::kAnalysis, kRowBaseEdit + row, !c.baseGiven[i]);
    ReadOnlySet(ControlPage::kAnalysis, kRowMeniscusEdit + row, !c.meniscusGiven[i]);
  }
  return 0;
}

void CFitParamsDlg::ScanSelectMenu(int dataSet) {
  SessionLogWriteText(true, "Scan select");
  ControlFileRecord& c = Record();
  const size_t i = static_cast<size_t>(dataSet);
  if (i >= static_cast<size_t>(kControlDataSets) || !c.cellRun[i]) return;
  CellScanData2& run = *c.cellRun[i];
  std::vector<uint32_t> words;
  run.SelectionToMask(words);
  // Every speed's scans can be chosen: a run of several speeds is fitted one
  // speed to a data set, and the data set may be any of its speeds.
  ScanSelection selection;
  selection.Init(run, ScanSelection::kAllSets, std::span<uint32_t>(words), run.cellInfo.badScanSet,
                 (run.cellInfo.flags & kCellEquilibrium) != 0, &run.blankInfo, thePreferences.speedTolerance);
  const int result = AnalysisScanChoice(this, selection, "Choose the scans which are to be fitted");
  if (result == QDialog::Accepted) {
    // Bad marks live in the loaded run only; the cell data file keeps its own.
    run.cellInfo.badScanSet = selection.badScans;
    std::vector<bool> chosen(run.scans.size());
    for (size_t s = 0; s < chosen.size(); ++s) chosen[s] = selection.IsSelected(static_cast<int>(s));
    run.SelectionSet(chosen);
    run.BadScanFlagsUpdate();
    c.scansToFit[i] = ControlBitSet::FromFlags(run.selectedScans);
  }
  SessionLogWriteText(true, "Done scan select");
}

// A data set whose file is a set of scan files is offered that set only;
// every other data set is offered the folder's cell data files.
void CFitParamsDlg::CellDataFileChoicesFill(const std::string& folder) {
  fileChoices_.clear();
  // The folder's cell data files; scan-file sets come only as a data set's own.
  RunScanOptions options;
  options.useFilter = true;
  options.filter = RunFileFilter(2, thePreferences.abrFileNamePattern);
  std::string runTime;
  RunFilesScan(folder, options, nullptr, &fileChoices_, runTime);
  const size_t found = fileChoices_.size();
  const ControlFileRecord& c = Record();
  for (int d = 0; d < kControlDataSets; ++d) {
    const CFileInfo& file = c.cellFile[static_cast<size_t>(d)];
    const uint32_t bit = 1u << d;
    fileChoice_[static_cast<size_t>(d)] = -1;
    const bool scanFileSet = file.sourceKind >= 1 && file.sourceKind <= 7;
    if (d < c.numDataSets && !file.baseName.empty() && scanFileSet) {
      if (fileChoices_.size() >= kMaxFileChoices) continue;
      auto own = std::make_shared<CFileInfo>(file);
      own->dataSetMask = static_cast<int32_t>(bit);
      fileChoice_[static_cast<size_t>(d)] = static_cast<int>(fileChoices_.size());
      fileChoices_.push_back(std::move(own));
      continue;
    }
    const std::string name = d < c.numDataSets && !file.baseName.empty() ? ShownFileName(file) : "";
    for (size_t k = 0; k < found; ++k) {
      CFileInfo& choice = *fileChoices_[k];
      choice.dataSetMask = static_cast<int32_t>(static_cast<uint32_t>(choice.dataSetMask) | bit);
      if (!name.empty() && fileChoice_[static_cast<size_t>(d)] < 0 && ShownFileName(choice) == name)
        fileChoice_[static_cast<size_t>(d)] = static_cast<int>(k);
    }
  }
  FileChoicesShow();
}

void CFitParamsDlg::FileChoicesShow() {
  const ControlFileRecord& c = Record();
  for (int row = 0; row < kAnalysisRows; ++row) {
    const int d = c.firstRow + row;
    if (d >= kControlDataSets) break;
    QComboBox* combo = analysisPage_->FileCombo(row);
    const QSignalBlocker blocker(combo);
    RunFileList list;
    FileTypeComboFill(list, d, fileChoices_);
    combo->clear();
    int selected = -1;
    const int chosen = fileChoice_[static_cast<size_t>(d)];
    for (const RunFileListEntry& entry : list) {
      if (chosen >= 0 && entry.record == fileChoices_[static_cast<size_t>(chosen)]) selected = combo->count();
      combo->addItem(QString::fromStdString(entry.text));
    }
    const CFileInfo& own = c.cellFile[static_cast<size_t>(d)];
    if (selected < 0 && d < c.numDataSets && !own.baseName.empty() && !SimulatedRunStandIn(d, own)) {
      selected = combo->count();
      combo->addItem(QString::fromStdString(ShownFileName(own)));
    }
    combo->setCurrentIndex(selected);
    ComboBoxDropWidthFit(*combo, *analysisPage_);
  }
}

bool CFitParamsDlg::FileChoiceTake(int d, int index) {
  if (d < 0 || d >= kControlDataSets || index < 0) return false;
  ControlFileRecord& c = Record();
  RunFileList list;
  FileTypeComboFill(list, d, fileChoices_);
  // The item after the choices is the data set's own file: picked again, it is
  // read again, as Browse reads it (it may have been stored anew since).
  if (index >= static_cast<int>(list.size())) {
    if (c.cellFile[static_cast<size_t>(d)].baseName.empty()) return false;
    c.cellRun[static_cast<size_t>(d)].reset();
    return true;
  }
  const std::shared_ptr<CFileInfo>& record = list[static_cast<size_t>(index)].record;
  const auto found = std::find(fileChoices_.begin(), fileChoices_.end(), record);
  fileChoice_[static_cast<size_t>(d)] = found == fileChoices_.end() ? -1 : static_cast<int>(found - fileChoices_.begin());
  c.cellFile[static_cast<size_t>(d)] = *record;
  // A choice reads its file again, even the one already loaded.
  c.cellRun[static_cast<size_t>(d)].reset();
  return true;
}

}  // namespace brunvel
