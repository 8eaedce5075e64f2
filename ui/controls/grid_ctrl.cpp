// The grid control, its cell kinds and its fit-to-text sizing.
#include "ui/controls/grid_ctrl.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace brunvel {

namespace {

constexpr int kStateRole = Qt::UserRole;
constexpr int kChoicesRole = Qt::UserRole + 1;
constexpr int kReadOnlyRole = Qt::UserRole + 2;

// Drop-down editors for the cells that carry a choice list.
class ComboCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    const QVariant choices = index.data(kChoicesRole);
    if (!choices.isValid()) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    combo->addItems(choices.toStringList());
    return combo;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      combo->setCurrentIndex(combo->findText(index.data(Qt::DisplayRole).toString()));
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      model->setData(index, combo->currentText(), Qt::DisplayRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }
};

}  // namespace

CGridCtrl::CGridCtrl(QWidget* parent) : QTableWidget(parent) {
  setObjectName(QStringLiteral("MFCGridCtrl"));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  setItemDelegate(new ComboCellDelegate(this));
}

void CGridCtrl::SetDefaultCellLook(const QFont& cellFont, const QColor& background, const QColor& text) {
  setFont(cellFont);
  background_ = background;
  text_ = text;
}

void CGridCtrl::SetGridSize(int rows, int columns) {
  setRowCount(rows);
  setColumnCount(columns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (item(r, c) != nullptr) continue;
      auto* cell = new QTableWidgetItem;
      cell->setBackground(background_);
      cell->setForeground(text_);
      cell->setData(kStateRole, 0);
      if (r == 0 || c == 0) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
      setItem(r, c, cell);
    }
  }
}

QTableWidgetItem* CGridCtrl::Item(int row, int column) const { return item(row, column); }

void CGridCtrl::SetCellText(int row, int column, const QString& text) {
  if (auto* cell = Item(row, column)) cell->setText(text);
}
QString CGridCtrl::CellText(int row, int column) const {
  const auto* cell = Item(row, column);
  return cell != nullptr ? cell->text() : QString();
}
void CGridCtrl::SetCellState(int row, int column, int state) {
  if (auto* cell = Item(row, column)) cell->setData(kStateRole, state);
}
int CGridCtrl::CellState(int row, int column) const {
  const auto* cell = Item(row, column);
  return cell != nullptr ? cell->data(kStateRole).toInt() : 0;
}
void CGridCtrl::SetCellColour(int row, int column, const QColor& colour) {
  if (auto* cell = Item(row, column)) cell->setBackground(colour);
}
QColor CGridCtrl::CellColour(int row, int column) const {
  const auto* cell = Item(row, column);
  return cell != nullptr ? cell->background().color() : QColor();
}
void CGridCtrl::SetCellReadOnly(int row, int column, bool readOnly) {
  auto* cell = Item(row, column);
  if (cell == nullptr) return;
  cell->setData(kReadOnlyRole, readOnly);
  const bool fixed = row == 0 || column == 0;
  cell->setFlags(readOnly || fixed ? cell->flags() & ~Qt::ItemIsEditable & ~Qt::ItemIsUserCheckable
                                   : cell->flags() | Qt::ItemIsEditable);
}
bool CGridCtrl::CellReadOnly(int row, int column) const {
  const auto* cell = Item(row, column);
  return cell == nullptr || row == 0 || column == 0 || cell->data(kReadOnlyRole).toBool();
}
void CGridCtrl::SetCellFont(int row, int column, const QFont& cellFont) {
  if (auto* cell = Item(row, column)) cell->setFont(cellFont);
}
void CGridCtrl::SetComboCell(int row, int column, const QStringList& entries) {
  if (auto* cell = Item(row, column)) cell->setData(kChoicesRole, entries);
}
QStringList CGridCtrl::ComboEntries(int row, int column) const {
  const auto* cell = Item(row, column);
  return cell != nullptr ? cell->data(kChoicesRole).toStringList() : QStringList();
}
void CGridCtrl::SetCheckCell(int row, int column, bool checked) {
  auto* cell = Item(row, column);
  if (cell == nullptr) return;
  cell->setFlags((cell->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
  cell->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
bool CGridCtrl::CellChecked(int row, int column) const {
  const auto* cell = Item(row, column);
  return cell != nullptr && cell->checkState() == Qt::Checked;
}

void CGridCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const QModelIndex index = currentIndex();
  QTableWidget::closeEditor(editor, hint);
  if (index.isValid()) Q_EMIT endLabelEdit(index.row(), index.column());
}

void CGridCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) Q_EMIT rightClick(index.row(), index.column());
    event->accept();
    return;
  }
  QTableWidget::mousePressEvent(event);
}

void GridCtrlFitToText(QWidget& dialog, CGridCtrl& grid, int rows, int columns, const std::optional<QFont>& font,
                       const QString& sample, bool centre) {
  grid.SetDefaultCellLook(font.value_or(dialog.font()), Qt::white, Qt::black);
  grid.SetGridSize(rows, columns);
  const int sampleWidth = QFontMetrics(grid.font()).horizontalAdvance(sample);
  for (int c = 2; c < columns; ++c) grid.setColumnWidth(c, sampleWidth);
  int width = 0;
  for (int c = 0; c < columns; ++c) width += grid.columnWidth(c);
  int height = 0;
  for (int r = 0; r < rows; ++r) height += grid.rowHeight(r);
  const QRect old = grid.geometry();
  const int newHeight = std::min(height + 2 * grid.frameWidth(), old.height());
  const int top = centre ? old.top() + (old.height() - newHeight) / 2 : old.top();
  grid.setGeometry(old.left(), top, width + 2 * grid.frameWidth(), newHeight);
  grid.setEnabled(true);
}

}  // namespace brunvel
