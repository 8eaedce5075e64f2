// The fit face's layout and painting: header lines, STOP/CLOSE, pane frames
// and plots, the status alert, toggles and run arrows.
#include "ui/fit/fit_screen.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

#include "screens/fit/fit_pane_scales.h"
#include "screens/fit/fit_screen_layout.h"
#include "screens/fit/fit_status_rows.h"
#include "ui/fit/fit_companions.h"
#include "ui/fit/fit_header_lines.h"
#include "ui/fit/fit_panes.h"
#include "ui/fit/fit_screen_shared.h"
#include "ui/fit/fit_screen_tab_stops.h"
#include "ui/fit/fstat_plot_redraw.h"
#include "ui/shell/main_menu.h"

namespace brunvel {

using namespace fit_screen;

namespace {

// Lays out the fit screen and paints it from a layout computed once per resize. The paint pass
// draws the header and the stop button, then frames and plots from one held snapshot, then the
// alert, toggles and arrows over them. It also leaves state for the mouse code: the alert's
// rectangle and the legend boxes are those of the last paint, so clicks and tips match what is on
// screen. Companion windows get their captions, residuals and F-statistic plot from the same pass.
const QColor kAlertBackground(255, 255, 192);

}  // namespace

// Must run again whenever the size changes, as resizeEvent does: painting and hit tests read
// layout_ and never recompute it.
void CFitScreen::LayoutPlace() {
  layout_ = FitScreenLayoutCompute(width(), height(), QFontMetrics(font()).height(), scale_);
  const auto design = [this](int left, int top, int right, int bottom) {
    // A QRect built from two corners includes both, hence the -1. The label ending at 300
    // therefore stops one pixel above the bar starting at 300.
    return QRect(QPoint(ScaledPixels(left, scale_), ScaledPixels(top, scale_)),
                 QPoint(ScaledPixels(right, scale_) - 1, ScaledPixels(bottom, scale_) - 1));
  };
  writeBar_->setGeometry(design(300, 300, 500, 320));
  writeLabel_->setGeometry(design(300, 275, 500, 300));
  list_->setGeometry(0, layout_.listTop, width(), layout_.listHeight);
  toolbar_->setGeometry(ToQRect(layout_.toolbarRect));
  update();
}

// Each code step adds a quarter of the screen font's size and odd codes are bold: 0 is the plain
// font, 1 is 1.25 times and bold, 2 is 1.5 times and not bold.
QFont CFitScreen::StatusFont(int code) const {
  QFont status = font();
  status.setPointSizeF(status.pointSizeF() * (1.0 + 0.25 * code));
  status.setBold(code % 2 == 1);
  return status;
}

void CFitScreen::StatusBoxPaint(QPainter& painter) {
  // Cleared before the early return, so that without an alert the tip and cursor tests find an
  // empty rectangle and not the previous box.
  statusRect_ = {};
  const std::vector<std::string> alert = StatusAlertLines(status_);
  if (alert.empty()) return;
  // With this bit set the last alert line is a hint, drawn apart at the foot of the box. Of three
  // lines, two are then measured and drawn in the alert font.
  const bool mouseOver = (static_cast<unsigned char>(status_[0]) & 0x20) != 0;
  const size_t textLines = alert.size() - (mouseOver ? 1 : 0);
  const QFont font = StatusFont(StatusAlertFont(status_));
  const QFontMetrics metrics(font);
  int widest = 0;
  for (size_t n = 0; n < textLines; ++n)
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(alert[n])));
  const int linesHeight = static_cast<int>(textLines) * metrics.height();
  statusRect_ = StatusBoxRect(layout_.plotArea, widest, linesHeight, mouseOver, scale_);
  const QRect box = statusRect();
  painter.setPen(Qt::black);
  painter.setBrush(kAlertBackground);
  painter.drawRect(box);
  painter.setFont(font);
  painter.setPen(Qt::red);
  // The text is placed from the plot area, not from the box, so these offsets have to agree with
  // the box StatusBoxRect returns.
  const int left = layout_.plotArea.left + ScaledPixels(12, scale_);
  int top = layout_.plotArea.top + ScaledPixels(50, scale_);
  for (size_t n = 0; n < textLines; ++n, top += metrics.height())
    painter.drawText(QPoint(left, top + metrics.ascent()), QString::fromStdString(alert[n]));
  if (mouseOver) {
    // The local font hides the member function; the hint takes the screen's own font.
    painter.setFont(this->font());
    painter.setPen(Qt::black);
    painter.drawText(box.adjusted(5, 5, -5, -5), Qt::AlignHCenter | Qt::AlignBottom, QString::fromStdString(alert.back()));
  }
}

// Three stacked toggles (two in an equilibrium-calculator run), filled with
// their colour when on and with its tint when off.
void CFitScreen::TogglesPaint(QPainter& painter) {
  const FitScreenStyleRecord& style = main_.fitScreenStyle;
  const bool equilibrium = record_->input.equilibriumCalculator;
  const std::array<int32_t, 3> colours{style.obsColor, style.calc0Color, style.resColor};
  const std::array<const char*, 3> names{"Exp", "Calc", "Diff"};
  // The click code finds the toggle by dividing by the height of toggleRect, so the two heights
  // must agree.
  const int height = ScaledPixels(14, scale_);
  const int32_t background = ToColorRef(palette().color(QPalette::Window));
  for (int k = 0; k < (equilibrium ? 2 : 3); ++k) {
    // The equilibrium calculator's "nMer" and "Cum" switch the n-mer points
    // and the cumulative line (flags 0 and 1) in the colours of "Calc" and "Diff".
    const size_t flag = static_cast<size_t>(k);
    const size_t hue = static_cast<size_t>(equilibrium ? k + 1 : k);
    const int32_t colour = plotFlags_[flag] ? colours[hue] : ToggleTint(colours[hue]);
    const QRect button(layout_.toggleRect.left, layout_.toggleRect.top + k * height,
                       layout_.toggleRect.right - layout_.toggleRect.left, height);
    painter.fillRect(button, FromColorRef(colour));
    painter.setPen(FromColorRef(ContrastColour(colour, background)));
    painter.drawText(button, Qt::AlignCenter, equilibrium ? (k == 0 ? "nMer" : "Cum") : names[static_cast<size_t>(k)]);
  }
  painter.setPen(QColor(0, 0, 255));
  const QString caption = "Plot on/off";
  // Centres the caption on a 25-wide toggle. A wider caption gets a negative offset: at scale 1 an
  // advance of 65 starts it 20 pixels left of the toggles.
  const int left = layout_.toggleRect.left +
                   static_cast<int>(std::lround((25 - painter.fontMetrics().horizontalAdvance(caption)) * scale_ / 2));
  painter.drawText(QPoint(left, ScaledPixels(38, scale_)), caption);
}

// Two triangles, base to base: in design units the upper spans 0 to 13 and the lower 17 to 30. A
// click above the middle of arrowsRect pages forward, one below it back.
void CFitScreen::ArrowsPaint(QPainter& painter) {
  const PixelRect& a = layout_.arrowsRect;
  const int apex = a.left + ScaledPixels(12, scale_);
  const int half = ScaledPixels(15, scale_);
  const int base = ScaledPixels(13, scale_);
  painter.setPen(Qt::black);
  painter.setBrush(QColor(255, 255, 0));
  painter.drawPolygon(QPolygon{QPoint(apex, a.top), QPoint(a.left, a.top + base), QPoint(a.right, a.top + base)});
  const int bottom = a.top + 2 * half;
  painter.drawPolygon(QPolygon{QPoint(apex, bottom), QPoint(a.left, bottom - base), QPoint(a.right, bottom - base)});
}

// The row ends three pixels before the nearest of toggles, stop button and arrows, and its width
// never goes below zero in a narrow window. Painting and tips both use it.
QRect CFitScreen::HeaderRow(size_t n) const {
  const int line = QFontMetrics(font()).height();
  int right = std::min(layout_.toggleRect.left, layout_.stopRect.left) - 3;
  if (ArrowsShown()) right = std::min(right, layout_.arrowsRect.left - 3);
  return {layout_.headerLeft, layout_.headerTop + static_cast<int>(n) * line, std::max(0, right - layout_.headerLeft),
          line};
}

// Shared by the shortening and the drawing, so that a line is measured with the same tab stops it
// is painted with.
QTextOption CFitScreen::HeaderOption() const {
  QTextOption header(Qt::AlignLeft | Qt::AlignVCenter);
  header.setWrapMode(QTextOption::NoWrap);
  header.setTabArray(FitScreenTabStops(QFontMetrics(font())));
  return header;
}

// TipAt compares this result with the full line to tell whether it was shortened.
QString CFitScreen::HeaderShown(size_t n) const {
  return FitHeaderLineShown(QString::fromStdString(header_[n]), font(), HeaderOption(), HeaderRow(n).width());
}

bool CFitScreen::PlotsReady() const { return engine_.plots()->plotsReady; }

void CFitScreen::paintEvent(QPaintEvent*) {
  RefreshWantedSet(0);
  QPainter painter(this);
  painter.setPen(Qt::black);
  const QTextOption header = HeaderOption();
  for (size_t n = 0; n < header_.size(); ++n) {
    const QRect row = HeaderRow(n);
    painter.save();
    // Keeps a line from running into the controls on its right; the restore lifts the clip for the
    // next row.
    painter.setClipRect(row);
    painter.drawText(row, HeaderShown(n), header);
    painter.restore();
  }

  const QRect stop = stopButtonRect();
  painter.fillRect(stop, main_.mode == 1 ? QColor(255, 0, 0) : QColor(0, 0, 255));
  painter.setPen(Qt::white);
  painter.drawText(stop, Qt::AlignCenter, main_.mode == 1 ? "STOP" : "CLOSE");

  // Held for the whole paint: a companion called from it may have the plots taken again.
  const std::shared_ptr<const FitPlotSnapshot> held = engine_.plots();
  const FitPlotSnapshot& plots = *held;
  PaneDrawSettings panes;
  panes.style = main_.fitScreenStyle;
  panes.plotFlags = plotFlags_;
  panes.plotMode = plots.plotMode;
  panes.firstRun = firstRun_;
  panes.panes = panesShown();
  panes.plotArea = layout_.plotArea;
  panes.background = palette().color(QPalette::Window);
  panes.scale = scale_;
  panes.selectedPane = selectedPane_;
  panes.xAxisStyle = xAxisStyle_;
  panes.yAxisStyle = yAxisStyle_;
  panes.curveVisible = curveVisible_;
  if (const auto& frame = TheFitCompanionWindows().plotAppearanceFrame; frame) {
    const QRect cover = frame();
    if (!cover.isEmpty()) {
      const QRect local(mapFromGlobal(cover.topLeft()), cover.size());
      // PixelRect excludes its right and bottom edges, while QRect::right() is the last column
      // inside. Left 10 and width 100 must give 110, not 109.
      panes.covered = {local.left(), local.top(), local.left() + local.width(), local.top() + local.height()};
    }
  }
  PanesFrame(painter);
  const bool ready = plots.plotsReady;
  if (const auto& captions = TheFitCompanionWindows().scalingTextsSet; ready && captions) {
    if (panes.plotMode == 4)
      captions("For time (x-axis), show", "For conc (y-axis), show");
    else
      captions("For radius (x-axis), show", "For signal (y-axis), show");
  }
  // While a replot is busy the panes stay unplotted and legendBoxes_ keeps its earlier boxes.
  if (ready && !plots.replotBusy) {
    legendBoxes_ = PlotPanesDraw(painter, panes, plots).legendBoxes;
    // The window holds a copy of the map: each new fill of the fit's minima
    // is handed over, as is the map after the run data was sized anew.
    const auto& residuals = TheFitCompanionWindows().residualsDataSet;
    const std::shared_ptr<const ResidualsSnapshot> map = engine_.frame()->residuals;
    // Compares pointers, not contents. With no receiver registered nothing is marked as handed
    // over, so a later paint delivers the map once there is one.
    if ((!residualsCurrent_ || map != residualsHanded_) && residuals) {
      residuals(map);
      residualsCurrent_ = true;
      residualsHanded_ = map;
    }
  }
  // Comes after the plots so that the alert lies on top of them.
  StatusBoxPaint(painter);
  if (ready) {
    // The alert may have left its larger font in the painter.
    painter.setFont(font());
    TogglesPaint(painter);
    if (ArrowsShown()) ArrowsPaint(painter);
  }
  if (const auto& target = TheFitCompanionWindows().fstatPlotTarget) FStatPlotRedraw(target(), fstat_);
  if (ready) WavelengthLabelsDraw(painter, panes, plots);
}

// Every pane framed black, except that the selected pane is framed blue and
// two pixels wide when any pane on screen shows a multi-wavelength run.
void CFitScreen::PanesFrame(QPainter& painter) const {
  const std::vector<PixelRect> panes = PaneRects(layout_.plotArea, panesShown());
  bool multiWavelength = false;
  for (size_t n = 0; n < panes.size(); ++n) {
    const int run = firstRun_ + static_cast<int>(n);
    // The last page can have panes past the final run slot; the range test keeps them from
    // indexing beyond runs.
    if (run >= 0 && run < kMaxRuns && engine_.plots()->runs[static_cast<size_t>(run)].multiWavelength)
      multiWavelength = true;
  }
  // drawRect would otherwise fill the pane with whatever brush is set.
  painter.setBrush(Qt::NoBrush);
  for (size_t n = 0; n < panes.size(); ++n) {
    const PixelRect& p = panes[n];
    // selectedPane_ counts panes on screen, not runs, so the blue frame keeps its place when the
    // arrows page.
    const bool blue = multiWavelength && static_cast<int>(n) == selectedPane_;
    painter.setPen(blue ? QPen(QColor(0, 0, 255), 2) : QPen(Qt::black, 1));
    painter.drawRect(QRect(p.left, p.top, p.right - p.left, p.bottom - p.top));
  }
}

}  // namespace brunvel
