// A small grid on QTableWidget in place of the MFC grid kit: one fixed
// (non-editable) first row and first column, text, drop-down and check cells,
// a state per cell kept in its item data, cell colours, a read-only flag, and
// notifications for the end of an in-place edit and for right clicks.
#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTableWidget>

#include <optional>

namespace brunvel {

class CGridCtrl : public QTableWidget {
  Q_OBJECT

 public:
  explicit CGridCtrl(QWidget* parent = nullptr);

  // Rows and columns, headers included; every cell gets an item. Cells of row
  // 0 and column 0 are fixed: never edited.
  void SetGridSize(int rows, int columns);

  void SetCellText(int row, int column, const QString& text);
  QString CellText(int row, int column) const;
  void SetCellState(int row, int column, int state);
  int CellState(int row, int column) const;
  void SetCellColour(int row, int column, const QColor& colour);
  QColor CellColour(int row, int column) const;
  void SetCellReadOnly(int row, int column, bool readOnly);
  bool CellReadOnly(int row, int column) const;
  void SetCellFont(int row, int column, const QFont& font);
  // A drop-down cell offering these entries; a check-box cell.
  void SetComboCell(int row, int column, const QStringList& entries);
  QStringList ComboEntries(int row, int column) const;
  void SetCheckCell(int row, int column, bool checked);
  bool CellChecked(int row, int column) const;

  // False makes every cell read-only (right clicks are then ignored too).
  void SetEditable(bool editable) { editable_ = editable; }
  bool Editable() const { return editable_; }

  // The default font, background and text colour of newly made cells.
  void SetDefaultCellLook(const QFont& font, const QColor& background, const QColor& text);

 Q_SIGNALS:
  void endLabelEdit(int row, int column);
  void rightClick(int row, int column);

 protected:
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QTableWidgetItem* Item(int row, int column) const;

  bool editable_ = true;
  QColor background_ = Qt::white;
  QColor text_ = Qt::black;
};

// Sizes a grid to its text: the given font (the dialog's when none), white
// cells with black text, rows x columns, columns from the third on as wide as
// the sample text in that font; the grid becomes as wide as its columns and as
// high as its rows but never higher than it was (centred in its old height
// when centre is set); then it is enabled.
void GridCtrlFitToText(QWidget& dialog, CGridCtrl& grid, int rows, int columns, const std::optional<QFont>& font,
                       const QString& sample, bool centre);

}  // namespace brunvel
