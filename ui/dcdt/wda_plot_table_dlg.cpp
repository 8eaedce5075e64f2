// The WDA plot table window.
#include "ui/dcdt/wda_plot_table_dlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include <fmt/printf.h>

#include "ui/controls/keyboard_list.h"

// Lists an index and two values for each point in a window that is not modal, so the plot can be
// used while rows are written here. The constructor sets up the columns; after that the writer
// calls RowsClear before a new set and RowAdd once for each point, since RowAdd only appends.
CWDAPlotTableDlg::CWDAPlotTableDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("305");
  setWindowTitle("WDA plot table");
  setModal(false);
  auto* label = new QLabel(
      "To use this table, change the plot to show gHat or g. Then load the .abr file, or change the radii being "
      "plotted. The values plotted will appear in the table. This is developer-only.",
      this);
  label->setObjectName(QString::number(kExplanationLabel));
  label->setWordWrap(true);
  // Without this the label would not paint the green Window colour set below.
  label->setAutoFillBackground(true);
  QPalette labelColours = label->palette();
  labelColours.setColor(QPalette::Window, QColor(0xE0, 0xFF, 0xE0));
  labelColours.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(labelColours);
  list_ = new CListCtrlKeyboard(this);
  list_->setObjectName(QString::number(kValueTable));
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->verticalHeader()->hide();
  QPalette listColours = list_->palette();
  listColours.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
  listColours.setColor(QPalette::Text, QColor(0xFF, 0, 0));
  list_->setPalette(listColours);
  list_->setColumnCount(3);
  list_->setHorizontalHeaderLabels({"i", "log(s*)", "s* x gHat(s*)"});
  const int widths[] = {40, 80, 80};
  for (int c = 0; c < 3; ++c) {
    // The header items exist only once setHorizontalHeaderLabels has run; before that this would
    // be a null pointer.
    list_->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // "s* x gHat(s*)" needs more than its 80 pixels.
    list_->setColumnWidth(c, std::max(widths[c], list_->horizontalHeader()->sectionSizeHint(c)));
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_, 1);
  resize(260, 420);
}

// Removes the rows with their items but keeps the columns and their headings.
void CWDAPlotTableDlg::RowsClear() { list_->setRowCount(0); }

void CWDAPlotTableDlg::RowAdd(int index, double logS, double sTimesGHat) {
  // The count before the insertion is the index of the new last row: with 5 rows present, the new
  // one is row 5.
  const int row = list_->rowCount();
  list_->insertRow(row);
  // The format keeps six significant digits, so 1.23456789 appears as 1.23457.
  const std::string texts[3] = {fmt::sprintf("%d", index), fmt::sprintf("%lg", logS), fmt::sprintf("%lg", sTimesGHat)};
  for (int c = 0; c < 3; ++c) {
    auto* item = new QTableWidgetItem(QString::fromStdString(texts[c]));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The table takes ownership of the item and deletes it with the row.
    list_->setItem(row, c, item);
  }
}
