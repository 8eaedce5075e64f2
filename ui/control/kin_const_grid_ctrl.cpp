// The kinetic-constant grid: a plain text editor in every editable cell and
// the modified marks of an ended edit.
#include "ui/control/kin_const_grid_ctrl.h"

#include <QLineEdit>
#include <QStyledItemDelegate>

namespace brunvel {

namespace {

constexpr int kModifiedRole = Qt::UserRole + 10;

// A line edit whatever the cell holds, so a number shown in a cell never gets
// a number editor that would refuse or round what is typed.
class KeptTextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
  }
};

}  // namespace

KinConstGridCtrl::KinConstGridCtrl(QWidget* parent) : CGridCtrl(parent) {
  setItemDelegate(new KeptTextDelegate(this));
}

void KinConstGridCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const QModelIndex index = currentIndex();
  // Skips the grid's own end-of-edit notice: the cell simply keeps its text.
  QTableWidget::closeEditor(editor, hint);
  if (!index.isValid() || hint == QAbstractItemDelegate::RevertModelCache) return;
  if (QTableWidgetItem* cell = item(index.row(), index.column())) {
    cell->setData(kModifiedRole, true);
    modified_ = true;
  }
}

bool KinConstGridCtrl::CellModified(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  return cell != nullptr && cell->data(kModifiedRole).toBool();
}

void KinConstGridCtrl::ModifiedClear() {
  for (int row = 0; row < rowCount(); ++row)
    for (int column = 0; column < columnCount(); ++column)
      if (QTableWidgetItem* cell = item(row, column)) cell->setData(kModifiedRole, QVariant());
  modified_ = false;
}

}  // namespace brunvel
