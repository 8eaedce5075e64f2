// The speed-stage choice: a single-selection report list; OK takes the
// selected row, a double click the row clicked.
#include "ui/preprocessor/speed_select_dlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace brunvel {

// Shows the speed stages as table rows and writes the index of the chosen one into the caller's
// SpeedStageList, which is held by reference and so must outlive the dialog. ListFill puts stage i
// in row i, so a row number serves directly as the stage index. OK goes through the overridden
// accept, which reads the selection, while a double click stores its row itself. Cancel leaves
// chosen as it was.
CSpeedSelectDlg::CSpeedSelectDlg(SpeedStageList& stages, QWidget* parent) : QDialog(parent), stages_(stages) {
  setObjectName("268");
  setWindowTitle("Choose a speed for scan selection");
  list_ = new QTableWidget(this);
  list_->setObjectName(QString::number(kSpeedTable));
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    stages_.chosen = row;
    // Calls the base class directly, since the override would replace the clicked row with
    // whatever the selection says.
    QDialog::accept();
  });
  ListFill();
  resize(260, 240);
}

void CSpeedSelectDlg::ListFill() {
  const char* headers[4] = {" ", "Speed, RPM", "From", "To"};
  const int widths[4] = {20, 90, 50, 50};
  list_->setColumnCount(4);
  for (int c = 0; c < 4; ++c) {
    list_->setHorizontalHeaderItem(c, new QTableWidgetItem(headers[c]));
    list_->setColumnWidth(c, widths[c]);
  }
  // Stages beyond the limit get no row: with 25 stages in the list, 20 are shown.
  const int count = std::min(static_cast<int>(stages_.stages.size()), SpeedStageList::kMaxStages);
  list_->setRowCount(count);
  // A stage stores indices, not file numbers; an index outside fileNumbers is shown as -1 instead
  // of being read.
  const auto fileNumber = [this](int index) {
    return index >= 0 && index < static_cast<int>(stages_.fileNumbers.size())
               ? stages_.fileNumbers[static_cast<size_t>(index)]
               : -1;
  };
  for (int i = 0; i < count; ++i) {
    const SpeedStageList::Stage& stage = stages_.stages[static_cast<size_t>(i)];
    const std::string texts[4] = {fmt::format("{:2}", i + 1), fmt::format("{:5}", stage.speed),
                                  fmt::format("{:5}", fileNumber(stage.firstFile)),
                                  fmt::format("{:5}", fileNumber(stage.lastFile))};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(texts[c]));
      item->setTextAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      list_->setItem(i, c, item);
    }
  }
}

void CSpeedSelectDlg::accept() {
  const QList<QTableWidgetSelectionRange> ranges = list_->selectedRanges();
  // OK without a selected row still closes the dialog as accepted, with -1 for no stage.
  stages_.chosen = ranges.isEmpty() ? -1 : ranges.first().topRow();
  QDialog::accept();
}

}  // namespace brunvel
