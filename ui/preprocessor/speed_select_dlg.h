// "Choose a speed for scan selection": one row per speed stage of a scan-file
// set (speed, first and last file number); the caller's record receives the
// stage chosen, -1 for none.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QTableWidget;

namespace brunvel {

// The speed stages of a scan-file set as the selection of data scans keeps them.
struct SpeedStageList {
  static constexpr int kMaxStages = 20;
  struct Stage {
    int32_t speed = 0;      // rpm
    int32_t firstFile = 0;  // indices into fileNumbers
    int32_t lastFile = 0;
  };
  std::vector<Stage> stages;         // at most kMaxStages
  std::vector<int32_t> fileNumbers;  // the file number of each file
  int32_t chosen = -1;               // written by the dialog
};

class CSpeedSelectDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kSpeedTable = 4814,
  };

  CSpeedSelectDlg(SpeedStageList& stages, QWidget* parent = nullptr);

  void accept() override;

 private:
  void ListFill();

  SpeedStageList& stages_;
  QTableWidget* list_;
};

}  // namespace brunvel
