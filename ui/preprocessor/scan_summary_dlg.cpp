// The scan summary window: a fixed-geometry table beside an offsets table
// that the window widens to show.
#include "ui/preprocessor/scan_summary_dlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "files/cell_scan_data.h"
#include "ui/controls/keyboard_list.h"

namespace brunvel {

namespace {

// Keeps two tables in one fixed-size window and fills them from run, a pointer the dialog only
// borrows. The owner sets run and then calls SummaryFill, which rebuilds the scan table and leaves
// the offsets panel closed. The toggle button flips offsetsShown_, and OffsetsPanelLayout changes
// the window width to match. While the flag is set, a selection change in the scan table refills
// the offsets table through OffsetsFill. Flag, button text and width have to agree, so SummaryFill
// and OnOffsetsToggle change them together.
constexpr int kTableWidth = 820;
constexpr int kTableHeight = 200;
constexpr int kOffsetsWidth = 400;
constexpr int kMargin = 8;
constexpr int kPanelGap = 8;  // from the toggle button's right edge to the offsets table
constexpr int kButtonWidth = 110;

CListCtrlKeyboard* Table(QWidget* parent, int id) {
  auto* table = new CListCtrlKeyboard(parent);
  table->setObjectName(QString::number(id));
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  return table;
}

// Fills one row from column 0 on, and the table takes ownership of the items. Callers set the row
// and column counts first, because setItem does not store an item for a cell outside the table.
void RowSet(CListCtrlKeyboard* table, int row, const auto& texts) {
  int column = 0;
  for (const std::string& text : texts) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table->setItem(row, column++, item);
  }
}

}  // namespace

CScanSummaryDlg::CScanSummaryDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("272");
  scans_ = Table(this, kScanTable);
  offsets_ = Table(this, kOffsetTable);
  range_ = new QLineEdit(this);
  range_->setObjectName(QString::number(kWavelengthRangeEdit));
  range_->setReadOnly(true);
  QPalette yellow = range_->palette();
  yellow.setColor(QPalette::Base, QColor(255, 255, 192));
  range_->setPalette(yellow);
  rangeLabel_ = new QLabel("nm", this);
  rangeLabel_->setObjectName(QString::number(kWavelengthRangeLabel));
  toggle_ = new QPushButton("Show MWL\nscan offsets", this);
  toggle_->setObjectName(QString::number(kShowOffsetsButton));

  scans_->setGeometry(kMargin, kMargin, kTableWidth, kTableHeight);
  const int below = kMargin + kTableHeight + 6;
  range_->setGeometry(kMargin, below, 120, 24);
  rangeLabel_->setGeometry(kMargin + 124, below, 30, 24);
  // The button ends flush with the scan table: its left edge is 8 + 820 - 110 = 718, which puts
  // the offsets table at 718 + 110 + 8 = 836.
  const int buttonLeft = kMargin + kTableWidth - kButtonWidth;
  toggle_->setGeometry(buttonLeft, below, kButtonWidth, 40);
  offsets_->setGeometry(buttonLeft + kButtonWidth + kPanelGap, kMargin, kOffsetsWidth, kTableHeight);
  setFixedSize(buttonLeft + kButtonWidth + kPanelGap + kOffsetsWidth + kMargin, below + 40 + kMargin);

  // run is still null at this point, so title, headers and button state are those for no run until
  // the first SummaryFill.
  multiWavelength_ = SummaryMultiWavelength(run);
  setWindowTitle(QString::fromStdString(SummaryTitle(run)));
  OffsetsPanelLayout(true);
  toggle_->setEnabled(multiWavelength_);
  ColumnsSet();
  range_->hide();
  rangeLabel_->hide();

  connect(toggle_, &QPushButton::clicked, this, &CScanSummaryDlg::OnOffsetsToggle);
  connect(scans_, &QTableWidget::itemSelectionChanged, this, [this] {
    if (offsetsShown_) OffsetsFill();
  });
}

void CScanSummaryDlg::ColumnsSet() {
  const SummaryRow headers = SummaryHeaders(multiWavelength_);
  scans_->setColumnCount(kSummaryColumns);
  for (int c = 0; c < kSummaryColumns; ++c) {
    scans_->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromStdString(headers[static_cast<size_t>(c)])));
    scans_->setColumnWidth(c, c == kSummaryColumns - 1 ? 10 : 100);
  }
  offsets_->setColumnCount(4);
  offsets_->setHorizontalHeaderLabels({"Scan#", "WL Seq", "nm", "Delay, sec"});
  const int widths[4] = {80, 90, 100, 120};
  for (int c = 0; c < 4; ++c) offsets_->setColumnWidth(c, widths[c]);
}

void CScanSummaryDlg::SummaryFill(const SummaryComparison& comparison) {
  multiWavelength_ = SummaryMultiWavelength(run);
  setWindowTitle(QString::fromStdString(SummaryTitle(run)));
  scans_->setRowCount(0);
  if (run != nullptr) {
    // ColumnsSet wrote the headers for the previous kind of run; the heading of column 7 is
    // written again for the new value of multiWavelength_.
    scans_->setHorizontalHeaderItem(7,
                                    new QTableWidgetItem(QString::fromStdString(SummaryHeaders(multiWavelength_)[7])));
    const std::vector<SummaryRow> rows = SummaryRows(*run, comparison);
    scans_->setRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) RowSet(scans_, static_cast<int>(r), rows[r]);
    scans_->ColumnsAutoSize();
  }
  range_->setVisible(multiWavelength_);
  rangeLabel_->setVisible(multiWavelength_);
  if (multiWavelength_) range_->setText(QString::fromStdString(SummaryWavelengthRange(*run)));
  offsets_->setRowCount(0);
  if (offsetsShown_) {
    // Cleared before ToggleTextSet runs below, which picks the button's word from this flag.
    offsetsShown_ = false;
    OffsetsPanelLayout(true);
  }
  ToggleTextSet();
  toggle_->setEnabled(multiWavelength_);
}

// The offsets table is never hidden itself; the window is cut off before it. The full width is 8 +
// 820 + 408 + 8 = 1244, and without the 408 of the panel it is 836, exactly the left edge of the
// offsets table.
void CScanSummaryDlg::OffsetsPanelLayout(bool hide) {
  const int panel = kOffsetsWidth + kPanelGap;
  const int full = kMargin + kTableWidth + panel + kMargin;
  setFixedWidth(hide ? full - panel : full);
  if (!hide && offsetsShown_) OffsetsFill();
}

void CScanSummaryDlg::OffsetsFill() {
  if (run == nullptr) return;
  std::vector<int32_t> selected;
  scans_->SelectionGet(selected);
  const auto rows = SummaryOffsetRows(*run, std::vector<int>(selected.begin(), selected.end()));
  offsets_->setRowCount(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) RowSet(offsets_, static_cast<int>(r), rows[r]);
  offsets_->ColumnsAutoSize();
}

void CScanSummaryDlg::OnOffsetsToggle() {
  // The flag flips first because both calls below depend on it: OffsetsPanelLayout fills the table
  // only when offsetsShown_ is already true.
  offsetsShown_ = !offsetsShown_;
  ToggleTextSet();
  OffsetsPanelLayout(!offsetsShown_);
}

void CScanSummaryDlg::ToggleTextSet() {
  QString text = toggle_->text();
  // Swaps just the first four characters, which works because "Show" and "Hide" are equally long;
  // the caption must keep starting with one of them.
  text.replace(0, 4, offsetsShown_ ? "Hide" : "Show");
  toggle_->setText(text);
}

}  // namespace brunvel
