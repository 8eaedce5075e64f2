// The preprocessor screen: a thin dialog over PreprocessorEngine that lists
// cell data files and scan-file sets, reads the one chosen (a cell data file
// on a worker), plots its scans, takes the run type and stores the run.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>
#include <utility>

#include "files/preprocessor/preprocessor_engine.h"
#include "ui/files/data_files_open.h"
#include "ui/framework/worker_job.h"

class CComboBoxFile;
class CPlotWindow;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace brunvel {

// Private message of the screen: the next scan of a running plot. The read of
// a cell data file reports through its worker job instead of a message.
inline constexpr int kPreprocessorNextScan = 33024;

class CPreprocessDlg : public QDialog, public PreprocessorView, public DataFilesScreen {
  Q_OBJECT

 public:
  explicit CPreprocessDlg(PreprocessorSettings settings, AppProfile* profile, QWidget* parent = nullptr);
  ~CPreprocessDlg() override;

  // Before the dialog shows: read this cell data file at once.
  void CellFilePreset(const CFileInfo& file);
  // Before the dialog shows: reload the last experiment's data (key "A").
  void ReloadLastDataSet(bool reload) { reloadLastData_ = reload; }

  PreprocessorEngine& Engine() { return engine_; }
  bool ReadUnderWay() const { return reader_.running(); }
  int ScansPlotted() const { return scansPlotted_; }

  // PreprocessorView
  void DescriptionSet(const std::string& text) override;
  void Refresh() override {}
  void ValuesTake() override;
  void QuestionSound() override;
  void ProgressShow(const std::string& caption, int range) override;
  void ProgressStep() override;
  void ProgressHide() override;
  std::optional<int> WavelengthChoose(const std::vector<float>& wavelengths, const std::vector<int>& counts,
                                      int others) override;
  std::optional<CellFileNameChoice> CellFileNameAsk(const std::string& prefix, const std::string& suffix,
                                                    const std::string& directory, bool compress) override;
  void RunShow() override;

  // DataFilesScreen
  DataFilesFields& DataFilesFieldsGet() override { return fields_; }
  void ExperimentListSet(const RunFileChoice& list) override;
  void CellDataListSet(const RunFileChoice& list) override;
  void ScanSetListSet(const RunFileChoice& list) override;
  void CellDataReadStart() override;
  void OnCentDataSelected() override;

  void accept() override;
  void reject() override;

 protected:
  bool event(QEvent* event) override;

 private:
  void Build();
  void OnRunType(bool equilibrium);
  void OnWriteAdjusted();
  void OnSaveAs();
  void ScanPlotStart();
  void ScanPlotOne();
  void CellDataReadDone(std::unique_ptr<CellDataReadRequest> request);

  PreprocessorEngine engine_;
  DataFilesFields fields_;
  bool reloadLastData_ = false;
  // The cell data file read, off the interface thread: progress as (position, range).
  WorkerJob<std::shared_ptr<CellDataReadRequest>, std::pair<int64_t, int64_t>, std::unique_ptr<CellDataReadRequest>>
      reader_;
  // What a read that fails by an exception needs to end like a failed read.
  struct {
    std::string path;
    CFileInfo previousSet;
  } failedRead_;
  int nextScan_ = -1;
  int scansPlotted_ = 0;

  CComboBoxFile* experiments_ = nullptr;  // 1408, hidden
  CComboBoxFile* cellData_ = nullptr;     // 1003
  CComboBoxFile* centrifuge_ = nullptr;   // 1021
  QLineEdit* description_ = nullptr;      // 1002
  QLineEdit* limits_[4] = {};             // 2936-2939
  QRadioButton* velocity_ = nullptr;      // 3126
  QRadioButton* equilibrium_ = nullptr;   // 3316
  QProgressBar* progress_ = nullptr;      // 1219
  QLabel* progressCaption_ = nullptr;     // 1221
  CPlotWindow* plot_ = nullptr;           // 1020
};

}  // namespace brunvel
