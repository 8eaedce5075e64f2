// The grid editor dialog over CGridCtrl; its rules live in grid_table_model.
#include "ui/developer/mfc_grid_ctrl.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "ui/controls/grid_ctrl.h"

namespace brunvel {

namespace {

// Shows a GridTable in an editable grid and writes the cells back into it when OK is pressed. The
// caller fills the public fields after construction, so the grid is built on the first show and
// not in the constructor. From then on the grid holds the working copy: the edit and right-click
// handlers change its cells, and OnOK stores them in the table. A cell's state sets its colour and
// what a right click does, and row 1 can pass its changes on to the rows below. LayoutFit does the
// sizing, both at opening and when the user resizes the dialog.
constexpr int kEdge = 10;

const QColor kFixedBackground(255, 255, 210);  // 0xD2FFFF
const QColor kNoteGreen(224, 255, 224);        // 0xE0FFE0

// Derived and read-only cells share one colour, so the stored state, not the colour, tells them
// apart. A state without a case here is shown white.
QColor StateColour(int state) {
  switch (state) {
    case kGridStateOne: return QColor(224, 224, 224);                   // 0xE0E0E0
    case kGridStateTwo: return QColor(160, 192, 255);                   // 0xFFC0A0
    case kGridDerived: case kGridReadOnly: return QColor(255, 255, 192);  // 0xC0FFFF
    default: return Qt::white;
  }
}

QFont FontOf(const GridFontSpec& spec) {
  QFont font(QString::fromStdString(spec.family), spec.pointSize);
  font.setBold(spec.bold);
  return font;
}

QLabel* NoteLabel(QWidget* parent, int id) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::number(id));
  label->setWordWrap(true);
  // A label does not paint its Window colour by itself; without the auto-fill the green set below
  // would not show.
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, kNoteGreen);
  label->setPalette(palette);
  return label;
}

}  // namespace

MFCGridCtrl::MFCGridCtrl(int rows, int columns, int checks, int integers, int reals, int choiceLists, QWidget* parent)
    : QDialog(parent),
      table(rows, columns, checks, integers, reals, choiceLists),
      grid_(new CGridCtrl(this)),
      instructionsLabel_(NoteLabel(this, kInstructionsNote)),
      footnote_(NoteLabel(this, kFootnote)),
      ok_(new QPushButton(QStringLiteral("OK"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
  grid_->setObjectName(QString::number(kGridTable));
  ok_->setObjectName(QString::number(kOkButton));
  ok_->setDefault(true);
  cancel_->setObjectName(QString::number(kCancelButton));
  footnote_->hide();
  resize(420, 320);
  // Starting geometry only: OnInitDialog moves the grid and measures the instructions again, and
  // LayoutFit replaces the sizes.
  instructionsLabel_->setGeometry(kEdge, kEdge, 400, 40);
  grid_->setGeometry(kEdge, 60, 300, 180);
  connect(ok_, &QPushButton::clicked, this, &MFCGridCtrl::OnOK);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(grid_, &CGridCtrl::endLabelEdit, this, &MFCGridCtrl::OnEndLabelEdit);
  connect(grid_, &CGridCtrl::rightClick, this, &MFCGridCtrl::OnRightClick);
}

void MFCGridCtrl::showEvent(QShowEvent* event) {
  // The first show is the earliest point at which the caller has filled the table. A later show of
  // the same dialog skips the build and so keeps the cells as they were left.
  if (!opened_) OnInitDialog();
  QDialog::showEvent(event);
}

void MFCGridCtrl::OnInitDialog() {
  opened_ = true;
  setWindowTitle(title);
  instructionsLabel_->setText(instructions);
  instructionsLabel_->setVisible(!instructions.isEmpty());
  if (!instructions.isEmpty()) {
    // The text wraps within the dialog's width instead of running past its edge.
    const int textWidth = std::max(width() - 2 * kEdge, 300);
    // At the opening width of 420 the text gets 420 - 2 * 10 = 400 pixels. The label takes the
    // height its wrapped text needs, and the grid starts kEdge below it.
    instructionsLabel_->setGeometry(kEdge, kEdge, textWidth, instructionsLabel_->heightForWidth(textWidth));
    grid_->move(kEdge, instructionsLabel_->geometry().bottom() + kEdge);
  } else {
    grid_->move(kEdge, kEdge);
  }

  const QFont font = parentWidget() != nullptr ? parentWidget()->font() : QFont(QStringLiteral("MS Sans Serif"), 10);
  grid_->SetDefaultCellLook(font, Qt::white, Qt::black);
  grid_->SetGridSize(table.rows, table.columns);
  for (int r = 0; r < table.rows; ++r) {
    for (int k = 0; k < table.columns; ++k) {
      if (r == 0 || k == 0) grid_->SetCellColour(r, k, kFixedBackground);
    }
  }
  if (table.rows > 0 && table.columns > 0) grid_->item(0, 0)->setForeground(Qt::black);

  const int rowHeight = std::abs(QFontMetrics(font).height()) + 15;
  // Headers beyond the table's size are ignored. Only rows with a header entry get this height;
  // the others keep the grid's own.
  for (size_t r = 0; r < table.rowHeaders.size() && static_cast<int>(r) < table.rows; ++r) {
    grid_->SetCellText(static_cast<int>(r), 0, QString::fromStdString(table.rowHeaders[r]));
    grid_->setRowHeight(static_cast<int>(r), rowHeight);
  }
  for (size_t k = 0; k < table.columnHeaders.size() && static_cast<int>(k) < table.columns; ++k) {
    const int column = static_cast<int>(k);
    grid_->SetCellText(0, column, QString::fromStdString(table.columnHeaders[k]));
    const GridColumnSpec& spec = table.columnSpecs[k];
    if (spec.headerFont) grid_->SetCellFont(0, column, FontOf(*spec.headerFont));
    if (spec.dataFont) {
      // With a header font the data font starts at row 1; without one it starts at row 0, so the
      // header cell takes the data font too.
      for (int r = spec.headerFont ? 1 : 0; r < table.rows; ++r) grid_->SetCellFont(r, column, FontOf(*spec.dataFont));
    }
  }

  derivedCount_ = 0;
  for (int r = 1; r < table.rows; ++r) {
    for (int k = 1; k < table.columns; ++k) {
      const GridColumnSpec& spec = table.columnSpecs[static_cast<size_t>(k)];
      if (spec.kind == kGridChoice) {
        const auto list = static_cast<size_t>(spec.choiceList);
        QStringList entries;
        // A list number past the end of choiceLists gives a choice cell with no entries instead of
        // reading outside the vector.
        if (list < table.choiceLists.size()) {
          for (const std::string& entry : table.choiceLists[list].entries) entries << QString::fromStdString(entry);
        }
        grid_->SetComboCell(r, k, entries);
      }
      const GridCellOpening cell = GridCellOpen(table, r, k);
      if (spec.kind == kGridCheck) grid_->SetCheckCell(r, k, cell.checked);
      grid_->SetCellText(r, k, QString::fromStdString(cell.text));
      StateSet(r, k, cell.state);
      grid_->SetCellReadOnly(r, k, cell.readOnly);
      // Counted once at opening; OnEndLabelEdit shows the footnote only when there is at least one
      // derived cell.
      if (cell.state == kGridDerived) ++derivedCount_;
    }
  }
  // The last row stands for all data rows. It has to be measured before LayoutFit, which passes it
  // on; the -1 of an empty table keeps resizeEvent from laying out.
  rowHeight_ = table.rows > 0 ? grid_->rowHeight(table.rows - 1) : -1;
  LayoutFit(25);
  setMinimumWidth(width());  // dragging never makes it narrower than it opened
}

// State and colour are set together here so that a cell's look cannot drift from the state OnOK
// stores.
void MFCGridCtrl::StateSet(int row, int column, int state) {
  grid_->SetCellState(row, column, state);
  grid_->SetCellColour(row, column, StateColour(state));
}

void MFCGridCtrl::LayoutFit(int n) {
  // The resize below can bring resizeEvent back in while the layout is half done; the flag makes
  // that call return at once.
  layingOut_ = true;
  // Shrinks the columns to their contents first, so that GridLayoutFit starts from the width the
  // text needs and not from the widths of the previous layout.
  grid_->resizeColumnsToContents();
  GridLayoutInput input;
  for (int k = 0; k < grid_->columnCount(); ++k) input.columnWidths.push_back(grid_->columnWidth(k));
  input.rowsWanted = n;
  input.rows = table.rows;
  input.rowHeight = rowHeight_;
  input.dialogWidth = width();
  input.dialogHeight = height();
  input.gridWidth = grid_->width();
  input.gridHeight = grid_->height();
  const GridLayout layout = GridLayoutFit(input);
  for (size_t k = 0; k < layout.columnWidths.size(); ++k) grid_->setColumnWidth(static_cast<int>(k), layout.columnWidths[k]);
  resize(layout.dialogWidth, layout.dialogHeight);
  grid_->resize(layout.gridWidth, layout.gridHeight);
  footnote_->setGeometry(grid_->x(), grid_->y() + layout.gridHeight + 20,
                         std::max(instructionsLabel_->width(), layout.gridWidth), footnote_->sizeHint().height());
  // The part of the dialog's height the grid does not take. resizeEvent hands it to
  // GridRowsFitting to turn a new dialog height into a row count.
  heightMargin_ = height() - grid_->height();
  ButtonsPlace();
  layingOut_ = false;
}

void MFCGridCtrl::ButtonsPlace() {
  // The footnote's geometry counts even while it is hidden, so its room is already kept when it
  // appears.
  const int top = std::max(footnote_->geometry().bottom(), grid_->geometry().bottom()) + kEdge;
  // In a dialog 420 wide Cancel starts at 420 - 10 - 90 = 320 and OK at 420 - 20 - 180 = 220,
  // which leaves 10 pixels between them. The height is only ever raised here, to keep the buttons
  // inside.
  cancel_->setGeometry(width() - kEdge - 90, top, 90, 28);
  ok_->setGeometry(width() - 2 * kEdge - 180, top, 90, 28);
  if (height() < top + 28 + kEdge) resize(width(), top + 28 + kEdge);
}

void MFCGridCtrl::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!opened_ || layingOut_ || table.rows == 0 || rowHeight_ <= 0) return;
  LayoutFit(GridRowsFitting(event->size().height(), heightMargin_, rowHeight_));
}

// Runs after each finished cell edit. An edit in the "All cells" row is first copied down its
// column, text and state together; then the derived cells of the whole table are marked, whichever
// cell was edited.
void MFCGridCtrl::OnEndLabelEdit(int row, int column) {
  if (allCells && row == 1) {
    const QString text = grid_->CellText(1, column);
    if (!text.isEmpty()) {
      const int state = grid_->CellState(1, column);
      for (int r = 2; r < table.rows; ++r) {
        if (grid_->CellReadOnly(r, column)) continue;  // derived and read-only values keep theirs
        grid_->SetCellText(r, column, text);
        StateSet(r, column, state);
      }
    }
    // Called even when the text was empty and nothing was copied. It runs before the marking
    // below, so derived texts it may change are marked as well.
    if (allCellsEdited) allCellsEdited();
  }
  for (int r = 1; r < table.rows; ++r) {
    for (int k = 1; k < table.columns; ++k) {
      if (grid_->CellState(r, k) == kGridDerived) {
        grid_->SetCellText(r, k, QString::fromStdString(GridDerivedMark(grid_->CellText(r, k).toStdString())));
      }
    }
  }
  if (derivedCount_ > 0) {
    footnote_->setText(QString::fromUtf8(kGridDerivedFootnote));
    // The label's height is taken again now that it has text, and the buttons follow its new lower
    // edge.
    footnote_->setGeometry(footnote_->x(), footnote_->y(), footnote_->width(), footnote_->sizeHint().height());
    footnote_->show();
    ButtonsPlace();
  }
}

void MFCGridCtrl::OnRightClick(int row, int column) {
  if (!grid_->Editable() || grid_->CellReadOnly(row, column)) return;
  // No value means that this state does not change on a right click, and the cell stays as it is.
  const std::optional<int32_t> state = GridRightClickState(grid_->CellState(row, column));
  if (!state) return;
  StateSet(row, column, *state);
  // Only the state goes down the column; the texts stay, and allCellsEdited is not called.
  if (allCells && row == 1) {
    for (int r = 2; r < table.rows; ++r) {
      if (!grid_->CellReadOnly(r, column)) StateSet(r, column, *state);
    }
  }
}

void MFCGridCtrl::OnOK() {
  // Starts at 1 in both directions because row 0 and column 0 hold headers, which are not stored.
  // Read-only cells are passed on like the others.
  for (int r = 1; r < table.rows; ++r) {
    for (int k = 1; k < table.columns; ++k) {
      GridCellStore(table, r, k, grid_->CellText(r, k).toStdString(), grid_->CellChecked(r, k),
                    grid_->CellState(r, k));
    }
  }
  accept();
}

}  // namespace brunvel
