// The peak integration window of the dc/dt and WDA screen.
#include "ui/dcdt/peak_integration_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include <fmt/printf.h>

#include "core/data/numerics/physical_constants.h"
#include "files/cell_scan_data.h"
#include "files/spectra_files.h"
#include "screens/dcdt/companion_reads.h"
#include "ui/controls/keyboard_list.h"
#include "ui/dcdt/spectra_write_dlg.h"
#include "ui/framework/private_message.h"

// Shows the area of each peak at each selected wavelength and passes the table on for writing to
// files. TableFill builds the table from peakCount, peakRanges and the owner's wavelengths, first
// at construction and again after PeaksClear. It keeps the wavelengths in rows_, in table order,
// so that SpectraWrite can match rows by index. isWDA_ is read from the owner once, at
// construction, and governs header, scaling and area calculation from then on.
CPeakIntegrationDlg::CPeakIntegrationDlg(PeakIntegrationOwner& owner, QWidget* parent)
    : QDialog(parent, Qt::Tool), owner_(owner), isWDA_(owner.doWide()) {
  setObjectName("275");
  setWindowTitle("Integration");
  auto* clear = new QPushButton("Clear all peaks", this);
  clear->setObjectName(QString::number(kClearAllPeaksButton));
  auto* write = new QPushButton("Write to files...", this);
  write->setObjectName(QString::number(kWriteToFilesButton));
  table_ = new CListCtrlKeyboard(this);
  table_->setObjectName(QString::number(kPeakTable));
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionsClickable(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(clear);
  buttons->addWidget(write);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(table_, 1);
  resize(560, 330);
  connect(clear, &QPushButton::clicked, this, &CPeakIntegrationDlg::PeaksClear);
  connect(write, &QPushButton::clicked, this, &CPeakIntegrationDlg::SpectraWrite);
  TableFill();
}

void CPeakIntegrationDlg::TableFill() {
  const bool log10 = owner_.logBase10();
  // Dropping all rows first lets the loop below insert from row 0 without leftovers of an earlier
  // fill.
  table_->setRowCount(0);
  // The clamp keeps every index into peakRanges valid. Column 0 holds the wavelengths, so peak p
  // stands in column p and its range at index p - 1.
  const int peaks = std::clamp(peakCount, 0, kMaxPeaks);
  table_->setColumnCount(peaks + 1);
  const char* first = !isWDA_ ? "nm \\ Peak s*->" : log10 ? "nm \\ Peak log10(s*)->" : "nm \\ Peak ln(s*)->";
  auto* header = new QTableWidgetItem(first);
  header->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  table_->setHorizontalHeaderItem(0, header);
  // Only dc/dt limits are converted to svedbergs for the header; WDA limits are logarithms, which
  // a factor would falsify.
  const double scale = isWDA_ ? 1.0 : brunvel::kSvedbergsPerSecond;
  for (int p = 1; p <= peaks; ++p) {
    const auto& range = peakRanges[static_cast<size_t>(p - 1)];
    auto* item = new QTableWidgetItem(QString::fromStdString(fmt::sprintf("%5.4g-%5.4g", range[0] * scale, range[1] * scale)));
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table_->setHorizontalHeaderItem(p, item);
    // A WDA range ("0.3973-0.8751") needs more than 80 pixels.
    table_->setColumnWidth(p, std::max(80, table_->horizontalHeader()->sectionSizeHint(p)));
  }
  table_->setColumnWidth(0, std::max(90, table_->horizontalHeader()->sectionSizeHint(0)));
  rows_ = owner_.SelectedWavelengths();
  // The limits go to the area calculation as stored, without the header's scale.
  std::vector<std::array<double, 2>> ranges;
  for (int p = 0; p < peaks; ++p) {
    const auto& [from, to] = peakRanges[static_cast<size_t>(p)];
    ranges.push_back({from, to});
  }
  for (size_t r = 0; r < rows_.size(); ++r) {
    const int row = static_cast<int>(r);
    table_->insertRow(row);
    auto* nm = new QTableWidgetItem(QString::fromStdString(brunvel::WavelengthText(rows_[r].second)));
    nm->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->setItem(row, 0, nm);
    // One area per range is expected back, in the same order, since the cells read them by p - 1.
    const std::vector<double> areas = brunvel::PeakAreas(isWDA_, rows_[r].first, ranges, log10);
    for (int p = 1; p <= peaks; ++p)
      table_->setItem(
          row, p, new QTableWidgetItem(QString::fromStdString(fmt::sprintf("%.6g", areas[static_cast<size_t>(p - 1)]))));
  }
}

void CPeakIntegrationDlg::PeaksClear() {
  // The old count is kept because the event sent below carries it, after peakCount is already 0.
  const int32_t before = peakCount;
  peakCount = 0;
  TableFill();
  if (QObject* window = owner_.OwnerWindow()) {
    brunvel::PrivateMessageEvent event(kPeaksClearedMessage, 0, before);
    // sendEvent delivers before it returns, so the event can live on the stack, and the receiver
    // finds the table already without peaks.
    QCoreApplication::sendEvent(window, &event);
  }
}

void CPeakIntegrationDlg::SpectraWrite() {
  brunvel::SpectraOutput output;
  output.peakCount = std::clamp(peakCount, 0, kMaxPeaks);
  for (int p = 0; p < output.peakCount; ++p) output.peakLimits[static_cast<size_t>(p)] = peakRanges[static_cast<size_t>(p)];
  output.logarithmic = isWDA_;
  // Both bounds are checked because each row needs a table line and its entry in rows_.
  for (int r = 0; r < table_->rowCount() && r < static_cast<int>(rows_.size()); ++r) {
    output.wavelengths.push_back(rows_[static_cast<size_t>(r)].second);
    std::vector<std::string> areas;
    for (int p = 1; p <= output.peakCount; ++p) {
      const QTableWidgetItem* item = table_->item(r, p);
      // Areas are taken as the text shown, hence with six significant digits: 0.123456789 goes out
      // as 0.123457. A missing cell gives an empty string, which keeps later peaks in their
      // places.
      areas.push_back(item != nullptr ? item->text().toStdString() : std::string());
    }
    output.areas.push_back(std::move(areas));
  }
  output.inputPath = owner_.InputPath();
  output.inputFolder = std::filesystem::path(output.inputPath).parent_path().string();
  output.runTitle = owner_.RunTitle();
  brunvel::SpectraWriteDlg dialog(output, this);
  // Files are written only once the dialog is accepted.
  if (dialog.exec() == QDialog::Accepted) brunvel::SpectraFilesWrite(output);
}
