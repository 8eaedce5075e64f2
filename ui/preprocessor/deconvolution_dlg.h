// The deconvolution screen of the preprocessor: a tool window beside it,
// shown while its current run is multi-wavelength, where the user names up to
// ten species with their spectrum files and output names, and Deconvolve
// writes one single-wavelength cell data file per species from a worker.
#pragma once

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/deconvolution/deconvolution_job.h"
#include "screens/preprocessor/deconvolution_inputs.h"
#include "ui/framework/worker_job.h"

class CToolTipCtrlEx;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace brunvel {

class PreprocessorEngine;

class CDeconvolutionDlg : public QDialog, public DeconvolutionPanel {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kDeconvolveButton = 4415,
    kDirectoryEdit = 5512,
    kProgressBar = 5517,
    kDebugOutputCheck = 5520,
    kSpeciesNameFirst = 5523,  // one per row, kRows of them
    kRowLabelFirst = 5570,     // one per row
    kOutputFileFirst = 5590,   // one per row
    kInputPathFirst = 5601,    // one per row
    kDoneLabel = 6063,
    kHintLabel = 6065,
  };

  static constexpr int kRows = CellScanData2::kMaxDeconvSpecies;

  // owner: the preprocessor, which gets message 33052 once files were written.
  explicit CDeconvolutionDlg(QWidget* owner);
  ~CDeconvolutionDlg() override;

  // The run Deconvolve works on (a copy of it): the preprocessor's current run.
  std::function<const CellScanData2*()> currentRun;
  // The folder shown when the output directory is left empty.
  std::string defaultOutputDirectory;

  // The refresh before each showing: rows filled from the run's species (when
  // it has any), the default folder shown, the done line hidden.
  void OnDeconvolveDone();
  // Starts the deconvolution after checking the rows; false when refused.
  bool OnDeconvolve();
  bool Running() const { return worker_.running(); }
  // The paths of the runs the last deconvolution wrote.
  const std::vector<std::string>& WrittenRuns() const { return writtenRuns_; }

  // DeconvolutionPanel
  bool HasWindow() const override { return true; }
  DeconvolutionInputs InputsRead() const override;
  bool ChangedSinceShown() const override { return InputsRead() != shown_; }

 private:
  void Build();
  void SpeciesRowsFill(const CellScanData2& run);
  void OnFieldChange(QLineEdit* field);
  void DoneShow(bool shown);
  void ControlsEnable(bool enabled);
  // Writes the species files once the worker is done (OutputRunsWrite).
  void OutputRunsWrite(DeconvolutionOutcome outcome);
  QString ToolTipText(const QWidget* tool) const;

  QPointer<QWidget> owner_;
  bool filling_ = false;
  std::shared_ptr<DeconvolutionJob> job_;
  std::vector<std::string> writtenRuns_;
  // The panel as it was last filled from the run or deconvolved with.
  DeconvolutionInputs shown_;
  WorkerJob<std::shared_ptr<DeconvolutionJob>, int, DeconvolutionOutcome> worker_;

  std::array<QLineEdit*, kRows> names_{};    // 5523 + i
  std::array<QLineEdit*, kRows> paths_{};    // 5601 + i
  std::array<QLineEdit*, kRows> outputs_{};  // 5590 + i
  QCheckBox* debug_ = nullptr;               // 5520
  QLineEdit* directory_ = nullptr;           // 5512
  QPushButton* deconvolve_ = nullptr;        // 4415
  QProgressBar* progress_ = nullptr;         // 5517
  QLabel* done_ = nullptr;                   // 6063
  QLabel* hint_ = nullptr;                   // 6065
  CToolTipCtrlEx* rowTips_ = nullptr;
  CToolTipCtrlEx* folderTip_ = nullptr;
};

// The preprocessor's display update: makes the screen on first need (placed
// beside the owner), hands it the current run and folder, refreshes it and
// shows it while the run is multi-wavelength. The engine then reads the
// screen's rows when it stores a run.
void DeconvolutionScreenUpdate(CDeconvolutionDlg*& screen, QWidget& owner, PreprocessorEngine& engine,
                               const std::string& directory);

}  // namespace brunvel
