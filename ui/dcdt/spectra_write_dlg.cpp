// The spectra output dialog of the peak integration window.
#include "ui/dcdt/spectra_write_dlg.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "config/preference_set.h"
#include "files/spectra_files.h"
#include "ui/controls/dialog_units.h"

namespace brunvel {

namespace {

// Lets the user name one file for each peak, working on a SpectraOutput that the caller owns and
// that must outlive the dialog. The constructor fills the list with proposed names and ranges,
// edited names are cut to the permitted length as they come in, and accept copies the names into
// the output by row; Cancel copies nothing. The list is filled before itemChanged is connected, so
// that the filling is not taken for editing.
QPushButton* Button(QWidget* parent, int id, const char* text, const QRect& place) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setObjectName(QString::number(id));
  button->setGeometry(place);
  return button;
}

}  // namespace

SpectraWriteDlg::SpectraWriteDlg(SpectraOutput& output, QWidget* parent)
    : QDialog(parent), output_(output), list_(new QTableWidget(this)) {
  setObjectName(QStringLiteral("278"));
  setWindowTitle(QStringLiteral("Output files for spectra"));
  setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
  list_->setObjectName(QString::number(kSpectrumList));
  list_->setGeometry(DialogUnitsRect(font(), 7, 7, 295, 140));
  list_->verticalHeader()->hide();
  list_->setSortingEnabled(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::SelectedClicked);
  auto* save = Button(this, 1, "Save spectra", DialogUnitsRect(font(), 190, 155, 56, 14));
  auto* cancel = Button(this, 2, "Cancel", DialogUnitsRect(font(), 252, 155, 50, 14));
  auto* browse = Button(this, kBrowseButton, "Browse...", DialogUnitsRect(font(), 7, 155, 50, 14));
  save->setDefault(true);
  browse->setEnabled(false);
  resize(DialogUnitsRect(font(), 0, 0, 309, 178).size());
  connect(save, &QPushButton::clicked, this, &SpectraWriteDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &SpectraWriteDlg::reject);
  SpectraWriteListFill();
  connect(list_, &QTableWidget::itemChanged, this, &SpectraWriteDlg::OnFileNameEdited);
}

// Builds the list anew from the output, so names edited before the call give way to the proposed
// ones.
void SpectraWriteDlg::SpectraWriteListFill() {
  const double scale = thePreferences.displayScale > 0 ? thePreferences.displayScale : 1.0;
  // Held to the same bound as the loop in accept, so that each row shown also has its name saved.
  const int peaks = std::clamp(output_.peakCount, 0, SpectraOutput::kMaxPeaks);
  list_->clear();
  list_->setColumnCount(3);
  list_->setRowCount(peaks);
  list_->setHorizontalHeaderLabels({QStringLiteral("Filename"), QStringLiteral("#"), QStringLiteral("Range, S")});
  const int widths[] = {200, 20, 100};
  for (int column = 0; column < 3; ++column) {
    // At a display scale of 1.5 the widths become 300, 30 and 150 pixels.
    list_->setColumnWidth(column, static_cast<int>(std::lround(widths[column] * scale)));
  }
  // Peaks count from 1 and rows from 0: peak 3 stands in row 2, and its name ends up in
  // fileNames[2].
  for (int peak = 1; peak <= peaks; ++peak) {
    const auto [low, high] = SpectrumRange(output_, peak);
    const auto cell = [](const std::string& text, bool editable) {
      auto* item = new QTableWidgetItem(QString::fromStdString(text));
      // Only the file name may be edited; the number and the range are there to identify the peak.
      if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      return item;
    };
    list_->setItem(peak - 1, kFileNameColumn, cell(SpectrumProposedName(peak), true));
    list_->setItem(peak - 1, kNumberColumn, cell(std::to_string(peak), false));
    list_->setItem(peak - 1, kRangeColumn, cell(fmt::format("{:.3f} - {:.3f}", low, high), false));
  }
  // Changes only the order on screen. Items are still addressed by the logical numbers in Column,
  // so the name stays in column 0.
  list_->horizontalHeader()->moveSection(0, 2);
}

// An edited name is kept to the longest a name may be.
void SpectraWriteDlg::OnFileNameEdited(QTableWidgetItem* item) {
  if (item == nullptr || item->column() != kFileNameColumn) return;
  const QString text = item->text();
  if (text.size() <= static_cast<qsizetype>(SpectraOutput::kMaxNameLength)) return;
  // setText would send itemChanged and call this slot again from within itself.
  const QSignalBlocker blocker(list_);
  item->setText(text.left(SpectraOutput::kMaxNameLength));
}

// The names are stored before the base class closes the dialog, so the caller finds them in place
// when it returns. A row without an item gives an empty name. Cutting the length again here covers
// proposed names, which never pass through OnFileNameEdited.
void SpectraWriteDlg::accept() {
  for (int row = 0; row < list_->rowCount() && row < SpectraOutput::kMaxPeaks; ++row) {
    const QTableWidgetItem* item = list_->item(row, kFileNameColumn);
    const QString name = item != nullptr ? item->text().left(SpectraOutput::kMaxNameLength) : QString();
    output_.fileNames[static_cast<size_t>(row)] = name.toStdString();
  }
  QDialog::accept();
}

}  // namespace brunvel
