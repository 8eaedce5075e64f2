// Lines on the plot's layer images: a line of a wide pen covers the pen's
// square at every pixel it walks, its end pixel left out, clipped to the image.
#include "ui/controls/plot/layer_raster.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

using namespace brunvel::plot;

constexpr QRgb kBack = 0xFFFFFFFF, kInk = 0xFF0000FF;

// The pixels the line should set, by the rule itself: the pen's square of
// `width` pixels (from -width/2) about every pixel from `from` up to, not
// including, `to`, walking one pixel at a time along the axis.
QImage Expected(QSize size, QPoint from, QPoint to, int width) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(kBack);
  const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
  const int low = -(width / 2);
  for (QPoint p = from; p != to; p += step)
    for (int dy = low; dy < low + width; ++dy)
      for (int dx = low; dx < low + width; ++dx)
        if (image.rect().contains(p.x() + dx, p.y() + dy)) image.setPixel(p.x() + dx, p.y() + dy, kInk);
  return image;
}

TEST(LayerRaster, SolidLinesAlongAnAxisCoverThePensSquareAtEveryPixelButTheLast) {
  struct Case {
    const char* name;
    QPoint from, to;
    int width;
  };
  const Case cases[] = {
      {"down, one pixel", {10, 5}, {10, 30}, 1},
      {"up, a stripe of 7", {20, 30}, {20, 4}, 7},
      {"right, even width", {3, 12}, {35, 12}, 4},
      {"left, width 0 drawn as 1", {35, 12}, {3, 12}, 0},
      {"one step", {15, 15}, {15, 16}, 3},
      {"past the top and left edges", {1, 20}, {1, -5}, 6},
      {"past the bottom and right edges", {30, 38}, {45, 38}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(kBack);
    LineDraw(image, c.from, c.to, RasterPen{kInk, c.width, kPenSolid});
    EXPECT_EQ(image, Expected(image.size(), c.from, c.to, std::max(c.width, 1)));
  }
}

TEST(LayerRaster, APointLongLineDrawsNothing) {
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(kBack);
  LineDraw(image, {4, 4}, {4, 4}, RasterPen{kInk, 5, kPenSolid});
  QImage blank(10, 10, QImage::Format_RGB32);
  blank.fill(kBack);
  EXPECT_EQ(image, blank);
}

}  // namespace
