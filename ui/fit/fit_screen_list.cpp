// The fit screen's status update: header lines, alert and the parameter list
// fed from the status the engine takes at each post, and the list's rows for
// the clipboard.
#include "ui/fit/fit_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>

#include "screens/fit/fit_status_rows.h"
#include "ui/fit/fit_companions.h"
#include "ui/fit/fit_screen_shared.h"
#include "ui/shell/main_menu.h"

namespace brunvel {

using namespace fit_screen;

void CFitScreen::ProgressUpdate(long long reset, long long pages) {
  StatusShow(engine_.Posted(reset != 0), reset, pages);
}

void CFitScreen::StatusShow(const FitStatusSnapshot& status, long long reset, long long pages) {
  if (const auto& rebuild = TheFitCompanionWindows().fstatListRebuild) rebuild(FStatTableRows(status.fstatTable));
  if ((pages & 1) != 0) {
    list_->clear();
    list_->setColumnCount(0);
    widthsFitted_ = false;
  }
  const int rowCount = status.rowCount;
  rows_.resize(static_cast<size_t>(rowCount));
  static_assert(std::tuple_size_v<decltype(header_)> == kFitHeaderLines);
  for (size_t n = 0; n < header_.size(); ++n)
    if (status.headerLines[n]) header_[n] = *status.headerLines[n];
  status_ = status.alert;
  alertReals_ = status.progressReals;
  alertIntegers_ = status.progressIntegers;

  int first = -1;
  int last = -1;
  // A run that ended without a status taken (its driver failed) has no rows.
  const int rowsTaken = std::min(rowCount, static_cast<int>(status.rows.size()));
  for (int row = 0; row < rowsTaken; ++row) {
    const std::optional<std::string>& taken = status.rows[static_cast<size_t>(row)];
    if (!taken) continue;
    rows_[static_cast<size_t>(row)] = *taken;
    if (first < 0) first = row;
    last = row;
  }

  // The rows are kept as last taken, so a list cleared after an earlier
  // update already took row 0 is built again from them.
  if (list_->columnCount() == 0 && !rows_[0].empty()) {
    ParameterColumnsBuild(status);
    first = 0;
    last = rowCount - 1;  // a new list shows every row it has
  }
  if (first >= 0 && list_->columnCount() > 0) ParameterRowsFill(std::max(first, 1), last, status.nmerValues);
  if (reset != 0)
    update();
  else
    update(0, 0, width(), layout_.listTop);  // header, alert and toggles; the list updates itself
}

namespace {

// The field of a row that data column k (from 1) shows: the core's column
// map (the fit's report order), or field k where the map has no entry.
int FitListColumnField(const std::vector<int16_t>& map, int k) {
  const int16_t field = k >= 1 && k <= static_cast<int>(map.size()) ? map[static_cast<size_t>(k - 1)] : 0;
  return field > 0 ? field : k;
}

}  // namespace

// The list position of data column k: n-mer columns sit from position 2 on.
int CFitScreen::ColumnPosition(int dataColumn) const { return dataColumn < 2 ? dataColumn : dataColumn + nmerColumns_; }

void CFitScreen::ParameterColumnsBuild(const FitStatusSnapshot& status) {
  dataColumns_ = StatusColumnCount(rows_[0]);
  if (dataColumns_ == 0) return;
  nmerColumns_ = status.nmerColumns;
  // The map is taken once per build: the core rewrites it only before the
  // post that has the list built again.
  columnFields_.resize(static_cast<size_t>(dataColumns_));
  for (int k = 1; k <= dataColumns_; ++k)
    columnFields_[static_cast<size_t>(k - 1)] = FitListColumnField(status.columnMap, k);
  list_->setColumnCount(dataColumns_ + nmerColumns_ + 1);
  HeadingsSet();
  list_->setColumnWidth(0, 0);
  for (int k = 1; k < list_->columnCount(); ++k) list_->setColumnWidth(k, kListColumnWidth);
  while (list_->topLevelItemCount() < status.rowCount) list_->addTopLevelItem(new QTreeWidgetItem());
}

void CFitScreen::HeadingsSet() {
  QStringList labels(dataColumns_ + nmerColumns_ + 1);
  for (int k = 1; k <= dataColumns_; ++k)
    labels[ColumnPosition(k)] =
        QString::fromStdString(StatusRowField(rows_[0], columnFields_[static_cast<size_t>(k - 1)]));
  for (int n = 1; n <= nmerColumns_; ++n) labels[1 + n] = QString::number(n);
  list_->setHeaderLabels(labels);
}

void CFitScreen::ParameterRowsFill(int first, int last, const std::vector<double>& nmerValues) {
  while (last >= first && StatusRowCells(rows_[static_cast<size_t>(last)]).empty()) --last;
  if (last < first) return;
  const int current = StatusCurrentRow(rows_, first, last, record_->input.equilibriumCalculator);
  for (int row = first; row <= last; ++row) {
    QTreeWidgetItem* item = list_->topLevelItem(row - 1);
    if (item == nullptr) continue;
    const std::string& text = rows_[static_cast<size_t>(row)];
    for (int k = 1; k <= dataColumns_; ++k)
      item->setText(ColumnPosition(k),
                    QString::fromStdString(StatusRowField(text, columnFields_[static_cast<size_t>(k - 1)])));
    if (nmerColumns_ > 0 && row == last && !nmerValues.empty()) {
      const std::string format(main_.fitScreenStyle.paramFmt,
                               strnlen(main_.fitScreenStyle.paramFmt, sizeof main_.fitScreenStyle.paramFmt));
      for (int n = 1; n <= std::min(nmerColumns_, static_cast<int>(nmerValues.size())); ++n)
        item->setText(1 + n, QString::fromStdString(NmerValueText(format, nmerValues[static_cast<size_t>(n - 1)])));
    }
  }
  for (int row = first; row <= last; ++row)
    if (QTreeWidgetItem* item = list_->topLevelItem(row - 1)) item->setSelected(row == current);
  if (QTreeWidgetItem* item = list_->topLevelItem(current - 1)) list_->scrollToItem(item);
  ParameterWidthsFit();
}

// Once per list: every data column (with n-mers, the n-mer count of columns
// from column 1) as wide as its content or its heading; column 1 ten pixels
// more. Later rows only widen a column their values no longer fit (a value
// first filled after the fit, such as a refit's criterion), so that no
// number is cut to "1....".
void CFitScreen::ParameterWidthsFit() {
  const int last = nmerColumns_ > 0 ? std::min(nmerColumns_, list_->columnCount() - 1) : list_->columnCount() - 1;
  for (int k = 1; k <= last; ++k) {
    const int kept = list_->columnWidth(k);
    list_->resizeColumnToContents(k);
    const int fitted = list_->columnWidth(k) + (k == 1 ? 10 : 0);
    list_->setColumnWidth(k, widthsFitted_ ? std::max(kept, fitted) : fitted);
  }
  widthsFitted_ = true;
}

void CFitScreen::RowsCopy() const {
  std::vector<std::string> rows(rows_.begin(), rows_.end());
  QApplication::clipboard()->setText(QString::fromStdString(StatusRowsCopyText(rows)));
}

}  // namespace brunvel
