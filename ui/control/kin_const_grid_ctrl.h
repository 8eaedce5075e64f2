// The grid of kinetic constants: a grid whose cells take whatever text the
// user types, unchecked and without telling the parent; the control screen
// interprets the texts when it reads them.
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

 protected:
  // The end of an in-place edit: the cell keeps the text as typed and is
  // marked modified; no check is made and no end-of-edit notice is sent.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  bool modified_ = false;
};

}  // namespace brunvel
