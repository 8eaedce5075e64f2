// The grid of kinetic constants: a grid whose cells take whatever text the
// user types, unchecked; the control screen interprets the texts when it
// reads them, and is told of each ended edit so that the reaction's own box
// shows the same value at once. Tab walks the cells and leaves the grid past
// its last cell (Shift+Tab before its first); Ctrl+Tab leaves it from any cell.
#pragma once

#include "ui/controls/grid_ctrl.h"

namespace brunvel {

class KinConstGridCtrl : public CGridCtrl {
  Q_OBJECT

 public:
  explicit KinConstGridCtrl(QWidget* parent = nullptr);

  // Whether an edit ended in the cell, or in any cell.
  bool CellModified(int row, int column) const;
  bool Modified() const { return modified_; }
  // Forgets every mark, once the screen has filled or read the cells.
  void ModifiedClear();

  // The keyboard focus moves on to the screen's next control (the previous
  // one when forward is false), whatever cell is current.
  void FocusLeave(bool forward);

 Q_SIGNALS:
  // An in-place edit ended with this text in the cell.
  void cellTaken(int row, int column, const QString& text);

 protected:
  // The end of an in-place edit: the cell keeps the text as typed and is
  // marked modified; no check is made. Tab past the last cell leaves the grid.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Whether Tab (or Shift+Tab) from the current cell would wrap round to the
  // grid's other end.
  bool AtEdge(bool forward);

  bool modified_ = false;
};

}  // namespace brunvel
