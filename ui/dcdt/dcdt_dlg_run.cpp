// The road of the dc/dt screen from a chosen file to the end of a run: the
// read, the default scans, dc/dt on a worker, the speed groups, the averages
// around the WDA radial points and the wide distribution analysis on a worker.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <filesystem>
#include <utility>

#include <fmt/format.h>

#include "config/preference_set.h"
#include "config/program_colours.h"
#include "core/data/numerics/physical_constants.h"
#include "core/data/records/core_capacities.h"
#include "core/data/services/job_gate.h"
#include "core/data/services/log_services.h"
#include "core/data/services/prompt_services.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/dcdt_compute.h"
#include "core/dcdt/dcdt_results.h"
#include "core/dcdt/sstar_interpolation.h"
#include "files/cell_data_core_services.h"
#include "files/cell_data_file_format.h"
#include "files/dcdt_cell_data_source.h"
#include "files/experiment_database.h"
#include "files/file_job_settings.h"
#include "platform/app_profile.h"
#include "screens/dcdt/dcdt_progress.h"
#include "screens/dcdt/dcdt_zoom.h"
#include "screens/dcdt/sstar_grid_texts.h"
#include "screens/dcdt/wda_radial_points.h"
#include "ui/controls/colour_ref.h"
#include "ui/controls/combo_box_file.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/controls/text_progress_ctrl.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/framework/text_conversions.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

constexpr int kReadCancelled = -4;  // the multi-speed question was cancelled
constexpr int kReadEquilibrium = -1;

void ProgressShow(CTextProgressCtrl* bar, const DcdtProgressStep& step) {
  // The bar draws its percentage right after the text: a space keeps them apart.
  bar->setWindowTitle(QString::fromStdString(step.text) + ' ');
  bar->SetBarColor(step.colour);
  bar->SetPos(step.position);
  bar->show();
  bar->raise();
}

}  // namespace

int CdcdtDlg::WavelengthColumnsForCore() const {
  return cellData_ != nullptr && cellData_->IsMultiWavelength() ? cellData_->WavelengthCount() : 1;
}

int CdcdtDlg::CellDataFileOpen(int /*loadFlags*/, bool keepSelection) {
  if (Busy()) return kOpenRefused;
  DcdtArraysFree();
  const std::shared_ptr<CFileInfo> record = cellCombo_->ItemRecordShared(cellCombo_->currentIndex());
  if (record == nullptr) return kOpenNothingChosen;
  cellDataFile_ = *record;
  cellDataPath_ = cellDataFile_.ScanFilePath(0);
  cellDataBrowseDir_ = cellDataFile_.directory;
  if (profile_ != nullptr) {
    profile_->ProfileStringWrite("dcdt", "CellData", cellDataPath_);
    profile_->ProfileStringWrite("dcdt", "cellDataBrowseDir", cellDataBrowseDir_);
  }
  ControlsEnable(false);
  CorePipeSend("ReadCellData");
  ProgressShow(progress_, DcdtReadingStep());
  // The file is read on a worker; the rest of the reading follows on its completion.
  readJob_.onProgress([this](const DcdtReadProgress& step) {
    if (step.second <= 0) return;
    progress_->SetRange(0, 1000);
    progress_->SetPos(static_cast<int>(1000 * std::clamp<int64_t>(step.first, 0, step.second) / step.second));
  });
  readJob_.onDone([this, keepSelection](DcdtReadResult result) {
    const int r = ReadCellData(std::move(result), keepSelection);
    if (r != 0) ReadFailed(r);
  });
  readJob_.onFailed([this](const std::string& why) {
    CoreTrace("dc/dt cell data read failed: " + why);
    ReadFailed(kCellReadError);
  });
  readJob_.onCancelled([this] { AfterRunFailed(); });
  setCursor(Qt::WaitCursor);
  readJob_.start({cellDataPath_, theExperimentDatabase});
  return kOpenStarted;
}

void CdcdtDlg::ReadFailed(int r) {
  // The previous results went with the arrays freed before the read.
  dataLoaded_ = false;
  for (CPlotWindow* plot : {leftPlot_, rightPlot_}) {
    plot->DataClear(false);
    plot->InvalidateCtrl();
    plot->update();
  }
  const std::string name = std::filesystem::path(cellDataPath_).filename().string();
  ProgressHide();
  if (r == kReadEquilibrium)
    CoreMessageShow(PromptIcon::Error, "Cell data file " + name +
                                           " is an equilibrium run.\nEquilibrium runs cannot be analyzed by dc/dt or "
                                           "WDA.");
  else if (r != kReadCancelled)
    CoreMessageShow(PromptIcon::Error, fmt::format("Error {} reading cell data file {}.", r, name));
  // What a control file asked for belonged to the file that was not read.
  pendingDcdt0_ = 0;
  pendingSmoothPct_.reset();
  if (closeWhenStopped_) {
    done(closeResult_);
    return;
  }
  ControlsEnable(true);
}

int CdcdtDlg::ReadCellData(DcdtReadResult read, bool keepSelection) {
  std::vector<ColumnPair> remembered;
  const bool remember = keepSelection && cellData_ != nullptr;
  if (remember) cellData_->WavelengthsFromMask(wavelengthMask_, remembered);

  std::shared_ptr<CellScanData2> run = std::move(read.run);
  const int code = read.code;
  if (code != 0 || run == nullptr) return code != 0 ? code : -1;
  if ((run->cellInfo.flags & kCellEquilibrium) != 0) return kReadEquilibrium;
  cellData_ = std::move(run);
  CellInfo& info = cellData_->cellInfo;
  // Every run is analysed with its own solvent values until the advanced
  // settings change them.
  viscosityRatio_ = info.viscRatio;
  density_ = info.density;
  vbar_ = info.psv;
  compressibility_ = kWaterCompressibility;
  sStarFactor_ = SStarCorrectionFactor(viscosityRatio_, vbar_, density_);

  flotationCheck_->setChecked(flotationChoice_ == 0 || flotationChoice_ == 1 ? flotationChoice_ == 1
                                                                              : info.flotation != 0);
  switch (info.dataType) {
    case 'E':
    case 'P': concUnits_ = "fringes"; break;
    case 'F': concUnits_ = "fluorescence units"; break;
    case 'I':
    case 'R': concUnits_ = "A.U."; break;
    default: concUnits_.clear();
  }
  const int columns = WavelengthColumnsForCore();
  wavelengthMask_.assign(static_cast<size_t>(columns), false);
  if (remember) {
    cellData_->WavelengthMaskFromPairs(wavelengthMask_, static_cast<int>(remembered.size()), remembered);
  } else {
    wavelengthMask_[static_cast<size_t>(columns / 2)] = true;
  }

  const int scanCount = cellData_->ScanCount();
  std::vector<bool> bad(static_cast<size_t>(scanCount));
  for (int s = 0; s < scanCount; ++s) bad[static_cast<size_t>(s)] = cellData_->ScanAt(s)->badScan;
  int stage = -1;
  if (doWide_ == 0 && CellInfoStageCount(info) >= 2) {
    const int answer = MultiSpeedWarning(stage);
    if (answer == 1) {
      doWide_ = 1;
      dcdtRadio_->setChecked(false);
      wideRadio_->setChecked(true);
      ModeControlsShow();
    } else if (answer != 2) {
      return kReadCancelled;
    }
  }
  if (doWide_ != 0) {
    cellData_->SelectionClear();
    cellData_->ScanRangeSelect(0, scanCount - 1);
    for (int s = 0; s < scanCount; ++s)
      if (bad[static_cast<size_t>(s)]) cellData_->ScanDeselect(s);
  } else if (const auto chosen = MiddleScans(StageScanCountForDcdt(info, stage, scanCount), bad)) {
    cellData_->SelectionClear();
    for (const int s : *chosen) cellData_->ScanRangeSelect(s, s);
  }

  nPoints_ = radialOptions_.nDcdtRGridPoints;
  const PlotOptionsBlock& shown = thePreferences.plotOptions;
  dcdtPlotShow_ = shown.dcdtPlotShow;
  wdaPlotShow_ = shown.WDAPlotShow;
  gPlotShow_ = shown.gPlotShow;
  errorBarsShow_ = shown.plotErrorBars[2];
  errorBarColour_ = static_cast<uint32_t>(shown.plotErrorBarColor[2]);
  avgGrid_ = {0, radialOptions_.nDcdtSGridPoints - 1};
  ds_ = 0;
  userChoseDeltaS_ = false;
  xAvgRange_[0] = xAvgRange_[1] = NO_VALUE;
  dcdt0Offset_ = dcdt0_ = 0;
  SmoothPctReset();
  // A control file's smoothing, when it named one.
  if (pendingSmoothPct_ && *pendingSmoothPct_ != NO_VALUE)
    Edit(kSmoothingPercentEdit)->setText(CompactNumberText(*pendingSmoothPct_));
  pendingSmoothPct_.reset();
  flotation_ = flotationCheck_->isChecked() ? 1 : 0;
  CellDataProcess(keepSelection);
  return 0;
}

void CdcdtDlg::CellDataProcess(bool /*keepSelection*/) {
  ControlsEnable(false);
  // The core's dc/dt records are written from here on: another job must not hold them.
  std::string refusal;
  JobGateHold hold = JobGate::begin("The dc/dt computation", kDcdtJob, refusal);
  if (!hold) {
    CoreMessageShow(PromptIcon::Warning, refusal);
    AfterRunFailed();
    return;
  }
  CorePipeSend("CellDataProcess " + cellDataFile_.ScanFileName(0) + "." + cellDataFile_.extension);
  const int scanCount = std::min(cellData_->ScanCount(), kDcdtScanRows);
  scanNumbers_.clear();
  for (int s = cellData_->NextSelectedScan(-1); s >= 0 && s < scanCount; s = cellData_->NextSelectedScan(s))
    scanNumbers_.push_back(static_cast<int16_t>(cellData_->ScanNumber(s)));
  DcdtJobSetUp(DcdtRunStateOf());

  progress_->SetRange(0, 100);
  ProgressShow(progress_, {20, "Computing dc/dt", 0x0000FF});
  progressCount_ = 0;
  progressTotal_ = WavelengthColumnsForCore();

  tables_ = std::make_shared<DcdtTables>(WavelengthColumnsForCore(), nPoints_);
  DcdtJobInput input;
  input.run = cellData_;
  input.wavelengths = wavelengthMask_;
  input.doWide = doWide_;
  input.flotation = flotation_;
  input.nPoints = nPoints_;
  input.ds = userChoseDeltaS_ ? ds_ : 0;
  input.sStarFactor = sStarFactor_;
  input.tables = tables_;
  CellDataJobSettingsSet(CellDataJobSettingsFromPreferences(thePreferences, theExperimentDatabase));
  dcdtJob_.onCoreProgress(&DcdtProgressOf);
  dcdtJob_.onProgress([this](const int& phase) { OnProgress(phase); });
  dcdtJob_.onDone([this](DcdtJobResult result) { OnDcdtDone(result); });
  dcdtJob_.onFailed([this](const std::string& why) {
    CoreMessageShow(PromptIcon::Error, "dc/dt failed: " + why);
    AfterRunFailed();
  });
  dcdtJob_.onCancelled([this] { AfterRunFailed(); });
  setCursor(Qt::WaitCursor);
  dcdtJob_.start(std::move(input), std::move(hold));
}

void CdcdtDlg::OnProgress(int phase) {
  ++progressCount_;
  if (const auto step = DcdtProgressStepOf(phase, progressCount_, progressTotal_)) ProgressShow(progress_, *step);
}

void CdcdtDlg::ProgressHide() {
  progress_->hide();
  unsetCursor();
}

void CdcdtDlg::AfterRunFailed() {
  // What "Last" meant for the run that failed must not reach the next file.
  pendingDcdt0_ = 0;
  pendingSmoothPct_.reset();
  ProgressHide();
  if (radialPanel_ != nullptr) radialPanel_->ControlsEnableSet(false);
  if (closeWhenStopped_) {
    DcdtArraysFree();
    done(closeResult_);
    return;
  }
  ControlsEnable(true);
}

void CdcdtDlg::RunStop() {
  // A computation's job turns the stop into the core's stop word.
  readJob_.cancel();
  dcdtJob_.cancel();
  wdaJob_.cancel();
}

void CdcdtDlg::OnDcdtDone(const DcdtJobResult& result) {
  const double controlFileZero = std::exchange(pendingDcdt0_, 0.0);
  dcdtResult_ = result;
  numScansTaken_ = result.scansUsed;
  progress_->SetPos(64);
  if (result.status != 0 || closeWhenStopped_) {
    // The core has told the user why (a stop needs no message).
    AfterRunFailed();
    return;
  }
  const CellInfo& info = cellData_->cellInfo;
  if (!(info.xMeniscus[0] > 0)) {
    CoreMessageShow(PromptIcon::Error,
                    "This cell data file has not had the meniscus located, or the selected meniscus is "
                    "invalid.\n\nUse the main menu \"Preprocess centrifuge data\" option to do so before doing "
                    "dc/dt analysis.");
    AfterRunFailed();
    return;
  }
  dataLoaded_ = true;
  resultsChanged_ = true;
  rightPlot_->AnnotationRemove(1);

  // The s* grid the core used.
  Edit(kSStarStepEdit)->setText(QString::asprintf("%g", DCDT::sStarGridStep * kSvedbergsPerSecond));
  Edit(kMaxSStarEdit)
      ->setText(
          QString::fromStdString(MaxSStarText(DCDT::nDcdtSGridPoints, DCDT::sStarGridStep * kSvedbergsPerSecond)));
  int first = 0, last = 0;
  cellData_->SelectedScanBounds(first, last);
  const float w1 = cellData_->ScanAt(first)->params.w2t, w2 = cellData_->ScanAt(last)->params.w2t;
  Edit(kFirstScanSpanEdit)
      ->setText(QString::asprintf("Scan %d  %.4e", cellData_->ScanNumber(first), static_cast<double>(w1)));
  Edit(kLastScanSpanEdit)
      ->setText(QString::asprintf("Scan %d  %.4e", cellData_->ScanNumber(last), static_cast<double>(w2)));
  Edit(kMaxMolarMassEdit)
      ->setText(QString::fromStdString(MaxMolarMassText(w1, w2, cellData_->ScanAt(first)->params.speedRpm)));
  ZoomReset(zoomLeft_);
  ZoomReset(zoomRight_);
  wtAvgCp_.assign(static_cast<size_t>(WavelengthColumnsForCore()), {});
  wtAvgCo_ = wtAvgCp_;
  WavelengthPanelShow(cellData_->IsMultiWavelength());
  PeakWindowShow(cellData_->IsMultiWavelength(), false);

  if (doWide_ != 0) {
    // Every WDA of this run averages these scans; the WDA job starts without the core's copy.
    gridScans_ = std::make_shared<const RadialGridScans>(RadialGridScans::OfLastDcdt());
    SpeedGroupsSet();
    OnChangeSmoothPct();
    if (WDA_Calc() < 0) AfterRunFailed();
    return;
  }
  if (numScansTaken_ < 1) {
    CoreMessageShow(PromptIcon::Warning,
                    "No scans found to fit.\n\nThis can happen if you try to do normal dc/dt on a multi-speed data "
                    "set using the default middle scans, when those aren't in the lowest speed group\n\nIf you "
                    "really want to do normal dc/dt on this data, select some lower-numbered scans");
  } else {
    DcdtAveragesCompute();
    PlotsReset();
    if (controlFileZero != 0) {
      dcdt0_ = controlFileZero;
      DcdtZeroApply();
    }
  }
  ControlsEnable(true);
  CorePipeSend("CellDataProcess completed");
  ProgressHide();
}

void CdcdtDlg::SpeedGroupsSet() {
  for (QLabel* label : speedLabels_) label->hide();
  const std::vector<int32_t> speeds(tables_->rpms.begin(), tables_->rpms.begin() + std::max(numScansTaken_, 0));
  const CellInfo& info = cellData_->cellInfo;
  speedGroups_ = SpeedGroupsOf(speeds, CellInfoStageCount(info), info.speedForScans[0], thePreferences.speedTolerance);
  for (size_t i = 0; i < speedGroups_.size(); ++i) {
    // The speed's colours, as its curves on the WDA plot have them.
    QPalette colours = speedLabels_[i]->palette();
    colours.setColor(QPalette::Window, QColorOf(static_cast<COLORREF>(thePreferences.plotColours[i % 20])));
    colours.setColor(QPalette::WindowText, QColorOf(static_cast<COLORREF>(kSeriesTextColours[i % 20])));
    speedLabels_[i]->setPalette(colours);
    speedLabels_[i]->setAutoFillBackground(true);
    speedLabels_[i]->setText(QString::number(speedGroups_[i].rpm));
    speedLabels_[i]->show();
  }
}

int CdcdtDlg::WDA_Calc() {
  CorePipeSend("WDA_Calc");
  // The core's WDA records are written from here on: another job must not hold them.
  std::string refusal;
  JobGateHold hold = JobGate::begin("The wide distribution analysis", kWdaJob, refusal);
  if (!hold) {
    CoreMessageShow(PromptIcon::Warning, refusal);
    return -1;
  }
  interpolate_ = interpolateCheck_->isChecked();
  const RadialPointList points =
      RadialPointsOf({radialOptions_.WDARadius0, radialOptions_.WDARadius1, radialOptions_.WDARadiusInc});
  if (points.overLimit)
    CoreMessageShow(PromptIcon::Warning, "The WDA radial grid has more than 200 points; only the first 200 are "
                                         "analyzed.");
  const CellInfo& info = cellData_->cellInfo;
  std::vector<double> menisci, bases;
  for (size_t i = 0; i < speedGroups_.size() && i < static_cast<size_t>(CellInfo::kMaxSpeeds); ++i) {
    menisci.push_back(info.xMeniscus[i]);
    bases.push_back(info.xCellBase[i]);
  }
  const RadialPointValidity validity =
      RadialPointsValidate(menisci, bases, points.radii, radialOptions_.wdaMarginMeniscus,
                           radialOptions_.wdaMarginBase, radialOptions_.WDARadius1);
  nValidRadialPoints_ = validity.count;
  if (validity.count >= 0) {
    radialInvalid_.assign(validity.coreRadii.size(), false);
    for (size_t j = 0; j < validity.coreRadii.size(); ++j) radialInvalid_[j] = validity.coreRadii[j] < 0;
    RadialPanelFlagsSet();
  }
  if (validity.count < 0) {
    CoreMessageShow(PromptIcon::None, "For multi-speed data, you must select a meniscus for every speed.\n");
    return -1;
  }
  if (validity.count == 0) {
    CoreMessageShow(PromptIcon::None,
                    QString::asprintf("There were no valid radial points to analyze.\nValid radial points are "
                                      "between meniscus + %.2f and base - %.2f",
                                      radialOptions_.wdaMarginMeniscus, radialOptions_.wdaMarginBase)
                        .toStdString());
    return -1;
  }
  WdaJobInput input;
  input.nWL = WavelengthColumnsForCore();
  for (size_t i = 0; i < menisci.size(); ++i) {
    input.menisci(static_cast<int32_t>(i + 1)) = menisci[i];
    input.bases(static_cast<int32_t>(i + 1)) = bases[i];
    if (flotation_ != 0 && bases[i] < 0) {
      CoreMessageShow(PromptIcon::None, "For a flotation experiment, you need to select the cell base for every speed");
      return -1;
    }
  }
  const CellScanDataSource source(*cellData_, wavelengthMask_);
  wdaRadii_ = WdaJobSetUp(WdaRunStateOf(validity.coreRadii, source));
  input.scanNumbers = scanNumbers_;
  if (tables_->omegaSqTs[0] == 0)
    CoreMessageShow(PromptIcon::None, "Warning: scan 1 has w^2t = 0.\n\nThis scan should be removed from the .abr "
                                      "file for the Wide Distribution Analysis");
  if (radialPanel_ != nullptr) radialPanel_->ControlsEnableSet(true);
  progressCount_ = 0;
  progressTotal_ = input.nWL;
  ProgressShow(progress_, {64, "Doing Wide Distribution Analysis", 0xFF0000});
  CellDataJobSettingsSet(CellDataJobSettingsFromPreferences(thePreferences, theExperimentDatabase));
  wdaJob_.onCoreProgress(&DcdtProgressOf);
  wdaJob_.onProgress([this](const int& phase) { OnProgress(phase); });
  wdaJob_.onDone([this](int) { OnWdaDone(); });
  wdaJob_.onFailed([this](const std::string& why) {
    CoreMessageShow(PromptIcon::Error, "The wide distribution analysis failed: " + why);
    AfterRunFailed();
  });
  wdaJob_.onCancelled([this] { AfterRunFailed(); });
  setCursor(Qt::WaitCursor);
  wdaJob_.start(std::move(input), std::move(hold));
  return 0;
}

void CdcdtDlg::OnWdaDone() {
  ProgressHide();
  if (radialPanel_ != nullptr) radialPanel_->ControlsEnableSet(false);
  if (closeWhenStopped_) {
    AfterRunFailed();
    return;
  }
  ZoomReset(zoomRight_);
  CorePipeSend("WDA_CalcPlot nRadialPoints=" + std::to_string(DCDT::nRadialPoints));
  PlotsReset();
  ControlsEnable(true);
}

}  // namespace brunvel
