// The road of the dc/dt screen from a chosen file to the end of a run: the
// read, dc/dt on a worker, the speed groups and the wide distribution
// analysis on a worker. The screen class builds each job's input and takes
// its result; the window starts the jobs and shows what they gave.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "config/preference_set.h"
#include "config/program_colours.h"
#include "core/data/services/job_gate.h"
#include "core/data/services/log_services.h"
#include "core/data/services/prompt_services.h"
#include "files/cell_data_file_format.h"
#include "files/experiment_database.h"
#include "platform/app_profile.h"
#include "screens/dcdt/dcdt_progress.h"
#include "screens/dcdt/dcdt_zoom.h"
#include "ui/controls/colour_ref.h"
#include "ui/controls/combo_box_file.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/controls/text_progress_ctrl.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/framework/text_conversions.h"

namespace brunvel {

namespace {

void ProgressShow(CTextProgressCtrl* bar, const DcdtProgressStep& step) {
  // The bar draws its percentage right after the text: a space keeps them apart.
  bar->setWindowTitle(QString::fromStdString(step.text) + ' ');
  bar->SetBarColor(step.colour);
  bar->SetPos(step.position);
  bar->show();
  bar->raise();
}

}  // namespace

int CdcdtDlg::CellDataFileOpen(int /*loadFlags*/, bool keepSelection) {
  if (Busy()) return kOpenRefused;
  DcdtScreen::ResultsRelease();
  const std::shared_ptr<CFileInfo> record = cellCombo_->ItemRecordShared(cellCombo_->currentIndex());
  if (record == nullptr) return kOpenNothingChosen;
  cellDataFile_ = *record;
  cellDataPath_ = cellDataFile_.ScanFilePath(0);
  cellDataBrowseDir_ = cellDataFile_.directory;
  // However the file was reached (list, Browse, a control file), its report
  // and control file belong to its run: they go to the folder that holds it.
  ExperimentFolderShow(std::filesystem::path(cellDataPath_).parent_path().string());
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

void CdcdtDlg::ResultsDrop() {
  dataLoaded_ = false;
  for (CPlotWindow* plot : {leftPlot_, rightPlot_}) {
    plot->DataClear(false);
    plot->InvalidateCtrl();
    plot->update();
  }
}

void CdcdtDlg::ReadFailed(int r) {
  // The previous results went with the arrays freed before the read.
  ResultsDrop();
  const std::string name = std::filesystem::path(cellDataPath_).filename().string();
  ProgressHide();
  if (r == kDcdtReadEquilibrium)
    CoreMessageShow(PromptIcon::Error,
                    fmt::format("Cell data file {} is an equilibrium run.\nEquilibrium runs cannot be analyzed by "
                                "dc/dt or WDA.",
                                name));
  else if (r != kDcdtReadCancelled)
    CoreMessageShow(PromptIcon::Error, fmt::format("Error {} reading cell data file {}.", r, name));
  // What a control file asked for belonged to the file that was not read.
  pending_ = {};
  if (closeWhenStopped_) {
    done(closeResult_);
    return;
  }
  ControlsEnable(true);
}

int CdcdtDlg::ReadCellData(DcdtReadResult read, bool keepSelection) {
  if (const int code = screen_.RunTake(read.code, std::move(read.run), keepSelection); code != 0) return code;
  flotationCheck_->setChecked(screen_.Flotation());
  int stage = -1;
  // A control file's scan choice tells the speed it analysed: "Last" takes
  // that speed again without asking.
  const std::optional<int> storedStage =
      pending_.scans.empty() ? std::nullopt : screen_.StoredScansStage(pending_.scanCount, pending_.scans);
  if (screen_.MultiSpeedQuestion() && storedStage) {
    stage = *storedStage;
  } else if (screen_.MultiSpeedQuestion()) {
    const int answer = MultiSpeedWarning(stage);
    if (answer == 1) {
      screen_.ModeSet(true);
      dcdtRadio_->setChecked(false);
      wideRadio_->setChecked(true);
      ModeControlsShow();
    } else if (answer != 2) {
      return kDcdtReadCancelled;
    }
  }
  screen_.DefaultScansChoose(stage);
  // A control file's scan choice was made for this very run.
  if (!pending_.scans.empty()) screen_.StoredScansApply(pending_.scanCount, pending_.scans);
  pending_.scans.clear();
  // And so was its choice of WDA radii.
  if (!pending_.radii.empty() && screen_.StoredRadiiApply(pending_.radialCount, pending_.radii, pending_.radiiPlotted))
    RadialPanelFlagsSet();
  pending_.radii.clear();
  screen_.AnalysisReset();
  // A new read has no range for averages: the boxes must not keep limits of
  // the last road, whose unit (S or log s*) the new one may read differently.
  Edit(kAverageFromEdit)->clear();
  Edit(kAverageToEdit)->clear();
  // The zero of the last file is gone: the box shows the one in use.
  Edit(kZeroEdit)->setText(QString::asprintf("%g", screen_.Zero()));
  const PlotOptionsBlock& shown = thePreferences.plotOptions;
  dcdtPlotShow_ = shown.dcdtPlotShow;
  wdaPlotShow_ = shown.WDAPlotShow;
  gPlotShow_ = shown.gPlotShow;
  errorBarsShow_ = shown.plotErrorBars[2];
  errorBarColour_ = static_cast<uint32_t>(shown.plotErrorBarColor[2]);
  dcdt0Offset_ = 0;
  SmoothPctReset();
  // A control file's smoothing, s* step and averaging range, when it named
  // them: they were chosen for this very file.
  if (pending_.smoothPct != NO_VALUE) Edit(kSmoothingPercentEdit)->setText(CompactNumberText(pending_.smoothPct));
  pending_.smoothPct = NO_VALUE;
  if (pending_.sStarStep > 0) screen_.SStarStepSet(pending_.sStarStep);
  pending_.sStarStep = 0;
  if (AvgRangeComplete(pending_.avgRange)) {
    screen_.AvgRangeSet(pending_.avgRange[0], pending_.avgRange[1]);
    for (int k = 0; k < 2; ++k)
      Edit(kAverageFromEdit + k)->setText(QString::asprintf("%g", pending_.avgRange[static_cast<size_t>(k)]));
  }
  pending_.avgRange = {NO_VALUE, NO_VALUE};
  CellDataProcess(keepSelection);
  return 0;
}

void CdcdtDlg::CellDataProcess(bool /*keepSelection*/) {
  ControlsEnable(false, dataLoaded_);
  // The core's dc/dt records are written from here on: another job must not hold them.
  std::string refusal;
  JobGateHold hold = JobGate::begin("The dc/dt computation", kDcdtJob, refusal);
  if (!hold) {
    CoreMessageShow(PromptIcon::Warning, refusal);
    AfterRunFailed();
    return;
  }
  CorePipeSend("CellDataProcess " + cellDataFile_.ScanFileName(0) + "." + cellDataFile_.extension);
  progress_->SetRange(0, 100);
  ProgressShow(progress_, {20, "Computing dc/dt", 0x0000FF});
  progressCount_ = 0;
  progressTotal_ = screen_.WavelengthColumns();
  dcdtJob_.onCoreProgress(&DcdtProgressOf);
  dcdtJob_.onProgress([this](const int& phase) { OnProgress(phase); });
  dcdtJob_.onDone([this](DcdtJobResult result) { OnDcdtDone(result); });
  dcdtJob_.onFailed([this](const std::string& why) {
    CoreMessageShow(PromptIcon::Error, "dc/dt failed: " + why);
    AfterRunFailed();
  });
  dcdtJob_.onCancelled([this] { AfterRunFailed(); });
  setCursor(Qt::WaitCursor);
  dcdtJob_.start(screen_.DcdtJobInputOf(cellDataPath_), std::move(hold));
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
  pending_ = {};
  rerunWanted_ = false;
  ProgressHide();
  if (radialPanel_ != nullptr) radialPanel_->ControlsEnableSet(false);
  if (closeWhenStopped_) {
    DcdtScreen::ResultsRelease();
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
  const double controlFileZero = std::exchange(pending_.dcdt0, 0.0);
  progress_->SetPos(64);
  if (result.status != 0 || closeWhenStopped_) {
    // The core has told the user why (a stop needs no message). What was
    // shown before belonged to arrays the run has replaced.
    screen_.DcdtFailureTake(result);
    ResultsDrop();
    AfterRunFailed();
    return;
  }
  const DcdtDoneView view = screen_.DcdtResultTake(result);
  dataLoaded_ = true;
  resultsChanged_ = true;
  rightPlot_->AnnotationRemove(1);
  Edit(kSStarStepEdit)->setText(QString::fromStdString(view.sStarStep));
  Edit(kMaxSStarEdit)->setText(QString::fromStdString(view.maxSStar));
  Edit(kFirstScanSpanEdit)->setText(QString::fromStdString(view.firstScanSpan));
  Edit(kLastScanSpanEdit)->setText(QString::fromStdString(view.lastScanSpan));
  Edit(kMaxMolarMassEdit)->setText(QString::fromStdString(view.maxMolarMass));
  ZoomReset(zoomLeft_);
  ZoomReset(zoomRight_);
  WavelengthPanelShow(screen_.Run()->IsMultiWavelength());
  PeakWindowShow(screen_.Run()->IsMultiWavelength(), false);

  if (screen_.Wide()) {
    screen_.SpeedGroupsSet(thePreferences.speedTolerance);
    SpeedLabelsShow();
    OnChangeSmoothPct();
    if (WDA_Calc() < 0) {
      AfterRunFailed();
      return;
    }
    // A developer may look at the numbers behind the WDA plot.
    if (thePreferences.developerMode) findChild<QPushButton*>(QString::number(kPlotTableButton))->show();
    return;
  }
  DcdtAveragesCompute();
  PlotsReset();
  if (controlFileZero != 0) {
    screen_.ZeroSet(controlFileZero);
    DcdtZeroApply();
  }
  if (RerunStarted()) return;
  ControlsEnable(true);
  CorePipeSend("CellDataProcess completed");
  ProgressHide();
}

bool CdcdtDlg::RerunStarted() {
  if (!std::exchange(rerunWanted_, false)) return false;
  CellDataProcess(true);
  return true;
}

void CdcdtDlg::SpeedLabelsShow() {
  for (QLabel* label : speedLabels_) label->hide();
  for (size_t i = 0; i < screen_.SpeedGroups().size() && i < speedLabels_.size(); ++i) {
    // The speed's colours, as its curves on the WDA plot have them.
    QPalette colours = speedLabels_[i]->palette();
    colours.setColor(QPalette::Window, QColorOf(static_cast<COLORREF>(thePreferences.plotColours[i % 20])));
    colours.setColor(QPalette::WindowText, QColorOf(static_cast<COLORREF>(kSeriesTextColours[i % 20])));
    speedLabels_[i]->setPalette(colours);
    speedLabels_[i]->setAutoFillBackground(true);
    speedLabels_[i]->setText(QString::number(screen_.SpeedGroups()[i].rpm));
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
  screen_.InterpolateSet(interpolateCheck_->isChecked());
  WdaJobPlan plan = screen_.WdaJobInputOf(cellDataPath_, thePreferences.speedTolerance);
  RadialPanelFlagsSet();
  for (const WdaJobPlan::Note& note : plan.notes)
    CoreMessageShow(note.warning ? PromptIcon::Warning : PromptIcon::None, note.text);
  if (!plan.input) {
    CoreMessageShow(PromptIcon::None, plan.refusal);
    return -1;
  }
  if (radialPanel_ != nullptr) radialPanel_->ControlsEnableSet(true);
  progressCount_ = 0;
  progressTotal_ = screen_.WavelengthColumns();
  ProgressShow(progress_, {64, "Doing Wide Distribution Analysis", 0xFF0000});
  wdaJob_.onCoreProgress(&DcdtProgressOf);
  wdaJob_.onProgress([this](const int& phase) { OnProgress(phase); });
  wdaJob_.onDone([this](WdaJobResult result) { OnWdaDone(result); });
  wdaJob_.onFailed([this](const std::string& why) {
    CoreMessageShow(PromptIcon::Error, "The wide distribution analysis failed: " + why);
    AfterRunFailed();
  });
  wdaJob_.onCancelled([this] { AfterRunFailed(); });
  setCursor(Qt::WaitCursor);
  wdaJob_.start(std::move(*plan.input), std::move(hold));
  return 0;
}

void CdcdtDlg::OnWdaDone(const WdaJobResult& result) {
  ProgressHide();
  if (radialPanel_ != nullptr) radialPanel_->ControlsEnableSet(false);
  if (closeWhenStopped_) {
    AfterRunFailed();
    return;
  }
  ZoomReset(zoomRight_);
  CorePipeSend(fmt::format("WDA_CalcPlot nRadialPoints={}", result.radialPoints));
  PlotsReset();
  if (RerunStarted()) return;
  ControlsEnable(true);
}

}  // namespace brunvel
