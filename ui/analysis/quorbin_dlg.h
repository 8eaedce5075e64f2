// CQuorbinDlg, the modal dialog of the Quorbin equilibrium analysis: an
// experiment and a cell data file, the analysis's settings, four plot windows
// drawn from each analysis's result, the output files and the save question.
// The analysis runs on a worker; GO stands as Cancel while it runs.
#pragma once

#include <QDialog>
#include <QFont>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "files/file_info.h"
#include "screens/analysis/quorbin_dialog_model.h"
#include "screens/analysis/quorbin_job_builder.h"
#include "ui/framework/worker_job.h"

class CClrButton;
class CComboBoxFile;
class CPlotWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brunvel {

class CQuorbinDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kCellDataCombo = 1003,
    kCellDataLabel = 1004,
    kBrowseButton = 1216,
    kExperimentCombo = 1408,
    kPlot2 = 2953,
    kPlot3 = 2954,
    kPlot4 = 2955,
    kPlot1 = 3141,
    kPlot4YAxisLabel = 3142,
    kPlot4XAxisLabel = 3143,
    kPlot1YAxisLabel = 3144,
    kPlot1XAxisLabel = 3145,
    kPlot2XAxisLabel = 3146,
    kPlot2YAxisLabel = 3147,
    kPlot3XAxisLabel = 3148,
    kPlot3YAxisLabel = 3149,
    kY0Edit = 3152,
    kDegreeOfPolymerizationEdit = 3153,
    kSigma1Edit = 3154,
    kQuadraticsRadio = 3155,
    kCubicsRadio = 3156,
    kSigma1Label = 3157,
    kCScaleEdit = 3158,
    kPlot12CurveButtonFirst = 3159,  // "w", "n", "Y1", "Y2", "z", "z+1"
    kPlot12SigmaLabel = 3165,
    kPlot12Label = 3166,
    kWriteFilesButton = 3167,
    kLogRadio = 3170,
    kLinearRadio = 3171,
    kPlot3MinEdit = 3172,
    kPlot3MaxEdit = 3173,
    kPlot3Label = 3174,
    kPlot3SigmaLabel = 3175,
    kPlot3CurveButtonFirst = 3176,  // "Hy", "z", "w", "z+1"
    kPlot12MaxEdit = 3180,
    kPlot12MinEdit = 3181,
    kErrorBarsCheck = 3188,
    kMinimumPointsEdit = 3190,
    kMinimumRangeEdit = 3191,
    kScanCombo = 3192,  // the scan analysed
  };

  explicit CQuorbinDlg(QWidget* parent = nullptr);
  ~CQuorbinDlg() override;

  const QuorbinResultState& Results() const { return results_; }
  // What the last analysis drew into the four plots.
  const QUORBIN::QuorbinDrawing& Drawing() const { return drawing_; }
  // True while an analysis runs on its worker.
  bool Analysing() const { return job_.running(); }

  // The handlers, as the controls call them.
  void OnExperimentChange();
  // Lists the cell data files of folder (an experiment, or a folder below
  // or outside the user data directory), naming its experiment in the list.
  void CellFilesShow(const std::string& folder);
  void OnCellFileSelect();
  void OnScanSelect();
  void OnBrowse();
  void OnGo();
  void OnOK();
  void OnPlotChoice();
  void OnWriteFiles();
  void OnLogPlot();
  void OnLinearPlot();
  void reject() override;

 private:
  void ControlsCreate();
  void OnInitDialog();
  void SettingsShow();
  // Starts one analysis of the chosen file with the settings shown; false
  // when it could not start (the message shown). A request while one runs
  // stops that one and takes its place.
  bool Calculate(bool writeFiles);
  // The analysis's end: its values into the boxes, its drawing into the
  // plots, its message or the files it wrote named.
  void AnalysisDone(QUORBIN::QuorbinAnalyzeArgs result);
  // GO again once no analysis runs; the next request waiting, if any, starts.
  void AnalysisIdle();
  void PlotsDraw();
  void CellFileBrowse(const std::string& folder);
  // The file chosen in the cell data list: its scans listed and, with
  // analyse, analysed at once and remembered as the file analysed last.
  void CellFileChoose(bool analyse);
  void ScanMaskFromChoice();
  // A chosen file that cannot be read: the one message, and nothing chosen.
  void FileRefuse(const std::string& message);
  void PlotsClear();
  std::string CellDataPath() const;
  QRect Dlu(int x, int y, int w, int h) const;
  QLabel* Label(QWidget* parent, int id, const QString& text, const QRect& at, const QFont* font);
  // The plots at their new size, drawn again where a result exists.
  void PlotsResized();

  QuorbinResultState results_;
  std::string experimentName_;
  std::string experimentFolder_;
  CFileInfo selectedFile_;
  QuorbinScanBits scanMask_{};
  QFont labelFont_, symbolFont_, buttonFont_;

  CComboBoxFile* experiments_ = nullptr;
  CComboBoxFile* cellFiles_ = nullptr;
  QComboBox* scans_ = nullptr;
  QLineEdit *y0_ = nullptr, *cScale_ = nullptr, *nMer_ = nullptr, *sigma1_ = nullptr;
  QLineEdit *points_ = nullptr, *range_ = nullptr;
  QLineEdit *max12_ = nullptr, *min12_ = nullptr, *max3_ = nullptr, *min3_ = nullptr;
  QRadioButton *quadratics_ = nullptr, *cubics_ = nullptr, *log_ = nullptr, *linear_ = nullptr;
  QCheckBox* errorBars_ = nullptr;
  QLabel* plot4Label_ = nullptr;
  QPushButton* go_ = nullptr;
  std::array<CClrButton*, 10> curveButtons_{};
  std::array<CPlotWindow*, 4> plots_{};  // plot windows 1..4
  QUORBIN::QuorbinDrawing drawing_;      // the last analysis's, drawn again at a new size
  WorkerJob<QuorbinJobInput, int, QUORBIN::QuorbinAnalyzeArgs> job_;
  bool writing_ = false;             // the analysis running writes the files
  std::optional<bool> nextRequest_;  // writes files: the request waiting for the running one
  bool leaveAfterSave_ = false;      // the save question's Yes: leave once written
};

// Fills the main window's Quorbin entry and the analysis's run reader.
void InstallQuorbinWorkflow();

}  // namespace brunvel
