// The synthetic-boundary dialog's controls, enabling rules and ratio grid.
#include "ui/control/synthetic_boundary_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/preference_set.h"
#include "screens/control/analysis_field_marking.h"
#include "screens/control/parameter_colours.h"
#include "ui/controls/colour_ref.h"
#include "ui/controls/grid_ctrl.h"
#include "ui/control/file_browse_edit.h"
#include "ui/control/limits_dlg.h"
#include "ui/framework/text_conversions.h"
#include "ui/preferences/page_controls.h"

namespace brunvel {

using namespace pages;

namespace {

QColor Background(bool derived, bool held) { return QColorOf(ParameterBoxColours(derived, held, false).background); }

}  // namespace

CSyntheticBoundaryDlg::CSyntheticBoundaryDlg(const SyntheticBoundaryChoice& initial, QWidget* parent)
    : QDialog(parent), choice(initial) {
  setObjectName("311");
  setWindowTitle("Synthetic Boundary parameters");
  auto* layout = new QVBoxLayout(this);
  sbCheck_ = NewCheck(this, kSyntheticBoundaryCheck, "<Fit this cell> with synthetic boundary");
  sameCheck_ = NewCheck(this, kSameForAllCheck, "Use same parameters for all cells");
  layout->addWidget(sbCheck_);
  layout->addWidget(sameCheck_);

  auto* sources = new QGridLayout;
  fromScanRadio_ = NewRadio(this, kFromScanRadio, "Scan to be used for initial concentrations");
  scanEdit_ = NewEdit(this, kScanEdit);
  scanEdit_->setMaximumWidth(80);
  concFileRadio_ = NewRadio(this, kConcentrationFileRadio, "File containing initial concentrations");
  scanFileRadio_ = NewRadio(this, kScanFileRadio, "File containing initial scan not in data");
  pathEdit_ = new FileBrowseEdit(this, kPathEdit);
  pathEdit_->setMinimumWidth(320);
  sources->addWidget(fromScanRadio_, 0, 0);
  sources->addWidget(scanEdit_, 0, 1, Qt::AlignLeft);
  sources->addWidget(concFileRadio_, 1, 0);
  sources->addWidget(scanFileRadio_, 2, 0);
  sources->addWidget(pathEdit_, 3, 0, 1, 2);
  layout->addLayout(sources);

  gridLabel_ = NewLabel(this, "Ratios of component species' concentrations (mass units)", kGridLabel);
  layout->addWidget(gridLabel_);
  grid_ = new CGridCtrl(this);
  grid_->setObjectName(QString::number(kRatioGrid));
  grid_->setEnabled(false);
  layout->addWidget(grid_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // The three sources exclude one another by hand: a simulation may show two ticked.
  for (QRadioButton* radio : {fromScanRadio_, concFileRadio_, scanFileRadio_}) {
    radio->setAutoExclusive(false);
    connect(radio, &QRadioButton::clicked, this, [this, radio] { OnSourceClicked(radio); });
  }
  connect(sbCheck_, &QCheckBox::clicked, this, &CSyntheticBoundaryDlg::OnSyntheticBoundaryClicked);
  connect(grid_, &CGridCtrl::rightClick, this, [this](int row, int) { OnRatioRightClick(row); });
  grid_->viewport()->installEventFilter(this);
  OnInitDialog();
}

void CSyntheticBoundaryDlg::OnInitDialog() {
  if (choice.components > 1) RatioGridBuild();
  sbCheck_->setText(QString(choice.simulation ? "Simulate" : "Fit this cell") + " with synthetic boundary");
  ControlsEnable();
  if (choice.sbOn) {
    sbCheck_->setChecked(true);
    sameCheck_->setChecked(!choice.perCell);
    sameCheck_->setEnabled(choice.firstCell);
    bool editable = choice.perCell || choice.firstCell;
    if (choice.fromScan) {
      fromScanRadio_->setChecked(true);
      concFileRadio_->setChecked(false);
      scanFileRadio_->setChecked(false);
      TextSet(scanEdit_, choice.scanText);
    } else {
      fromScanRadio_->setChecked(false);
      scanFileRadio_->setChecked(choice.fromScanFile);
      concFileRadio_->setChecked(!choice.fromScanFile);
      if (!choice.fromScanFile) editable = false;
    }
    RatioGridEnable(editable && choice.components > 1);
    TextSet(pathEdit_->Edit(), choice.initPath);
  } else {
    sbCheck_->setChecked(false);
    sameCheck_->setChecked(!choice.perCell);
    sameCheck_->setEnabled(choice.firstCell);
    scanEdit_->clear();
    RatioGridEnable(false);
  }
}

void CSyntheticBoundaryDlg::ControlsEnable() {
  if (!choice.sbOn) {
    for (QWidget* control : std::initializer_list<QWidget*>{scanEdit_, pathEdit_, fromScanRadio_, scanFileRadio_,
                                                           concFileRadio_, gridLabel_})
      control->setEnabled(false);
    RatioGridEnable(false);
    return;
  }
  fromScanRadio_->setEnabled(!choice.simulation);
  concFileRadio_->setEnabled(true);
  scanFileRadio_->setEnabled(true);
  if (choice.simulation) {
    scanEdit_->setEnabled(false);
    fromScanRadio_->setChecked(false);
    concFileRadio_->setChecked(choice.fromConcFile);
    scanFileRadio_->setChecked(choice.fromScanFile);
    pathEdit_->setEnabled(true);
  } else {
    scanEdit_->setEnabled(choice.fromScan);
    pathEdit_->setEnabled(!choice.fromScan);
  }
  const bool ratios = (choice.fromScan || choice.fromScanFile) && choice.components > 1;
  RatioGridEnable(ratios && (choice.perCell || choice.firstCell));
  gridLabel_->setEnabled(ratios);
}

void CSyntheticBoundaryDlg::RatioGridBuild() {
  GridCtrlFitToText(*this, *grid_, choice.components, 2, std::nullopt, QString(), true);
  for (int k = 0; k < choice.components; ++k) {
    grid_->SetCellText(k, 0, QString::fromStdString(choice.rowLabel[static_cast<size_t>(k)]));
    grid_->SetCellColour(k, 0, Background(true, false));
    grid_->SetCellReadOnly(k, 0, true);
    grid_->SetCellText(k, 1, CompactNumberText(choice.ratio[static_cast<size_t>(k)]));
    RatioCellPaint(k);
  }
  // Component 1 against itself.
  grid_->SetCellText(0, 1, "1.0");
  grid_->SetCellReadOnly(0, 1, true);
  grid_->SetCellColour(0, 1, Background(true, false));
  grid_->resizeColumnsToContents();
  int height = 2 * grid_->frameWidth();
  for (int r = 0; r < grid_->rowCount(); ++r) height += grid_->rowHeight(r);
  grid_->setFixedHeight(height);
}

void CSyntheticBoundaryDlg::RatioCellPaint(int row) {
  const size_t k = static_cast<size_t>(row);
  grid_->SetCellColour(row, 1, Background(false, choice.ratioHeld[k]));
  if (QTableWidgetItem* cell = grid_->item(row, 1))
    cell->setForeground(choice.ratioFromFit[k] ? QColor(Qt::red) : QColor(Qt::black));
}

void CSyntheticBoundaryDlg::RatioGridEnable(bool enable) {
  // A disabled grid draws grey and ignores the mouse.
  grid_->setEnabled(enable);
  grid_->viewport()->update();
}

void CSyntheticBoundaryDlg::SourceRead() {
  choice.fromScan = fromScanRadio_->isChecked();
  choice.fromConcFile = concFileRadio_->isChecked();
  choice.fromScanFile = scanFileRadio_->isChecked();
}

void CSyntheticBoundaryDlg::OnSyntheticBoundaryClicked() {
  choice.sbOn = sbCheck_->isChecked();
  choice.fromScan = !choice.simulation;
  fromScanRadio_->setChecked(choice.fromScan);
  // One source at a time: without a scan, the concentration file.
  concFileRadio_->setChecked(!choice.fromScan);
  scanFileRadio_->setChecked(false);
  ControlsEnable();
}

void CSyntheticBoundaryDlg::OnSourceClicked(QRadioButton* clicked) {
  for (QRadioButton* radio : {fromScanRadio_, concFileRadio_, scanFileRadio_}) radio->setChecked(radio == clicked);
  SourceRead();
  ControlsEnable();
}

void CSyntheticBoundaryDlg::OnRatioRightClick(int row) {
  // Component 1's ratio is 1 by definition and stays held.
  if (choice.simulation || row <= 0 || row >= choice.components) return;
  choice.ratioHeld[static_cast<size_t>(row)] = !choice.ratioHeld[static_cast<size_t>(row)];
  RatioCellPaint(row);
}

bool CSyntheticBoundaryDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ShiftModifier)) {
      const QModelIndex index = grid_->indexAt(mouse->position().toPoint());
      if (index.isValid()) RatioLimitsEdit(index.row());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CSyntheticBoundaryDlg::RatioLimitsEdit(int row) {
  if (row < 0 || row >= choice.components) return;
  const size_t k = static_cast<size_t>(row);
  const std::string caption = choice.rowLabel[k] + " in cell " + std::to_string(choice.cell + 1);
  ParamLimitsDialogRun(this, *grid_, caption, choice.ratioLo[k], choice.ratioHi[k], choice.ratioFStatCL[k],
                       thePreferences.confidenceLevel);
}

void CSyntheticBoundaryDlg::accept() {
  choice.sbOn = sbCheck_->isChecked();
  choice.perCell = !sameCheck_->isChecked();
  choice.scanText = TextOf(scanEdit_).substr(0, 30);
  choice.scanNumber = ScanNumberParse(choice.scanText);
  SourceRead();
  choice.initPath = TextOf(pathEdit_->Edit()).substr(0, 260);
  // Without a grid (one component) no ratio is read: component 1's is unset.
  for (int k = 0; k < choice.components; ++k)
    choice.ratio[static_cast<size_t>(k)] =
        k < grid_->rowCount() ? TextToDouble(grid_->CellText(k, 1).toStdString()) : NO_VALUE;
  QDialog::accept();
}

}  // namespace brunvel
