// A developer's view of the numbers behind the WDA plot: index, log(s*) and
// s* x gHat(s*) of every plotted point.
#pragma once

#include <QDialog>

class CListCtrlKeyboard;

class CWDAPlotTableDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kValueTable = 5637,
    kExplanationLabel = 6104,
  };

  explicit CWDAPlotTableDlg(QWidget* parent = nullptr);

  // Rows are written by the WDA plot while the window is visible.
  void RowsClear();
  void RowAdd(int index, double logS, double sTimesGHat);
  CListCtrlKeyboard* list() const { return list_; }

 private:
  CListCtrlKeyboard* list_;
};
