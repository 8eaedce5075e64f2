// Each picture is drawn on a 16 x 15 design grid, scaled to the button, on a
// framed tile: a page of data for the input window, progress bars for the
// simulation window, a curve crossing its F limit for the F-statistics,
// points scattered about zero for the residuals, a grid for the ticks and
// grid, and a spectrum for the wavelength choice.
#include "ui/fit/fit_tool_bar_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

#include "ui/fit/fit_tool_bar.h"

namespace brunvel {

namespace {

// Paints the toolbar icons in code. FitToolPicture draws the framed tile in real pixels, then
// scales the painter so that one helper per command can work in 16 x 15 units at either button
// size. Helpers inherit the ink pen set there and may change pen and brush freely, because nothing
// is drawn after them.
const QColor kInk(0, 0, 128);
const QColor kTile(224, 232, 255);

void InputData(QPainter& p) {
  QPainterPath page;
  page.moveTo(4, 2);
  page.lineTo(10, 2);
  page.lineTo(13, 5);
  page.lineTo(13, 13);
  page.lineTo(4, 13);
  page.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(page);
  p.drawLine(QPointF(10, 2), QPointF(10, 5));
  p.drawLine(QPointF(10, 5), QPointF(13, 5));
  for (double y : {6.5, 8.5, 10.5}) p.drawLine(QPointF(5.5, y), QPointF(11.5, y));
}

void Progress(QPainter& p) {
  const double fills[] = {8, 5, 10};
  for (int k = 0; k < 3; ++k) {
    // Bar tops fall at 2.5, 6 and 9.5, so the last bar ends at 12; the fills are lengths out of
    // the full 11 units.
    const QRectF bar(2.5, 2.5 + 3.5 * k, 11, 2.5);
    p.setBrush(Qt::white);
    p.drawRect(bar);
    p.fillRect(QRectF(bar.left(), bar.top(), fills[k], bar.height()), QColor(0, 128, 0));
  }
}

void FStatistics(QPainter& p) {
  QPainterPath curve;
  for (int i = 0; i <= 20; ++i) {
    const double x = 2.5 + 11.0 * i / 20.0;
    // u runs from -1.1 to 1.1. As y grows downwards, the curve has its low point at x = 8, y = 12,
    // rises to about 1.1 at both ends and crosses the limit at y = 7 near x = 4.3 and 11.7.
    const double u = (x - 8.0) / 5.0;
    const QPointF point(x, 12.0 - 9.0 * u * u);
    if (i == 0)
      curve.moveTo(point);
    else
      curve.lineTo(point);
  }
  p.setBrush(Qt::NoBrush);
  p.drawPath(curve);
  p.setPen(QPen(QColor(192, 0, 0), 1.0, Qt::DashLine));
  p.drawLine(QPointF(2, 7), QPointF(14, 7));
}

void Residuals(QPainter& p) {
  p.drawLine(QPointF(2, 7.5), QPointF(14, 7.5));
  const QPointF points[] = {{3.5, 5}, {5.5, 9.5}, {7.5, 6}, {9, 10.5}, {10.5, 4.5}, {12.5, 8.5}};
  p.setBrush(QColor(192, 0, 0));
  // The zero line is already drawn, so dropping the pen only removes the outline of the dots.
  p.setPen(Qt::NoPen);
  for (const QPointF& point : points) p.drawEllipse(point, 1.1, 1.1);
}

void Grid(QPainter& p) {
  p.setBrush(Qt::white);
  p.drawRect(QRectF(2.5, 2.5, 11, 10));
  p.setPen(QPen(kInk, 0.6));
  // Quarters of the frame: 11 / 4 = 2.75 units between vertical lines, 10 / 4 = 2.5 between
  // horizontal ones.
  for (double x : {5.25, 8.0, 10.75}) p.drawLine(QPointF(x, 2.5), QPointF(x, 12.5));
  for (double y : {5.0, 7.5, 10.0}) p.drawLine(QPointF(2.5, y), QPointF(13.5, y));
}

void Spectrum(QPainter& p) {
  QLinearGradient rainbow(2, 0, 14, 0);
  const QColor colours[] = {QColor(128, 0, 192), Qt::blue, Qt::green, Qt::yellow, QColor(255, 128, 0), Qt::red};
  for (int k = 0; k < 6; ++k) rainbow.setColorAt(k / 5.0, colours[k]);
  p.fillRect(QRectF(2, 9.5, 12, 3), rainbow);
  QPainterPath wave;
  for (int i = 0; i <= 24; ++i) {
    const double x = 2.0 + 12.0 * i / 24.0;
    // The sine's argument grows from 0 at x = 2 to 20 at x = 14, ever faster, so the waves shorten
    // to the right. y stays between 3 and 8, above the colour strip that starts at 9.5.
    const QPointF point(x, 5.5 - 2.5 * std::sin((x - 2.0) * (x + 6.0) / 12.0));
    if (i == 0)
      wave.moveTo(point);
    else
      wave.lineTo(point);
  }
  p.setBrush(Qt::NoBrush);
  p.drawPath(wave);
}

}  // namespace

QIcon FitToolPicture(int id, QSize size) {
  QPixmap pixmap(size);
  // A new pixmap's content is undefined, and the tile's rounded corners leave pixels uncovered.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(kInk);
  p.setBrush(kTile);
  // The half-pixel inset keeps the one-pixel frame wholly inside the pixmap.
  p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0), 2, 2);
  p.scale(size.width() / 16.0, size.height() / 15.0);
  p.setPen(QPen(kInk, 1.0));
  switch (id) {
    case CFitToolBar::kInputData: InputData(p); break;
    case CFitToolBar::kClaverie: Progress(p); break;
    case CFitToolBar::kFStatistics: FStatistics(p); break;
    case CFitToolBar::kResiduals: Residuals(p); break;
    case CFitToolBar::kPlotAppearance: Grid(p); break;
    case CFitToolBar::kWavelength: Spectrum(p); break;
    default: break;
  }
  return QIcon(pixmap);
}

}  // namespace brunvel
