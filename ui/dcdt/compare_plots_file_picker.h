// The modeless selector of the plot comparison: one row per stored report
// with a check box; checking rows redraws the comparison and gives each
// checked row its legend key, a double-click opens the report.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class CListCtrlKeyboard;
class QCheckBox;
class QLabel;
class QTableWidgetItem;

class ComparePlotsFilePicker : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kReportList = 3134,
    kUncheckAllButton = 4415,
    kShowPathsCheck = 5563,
    kNormsLabel = 5741,
  };

  static constexpr int kRedrawMessage = 33054;
  static constexpr int kOpenMessage = 33055;
  static constexpr int kPathsMessage = 33056;
  static constexpr int kPathColumn = 6;
  static constexpr unsigned kNormsColour = 0xFFE9D2;

  // parent receives the messages; it must outlive the picker's use.
  ComparePlotsFilePicker(bool isWda, QWidget* parent);

  void ModeSet(bool isWda);
  void ColumnsAutoSize();
  void KeysAssign();
  // Rows of the list; cells hold 8-bit texts, cells[6] shown only with paths.
  void RowsClear();
  void RowAdd(const std::vector<std::string>& cells, bool normsAvailable);
  void RowCheck(int row, bool checked);
  bool RowChecked(int row) const;
  std::vector<int> CheckedRows() const;
  bool showPaths() const { return showPaths_; }

  CListCtrlKeyboard* list() const { return list_; }

  // Enter does nothing; Escape and the close box hide the window.
  void accept() override {}
  void reject() override { hide(); }

 private:
  void OnItemChanged(QTableWidgetItem* item);
  void OnDoubleClick(int row, int column);
  void OnShowPaths(bool on);
  void OnUncheckAll();
  void ParentSend(int message, long long wParam = 0, long long lParam = 0);
  void HeadersSet();

  bool isWda_ = false;
  bool showPaths_ = false;
  bool inCheckUpdate_ = false;
  std::vector<bool> checkedBefore_;  // the check state each row had when last seen
  QString captionTemplate_;
  CListCtrlKeyboard* list_;
  QCheckBox* showPathsBox_;
  QLabel* normsLabel_;
};
