// The developer test selection: forty entries, six of them named tests, and
// three parameter boxes that no present test uses (kept empty and disabled).
#pragma once

#include <QDialog>

#include <array>

class QButtonGroup;
class QLabel;
class QLineEdit;

namespace brunvel {

class TestStuffSelectionDlg : public QDialog {
  Q_OBJECT

 public:
  // The dialog's controls by their template identifiers; entry i (from 0) is kEntryFirst + i, parameter k and its
  // label kParamFirst + k and kParamLabelFirst + k.
  enum ControlId : int {
    kEntryFirst = 5950,
    kParamFirst = 6001,
    kParamLabelFirst = 6004,
    kRunButton = 1,
    kCancelButton = 2
  };

  static constexpr int kEntries = 40;

  explicit TestStuffSelectionDlg(QWidget* parent = nullptr);

  int selectedIndex = 0;  // 0-based entry
  int testNumber = 0;     // selectedIndex + 1
  int namedTests = 0;

 private:
  void OnEntryClicked(int index);
  void ParametersClear();
  void OnOK();

  QButtonGroup* entries_;
  std::array<QLineEdit*, 3> params_{};
  std::array<QLabel*, 3> paramLabels_{};
};

}  // namespace brunvel
