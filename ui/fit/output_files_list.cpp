// Writing the output-file rows of the fit input window.
#include "ui/fit/output_files_list.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <string>

#include "ui/fit/fit_companions.h"
#include "ui/fit/fit_input_window.h"

namespace brunvel {

void OutputFilesListWrite(QTreeWidget& list, const std::vector<FitOutputFile>& files) {
  int marker = -1;
  for (int row = 0; row < list.topLevelItemCount() && marker < 0; ++row)
    if (list.topLevelItem(row)->text(0) == kOutputFilesMarker) marker = row;
  // The rows of an earlier call go, so the list holds one set of output files.
  if (marker >= 0)
    while (list.topLevelItemCount() > marker + 1) delete list.takeTopLevelItem(marker + 1);
  for (const FitOutputFile& file : files) {
    auto* item = new QTreeWidgetItem(&list);
    item->setText(0, QString::fromStdString(file.path));
    item->setText(1, QString::fromStdString(file.description));
  }
  list.resizeColumnToContents(0);
  list.resizeColumnToContents(1);
  list.setColumnWidth(1, std::max(list.columnWidth(1), list.header()->sectionSizeHint(1)));

  QWidget* window = list.window();
  if (window == &list) return;
  const int scrollBar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int width = list.columnWidth(0) + list.columnWidth(1) + scrollBar / 2;
  // The window's layout centres the list.
  window->resize(width + 40, window->height());
}

void InstallOutputFilesList() {
  TheFitCompanionWindows().outputFilesListWrite = [](QTreeWidget& list, const std::vector<FitOutputFile>& files) {
    OutputFilesListWrite(list, files);
  };
}

}  // namespace brunvel
