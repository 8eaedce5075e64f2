// The kinetic-constant grid: a plain text editor in every editable cell, the
// modified marks of an ended edit, and the Tab keys that leave the grid at its
// ends.
#include "ui/control/kin_const_grid_ctrl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace brunvel {

namespace {

constexpr int kModifiedRole = Qt::UserRole + 10;

bool CtrlTab(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && key.modifiers().testFlag(Qt::ControlModifier);
}

// A line edit whatever the cell holds, so a number shown in a cell never gets
// a number editor that would refuse or round what is typed. Ctrl+Tab in it
// takes the text and leaves the grid, as it does from a cell not edited.
class KeptTextDelegate : public QStyledItemDelegate {
 public:
  explicit KeptTextDelegate(KinConstGridCtrl* grid) : QStyledItemDelegate(grid), grid_(grid) {}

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

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor != nullptr && event->type() == QEvent::KeyPress && CtrlTab(*static_cast<QKeyEvent*>(event))) {
      const bool forward = !static_cast<QKeyEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier) &&
                           static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab;
      Q_EMIT commitData(editor);
      Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
      grid_->FocusLeave(forward);
      return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  KinConstGridCtrl* grid_;
};

}  // namespace

KinConstGridCtrl::KinConstGridCtrl(QWidget* parent) : CGridCtrl(parent) {
  setItemDelegate(new KeptTextDelegate(this));
}

bool KinConstGridCtrl::AtEdge(bool forward) {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return !forward;
  const QModelIndex next = moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier);
  if (!next.isValid() || next == current) return true;
  const auto place = [this](const QModelIndex& index) { return index.row() * columnCount() + index.column(); };
  return forward ? place(next) < place(current) : place(next) > place(current);
}

void KinConstGridCtrl::FocusLeave(bool forward) {
  // The view's own step would move to another cell: the window's focus chain
  // is walked instead.
  QWidget::focusNextPrevChild(forward);
}

bool KinConstGridCtrl::focusNextPrevChild(bool next) {
  if (AtEdge(next)) {
    FocusLeave(next);
    return true;
  }
  return CGridCtrl::focusNextPrevChild(next);
}

void KinConstGridCtrl::keyPressEvent(QKeyEvent* event) {
  if (CtrlTab(*event)) {
    FocusLeave(event->key() == Qt::Key_Tab && !event->modifiers().testFlag(Qt::ShiftModifier));
    return;
  }
  CGridCtrl::keyPressEvent(event);
}

void KinConstGridCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const QModelIndex index = currentIndex();
  const bool onward = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
  const bool forward = hint == QAbstractItemDelegate::EditNextItem;
  const bool leave = onward && AtEdge(forward);
  // Skips the grid's own end-of-edit notice: the cell simply keeps its text.
  QTableWidget::closeEditor(editor, leave ? QAbstractItemDelegate::NoHint : hint);
  if (index.isValid() && hint != QAbstractItemDelegate::RevertModelCache) {
    if (QTableWidgetItem* cell = item(index.row(), index.column())) {
      cell->setData(kModifiedRole, true);
      modified_ = true;
      Q_EMIT cellTaken(index.row(), index.column(), cell->text());
    }
  }
  if (leave) FocusLeave(forward);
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
