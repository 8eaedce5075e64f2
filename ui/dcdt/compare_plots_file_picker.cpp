// The selector window of the plot comparison.
#include "ui/dcdt/compare_plots_file_picker.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "files/report_library.h"
#include "ui/controls/colour_ref.h"
#include "ui/controls/keyboard_list.h"
#include "ui/framework/private_message.h"
#include "ui/framework/text_conversions.h"

namespace {

}  // namespace

// Presents the reports as a table with check boxes and tells its parent when the plot must change.
// A check change arrives in OnItemChanged, which compares it with checkedBefore_, renews the keys
// and sends the redraw message; the parent then reads CheckedRows. Programmatic changes raise the
// same signal, so inCheckUpdate_ marks them and keeps them from sending messages of their own.
// checkedBefore_ holds one entry per row and has to grow and shrink with the table.
ComparePlotsFilePicker::ComparePlotsFilePicker(bool isWda, QWidget* parent)
    : QDialog(parent, Qt::Tool), isWda_(isWda), captionTemplate_("Pick one or more % files to plot") {
  setObjectName("282");
  setModal(false);
  auto* text = new QLabel(
      "Check the curves to be plotted (or select multiple, then check), or double-click a line to open the report "
      "file in a text editor.",
      this);
  text->setWordWrap(true);
  list_ = new CListCtrlKeyboard(this);
  list_->setObjectName(QString::number(kReportList));
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setShowGrid(true);
  list_->verticalHeader()->hide();
  showPathsBox_ = new QCheckBox("Show report file paths", this);
  showPathsBox_->setObjectName(QString::number(kShowPathsCheck));
  auto* uncheck = new QPushButton("Uncheck all", this);
  uncheck->setObjectName(QString::number(kUncheckAllButton));
  normsLabel_ = new QLabel("Norms available", this);
  normsLabel_->setObjectName(QString::number(kNormsLabel));
  normsLabel_->setAlignment(Qt::AlignCenter);
  normsLabel_->setAutoFillBackground(true);
  QPalette palette = normsLabel_->palette();
  palette.setColor(QPalette::Window, brunvel::QColorOf(static_cast<COLORREF>(kNormsColour)));
  normsLabel_->setPalette(palette);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(showPathsBox_);
  bottom->addWidget(uncheck);
  bottom->addStretch();
  bottom->addWidget(normsLabel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(list_, 1);
  layout->addLayout(bottom);
  resize(700, 300);

  ModeSet(isWda);
  HeadersSet();
  connect(list_, &QTableWidget::itemChanged, this, &ComparePlotsFilePicker::OnItemChanged);
  connect(list_, &QTableWidget::cellDoubleClicked, this, &ComparePlotsFilePicker::OnDoubleClick);
  connect(showPathsBox_, &QCheckBox::toggled, this, &ComparePlotsFilePicker::OnShowPaths);
  connect(uncheck, &QPushButton::clicked, this, &ComparePlotsFilePicker::OnUncheckAll);
}

void ComparePlotsFilePicker::HeadersSet() {
  QStringList headers = {"Key", "Cell data file name", "Analysis info", "Description", "Data collected",
                         isWda_ ? "WDA analysis" : "dc/dt analysis"};
  if (showPaths_) headers << "Path";
  list_->setColumnCount(static_cast<int>(headers.size()));
  list_->setHorizontalHeaderLabels(headers);
  // One width per possible column, the seventh for the optional path, so a new column needs an
  // entry here too.
  const int widths[] = {40, 100, 100, 100, 100, 100, 500};
  for (int c = 0; c < list_->columnCount(); ++c) list_->setColumnWidth(c, widths[c]);
}

void ComparePlotsFilePicker::ModeSet(bool isWda) {
  isWda_ = isWda;
  normsLabel_->setVisible(isWda);
  QString caption = captionTemplate_;
  caption.replace("%", isWda ? "WDA" : "dc/dt");
  setWindowTitle(caption);
  // During construction the table has no columns yet, and HeadersSet then writes this heading
  // itself.
  if (list_->columnCount() > 5)
    list_->setHorizontalHeaderItem(5, new QTableWidgetItem(isWda ? "WDA analysis" : "dc/dt analysis"));
}

void ComparePlotsFilePicker::RowsClear() {
  inCheckUpdate_ = true;
  // Cell styles are registered by row and column, so they are removed while the rows still exist;
  // a later list could otherwise inherit the colour of an old row.
  for (int r = 0; r < list_->rowCount(); ++r) list_->CellStyleRemove(CListCtrlKeyboard::kBackground, r, 0);
  list_->setRowCount(0);
  checkedBefore_.clear();
  inCheckUpdate_ = false;
}

// Cells beyond the present columns are left out, which is how the path is skipped while hidden. A
// new row starts unchecked, and its checkedBefore_ entry is false to match.
void ComparePlotsFilePicker::RowAdd(const std::vector<std::string>& cells, bool normsAvailable) {
  inCheckUpdate_ = true;
  const int row = list_->rowCount();
  list_->insertRow(row);
  for (int c = 0; c < list_->columnCount() && c < static_cast<int>(cells.size()); ++c) {
    auto* item = new QTableWidgetItem(brunvel::Latin1Text(cells[static_cast<size_t>(c)]));
    if (c == 0) {
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
      if (normsAvailable) item->setBackground(brunvel::QColorOf(static_cast<COLORREF>(kNormsColour)));
    }
    list_->setItem(row, c, item);
  }
  if (normsAvailable)
    list_->CellStyleAdd(CListCtrlKeyboard::kBackground, row, 0, COLORREF{kNormsColour});
  checkedBefore_.push_back(false);
  inCheckUpdate_ = false;
}

bool ComparePlotsFilePicker::RowChecked(int row) const {
  const QTableWidgetItem* item = list_->item(row, 0);
  return item != nullptr && item->checkState() == Qt::Checked;
}

std::vector<int> ComparePlotsFilePicker::CheckedRows() const {
  std::vector<int> rows;
  for (int r = 0; r < list_->rowCount(); ++r)
    if (RowChecked(r)) rows.push_back(r);
  return rows;
}

// Sets no guard of its own: called outside an update, it acts like a user's click and leads to new
// keys and a redraw. Callers changing many rows set inCheckUpdate_ first.
void ComparePlotsFilePicker::RowCheck(int row, bool checked) {
  if (QTableWidgetItem* item = list_->item(row, 0)) item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Delivery is synchronous, so the event can live on the stack.
void ComparePlotsFilePicker::ParentSend(int message, long long wParam, long long lParam) {
  if (parent() == nullptr) return;
  brunvel::PrivateMessageEvent event(message, wParam, lParam);
  QCoreApplication::sendEvent(parent(), &event);
}

// Derives the keys from the file names and check marks of all rows together, so it has to run
// after a check has changed and before the redraw. The former guard value is put back, not
// cleared, because the method is also called inside guarded updates.
void ComparePlotsFilePicker::KeysAssign() {
  std::vector<std::string> names;
  std::vector<bool> checked;
  for (int r = 0; r < list_->rowCount(); ++r) {
    const QTableWidgetItem* name = list_->item(r, 1);
    names.push_back(name != nullptr ? name->text().left(260).toLatin1().toStdString() : std::string());
    checked.push_back(RowChecked(r));
  }
  const std::vector<std::string> keys = brunvel::ReportKeysAssign(names, checked);
  const bool was = inCheckUpdate_;
  inCheckUpdate_ = true;
  for (int r = 0; r < list_->rowCount(); ++r)
    if (QTableWidgetItem* item = list_->item(r, 0)) item->setText(brunvel::Latin1Text(keys[static_cast<size_t>(r)]));
  inCheckUpdate_ = was;
}

void ComparePlotsFilePicker::OnItemChanged(QTableWidgetItem* item) {
  if (item == nullptr || item->column() != 0) return;
  const int row = item->row();
  if (row < 0 || row >= static_cast<int>(checkedBefore_.size())) return;
  const bool now = item->checkState() == Qt::Checked;
  if (now == checkedBefore_[static_cast<size_t>(row)]) return;  // a text change, not a check
  // Noted even during a guarded update, so that a later click is compared with the true state.
  checkedBefore_[static_cast<size_t>(row)] = now;
  if (inCheckUpdate_) return;
  // The new state spreads to the other selected rows. With rows 1, 2 and 3 selected and row 2
  // checked, row 2 is drawn first, then 1 and 3, with a redraw after each. The selection is
  // fetched before any message goes out, and the guard below stops the nested changes from
  // spreading again.
  std::vector<int32_t> selected;
  list_->SelectionGet(selected);
  KeysAssign();
  ParentSend(kRedrawMessage);
  inCheckUpdate_ = true;
  for (const int32_t other : selected) {
    if (other == row || RowChecked(other) == now) continue;
    RowCheck(other, now);
    KeysAssign();
    ParentSend(kRedrawMessage);
  }
  inCheckUpdate_ = false;
}

void ComparePlotsFilePicker::OnDoubleClick(int row, int column) {
  // A double-click on the check box itself only toggles it.
  const QRect cell = list_->visualItemRect(list_->item(row, column));
  const QPoint at = list_->viewport()->mapFromGlobal(QCursor::pos());
  // The first 20 pixels of column 0 count as the check box; a double-click further right in that
  // column opens the report.
  if (column == 0 && cell.contains(at) && at.x() - cell.left() < 20) return;
  ParentSend(kOpenMessage, row, column);
}

// Widens the window by 910 for the path column and takes the same amount back, though never below
// a width of 300: 700 becomes 1610 and returns to 700. The parent is asked for the paths last,
// when the column exists. Removing the column discards its texts, so they are requested anew at
// every showing.
void ComparePlotsFilePicker::OnShowPaths(bool on) {
  showPaths_ = on;
  inCheckUpdate_ = true;
  if (on) {
    list_->insertColumn(kPathColumn);
    list_->setHorizontalHeaderItem(kPathColumn, new QTableWidgetItem("Path"));
    list_->setColumnWidth(kPathColumn, 500);
    resize(width() + 910, height());
  } else {
    list_->removeColumn(kPathColumn);
    resize(std::max(300, width() - 910), height());
  }
  inCheckUpdate_ = false;
  if (on) ParentSend(kPathsMessage);
}

// The guard turns many check changes into a single redraw, sent once the keys are renewed.
void ComparePlotsFilePicker::OnUncheckAll() {
  inCheckUpdate_ = true;
  for (int r = 0; r < list_->rowCount(); ++r) RowCheck(r, false);
  KeysAssign();
  inCheckUpdate_ = false;
  ParentSend(kRedrawMessage, -1);
}

// Fits columns to their contents but no narrower than their headings; the key column gets 15
// pixels more.
void ComparePlotsFilePicker::ColumnsAutoSize() {
  for (int c = 0; c < list_->columnCount(); ++c) {
    list_->resizeColumnToContents(c);
    const int header = list_->horizontalHeader()->sectionSizeHint(c);
    int width = list_->columnWidth(c) + (c == 0 ? 15 : 0);
    list_->setColumnWidth(c, std::max(width, header));
  }
}
