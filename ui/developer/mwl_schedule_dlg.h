// The scan schedule of a simulated multi-wavelength run: for every wavelength
// its place in the scanning order, its scan time and the wait after it, with a
// warning when the schedule does not fit into the time between scans.
#pragma once

#include <QDialog>

#include <vector>

#include "screens/developer/mwl_schedule_model.h"

class QLabel;

namespace brunvel {

class CGridCtrl;

class MWLScheduleDlg : public QDialog {
  Q_OBJECT

 public:
  // The dialog's controls by their template identifiers.
  enum ControlId : int {
    kScheduleGrid = 6683,
    kInstructionsNote = 3309,
    kCopyTimesButton = 4415,
    kOkButton = 1,
    kCancelButton = 2
  };

  MWLScheduleDlg(std::vector<MwlScheduleEntry> entries, float timeBetweenScans, QWidget* parent = nullptr);

  // After OK the edited schedule; after Cancel the list as given.
  std::vector<MwlScheduleEntry> schedule;
  float timeBetweenScans;

  CGridCtrl& grid() { return *grid_; }

 private:
  void ScheduleGridFill();
  std::vector<MwlScheduleRowTexts> GridTexts() const;
  void OnOK();
  void OnCopyTimes();

  CGridCtrl* grid_;
  QLabel* instructions_;
};

}  // namespace brunvel
