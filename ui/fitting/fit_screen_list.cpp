// The fit screen's status update: header lines, alert and the parameter list
// fed from the core's status buffers, and the list's rows for the clipboard.
#include "ui/fitting/fit_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>

#include "core/data/records/fit_status.h"
#include "core/data/records/fstat_records.h"
#include "core/data/records/fstat_status_table.h"
#include "core/data/records/parameter_table.h"
#include "screens/fit/fit_status_rows.h"
#include "ui/fitting/fit_companions.h"
#include "ui/fitting/fit_screen_shared.h"
#include "ui/shell/main_menu.h"

namespace brunvel {

using namespace fit_screen;

void CFitScreen::ProgressUpdate(long long reset, long long pages) {
  if (const auto& rebuild = TheFitCompanionWindows().fstatListRebuild)
    rebuild(FStatTableRows(FSTATTABLE::StatusTableCopy()));
  if ((pages & 1) != 0) {
    list_->clear();
    list_->setColumnCount(0);
    widthsFitted_ = false;
  }
  const int rowCount = RowCount();
  rows_.resize(static_cast<size_t>(rowCount));
  for (int n = 1; n <= static_cast<int>(header_.size()); ++n)
    if (reset != 0 || FITSTATUS::FitStatusChanged(FITSTATUS::StatusBuffer::Line, n))
      header_[static_cast<size_t>(n - 1)] = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Line, n);
  status_ = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);

  int first = -1;
  int last = -1;
  for (int row = 0; row < rowCount; ++row) {
    if (reset == 0 && !FITSTATUS::FitStatusChanged(FITSTATUS::StatusBuffer::Page, row + 1)) continue;
    rows_[static_cast<size_t>(row)] = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Page, row + 1);
    if (first < 0) first = row;
    last = row;
  }

  // The rows are kept as last taken, so a list cleared after an earlier
  // update already took row 0 is built again from them.
  if (list_->columnCount() == 0 && !rows_[0].empty()) {
    ParameterColumnsBuild();
    first = 0;
    last = rowCount - 1;  // a new list shows every row it has
  }
  if (first >= 0 && list_->columnCount() > 0) ParameterRowsFill(std::max(first, 1), last);
  if (reset != 0)
    update();
  else
    update(0, 0, width(), layout_.listTop);  // header, alert and toggles; the list updates itself
}

namespace {

// The field of a row that data column k (from 1) shows: the core's column
// map (the fit's report order), or field k where the map has no entry.
int FitListColumnField(int k) {
  const auto& map = COMMON_PARAMETERS::REPORTORDER;
  const int16_t field = k >= 1 && k <= map.size() ? map(k) : 0;
  return field > 0 ? field : k;
}

}  // namespace

// The list position of data column k: n-mer columns sit from position 2 on.
int CFitScreen::ColumnPosition(int dataColumn) const { return dataColumn < 2 ? dataColumn : dataColumn + nmerColumns_; }

void CFitScreen::ParameterColumnsBuild() {
  dataColumns_ = StatusColumnCount(rows_[0]);
  if (dataColumns_ == 0) return;
  nmerColumns_ = FITSTATUS::STATUSNMERCOLUMNS != 0 ? std::clamp(NmerResultsRegistered.count, 0, kMaxNmers) : 0;
  // The map is read once per build: the core rewrites it only before the
  // post that has the list built again.
  columnFields_.resize(static_cast<size_t>(dataColumns_));
  for (int k = 1; k <= dataColumns_; ++k) columnFields_[static_cast<size_t>(k - 1)] = FitListColumnField(k);
  QStringList labels(dataColumns_ + nmerColumns_ + 1);
  for (int k = 1; k <= dataColumns_; ++k)
    labels[ColumnPosition(k)] =
        QString::fromStdString(StatusRowField(rows_[0], columnFields_[static_cast<size_t>(k - 1)]));
  for (int n = 1; n <= nmerColumns_; ++n) labels[1 + n] = QString::number(n);
  list_->setColumnCount(static_cast<int>(labels.size()));
  list_->setHeaderLabels(labels);
  list_->setColumnWidth(0, 0);
  for (int k = 1; k < list_->columnCount(); ++k) list_->setColumnWidth(k, kListColumnWidth);
  while (list_->topLevelItemCount() < RowCount()) list_->addTopLevelItem(new QTreeWidgetItem());
}

void CFitScreen::ParameterRowsFill(int first, int last) {
  while (last >= first && StatusRowCells(rows_[static_cast<size_t>(last)]).empty()) --last;
  if (last < first) return;
  const int current = StatusCurrentRow(rows_, first, last, record_->input.equilibriumCalculator);
  const NmerResults nmers = NmerResultsRegistered;
  for (int row = first; row <= last; ++row) {
    QTreeWidgetItem* item = list_->topLevelItem(row - 1);
    if (item == nullptr) continue;
    const std::string& text = rows_[static_cast<size_t>(row)];
    for (int k = 1; k <= dataColumns_; ++k)
      item->setText(ColumnPosition(k),
                    QString::fromStdString(StatusRowField(text, columnFields_[static_cast<size_t>(k - 1)])));
    if (nmerColumns_ > 0 && row == last && nmers.values != nullptr) {
      const std::string format(main_.fitScreenStyle.paramFmt,
                               strnlen(main_.fitScreenStyle.paramFmt, sizeof main_.fitScreenStyle.paramFmt));
      for (int n = 1; n <= std::min(nmerColumns_, nmers.count); ++n)
        item->setText(1 + n, QString::fromStdString(NmerValueText(format, nmers.values[n - 1])));
    }
  }
  for (int row = first; row <= last; ++row)
    if (QTreeWidgetItem* item = list_->topLevelItem(row - 1)) item->setSelected(row == current);
  if (QTreeWidgetItem* item = list_->topLevelItem(current - 1)) list_->scrollToItem(item);
  if (!widthsFitted_) ParameterWidthsFit();
}

// Once per list: every data column (with n-mers, the n-mer count of columns
// from column 1) as wide as its content or its heading; column 1 ten pixels more.
void CFitScreen::ParameterWidthsFit() {
  const int last = nmerColumns_ > 0 ? std::min(nmerColumns_, list_->columnCount() - 1) : list_->columnCount() - 1;
  for (int k = 1; k <= last; ++k) list_->resizeColumnToContents(k);
  list_->setColumnWidth(1, list_->columnWidth(1) + 10);
  widthsFitted_ = true;
}

void CFitScreen::RowsCopy() const {
  std::vector<std::string> rows(rows_.begin(), rows_.end());
  QApplication::clipboard()->setText(QString::fromStdString(StatusRowsCopyText(rows)));
}

}  // namespace brunvel
