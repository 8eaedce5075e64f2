// The preprocessor's plot: set up once, started from the current ranges, one
// scan and wavelength drawn per posted message so the screen stays
// responsive, finished with the scan count and the marks; the View menu.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <cmath>

#include "screens/preprocessor/plot_limits.h"
#include "screens/preprocessor/plot_point_style.h"
#include "ui/controls/plot/plot_legend.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/framework/private_message.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "util/axis_ticks.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

// View menu commands.
constexpr unsigned kShowAxisX = 32771, kShowGridX = 32772, kShowTicksX = 32773;
constexpr unsigned kShowGridY = 32775, kShowTicksY = 32776, kShowAxisY = 32777;
constexpr unsigned kShowScansPlotted = 32779;

constexpr int kPlotClick = 33028, kPlotDragEnd = 33027;
// The wavelength legend takes identifiers 1 to 6 (five entries and "etc.").
constexpr int kScanCountAnnotation = 7, kChooseNoteAnnotation = 8;

// The n-th curve drawn takes entry n mod 11.
constexpr COLORREF kScanColours[11] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x4080FF, 0x004080,
                                       0xFFFF00, 0xFF00FF, 0x008080, 0xFF0080, 0x8080FF};

// Digits of the y labels: int(log10 of the larger end tick) less the tick
// exponent, plus 2.
int YLabelDigits(const CPlotWindow& plot) {
  const double end = std::max(std::fabs(plot.yFirstTick[0]), std::fabs(plot.yLastTick[0]));
  const int digits = (end > 0 ? static_cast<int>(std::log10(end)) : 0) - plot.yTickExponent[0] + 2;
  return std::max(digits, 1);
}

// The first and the one past the last scan of a stage.
std::pair<int, int> StageScans(const CellScanData2& run, int stage) {
  const CellInfo& info = run.cellInfo;
  const int stages = CellInfoStageCount(info);
  int first = 0, end = run.ScanCount();
  if (stage >= 0 && stage < stages) {
    first = info.scanAtSpeed[stage];
    if (stage + 1 < stages && info.scanAtSpeed[stage + 1] > 0) end = info.scanAtSpeed[stage + 1];
  }
  return {first, std::min(end, run.ScanCount())};
}

bool ScanSelected(const CellScanData2& run, int s) {
  return s >= 0 && s < CellInfo::kScansToPlotBits && (run.cellInfo.scansToPlot[s / 32] & (1u << (s % 32))) != 0;
}

// The next selected scan after `from` within [first, end); -1 when none.
int NextSelectedScan(const CellScanData2& run, int from, int end) {
  for (int s = from + 1; s < end; ++s)
    if (ScanSelected(run, s)) return s;
  return -1;
}

int NextColumn(const CellScanData2& run, int after) {
  for (size_t j = static_cast<size_t>(after + 1); j < run.wavelengthsToPlot.size(); ++j)
    if (run.wavelengthsToPlot[j]) return static_cast<int>(j);
  return -1;
}

}  // namespace

QMenu* CPreprocessDlg::ViewMenuBuild(QMenu* menu) {
  const auto add = [&](unsigned id, const QString& text, auto handler) {
    QAction* action = menu->addAction(text);
    action->setData(id);
    action->setObjectName(QString::number(id));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, handler] {
      handler();
      if (engine_.CurrentRun() == nullptr) return;
      engine_.changes |= kChangePlotOptions;
      if (showData_) ScanPlotStart(); else TemperaturePlot();
    });
  };
  add(kShowAxisX, "Show x-axis", [this] { plot_->XAxisLineToggle(viewMenu_, kShowAxisX); });
  add(kShowGridX, "Show x grid", [this] { plot_->XGridLinesToggle(viewMenu_, kShowGridX, kShowTicksX, kShowGridX); });
  add(kShowTicksX, "Show x ticks", [this] { plot_->XTicksToggle(viewMenu_, kShowGridX, kShowTicksX, kShowTicksX); });
  menu->addSeparator();
  add(kShowAxisY, "Show y-axis", [this] { plot_->YAxisLineToggle(viewMenu_, kShowAxisY); });
  add(kShowGridY, "Show y grid", [this] { plot_->YGridLinesToggle(viewMenu_, kShowGridY, kShowTicksY, kShowGridY); });
  add(kShowTicksY, "Show y ticks", [this] { plot_->YTicksToggle(viewMenu_, kShowGridY, kShowTicksY, kShowTicksY); });
  menu->addSeparator();
  add(kShowScansPlotted, "Show scans plotted", [this] {
    screen_.showNumberOfScans = !screen_.showNumberOfScans;
    if (CellScanData2* run = engine_.CurrentRun()) run->cellInfo.showScansPlotted = screen_.showNumberOfScans ? 1 : 0;
    if (QAction* item = viewMenu_->findChild<QAction*>(QString::number(kShowScansPlotted)))
      item->setChecked(screen_.showNumberOfScans);
  });
  return menu;
}

void CPreprocessDlg::PlotSetup() {
  plot_->Attach(this, 0, kPlotClick, kPlotDragEnd, 0);
  plot_->installEventFilter(this);
  plot_->ColoursSet(0xFFFFFF, 0x00C0C0, 0x000000, 0xFFFFFF);
  plot_->InvalidateCtrl();
  plot_->OriginLinesSet(viewMenu_, kShowAxisX, kShowAxisY, screen_.showAxisX ? 1 : 0, screen_.showAxisY ? 1 : 0);
  AxisStylesApply(screen_.showScaleX, screen_.showScaleY);
}

void CPreprocessDlg::AxisStylesApply(int xStyle, int yStyle) {
  plot_->AxisStylesSet(viewMenu_, xStyle == 2 ? kShowGridX : kShowTicksX, yStyle == 2 ? kShowGridY : kShowTicksY,
                       CPlotWindow::PlotAxisStyleNormalise(xStyle), CPlotWindow::PlotAxisStyleNormalise(yStyle),
                       {kShowGridX, kShowTicksX}, {kShowGridY, kShowTicksY});
  if (QAction* item = viewMenu_->findChild<QAction*>(QString::number(kShowScansPlotted)))
    item->setChecked(screen_.showNumberOfScans);
}

void CPreprocessDlg::resizeEvent(QResizeEvent* event) {
  SessionLogWrite(true, "Preprocessor Size");
  QDialog::resizeEvent(event);
}

// The plot laid out anew (the window resized, the progress rows shown or
// hidden) draws again at its new size once the layout has settled.
void CPreprocessDlg::PlotRedrawAtNewSize() {
  QTimer::singleShot(0, this, [this] {
    if (engine_.CurrentRun() == nullptr) return;
    if (showData_) ScanPlotStart(); else TemperaturePlot();
  });
}

void CPreprocessDlg::ScanPlotStart() {
  plot_->DataClear(false);
  plot_->AnnotationsClear();
  scansPlotted_ = 0;
  curvesPlotted_ = 0;
  nextScan_ = -1;
  nextColumn_ = -1;
  const CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr) {
    plot_->update();
    return;
  }
  // A window the layout has resized draws at its new size.
  if (plot_->size() != QSize(plot_->width, plot_->height)) {
    plot_->GeometrySet(font(), 0, kPlotClick, kPlotDragEnd, 0);
    plot_->InvalidateCtrl();
  }
  ZoomReset();
  PlotRanges ranges = engine_.plotRanges;
  if (ranges.xMin > ranges.xMax) ranges = engine_.PlotRangesCompute();
  // A range of no width or height is widened, so the scale stays finite.
  if (!(ranges.xMin < ranges.xMax)) ranges.xMin -= 0.1f, ranges.xMax += 0.1f;
  if (!(ranges.yMin < ranges.yMax)) ranges.yMin -= 0.1f, ranges.yMax += 0.1f;
  engine_.plotRanges = ranges;
  engine_.editedLimits = ranges;
  const float values[4] = {ranges.xMin, ranges.xMax, ranges.yMin, ranges.yMax};
  for (int i = 0; i < 4; ++i) limits_[i]->setText(QString::fromStdString(PlotLimitText(values[i])));
  plot_->RangeSet({ranges.xMin, ranges.xMax, 0, 0, ranges.yMin, ranges.yMax});
  plot_->ScaleCompute(0, 0);
  // A wide band (the jitter window near the plot's left edge) lies under the
  // axis numbers and grid lines, never over them; a one-pixel mark lies over
  // them, or a grid line at its radius would hide it.
  PlacementStripesDraw();
  plot_->XAxisDraw(1, 1, 0, 0);
  plot_->YAxisDraw(1, 1, 0, YLabelDigits(*plot_));
  plot_->OriginLinesDraw();
  PlacementLinesDraw();

  const auto [first, stop] = StageScans(*run, engine_.speedIndex);
  nextScan_ = ScanSelected(*run, first) ? first : NextSelectedScan(*run, first, stop);
  nextColumn_ = NextColumn(*run, -1);
  const bool nothingToPlot = nextScan_ < 0 || nextColumn_ < 0;
  LegendWrite(*run, nothingToPlot);
  if (nothingToPlot) {
    PlotAnnotation note;
    note.text = QString("Choose one or more ") + (nextScan_ < 0 ? "scans" : "wavelengths") + " to plot.";
    note.alignment = 0x22;
    note.x = 10;
    note.y = 10;
    note.identifier = kChooseNoteAnnotation;
    plot_->AnnotationAdd(note);
    nextScan_ = -1;
    plot_->update();
    return;
  }
  PostPrivateMessage(this, kPreprocessorNextScan);
}

void CPreprocessDlg::ScanPlotOne() {
  const CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr || nextScan_ < 0 || nextScan_ >= run->ScanCount()) {
    nextScan_ = -1;
    return;
  }
  const int s = nextScan_;
  std::vector<ScanPoint> points;
  std::vector<int32_t> indices;
  int marks = 0;
  // Every point is drawn, so the hit map labels carry the points' own indices;
  // deleted points get a red cross over them.
  const int n = run->ScanPointsGet(s, nextColumn_, true, false, true, points, indices, marks);
  std::vector<QPoint> pixels;
  int kept = n;
  while (kept > 0 && points[static_cast<size_t>(kept - 1)].radius == 0.0f) --kept;  // unused places at the end
  for (int i = 0; i < kept; ++i) {
    const ScanPoint& p = points[static_cast<size_t>(i)];
    pixels.emplace_back(plot_->DataToPixelX(p.radius), plot_->DataToPixelY(p.signal));
  }
  plot_->PixelsPlot(static_cast<int>(pixels.size()), pixels.data(), kScanColours[curvesPlotted_ % 11],
                    MarkerOfPointStyle(screen_.pointSize), nextColumn_, s, false, 0);
  for (const auto& [point, column] : run->scans[static_cast<size_t>(s)].deletedMarks) {
    if (column != nextColumn_ || point < 0 || point >= kept) continue;
    QPoint cross = pixels[static_cast<size_t>(point)];
    plot_->PixelsPlot(1, &cross, 0x0000FF, 30, nextColumn_, s, false, point);
  }
  ++curvesPlotted_;

  // The next column of this scan, else the first column of the next scan.
  const auto [first, stop] = StageScans(*run, engine_.speedIndex);
  nextColumn_ = NextColumn(*run, nextColumn_);
  if (nextColumn_ < 0) {
    ++scansPlotted_;
    nextScan_ = NextSelectedScan(*run, s, stop);
    nextColumn_ = NextColumn(*run, -1);
    plot_->update();
  }
  if (nextScan_ < 0 || nextColumn_ < 0) {
    PlotFinish();
    return;
  }
  PostPrivateMessage(this, kPreprocessorNextScan);
}

// Multi-wavelength runs only: one entry per selected wavelength, none for
// interference data, "conc units" once the run is deconvolved.
void CPreprocessDlg::LegendWrite(const CellScanData2& run, bool clear) {
  if (!run.IsMultiWavelength()) return;
  std::vector<PlotLegendEntry> entries;
  if (!clear) {
    std::vector<ColumnPair> selected;
    run.WavelengthsFromMask(run.wavelengthsToPlot, selected);
    for (const ColumnPair& pair : selected)
      entries.push_back({pair.column, QString::fromStdString(run.WavelengthTextAt(pair.column))});
  }
  PlotLegendWrite(*plot_, clear || run.cellInfo.dataType == 'P', (run.cellInfo.flags & kCellMwlDeconvolved) != 0,
                  entries, screen_.legendBackgrounds.data(), screen_.legendTexts.data(), font());
}

// Temperatures of all scans against their position, instead of the scans.
void CPreprocessDlg::TemperaturePlot() {
  plot_->DataClear(false);
  plot_->AnnotationsClear();
  nextScan_ = -1;
  const CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr || run->ScanCount() == 0) return;
  const int n = run->ScanCount();
  float low = run->scans[0].params.tempDegC, high = low;
  for (const ScanRecord& scan : run->scans) {
    low = std::min(low, scan.params.tempDegC);
    high = std::max(high, scan.params.tempDegC);
  }
  const double spread = high > low ? static_cast<double>(high - low) : 2.0;
  plot_->RangeSet({1.0, static_cast<double>(n + 1), 0, 0, low - 0.2 * spread, high + 0.2 * spread});
  // Ticks at whole scan numbers.
  int exponent = 0;
  const double step = TickStepNice(run->scans.front().params.scanNum, run->scans.back().params.scanNum, exponent);
  plot_->ScaleCompute(static_cast<float>(std::max(step, 1.0)), 0);
  std::vector<QPoint> points;
  for (int i = 0; i < n; ++i)
    points.emplace_back(plot_->DataToPixelX(i + 1), plot_->DataToPixelY(run->scans[static_cast<size_t>(i)].params.tempDegC));
  plot_->PixelsPlot(n, points.data(), 0x0000FF, MarkerOfPointStyle(screen_.pointSize), 0, 0, false, 0);
  plot_->XAxisDraw(1, 1, 0, 0);
  plot_->YAxisDraw(1, 1, 0, YLabelDigits(*plot_));
  PlotAnnotation scans;
  scans.text = "Scan number";
  scans.textColour = 0x800000;
  scans.alignment = 0x23;
  scans.y = -20;
  plot_->AnnotationAdd(scans);
  PlotAnnotation degrees;
  degrees.text = QString::fromUtf8("\u00B0 C");
  degrees.alignment = 0x12;
  degrees.x = 20;
  degrees.y = -2;
  plot_->AnnotationAdd(degrees);
  plot_->update();
}

void CPreprocessDlg::PlotFinish() {
  nextScan_ = -1;
  const CellScanData2* run = engine_.CurrentRun();
  if (run != nullptr && screen_.showNumberOfScans) {
    const auto [first, stop] = StageScans(*run, engine_.speedIndex);
    const int inStage = stop - first;
    PlotAnnotation count;
    count.text = scansPlotted_ == inStage ? QString("All %1 scans").arg(inStage)
                                          : QString("%1/%2 scans").arg(scansPlotted_).arg(inStage);
    // Against the right edge, two pixels inside it: an offset to the right
    // would cut the text's last letters off.
    count.alignment = 0x31;
    count.x = -2;
    count.y = 2;
    count.identifier = kScanCountAnnotation;
    plot_->AnnotationAdd(count);
  }
  plot_->update();
}

}  // namespace brunvel
