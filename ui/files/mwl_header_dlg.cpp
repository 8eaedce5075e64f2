// The multi-wavelength header viewer's window.
// The run's header first, in a block of its own: it names a parameter as
// Qt's keyword macros do.
#include "files/cell_scan_data.h"

#include "ui/files/mwl_header_dlg.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <cstring>

#include "screens/preprocessor/mwl_header_rows.h"

namespace brunvel {

// Shows the header of the attached run as a table and, on Go, lists the points for the scan and
// wavelength in the two spin boxes. Free functions build the rows, the box ranges and the listing
// from the run, and the methods here move the results into the widgets. CellSet comes before
// HeaderShow, because the fill steps return early while no run is attached. Go reads the run again
// through the kept pointer, so the run must still exist then.
MWLHeaderDlg::MWLHeaderDlg(QWidget* parent)
    : QDialog(parent),
      table_(new QTableWidget(0, 3, this)),
      scanBox_(new QSpinBox(this)),
      wavelengthBox_(new QSpinBox(this)),
      usedWavelengthBox_(new QLineEdit(this)),
      listingBox_(new QPlainTextEdit(this)),
      headerLabel_(new QLabel("Header", this)),
      goButton_(new QPushButton("Go", this)) {
  setWindowTitle("Multi-wavelength scan file contents");
  table_->setObjectName(QString::number(kHeaderTable));
  scanBox_->setObjectName(QString::number(kScanSpin));
  wavelengthBox_->setObjectName(QString::number(kWavelengthSpin));
  usedWavelengthBox_->setObjectName(QString::number(kUsedWavelengthEdit));
  listingBox_->setObjectName(QString::number(kListingEdit));
  headerLabel_->setObjectName(QString::number(kHeaderLabel));
  goButton_->setObjectName(QString::number(kGoButton));

  table_->setHorizontalHeaderLabels({"Parameter", "Value", "Meaning"});
  for (int column = 0; column < 3; ++column) table_->setColumnWidth(column, 200);
  table_->verticalHeader()->hide();
  // The default size applies to rows added later, so it is set while the table is empty; a font 16
  // pixels high gives rows of 22.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  usedWavelengthBox_->setReadOnly(true);
  QPalette palette = usedWavelengthBox_->palette();
  palette.setColor(QPalette::Base, QColor(255, 255, 192));
  usedWavelengthBox_->setPalette(palette);
  listingBox_->setReadOnly(true);
  listingBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Equal character widths keep text that is aligned with spaces in line, and with wrapping off
  // each listing line stays on one row.
  listingBox_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

  auto* layout = new QGridLayout(this);
  layout->addWidget(headerLabel_, 0, 0, 1, 6);
  layout->addWidget(table_, 1, 0, 1, 6);
  layout->addWidget(new QLabel("Scan data", this), 2, 0);
  layout->addWidget(scanBox_, 2, 1);
  layout->addWidget(wavelengthBox_, 2, 2);
  layout->addWidget(usedWavelengthBox_, 2, 3);
  layout->addWidget(goButton_, 2, 4);
  layout->addWidget(listingBox_, 3, 0, 1, 6);
  layout->setRowStretch(1, 1);
  layout->setRowStretch(3, 1);
  resize(660, 620);
  connect(goButton_, &QPushButton::clicked, this, &MWLHeaderDlg::OnGo);
}

void MWLHeaderDlg::HeaderShow() {
  FieldsShow();
  RangesSet();
  if (cell_ == nullptr) return;
  const char* path = cell_->cellInfo.scanFilePath;
  // The length is bounded by the array's size, so a path that fills the array without a
  // terminating zero is not read past its end.
  headerLabel_->setText(
      QString::fromStdString("From file " + std::string(path, strnlen(path, sizeof cell_->cellInfo.scanFilePath))));
}

// A refresh replaces the rows of an earlier one.
void MWLHeaderDlg::FieldsShow() {
  if (cell_ == nullptr) return;
  const std::vector<MwlHeaderRow> rows = MwlHeaderRows(*cell_);
  // The count is set first because setItem needs an existing row; going from 50 rows to 40 deletes
  // the last 10 with their items.
  table_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const MwlHeaderRow& row = rows[static_cast<size_t>(r)];
    // The table takes ownership of each item and deletes the one it displaces, so repeated fills
    // do not leak.
    table_->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(row.parameter)));
    auto* value = new QTableWidgetItem(QString::fromStdString(row.value));
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->setItem(r, 1, value);
    table_->setItem(r, 2, new QTableWidgetItem(QString::fromStdString(row.meaning)));
  }
}

void MWLHeaderDlg::RangesSet() {
  if (cell_ == nullptr) return;
  const MwlBoxRanges ranges = MwlBoxRangesGet(*cell_);
  // Range goes before value in both boxes, since setValue clamps to the range in force: with a
  // spin box's default 0 to 99, a value of 150 would become 99.
  scanBox_->setRange(ranges.scanLow, ranges.scanHigh);
  scanBox_->setValue(ranges.scanValue);
  wavelengthBox_->setRange(ranges.wavelengthLow, ranges.wavelengthHigh);
  wavelengthBox_->setValue(ranges.wavelengthValue);
}

void MWLHeaderDlg::OnGo() {
  if (cell_ == nullptr) return;
  std::string used;
  // The call also fills the used wavelength, shown beside the boxes; the lines are kept for
  // listingLines().
  listingLines_ = MwlPointListing(*cell_, scanBox_->value(), wavelengthBox_->value(), used);
  usedWavelengthBox_->setText(QString::fromStdString(used));
  QStringList lines;
  for (const std::string& line : listingLines_) lines << QString::fromStdString(line);
  listingBox_->setPlainText(lines.join('\n'));
}

}  // namespace brunvel
