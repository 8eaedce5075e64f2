// The fit input window.
#include "ui/fit/fit_input_window.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "config/run_dates.h"
#include "files/file_info.h"
#include "ui/shell/main_workflows.h"

namespace brunvel {

CFitInputWindow::CFitInputWindow(QWidget* owner) : QDialog(owner, Qt::Tool) {
  setObjectName("229");
  setWindowTitle(kCaption);
  QFont font("Microsoft Sans Serif", 10);
  font.setStyleHint(QFont::SansSerif);
  setFont(font);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QString::number(kInputList));
  list_->setRootIsDecorated(false);
  list_->setColumnCount(2);
  list_->setHeaderLabels({"File", "Description"});
  list_->setColumnWidth(0, 150);
  list_->setColumnWidth(1, 300);
  // Grid lines, and scroll bars half the usual size.
  list_->setStyleSheet("QTreeView::item { border-right: 1px solid #c0c0c0; border-bottom: 1px solid #c0c0c0; }");
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent) / 2;
  list_->verticalScrollBar()->setFixedWidth(bar);
  list_->horizontalScrollBar()->setFixedHeight(bar);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Without tracking, move events would arrive only while a mouse button is held, and the tip
  // could not follow a hovering pointer.
  list_->setMouseTracking(true);
  // Mouse and tip events go to the list's viewport and not to the list itself, so the filter has
  // to sit there.
  list_->viewport()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  resize(500, 220);
}

void CFitInputWindow::FullTextsSet(const std::array<std::string, kMaxRuns>& fileNames,
                                   const std::array<std::string, kMaxRuns>& descriptions) {
  // Both arrays are indexed by list row, so their order must match the rows given to RowsSet,
  // which neither fills nor clears them.
  fileNames_ = fileNames;
  descriptions_ = descriptions;
}

std::string CFitInputWindow::TipText(int row, int column) const {
  // After n data rows the marker line is row n and reads entry n while n is below kMaxRuns, so
  // that entry must be empty for the marker to show no tip.
  if (row < 0 || row >= kMaxRuns) return {};
  if (column == 0) return fileNames_[static_cast<size_t>(row)];
  if (column == 1) return descriptions_[static_cast<size_t>(row)];
  return "???";
}

// The tip sits 12 pixels right of and 20 above the pointer and follows it
// from cell to cell; hovering selects nothing.
void CFitInputWindow::HotCellTrack(QPoint at, QPoint global) {
  const QModelIndex index = list_->indexAt(at);
  // Off the cells nothing is updated: the hot cell and the tip position keep their last values.
  if (!index.isValid()) return;
  hotRow_ = index.row();
  hotColumn_ = index.column();
  tipPosition_ = global + QPoint(12, -20);
  tracking_ = true;
  // An empty text takes the tip away.
  QToolTip::showText(tipPosition_, QString::fromStdString(TipText(hotRow_, hotColumn_)), list_->viewport());
}

// Moves are passed on after the tip is shown, so the list still handles them; the tip request is
// consumed, or the list would answer it with its own tip handling.
bool CFitInputWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport()) {
    if (event->type() == QEvent::MouseMove) {
      const auto* move = static_cast<QMouseEvent*>(event);
      HotCellTrack(move->position().toPoint(), move->globalPosition().toPoint());
    } else if (event->type() == QEvent::ToolTip) {
      const auto* help = static_cast<QHelpEvent*>(event);
      HotCellTrack(help->pos(), help->globalPos());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// QDialog::reject is not called, so closing only hides the window and emits no rejected or
// finished signal. The tip is taken away only if this window showed one, since Qt has a single tip
// for the whole program.
void CFitInputWindow::reject() {
  if (tracking_) QToolTip::hideText();
  tracking_ = false;
  hide();
}

// The marker line is added even when there are no rows, and it is the last item when this returns.
void CFitInputWindow::RowsSet(const std::vector<ControlScreenRow>& rows) {
  list_->clear();
  for (const ControlScreenRow& row : rows) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, QString::fromStdString(row.file.ScanFileNameWithExt()));
    item->setText(1, QString::fromStdString(row.description));
  }
  (new QTreeWidgetItem(list_))->setText(0, kOutputFilesMarker);
}

std::string RunFileNameText(const std::string& baseName, const std::string& path) {
  std::string text = baseName;
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return text;
  // The file clock may count from another epoch than the system clock, so the time is carried over
  // as a distance from now: a file written 60 seconds ago gives -60 seconds, which is added to the
  // system clock's present time.
  const auto sinceNow = written - std::filesystem::file_time_type::clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::system_clock::now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceNow));
  // "%-m" and "%-d": month and day without a leading zero.
  return text + LocalTimeText(seconds, "  Last modified %Y-%-m-%-d  %H:%M:%S");
}

}  // namespace brunvel
