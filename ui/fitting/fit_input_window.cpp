// The fit input window.
#include "ui/fitting/fit_input_window.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "files/file_info.h"
#include "ui/shell/main_workflows.h"

namespace brunvel {

// Fills a two-column list with the data files being fitted and closes it with the marker line,
// below which output files are added. The constructor builds the empty list, and RowsSet rebuilds
// it on each call. RunFileNameText uses no window state, just the file system and the clocks.
CFitInputWindow::CFitInputWindow(QWidget* owner) : QDialog(owner, Qt::Tool) {
  setObjectName("229");
  setWindowTitle("Fit input and output");
  list_ = new QTreeWidget(this);
  list_->setObjectName("3569");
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
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  resize(500, 220);
}

void CFitInputWindow::RowsSet(const std::vector<ControlScreenRow>& rows) {
  // Clearing also drops the old marker and the rows under it, so output files must be written
  // again after this call.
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
  // The file clock may count from another epoch than the system clock, so the age is carried over
  // instead of the time itself: a file written 90 s ago gives -90 s, which is added to the system
  // clock's present time.
  const auto sinceNow = written - std::filesystem::file_time_type::clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::system_clock::now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceNow));
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[64];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 print as 2024-3.
  std::snprintf(stamp, sizeof stamp, "  Last modified %d-%d-%d  %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text + stamp;
}

}  // namespace brunvel
