// The general grid editor: a modal dialog that shows a table the caller
// describes (column kinds, row records, choice lists, headers, fonts, cell
// states), lets the user edit it, and writes the edited values back into the
// row records on OK. Derived cells are read-only and, after an edit, marked
// " *" with a footnote; an "All cells" first row copies its edits down.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

#include "screens/developer/grid_table_model.h"

class QLabel;
class QPushButton;

namespace brunvel {

class CGridCtrl;

class MFCGridCtrl : public QDialog {
  Q_OBJECT

 public:
  // The dialog's controls by their template identifiers.
  enum ControlId : int {
    kInstructionsNote = 3309,
    kGridTable = 4821,
    kFootnote = 5901,
    kOkButton = 1,
    kCancelButton = 2
  };

  // rows and columns include the header row and column.
  MFCGridCtrl(int rows, int columns, int checks, int integers, int reals, int choiceLists, QWidget* parent = nullptr);

  // Filled by the caller before the dialog runs; the row records are written
  // back only on OK.
  GridTable table;
  QString title;
  QString instructions;
  bool allCells = false;  // row 1 is an "All cells" row
  // Called after an edit of the "All cells" row (the control screen's
  // molecular-parameter handler); may be empty.
  std::function<void()> allCellsEdited;

  CGridCtrl& grid() { return *grid_; }
  int derivedCount() const { return derivedCount_; }
  // Lays the dialog out to show n rows.
  void LayoutFit(int n);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnInitDialog();
  void OnEndLabelEdit(int row, int column);
  void OnRightClick(int row, int column);
  void OnOK();
  void StateSet(int row, int column, int state);
  void ButtonsPlace();

  CGridCtrl* grid_;
  QLabel* instructionsLabel_;
  QLabel* footnote_;
  QPushButton* ok_;
  QPushButton* cancel_;
  bool opened_ = false;
  bool layingOut_ = false;
  int derivedCount_ = 0;
  int rowHeight_ = -1;
  int heightMargin_ = 0;
};

}  // namespace brunvel
