#include <QFontMetrics>

#include <cmath>
#include <set>

#include "plot_fixture.h"

namespace {

using namespace testing_plot;

TEST_F(PlotTest, DegenerateRangesGetSubstituteScales) {
  struct Case {
    double value, lo, hi;
  };
  for (const Case& c : {Case{0, -10, 10}, Case{5, 0, 10}, Case{-5, -10, 0}}) {
    Range(c.value, c.value, 0, 1);
    EXPECT_DOUBLE_EQ(plot->xScale, 400 / (c.hi - c.lo)) << c.value;
    EXPECT_DOUBLE_EQ(plot->xOffset, -c.lo * plot->xScale) << c.value;
    EXPECT_EQ(plot->xMin, c.value);  // the stored range stays
  }
}

TEST_F(PlotTest, ScalesMapRangeEndsOntoWindowEdges) {
  Range(0, 100, -1, 2);
  EXPECT_EQ(plot->DataToPixelX(0), 0);
  EXPECT_EQ(plot->DataToPixelX(100), 400);
  EXPECT_EQ(plot->DataToPixelY(2), 0);
  EXPECT_EQ(plot->DataToPixelY(-1), 300);
  EXPECT_DOUBLE_EQ(plot->xTickStep[0], 10);
  EXPECT_DOUBLE_EQ(plot->xFirstTick[0], -10);
  EXPECT_DOUBLE_EQ(plot->xLastTick[0], 110);
}

TEST_F(PlotTest, XTicksAndLabelsSitAtTheirColumns) {
  Range(0, 100, 0, 1);
  plot->XAxisDraw(1, 2, 0, 0);
  const QImage& grid = plot->GridLayer();
  const int labelHeight = QFontMetrics(plot->plotFont).height();
  for (int value = 0; value <= 100; value += 10) {
    const int px = value * 4;
    const bool labelled = value % 20 == 0;
    const int length = labelled ? 16 : 10;
    // Top tick: rows 0 .. length - 1; the end pixel is left out.
    EXPECT_EQ(InkCount(grid, QRect(px, 0, 1, length)), length) << value;
    EXPECT_FALSE(Ink(grid, px, length)) << value;
    // Bottom tick: from row 301 (just outside) up, the end row left out.
    EXPECT_EQ(InkCount(grid, QRect(px, 302 - length, 1, length - 1)), length - 1) << value;
    EXPECT_FALSE(Ink(grid, px, 301 - length)) << value;
    // Labels end just left of their tick and sit above row 16; unlabelled ticks have
    // nothing beside them.
    if (px > 0) {
      const QRect beside(px - 6, 16 - labelHeight, 6, labelHeight);
      EXPECT_EQ(InkCount(grid, beside) > 0, labelled) << value;
    }
  }
  // Ticks -10 and 110 fall outside and are clipped; nothing between ticks.
  EXPECT_EQ(InkCount(grid, QRect(41, 20, 38, 260)), 0);
}

TEST_F(PlotTest, LabelsCloserThanFourPixelsAreLeftOut) {
  Range(0, 100, 0, 1);
  std::array<int, 2> last{-100000, -100000};
  plot->lowerLabels = true;
  EXPECT_EQ(plot->VerticalLineDraw(100, 0, 1, CPlotWindow::PS_SOLID, 16, "5", {}, last), 100);
  const int cx = QFontMetrics(plot->plotFont).horizontalAdvance("5");
  // Too close to the upper label at 100: skipped, position stays.
  EXPECT_EQ(plot->VerticalLineDraw(100 + cx + 3, 0, 1, CPlotWindow::PS_SOLID, 16, "5", {}, last), 100);
  EXPECT_EQ(last[0], 100);
  // The other side is not affected.
  EXPECT_EQ(plot->VerticalLineDraw(100 + cx + 3, 0, 1, CPlotWindow::PS_SOLID, -16, {}, "5", last), 100 + cx + 3);
  EXPECT_EQ(last[1], 100 + cx + 3);
  EXPECT_EQ(plot->VerticalLineDraw(100 + cx + 4, 0, 1, CPlotWindow::PS_SOLID, 16, "5", {}, last), 100 + cx + 4);
}

// Along the lower edge the x labels and the lowest y label share their rows:
// an x label that would start left of the plot is left out (its cut digits
// are misread), and the y label that would run into the first x label too,
// as "0" over "6.86" read "06".
TEST_F(PlotTest, LabelsCutByTheLeftEdgeOrRunningIntoEachOtherAreLeftOut) {
  plot->upperLabels = false;
  plot->lowerLabels = true;
  plot->xAxisStyle = plot->yAxisStyle = 2;
  const int cy = QFontMetrics(plot->plotFont).height();
  // x from -1: the label "0" would end at column 4 and start left of 0.
  Range(-1, 99, 0, 1);
  plot->XAxisDraw(1, 1, 0, 0);
  EXPECT_EQ(InkCount(plot->GridLayer(), QRect(0, 300 - cy, 4, cy)), 0);
  EXPECT_GT(InkCount(plot->GridLayer(), QRect(5, 300 - cy, 40, cy)), 0) << "the label \"10\" stays";
  // x from -2: "0" fits whole, ending at column 8; the y label "0" at the
  // lower left corner would run into it.
  plot->LayersClear();
  Range(-2, 98, 0, 1);
  plot->XAxisDraw(1, 1, 0, 0);
  const QImage xOnly = plot->GridLayer().copy(0, 300 - cy, 12, cy);
  EXPECT_GT(InkCount(xOnly, xOnly.rect()), 0);
  plot->YAxisDraw(1, 1, 0, 2);
  EXPECT_EQ(plot->GridLayer().copy(0, 300 - cy, 12, cy), xOnly);
  // Without x labels there, the y label "0" is drawn.
  plot->LayersClear();
  plot->YAxisDraw(1, 1, 0, 2);
  EXPECT_GT(InkCount(plot->GridLayer(), QRect(0, 300 - cy, 12, cy)), 0);
}

TEST_F(PlotTest, GridStyleDrawsFullLinesAndYLabelsSitAboveTheirRows) {
  Range(0, 1, 0, 7);  // y: step 0.5, labels on whole numbers
  plot->yAxisStyle = 2;
  plot->yLabelGridColour = 0x0000FF;
  plot->yGridColour = 0x00FF00;
  plot->YAxisDraw(1, 3, 0, 3);
  const QImage& grid = plot->GridLayer();
  for (int k = 0; k <= 14; ++k) {
    const int row = static_cast<int>(std::lround(300 - k * 0.5 * 300 / 7));
    const QRgb expected = k % 2 == 0 ? qRgb(255, 0, 0) : qRgb(0, 255, 0);
    EXPECT_EQ(grid.pixel(200, row), expected) << k;
    EXPECT_EQ(grid.pixel(399, row), expected) << k;
  }
  // The label "7" of the top row lies above row 0, so it is cut; "1" lies above its row.
  const int row1 = static_cast<int>(std::lround(300 - 300.0 / 7));
  EXPECT_GT(InkCount(grid, QRect(0, row1 - QFontMetrics(plot->plotFont).height(), 10, 8)), 0);
}

TEST_F(PlotTest, LogarithmicXAxisTicksEveryIntegerOfEachDecade) {
  Range(0, 3, 0, 1);  // decades 1 .. 1000
  plot->ScaleCompute(1, 0);
  plot->xLogAxis = true;
  plot->upperLabels = false;
  plot->XAxisDraw(1, 1, 0, 0);
  const QImage& grid = plot->GridLayer();
  std::set<int> expected;
  for (double decade : {1.0, 10.0, 100.0})
    for (int k = 1; k <= 9; ++k) expected.insert(static_cast<int>(std::lround(std::log10(k * decade) * 400 / 3)));
  expected.insert(400);
  for (int x = 0; x < 401; ++x) EXPECT_EQ(Ink(grid, x, 2), expected.count(x) == 1) << x;
}

TEST_F(PlotTest, OriginLinesRunThroughZero) {
  Range(-1, 3, -2, 1);
  plot->xAxisLineColour = 0x0000FF;
  plot->yAxisLineColour = 0xFF0000;
  plot->OriginLinesDraw();
  const QImage& grid = plot->GridLayer();
  EXPECT_EQ(grid.pixel(300, plot->DataToPixelY(0)), qRgb(255, 0, 0));
  EXPECT_EQ(grid.pixel(plot->DataToPixelX(0), 50), qRgb(0, 0, 255));
}

TEST_F(PlotTest, RectanglePrimitivesLeaveOutTheirEndPixels) {
  plot->GridRectFill(10, 10, 5, 4, 0x000000);
  EXPECT_EQ(InkBox(plot->GridLayer()), QRect(10, 10, 5, 4));
  plot->LayersClear();
  plot->FrameRectDraw(20, 20, 10, 10, 1, 0);
  EXPECT_EQ(InkBox(plot->GridLayer()), QRect(20, 20, 11, 11));
  EXPECT_FALSE(Ink(plot->GridLayer(), 25, 25));
}

TEST_F(PlotTest, PixelGridStopsShortWhereCellsAreMissing) {
  // 3 rows of 5 cells of 20 x 20, of which 13 exist: the last row has 3.
  plot->PixelGridDraw(0, 100, 20, 0, 60, 20, 13, 0x0000FF, 0, 0, 0xFF0000);
  const QImage& grid = plot->GridLayer();
  EXPECT_TRUE(Ink(grid, 50, 60));
  EXPECT_TRUE(Ink(grid, 60, 60));
  EXPECT_FALSE(Ink(grid, 61, 60));
  EXPECT_TRUE(Ink(grid, 80, 40));
  EXPECT_FALSE(Ink(grid, 80, 41));
  EXPECT_TRUE(Ink(grid, 40, 59));
  // Dotted over solid grey: alternate pixels in the dot colour.
  EXPECT_EQ(grid.pixel(10, 20), qRgb(255, 0, 0));
  EXPECT_EQ(grid.pixel(11, 20), qRgb(0xC0, 0xC0, 0xC0));
}

TEST_F(PlotTest, ResizedWindowGetsLayersOfTheNewSize) {
  plot->setGeometry(0, 0, 200, 100);
  plot->BuffersRelease();
  plot->Attach(dialog.get(), 3, kClick, kDragEnd, kRightClick);
  plot->InvalidateCtrl();
  EXPECT_EQ(plot->GridLayer().size(), QSize(200, 100));
  EXPECT_EQ(plot->DataLayer().size(), QSize(200, 100));
  EXPECT_EQ(plot->hitMap.size(), 200u * 100u);
}

}  // namespace
