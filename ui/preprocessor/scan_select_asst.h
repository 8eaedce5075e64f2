// The selection assistant both scan selection dialogs carry beside their
// scans: "Select all", "Unselect all" and a stride of start, increment and end.
#pragma once

#include <QGroupBox>

#include "screens/preprocessor/scan_select_stride.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace brunvel {

class ScanSelectClass;

class CScanSelectAsst : public QGroupBox {
  Q_OBJECT

 public:
  // The assistant's controls by identifier (their object names).
  enum ControlId : int {
    kStartSpin = 2501,
    kIncrementSpin = 2503,
    kEndSpin = 2505,
    kUnselectAllButton = 2510,
    kSelectAllButton = 2511,
    kStartLabel = 3713,
    kEndLabel = 3714,
    kShowCorrectedCheck = 6104,
    kStartSetCombo = 6105,
    kEndSetCombo = 6106,
    kEndAtLabel = 6107,
    kStartAtLabel = 6108,
  };

  explicit CScanSelectAsst(ScanSelectClass* owner);

  // Arranges the controls for the owner's run (after the owner's model is built).
  void ControlsArrange(bool equilibrium, bool allSpeeds);
  // Fills the fields for a scan set (0 the data scans, 1-3 blank sets).
  void FieldsSet(int scanSet);
  void OnFieldChange();

  int CurrentScanSet() const { return scanSet_; }
  QCheckBox* ShowCorrected() const { return showCorrected_; }

 private:
  void OnSetChosen(bool start);

  ScanSelectClass* owner_;
  AssistantStore store_;
  int scanSet_ = 0;
  bool fieldsActive_ = false;
  QSpinBox* start_;      // 2501
  QSpinBox* increment_;  // 2503
  QSpinBox* end_;        // 2505
  QComboBox* startSet_;  // 6105
  QComboBox* endSet_;    // 6106
  QLabel* startAt_;      // 6108 "@"
  QLabel* endAt_;        // 6107 "@"
  QCheckBox* showCorrected_;  // 6104
  QPushButton* unselectAll_;  // 2510
  QPushButton* selectAll_;    // 2511
};

}  // namespace brunvel
