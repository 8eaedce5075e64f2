// The control screen's grid of kinetic constants: every reaction of the model
// with its Keq, kf and kr in one table, where the six reaction rows show a few
// at a time.
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "ui/control/fit_params_dlg.h"
#include "ui/control/kin_const_grid_ctrl.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

constexpr int kKinGridColumns = 5;  // number, name, Keq, kf, kr
constexpr int kKinGridNameColumn = 1;
constexpr int kKinGridKeqColumn = 2;  // kf and kr follow
constexpr int kKinGridRowsShown = 9;  // the header included; a scroll bar for the rest
constexpr int kKinGridRowsLeast = 4;  // the header and three reactions, whatever the room

// Columns as wide as their texts, and the grid as large as its rows ask, at
// most nine; never so low that the header and the first reactions cannot be
// read and typed in: where the screen leaves less room, the screen scrolls,
// and the grid scrolls the rest. It never widens the screen: narrowed, it
// scrolls sideways.
void GridFit(KinConstGridCtrl& grid) {
  grid.resizeColumnsToContents();
  // A constant's column is as wide as a number in full precision even while
  // empty, so that what is typed into it can be read as it is typed.
  const int valueWidth = grid.fontMetrics().horizontalAdvance(QStringLiteral("-0.0000000E+000")) +
                         2 * grid.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &grid) + 8;
  for (int column = kKinGridKeqColumn; column < kKinGridColumns; ++column)
    grid.setColumnWidth(column, std::max(grid.columnWidth(column), valueWidth));
  const auto rowsHeight = [&grid](int rows) {
    int height = 2 * grid.frameWidth();
    for (int row = 0; row < rows; ++row) height += grid.rowHeight(row);
    return height;
  };
  int width = 2 * grid.frameWidth() + grid.verticalScrollBar()->sizeHint().width();
  for (int column = 0; column < kKinGridColumns; ++column) width += grid.columnWidth(column);
  grid.setMaximumSize(width, rowsHeight(std::min(grid.rowCount(), kKinGridRowsShown)));
  grid.setMinimumSize(1, rowsHeight(std::min(grid.rowCount(), kKinGridRowsLeast)));
}

}  // namespace

KinConstGridCtrl* CFitParamsDlg::KinConstGridCreate(QWidget* page) {
  kinConstGrid_ = new KinConstGridCtrl(page);
  kinConstGrid_->setObjectName("kinConstGrid");
  kinConstGrid_->SetGridSize(1, kKinGridColumns);
  kinConstGrid_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  // Its place is kept while no model with reactions shows it.
  QSizePolicy policy = kinConstGrid_->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  kinConstGrid_->setSizePolicy(policy);
  const char* const headers[kKinGridColumns] = {"", "Reaction", "Keq", "kf", "kr"};
  for (int column = 0; column < kKinGridColumns; ++column) kinConstGrid_->SetCellText(0, column, headers[column]);
  kinConstGrid_->hide();
  connect(kinConstGrid_, &KinConstGridCtrl::cellTaken, this, &CFitParamsDlg::KinConstGridCellTaken);
  return kinConstGrid_;
}

void CFitParamsDlg::KinConstGridRowsShow(bool fromModel, bool keepValues) {
  if (kinConstGrid_ == nullptr) return;
  KinConstGridCtrl& grid = *kinConstGrid_;
  const ControlFileRecord& c = Record();
  const ModelRecord& model = model_.currentModel();
  const int reactions = std::clamp(model.reactionCount, 0, kControlReactions);
  grid.SetGridSize(reactions + 1, kKinGridColumns);
  // A model of the file labels its reactions with the user's species names.
  const bool modelLabel = fromModel || model_.currentSlot < kModelSlots;
  for (int i = 0; i < reactions; ++i) {
    const size_t r = static_cast<size_t>(i);
    const int row = i + 1;
    grid.SetCellText(row, 0, QString::number(row));
    grid.SetCellText(row, kKinGridNameColumn,
                     QString::fromStdString(modelLabel ? model_.ControlTextItemGet(i) : c.rxnName[r]));
    grid.SetCellReadOnly(row, kKinGridNameColumn, true);
    // A constant the model or a user equation gives a source is not the user's
    // to type, nor a rate constant on the equilibrium calculator, whose kf and
    // kr boxes are disabled.
    const bool derived[3] = {c.KeqDerived[r] || model.copyFrom[0][r] >= 0,
                             equilibriumCalculator_ || c.kfDerived[r] || model.copyFrom[1][r] >= 0,
                             equilibriumCalculator_ || c.krDerived[r] || model.copyFrom[2][r] >= 0};
    for (int k = 0; k < 3; ++k) {
      grid.SetCellReadOnly(row, kKinGridKeqColumn + k, derived[k]);
      if (!keepValues) grid.SetCellText(row, kKinGridKeqColumn + k, QString());
    }
  }
  GridFit(grid);
  grid.ModifiedClear();
  grid.setVisible(reactions > 0);
  // A model chosen on the open screen: its rows may ask for more room (the
  // start-up sets the limit once all its controls are shown).
  if (isVisible()) MinimumSizeKeep();
}

void CFitParamsDlg::KinConstGridValuesShow(int reactions) {
  if (kinConstGrid_ == nullptr) return;
  KinConstGridCtrl& grid = *kinConstGrid_;
  const ControlFileRecord& c = Record();
  const int n = std::clamp(reactions, 0, grid.rowCount() - 1);
  // An edit still open in the grid ends before the values are shown over it:
  // moving the current cell away commits and closes its editor.
  grid.setCurrentIndex(QModelIndex());
  for (int i = 0; i < n; ++i) {
    const size_t r = static_cast<size_t>(i);
    grid.SetCellText(i + 1, kKinGridKeqColumn, QString::fromStdString(ValueText(c.Keq[r])));
    grid.SetCellText(i + 1, kKinGridKeqColumn + 1, QString::fromStdString(ValueText(c.kf[r])));
    grid.SetCellText(i + 1, kKinGridKeqColumn + 2, QString::fromStdString(ValueText(c.kr[r])));
  }
  GridFit(grid);
  grid.ModifiedClear();
}

void CFitParamsDlg::KinConstGridFollowBoxes() {
  if (kinConstGrid_ == nullptr) return;
  KinConstGridCtrl& grid = *kinConstGrid_;
  const ControlFileRecord& c = Record();
  const int reactions = std::min(grid.rowCount() - 1, kControlReactions);
  const int boxes[3] = {kKeqEditFirst, kKfEditFirst, kKrEditFirst};
  for (int row = 0; row < 6; ++row) {
    const int gridRow = c.firstReaction + row + 1;
    if (gridRow > reactions) break;
    for (int k = 0; k < 3; ++k)
      if (!grid.CellModified(gridRow, kKinGridKeqColumn + k))
        grid.SetCellText(gridRow, kKinGridKeqColumn + k,
                         QString::fromStdString(Text(ControlPage::kScreen, boxes[k] + row)));
  }
  GridFit(grid);  // what was typed shows whole, not cut to "…"
}

void CFitParamsDlg::KinConstGridCellTaken(int gridRow, int column, const QString& text) {
  const int k = column - kKinGridKeqColumn;
  const int row = gridRow - 1 - Record().firstReaction;
  if (k < 0 || k >= 3 || row < 0 || row >= 6) return;
  // One value, one view: the reaction's box shows what the grid took. The
  // grid keeps its mark, so reading the screen takes the same text from both.
  const int boxes[3] = {kKeqEditFirst, kKfEditFirst, kKrEditFirst};
  TextSet(ControlPage::kScreen, boxes[k] + row, text.toStdString());
}

void CFitParamsDlg::KinConstGridToData() {
  if (kinConstGrid_ == nullptr || !kinConstGrid_->Modified()) return;
  KinConstGridCtrl& grid = *kinConstGrid_;
  ControlFileRecord& c = Record();
  ControlFileRecord::PerReaction<double>* const constants[3] = {&c.Keq, &c.kf, &c.kr};
  const int reactions = std::min(grid.rowCount() - 1, kControlReactions);
  for (int i = 0; i < reactions; ++i)
    for (int k = 0; k < 3; ++k)
      if (grid.CellModified(i + 1, kKinGridKeqColumn + k))
        (*constants[k])[static_cast<size_t>(i)] = TextToDouble(grid.CellText(i + 1, kKinGridKeqColumn + k).toStdString());
  // The reaction rows show what the grid took, so that reading them again keeps it.
  KineticConstantsShow(model_.currentModel().reactionCount);
}

}  // namespace brunvel
