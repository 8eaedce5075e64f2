// Bresenham lines with dash patterns and square pen tips, spans for filled shapes
// and a midpoint circle; everything clipped pixel by pixel to the image.
#include "ui/controls/plot/layer_raster.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace brunvel::plot {
namespace {

// On/off run lengths of the dashed styles, in pixels.
const std::vector<int>& PatternOf(int style) {
  static const std::vector<int> solid{};
  static const std::vector<int> dash{18, 6};
  static const std::vector<int> dot{3, 3};
  static const std::vector<int> dashDot{9, 6, 3, 6};
  static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
  static const std::vector<int> alternate{1, 1};
  switch (style) {
    case kPenDash: return dash;
    case kPenDot: return dot;
    case kPenDashDot: return dashDot;
    case kPenDashDotDot: return dashDotDot;
    case kPenAlternate: return alternate;
    default: return solid;
  }
}

bool PatternOn(const std::vector<int>& pattern, int index) {
  if (pattern.empty()) return true;
  int period = 0;
  for (int run : pattern) period += run;
  int position = index % period;
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    if (position < pattern[k]) return k % 2 == 0;
    position -= pattern[k];
  }
  return true;
}

void PenDot(QImage& image, int x, int y, const RasterPen& pen) {
  if (pen.width <= 1) {
    PixelSet(image, x, y, pen.colour);
    return;
  }
  const int low = -(pen.width / 2);
  for (int dy = low; dy < low + pen.width; ++dy)
    for (int dx = low; dx < low + pen.width; ++dx) PixelSet(image, x + dx, y + dy, pen.colour);
}

void XorPixel(QImage& image, int x, int y, QRgb pattern) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
  row[x] = 0xFF000000u | ((row[x] ^ pattern) & 0x00FFFFFFu);
}

// A line reaching far outside the image, clipped by the painter.
void FarLineDraw(QImage& image, QPoint from, QPoint to, const RasterPen& pen) {
  static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                             Qt::DashDotDotLine};
  QPainter painter(&image);
  QPen qpen{QColor(pen.colour)};
  qpen.setWidth(pen.width);
  qpen.setStyle(pen.style >= 0 && pen.style <= 4 ? kStyles[pen.style] : Qt::DotLine);
  painter.setPen(qpen);
  painter.drawLine(QLineF(from, to));
}

}  // namespace

int RoundedPixel(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::lround(std::clamp(value, -1e9, 1e9)));
}

void PixelSet(QImage& image, int x, int y, QRgb colour) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  reinterpret_cast<QRgb*>(image.scanLine(y))[x] = colour;
}

void LineDraw(QImage& image, QPoint from, QPoint to, const RasterPen& pen) {
  if (pen.style == kPenNull) return;
  // Lines wholly on one outer side of the image draw nothing; lines reaching far
  // beyond it are left to the painter's clipping rather than walked pixel by pixel.
  const int margin = pen.width;
  if ((from.x() < -margin && to.x() < -margin) || (from.y() < -margin && to.y() < -margin) ||
      (from.x() >= image.width() + margin && to.x() >= image.width() + margin) ||
      (from.y() >= image.height() + margin && to.y() >= image.height() + margin))
    return;
  const int reach = 4 * (image.width() + image.height()) + 64;
  if (std::abs(from.x()) > reach || std::abs(from.y()) > reach || std::abs(to.x()) > reach || std::abs(to.y()) > reach) {
    FarLineDraw(image, from, to, pen);
    return;
  }
  const std::vector<int>& pattern = PatternOf(pen.style);
  // A solid line along an axis covers one rectangle: its pen's squares, one
  // per pixel walked, overlap but for one row or column each, and a wide pen
  // (a stripe many pixels across) would set each pixel that many times.
  if (pattern.empty() && (from.x() == to.x()) != (from.y() == to.y())) {
    const int width = std::max(pen.width, 1), low = -(width / 2);
    const int step = from.x() == to.x() ? (to.y() > from.y() ? 1 : -1) : (to.x() > from.x() ? 1 : -1);
    const QPoint last = from.x() == to.x() ? QPoint(to.x(), to.y() - step) : QPoint(to.x() - step, to.y());
    const QPoint first(std::min(from.x(), last.x()) + low, std::min(from.y(), last.y()) + low);
    const QPoint end(std::max(from.x(), last.x()) + low + width - 1, std::max(from.y(), last.y()) + low + width - 1);
    RectFill(image, QRect(first, end), pen.colour);
    return;
  }
  int x = from.x(), y = from.y();
  const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
  const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
  int error = dx + dy;
  for (int index = 0; x != to.x() || y != to.y(); ++index) {
    if (PatternOn(pattern, index)) PenDot(image, x, y, pen);
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void PolylineDraw(QImage& image, const QPoint* points, int n, const RasterPen& pen) {
  for (int k = 0; k + 1 < n; ++k) LineDraw(image, points[k], points[k + 1], pen);
}

void RectFill(QImage& image, const QRect& rect, QRgb colour) {
  const QRect clipped = rect.intersected(image.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::fill(row + clipped.left(), row + clipped.right() + 1, colour);
  }
}

void RectInvert(QImage& image, const QRect& rect, QRgb pattern) {
  const QRect clipped = rect.intersected(image.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y)
    for (int x = clipped.left(); x <= clipped.right(); ++x) XorPixel(image, x, y, pattern);
}

void FrameInvert(QImage& image, const QRect& rect, QRgb pattern, bool halftone) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  auto invert = [&](int x, int y) {
    if (!halftone || (x + y) % 2 == 0) XorPixel(image, x, y, pattern);
  };
  const int left = rect.left(), top = rect.top(), right = rect.left() + rect.width() - 1,
            bottom = rect.top() + rect.height() - 1;
  for (int x = left; x <= right; ++x) {
    invert(x, top);
    if (bottom != top) invert(x, bottom);
  }
  for (int y = top + 1; y < bottom; ++y) {
    invert(left, y);
    if (right != left) invert(right, y);
  }
}

// Midpoint circle: the eight symmetric points of each step on the outline.
void CircleOutline(QImage& image, QPoint centre, int r, const RasterPen& pen) {
  if (pen.style == kPenNull || r < 0) return;
  const int cx = centre.x(), cy = centre.y();
  int x = r, y = 0, decision = 1 - r;
  while (x >= y) {
    const std::array<QPoint, 8> octants{QPoint(x, y), QPoint(y, x), QPoint(-y, x), QPoint(-x, y),
                                        QPoint(-x, -y), QPoint(-y, -x), QPoint(y, -x), QPoint(x, -y)};
    for (const QPoint& p : octants) PenDot(image, cx + p.x(), cy + p.y(), pen);
    ++y;
    if (decision < 0) {
      decision += 2 * y + 1;
    } else {
      --x;
      decision += 2 * (y - x) + 1;
    }
  }
}

void CircleFill(QImage& image, QPoint centre, int r, QRgb colour) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (dx * dx + dy * dy <= r * r + r) PixelSet(image, centre.x() + dx, centre.y() + dy, colour);
}

}  // namespace brunvel::plot
