// The approach-to-equilibrium (RMSD) plot dialog.
#include "ui/dcdt/rmsd_plot_dlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <fmt/printf.h>

#include "config/preference_set.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/prompt_services.h"
#include "files/approach_equilibrium_input.h"
#include "files/cell_scan_data.h"
#include "files/scan_range_validation.h"
#include "ui/controls/colour_ref.h"
#include "ui/controls/my_static.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/framework/flow_layout.h"

namespace {

// Plots two curves, the RMSD and the angle of scans against a reference scan, and lets the user
// change the radii and scans they are computed from. The owner sets cellData, nScans, rmsd, angle
// and settings, then calls FieldsShow and RangeReplot. From then on OnReplot can do the work
// itself: it checks the typed fields, stores them in settings as distances from the ends of the
// cell and of the run, recomputes both vectors and finishes in RangeReplot. Typing in a field or
// ticking a box recomputes nothing; it enables the Replot button.
QString Compact(double value) { return QString::fromStdString(fmt::sprintf("%.6g", value)); }

}  // namespace

RMSDPlotDlg::RMSDPlotDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("361");
  setWindowTitle("Scans' approach to equilibrium");
  auto edit = [this](int id, bool readOnly) {
    auto* line = new QLineEdit(this);
    // Edit(id) finds the field by this name, so it must be the decimal text of the identifier.
    line->setObjectName(QString::number(id));
    line->setReadOnly(readOnly);
    line->setMaximumWidth(80);
    if (readOnly) line->setStyleSheet("background-color: #FFFFC0");  // light yellow, 0xC0FFFF
    return line;
  };
  auto label = [this](int id, const QString& text) {
    auto* l = new QLabel(text, this);
    // Captions with id 0 are never looked up again and stay unnamed.
    if (id != 0) l->setObjectName(QString::number(id));
    return l;
  };
  // The fields in two rows of pairs, each row wrapping onto further lines
  // where the window is narrow (a companion beside the preprocessor on a
  // small screen): every number stays whole in sight, and the plot takes
  // what room is left.
  replot_ = new QPushButton("Replot", this);
  replot_->setObjectName(QString::number(kReplotButton));
  connect_ = new QCheckBox("Connect points", this);
  connect_->setObjectName(QString::number(kConnectPointsCheck));
  showRmsd_ = new QCheckBox("RMSD", this);
  showRmsd_->setObjectName(QString::number(kShowRmsdCheck));
  showAngle_ = new QCheckBox("Angle", this);
  showAngle_->setObjectName(QString::number(kShowAngleCheck));
  speedLabel_ = label(kSpeedLabel, "Speed, rpm");
  auto* radii = new brunvel::FlowLayout;
  radii->addTogether({label(0, "r from"), edit(kRadiusFromEdit, false), label(0, "to"), edit(kRadiusToEdit, false)});
  radii->addTogether({speedLabel_, edit(kSpeedEdit, true)});
  radii->addTogether({replot_, showRmsd_});
  radii->addStretch(1);
  auto* scans = new brunvel::FlowLayout;
  scans->addTogether({label(0, "Scan"), edit(kFirstScanEdit, false), label(0, "to"), edit(kReferenceScanEdit, false)});
  scans->addTogether({label(kWavelengthLabel, "Wavelength, nm"), edit(kWavelengthEdit, true)});
  scans->addTogether({connect_, showAngle_});
  scans->addStretch(1);
  auto* fields = new QVBoxLayout;
  fields->addLayout(radii);
  fields->addLayout(scans);

  plot_ = new CPlotWindow(this);
  plot_->setObjectName(QString::number(kPlot));
  plot_->setMinimumSize(240, 120);
  // Resizes of the plot reach eventFilter, which attaches the plot anew and redraws the curves.
  plot_->installEventFilter(this);
  leftLabel_ = new CMyStatic(this);
  leftLabel_->setObjectName(QString::number(kLeftAxisLabel));
  rightLabel_ = new CMyStatic(this);
  rightLabel_->setObjectName(QString::number(kRightAxisLabel));
  auto* bottomLabel = label(kBottomAxisLabel, "Scan number");
  bottomLabel->setAlignment(Qt::AlignCenter);
  auto* plotRow = new QHBoxLayout;
  plotRow->addWidget(leftLabel_);
  plotRow->addWidget(plot_, 1);
  plotRow->addWidget(rightLabel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(plotRow, 1);
  layout->addWidget(bottomLabel);

  connect(replot_, &QPushButton::clicked, this, &RMSDPlotDlg::OnReplot);
  // textEdited carries only the user's typing, so the dialog's own writes need no guard.
  for (const int id : {kRadiusFromEdit, kRadiusToEdit})
    connect(Edit(id), &QLineEdit::textEdited, this, [this] { replot_->setEnabled(true); });
  // Both scan fields share one slot, which is told which of them was typed in so that it checks
  // that number alone.
  for (const int id : {kFirstScanEdit, kReferenceScanEdit}) {
    QLineEdit* scanEdit = Edit(id);
    connect(scanEdit, &QLineEdit::textEdited, this, [this, scanEdit] { ScanEdited(scanEdit); });
  }
  connect(connect_, &QCheckBox::clicked, this, [this] { replot_->setEnabled(true); });
  // The clicked signal comes from the user alone, so the setChecked calls in OnInitDialog and
  // OnReplot do not come back through CurvesChosen and enable Replot.
  connect(showRmsd_, &QCheckBox::clicked, this, &RMSDPlotDlg::CurvesChosen);
  connect(showAngle_, &QCheckBox::clicked, this, &RMSDPlotDlg::CurvesChosen);
  // Comes last because it looks up fields by name and writes to the labels and boxes, which must
  // all exist by now.
  OnInitDialog();
}

RMSDPlotDlg::~RMSDPlotDlg() = default;

// Searches the dialog's children by object name. The result is null for an identifier that no
// field carries, so callers pass only those given to edit() in the constructor.
QLineEdit* RMSDPlotDlg::Edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }

void RMSDPlotDlg::OnInitDialog() {
  const brunvel::PreferenceSet& p = brunvel::thePreferences;
  settings.dScan0 = p.apprEqDScan0;
  settings.dScan1 = p.apprEqDScan1;
  settings.dr0 = p.apprEqDr0;
  settings.dr1 = p.apprEqDr1;
  settings.dr = p.apprEqDr;
  settings.plotWhich = p.apprEqPlotWhich;
  settings.colour[0] = p.apprEqPlotColor;
  settings.colour[1] = p.apprEqPlotColor2;
  settings.markerType[0] = p.apprEqPlotType;
  settings.markerType[1] = p.apprEqPlotType2;
  settings.connect[0] = p.apprEqPlotConnect;
  settings.connect[1] = p.apprEqPlotConnect2;
  // An empty range: nothing has been plotted yet.
  shownRange_ = {0, 0};

  boldFont_ = QFont("Arial", 8, QFont::Bold);
  plot_->setFont(QFont("Microsoft Sans Serif", 8));
  PlotAttach();
  replot_->setEnabled(false);
  // A scale that is zero or negative counts as 1. At a scale of 1.5 the axis font becomes 20 x 1.5
  // = 30 pixels high.
  const float scale = p.displayScale > 0.0f ? p.displayScale : 1.0f;
  labelFont_ = QFont("Times New Roman");
  labelFont_.setBold(true);
  labelFont_.setPixelSize(static_cast<int>(std::lround(20.0 * scale)));
  findChild<QLabel*>(QString::number(kBottomAxisLabel))->setFont(labelFont_);
  for (CMyStatic* axisLabel : {leftLabel_, rightLabel_}) {
    // The label holds a pointer to the font, so it must point to the member and not to a local
    // copy. The text runs upward, which is why the label's width is set from the height of one
    // line.
    axisLabel->textFont = &labelFont_;
    axisLabel->textUpward = true;
    axisLabel->backColour = brunvel::ColorRefOf(palette().button().color());
    axisLabel->setFixedWidth(QFontMetrics(labelFont_).height());
  }
  // plotWhich is a set of bits: 1 ticks RMSD, 2 ticks Angle and 3 ticks both.
  showRmsd_->setChecked((settings.plotWhich & 1) != 0);
  showAngle_->setChecked((settings.plotWhich & 2) != 0);
  // Starting radii, shown until the owner calls FieldsShow with its own. During construction
  // cellData is still null, so this call leaves the scan and wavelength fields empty and hides the
  // speed.
  const double radii[2] = {5.9, 7.2};
  FieldsShow(0, 0, {0, 0}, radii);
  // Set last, so that a resize arriving during the set-up does not make eventFilter draw with
  // fonts and settings that are not ready.
  initDone_ = true;
}

// Runs at set-up and again at each later resize, so it starts by releasing the plot's buffers. It
// draws no curves; eventFilter calls RangeReplot after it for that.
void RMSDPlotDlg::PlotAttach() {
  plot_->BuffersRelease();
  plot_->Attach(this, 82, 33028, 33027, 0);
  plot_->ColoursSet(0xFFFFFF, 0x000000, 0xFF00FF, 0x0000FF);
  plot_->InvalidateCtrl();
}

// A label without text is hidden, and the row's layout then gives its width to the plot.
void RMSDPlotDlg::AxisLabelsUpdate() {
  std::string left, right;
  brunvel::ApproachAxisLabels(settings.plotWhich, left, right);
  leftLabel_->TextSet(QString::fromStdString(left));
  leftLabel_->setVisible(!left.empty());
  rightLabel_->TextSet(QString::fromStdString(right));
  rightLabel_->setVisible(!right.empty());
}

// The pair holds scan positions, which ScanNumber turns into the numbers shown. Its second member
// is the reference itself, whereas RangeReplot takes a range that ends one past the last scan. The
// speed is visible only for a run with two or more speeds. Writing the fields here does not enable
// Replot, since setText sends no textEdited.
void RMSDPlotDlg::FieldsShow(int speedIndex, int column, std::pair<int, int> scanRange, const double radii[2]) {
  Edit(kRadiusFromEdit)->setText(Compact(radii[0]));
  Edit(kRadiusToEdit)->setText(Compact(radii[1]));
  const bool severalSpeeds = cellData != nullptr && cellData->cellInfo.nSpeeds >= 2;
  if (cellData != nullptr) {
    Edit(kFirstScanEdit)->setText(QString::number(cellData->ScanNumber(scanRange.first)));
    Edit(kReferenceScanEdit)->setText(QString::number(cellData->ScanNumber(scanRange.second)));
    // A speed index outside the table leaves the field's text as it was.
    if (speedIndex >= 0 && speedIndex < brunvel::CellInfo::kMaxSpeeds)
      Edit(kSpeedEdit)->setText(QString::number(cellData->cellInfo.speedForScans[speedIndex]));
    Edit(kWavelengthEdit)->setText(QString::fromStdString(cellData->WavelengthTextAt(column)));
  }
  Edit(kSpeedEdit)->setVisible(severalSpeeds);
  speedLabel_->setVisible(severalSpeeds);
  AxisLabelsUpdate();
}

// Clearing a field from code sends no textEdited, so enableReplot alone decides the state of the
// button.
void RMSDPlotDlg::TextsClear(bool enableReplot, bool clearFrom, bool clearTo) {
  if (clearFrom) Edit(kRadiusFromEdit)->clear();
  if (clearTo) Edit(kRadiusToEdit)->clear();
  replot_->setEnabled(enableReplot);
}

// Runs at every change the user types. A number that matches no scan brings up a message and
// leaves Replot as it was. Text that is not a number is read by atoi as 0 and looked up like any
// other.
void RMSDPlotDlg::ScanEdited(QLineEdit* edit) {
  const QString text = edit->text().trimmed();
  // An emptied edit is a number being retyped, not a wrong one.
  if (!text.isEmpty() && cellData != nullptr && cellData->ScanIndexOfNumber(std::atoi(text.toStdString().c_str())) < 0) {
    brunvel::CoreMessageShow(brunvel::PromptIcon::Error, "No such scan");
    return;
  }
  replot_->setEnabled(true);
}

void RMSDPlotDlg::CurvesChosen() {
  // RMSD adds 1 and Angle adds 2; RangeReplot tests the same bits as 1 << c.
  settings.plotWhich = (showAngle_->isChecked() ? 2 : 0) + (showRmsd_->isChecked() ? 1 : 0);
  AxisLabelsUpdate();
  replot_->setEnabled(true);
}

// Both checks work on local variables, and settings is first written after the second one has
// passed. Keep that order, or a mistyped field would leave settings out of step with the curves on
// screen.
void RMSDPlotDlg::OnReplot() {
  if (cellData == nullptr || nScans <= 0) return;
  const brunvel::ApproachRadiusLimits limits =
      brunvel::ApproachRadiusLimitsOf(cellData->cellInfo.xMeniscus[0], cellData->cellInfo.xCellBase[0]);
  double rFrom = 0.0, rTo = 0.0;
  std::string error = brunvel::ApproachRadiiCheck(Edit(kRadiusFromEdit)->text().toStdString(),
                                                  Edit(kRadiusToEdit)->text().toStdString(), limits, rFrom, rTo);
  if (!error.empty()) {
    brunvel::CoreMessageShow(brunvel::PromptIcon::None, error);
    return;
  }
  // From here on first and reference are positions counted from 0, not scan numbers.
  int first = cellData->ScanIndexOfNumber(std::atoi(Edit(kFirstScanEdit)->text().toStdString().c_str()));
  int reference = cellData->ScanIndexOfNumber(std::atoi(Edit(kReferenceScanEdit)->text().toStdString().c_str()));
  error = brunvel::ApproachScansCheck(first, reference, nScans, cellData->ScanNumber(0),
                                      cellData->ScanNumber(nScans - 1));
  if (!error.empty()) {
    brunvel::CoreMessageShow(brunvel::PromptIcon::None, error);
    return;
  }

  // Radii are kept as distances from the ends of the cell. With a meniscus at 5.9 and a base at
  // 7.2, the radii 6.0 and 7.0 give dr0 = 0.1 and dr1 = 0.2.
  settings.dr0 = rFrom - limits.meniscus;
  settings.dr1 = limits.base - rTo;
  // Scans are counted back from the last one. With 50 scans, position 10 gives 50 - 10 - 1 = 39,
  // and the last position, 49, gives 0.
  settings.dScan0 = nScans - first - 1;
  settings.dScan1 = nScans - reference - 1;
  // The one box sets both curves, replacing the separate values taken from the preferences.
  settings.connect[0] = settings.connect[1] = connect_->isChecked();
  // settings is public, so plotWhich may have changed without the boxes; this brings them back
  // into line.
  showRmsd_->setChecked((settings.plotWhich & 1) != 0);
  showAngle_->setChecked((settings.plotWhich & 2) != 0);

  brunvel::ScanComparisonSettings comparison;
  comparison.firstFromEnd = settings.dScan0;
  comparison.lastFromEnd = settings.dScan1;
  comparison.fromMeniscus = settings.dr0;
  comparison.fromBase = settings.dr1;
  comparison.gridStep = settings.dr;
  const int column = cellData->NextSelectedWavelength(cellData->wavelengthsToPlot, 0).column;
  // A negative column is replaced by the first one.
  comparison.column = std::max(column, 0);
  comparison.meniscus = cellData->cellInfo.xMeniscus[0];
  comparison.cellBase = cellData->cellInfo.xCellBase[0];
  comparison.scanCount = nScans;
  comparison.firstScanNumber = cellData->ScanNumber(0);
  comparison.lastScanNumber = cellData->ScanNumber(nScans - 1);
  // Undoes the counting back above: with 50 scans and dScan0 = 39 this is position 10 again.
  comparison.defaultFirst = std::max(0, nScans - 1 - settings.dScan0);
  comparison.defaultEnd = nScans;
  cellData->ScanComparisonCompute(comparison, first, reference, rFrom, rTo, rmsd, angle);
  brunvel::ApproachAnglesAlign(rmsd, angle);

  // The fields are rewritten from the variables behind the curves, so they show what was plotted:
  // a scan typed as "12abc" is read as 12 and shown as 12. Radii get six decimals here, 5.9
  // becoming 5.900000, where FieldsShow writes 5.9.
  Edit(kRadiusFromEdit)->setText(QString::fromStdString(fmt::sprintf("%lf", rFrom)));
  Edit(kRadiusToEdit)->setText(QString::fromStdString(fmt::sprintf("%lf", rTo)));
  Edit(kFirstScanEdit)->setText(QString::number(cellData->ScanNumber(first)));
  Edit(kReferenceScanEdit)->setText(QString::number(cellData->ScanNumber(reference)));
  AxisLabelsUpdate();
  // The reference is drawn too: its RMSD and angle are 0 by construction.
  RangeReplot({first, reference + 1});
  replot_->setEnabled(false);
}

void RMSDPlotDlg::RangeReplot(std::pair<int, int> range) {
  plot_->AnnotationsClear();
  plot_->DataClear(false);
  plot_->InvalidateCtrl();
  // Without curves a note takes their place and the radius fields are emptied to match it. The
  // early return leaves shownRange_ at the last range plotted.
  if (rmsd.empty()) {
    Edit(kRadiusFromEdit)->clear();
    Edit(kRadiusToEdit)->clear();
    PlotAnnotation note;
    note.text = "Choose range for r, then replot";
    // The note is a local, but the font it points to is a member and outlives this call.
    note.font = &boldFont_;
    note.alignment = 0x22;
    plot_->AnnotationAdd(note);
    plot_->update();
    return;
  }
  shownRange_ = range;
  std::vector<int> scanNumbers;
  // Numbers are listed for all scan positions, not just those in the range, so that a position can
  // serve as the index. Without cellData the scans are numbered from 1.
  for (int j = 0; j < nScans; ++j) scanNumbers.push_back(cellData != nullptr ? cellData->ScanNumber(j) : j + 1);
  const std::vector<double>* curves[2] = {&rmsd, &angle};
  std::vector<double> x, y;
  for (int c = 0; c < 2; ++c) {
    if ((settings.plotWhich & (1 << c)) == 0) continue;
    brunvel::ApproachCurvePoints(*curves[c], range.first, range.second, scanNumbers, x, y);
    // A curve without points in the range is passed over, so scaling and drawing never get an
    // empty array.
    if (x.empty()) continue;
    plot_->AutoScale(static_cast<int>(x.size()), x.data(), y.data(), true, 0.05);
    plot_->DataPlot(static_cast<int>(x.size()), x.data(), y.data(), nullptr, nullptr,
                    static_cast<COLORREF>(settings.colour[c]), settings.markerType[c], settings.markerType[c], 1, 0, -1,
                    settings.connect[c]);
  }
  plot_->OriginLinesDraw();
  plot_->XAxisDraw(1.0, 1, 0, 0);
  const double larger = std::max(std::fabs(plot_->yMin), std::fabs(plot_->yMax));
  // Counts from the leading digit of the larger axis end down to the tick exponent, plus 2. An end
  // of 35 with exponent 0 gives 1 - 0 + 2 = 3; 0.035 with exponent -2 gives -2 + 2 + 2 = 2. When
  // both ends are 0 there is no logarithm to take and 2 is used. The call below raises anything
  // smaller to 1.
  const int digits = larger > 0 ? static_cast<int>(std::floor(std::log10(larger))) - plot_->yTickExponent[0] + 2 : 2;
  plot_->YAxisDraw(1.0, 1, 0, std::max(digits, 1));
  plot_->update();
}

void RMSDPlotDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter counts as a click on Replot, so it does nothing while the button is disabled.
    if (replot_->isEnabled()) OnReplot();
    return;  // Enter never closes the embedded dialog
  }
  QDialog::keyPressEvent(event);
}

// Redraws from the stored vectors without recomputing them. PlotAttach has to come first, as
// RangeReplot draws into what it sets up. The event is then passed on, not swallowed.
bool RMSDPlotDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == plot_ && event->type() == QEvent::Resize && initDone_) {
    PlotAttach();
    RangeReplot(shownRange_);
  }
  return QDialog::eventFilter(watched, event);
}
