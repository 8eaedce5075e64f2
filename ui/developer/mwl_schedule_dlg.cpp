// The multi-wavelength scan schedule dialog.
#include "ui/developer/mwl_schedule_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/services/prompt_services.h"
#include "ui/controls/dialog_units.h"
#include "ui/controls/grid_ctrl.h"

namespace brunvel {

namespace {

// Lets the user edit a multi-wavelength scan schedule as a grid of text, one row per wavelength
// under a header row. The constructor takes over the list and fills the grid from it; after that
// the edits live in the grid alone. OnOK reads the texts into a copy, checks it, and replaces the
// schedule only when the copy has no fault. Entry i of the schedule is grid row i + 1 throughout,
// and reading and filling both depend on that.
const QColor kHeaderColour(255, 213, 255);
const QColor kNoteColour(255, 255, 192);
const QColor kReadOnlyColour(224, 255, 224);

constexpr char kInstructions[] =
    " For each of the wavelengths you have chosen for simulation, enter\n    - the order in which this wavelength is "
    "scanned\n    - the time it takes to scan this wavelength, in sec\n    - the time between wavelength scans, "
    "if any, in sec";

}  // namespace

MWLScheduleDlg::MWLScheduleDlg(std::vector<MwlScheduleEntry> entries, float betweenScans, QWidget* parent)
    : QDialog(parent),
      schedule(std::move(entries)),
      timeBetweenScans(betweenScans),
      grid_(new CGridCtrl(this)),
      instructions_(new QLabel(QString::fromUtf8(kInstructions), this)) {
  setObjectName(QStringLiteral("382"));
  setWindowTitle(QStringLiteral("Mult-wavelength schedule for scans by wavelength"));
  const QFont font(QStringLiteral("Microsoft Sans Serif"), 10);
  setFont(font);
  grid_->setObjectName(QString::number(kScheduleGrid));
  instructions_->setObjectName(QString::number(kInstructionsNote));
  instructions_->setAutoFillBackground(true);
  QPalette palette = instructions_->palette();
  palette.setColor(QPalette::Window, kReadOnlyColour);
  instructions_->setPalette(palette);

  auto* copy = new QPushButton(QStringLiteral("Copy times from first\nline to all"), this);
  copy->setObjectName(QString::number(kCopyTimesButton));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(kOkButton));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(kCancelButton));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(instructions_);
  layout->addWidget(grid_, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(copy);
  row->addStretch(1);
  row->addWidget(buttons);
  layout->addLayout(row);
  // The size is given in dialog units of the font set above, so the dialog scales with that font.
  resize(DialogUnitsRect(font, 0, 0, 310, 341).size());

  // One row more than there are entries, for the headers: three wavelengths make four rows.
  // ScheduleGridFill then writes into these rows.
  GridCtrlFitToText(*this, *grid_, static_cast<int>(schedule.size()) + 1, 4, font, QStringLiteral("Time to wait, sec"),
                    false);
  ScheduleGridFill();

  connect(copy, &QPushButton::clicked, this, &MWLScheduleDlg::OnCopyTimes);
  connect(buttons, &QDialogButtonBox::accepted, this, &MWLScheduleDlg::OnOK);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void MWLScheduleDlg::ScheduleGridFill() {
  // Starts from the dialog's font, which the constructor must therefore set before it calls this
  // method.
  QFont headerFont = font();
  headerFont.setWeight(QFont::Bold);
  const char* headers[] = {"Wavelength, nm", "Order", "Scan, sec", "Wait, sec"};
  for (int k = 0; k < 4; ++k) {
    grid_->SetCellText(0, k, QString::fromUtf8(headers[k]));
    grid_->SetCellFont(0, k, headerFont);
    grid_->SetCellReadOnly(0, k, true);
    grid_->SetCellColour(0, k, kHeaderColour);
  }
  for (size_t i = 0; i < schedule.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    const MwlScheduleRowTexts texts = MwlScheduleRowTextsOf(schedule[i]);
    for (int k = 0; k < 4; ++k) grid_->SetCellText(r, k, QString::fromStdString(texts[static_cast<size_t>(k)]));
    // Only the wavelength column is locked; order, scan time and wait in columns 1 to 3 are left
    // for the user to edit.
    grid_->SetCellReadOnly(r, 0, true);
    grid_->SetCellColour(r, 0, kNoteColour);
  }
  grid_->resizeColumnsToContents();
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);  // widened to fill the grid
}

std::vector<MwlScheduleRowTexts> MWLScheduleDlg::GridTexts() const {
  // The row count comes from the schedule, not from the grid, so the result lines up with the
  // entries one to one and the header row is left out.
  std::vector<MwlScheduleRowTexts> rows(schedule.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    for (int k = 0; k < 4; ++k) rows[i][static_cast<size_t>(k)] = grid_->CellText(static_cast<int>(i) + 1, k).toStdString();
  }
  return rows;
}

// The read schedule must be sound before it replaces the caller's; the time
// check only warns.
void MWLScheduleDlg::OnOK() {
  // The texts are read into a copy that starts as the current schedule. When a fault is found the
  // dialog stays open, with the schedule unchanged and the user's texts still in the grid.
  std::vector<MwlScheduleEntry> read = schedule;
  MwlScheduleRead(GridTexts(), read);
  if (const auto fault = MwlScheduleFault(read)) {
    CoreMessageShow(PromptIcon::Warning, *fault);
    return;
  }
  // Unlike a fault, this does not return: once the message is closed the schedule is taken and the
  // dialog closes.
  if (const auto warning = MwlScheduleTimeWarning(read, timeBetweenScans)) {
    CoreMessageShow(PromptIcon::Warning, *warning);
  }
  schedule = std::move(read);
  accept();
}

// Copies the scan and wait texts of the first wavelength to all the others; the order column is
// left alone. With three wavelengths row 1 is copied to rows 2 and 3. The texts are not checked
// here, and the schedule itself does not change until OnOK, so Cancel still drops the copied
// times.
void MWLScheduleDlg::OnCopyTimes() {
  const int rows = grid_->rowCount();
  const QString scan = rows >= 2 ? grid_->CellText(1, 2) : QString();
  const QString wait = rows >= 2 ? grid_->CellText(1, 3) : QString();
  // With fewer than two entries there is no row to copy to.
  if (schedule.size() < 2) return;
  for (int r = 2; r <= static_cast<int>(schedule.size()); ++r) {
    grid_->SetCellText(r, 2, scan);
    grid_->SetCellText(r, 3, wait);
  }
  grid_->viewport()->update();
}

}  // namespace brunvel
