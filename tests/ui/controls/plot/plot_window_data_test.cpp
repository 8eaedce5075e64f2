// The plot window's data: curves, markers, error bars, annotations and the
// layers they are drawn on.
#include <cmath>
#include <limits>
#include <vector>

#include "plot_fixture.h"
#include "tests/support/gui/window_test_kit.h"

namespace {

using namespace testing_plot;

// Each marker type drawn alone at (100, 100), error bars of 6 pixels: the box its
// pixels cover relative to the point, and whether it records a hit at the point.
TEST_F(PlotTest, EveryMarkerTypeDrawsItsShapeAndRecordsItsPoint) {
  struct Case {
    int type;
    QRect box;  // relative to the point; empty = nothing drawn
    bool hit;
  };
  auto span = [](int x0, int x1, int y0, int y1) { return QRect(QPoint(x0, y0), QPoint(x1, y1)); };
  std::vector<Case> cases{{0, span(0, 0, 0, 0), true}, {29, QRect(), false}, {30, span(-3, 3, -3, 3), true},
                          {31, span(-6, 6, -5, 4), true}, {32, span(-6, 6, -5, 4), true},
                          {33, span(-5, 4, -6, 6), true}, {34, span(-5, 4, -6, 6), true},
                          {35, span(-6, 6, -6, 6), true}, {36, QRect(), false}};
  for (int t = 1; t <= 4; ++t) cases.push_back({t, span(-t, t - 1, -t, t - 1), true});
  for (int t = 5; t <= 8; ++t) cases.push_back({t, span(4 - t, t - 4, 4 - t, t - 4), true});
  for (int t = 9; t <= 12; ++t) cases.push_back({t, span(8 - t, t - 8, 8 - t, t - 8), true});
  for (int t = 13; t <= 16; ++t) cases.push_back({t, span(12 - t, t - 12, 12 - t, t - 12), true});
  for (int t = 17; t <= 20; ++t) cases.push_back({t, span(16 - t, t - 16, -((t - 16) / 2), t - 16), true});
  for (int t = 21; t <= 24; ++t) cases.push_back({t, span(20 - t, t - 20, 20 - t, t - 20), true});
  for (int t = 25; t <= 28; ++t) cases.push_back({t, span(24 - t, t - 24, 24 - t, (t - 24) / 2), true});
  ASSERT_EQ(cases.size(), 37u);
  for (const Case& c : cases) {
    plot->DataClear(false);
    QPoint point(100, 100);
    const int error = 6;
    plot->MarkersDraw(1, &point, &error, &error, 0x0000FF, 0x0000FF, c.type, -1, 1, 2, false, 0);
    const QRect box = InkBox(plot->DataLayer());
    EXPECT_EQ(box, c.box.isEmpty() ? QRect() : c.box.translated(100, 100)) << "type " << c.type;
    EXPECT_EQ(plot->HitAt(100, 100), c.hit ? (std::int64_t{1} << 32) + (2 << 16) : -1) << "type " << c.type;
  }
}

TEST_F(PlotTest, FilledCircleAndOpenCircleHaveTheirSizes) {
  QPoint point(50, 50);
  plot->MarkersDraw(1, &point, nullptr, nullptr, 0, 0, 5, -1, 0, 0, false, 0);
  EXPECT_EQ(InkCount(plot->DataLayer(), QRect(49, 49, 3, 3)), 9);
  plot->DataClear(false);
  plot->MarkersDraw(1, &point, nullptr, nullptr, 0, 0, 12, -1, 0, 0, false, 0);
  EXPECT_EQ(InkBox(plot->DataLayer()), QRect(46, 46, 9, 9));
  EXPECT_FALSE(Ink(plot->DataLayer(), 50, 50));
}

TEST_F(PlotTest, HitMapHoldsIdentifiersAndIndexOfKeptPoints) {
  Range(0, 40, 0, 40);
  std::vector<double> x, y;
  for (int i = 0; i < 16; ++i) {
    x.push_back(2 * i);
    y.push_back(i == 3 ? std::numeric_limits<double>::quiet_NaN() : 2 * i);
  }
  plot->DataPlot(16, x.data(), y.data(), nullptr, nullptr, 0xFF0000, 1, 1, 1, 3, 7, false);
  // Point 13 is the 12th kept one: the NaN at 3 is dropped and later points move down.
  const std::int64_t v = plot->HitAt(plot->DataToPixelX(26), plot->DataToPixelY(26));
  EXPECT_EQ(v, 3 * (std::int64_t{1} << 32) + 7 * 65536 + 12);
  EXPECT_EQ((v >> 32) & 0xFFFF, 3);
  EXPECT_EQ((v >> 16) & 0xFFFF, 7);
  EXPECT_EQ(v & 0xFFFF, 12);
  // A point exactly on the range's ends is kept.
  EXPECT_EQ(plot->HitAt(plot->DataToPixelX(0), plot->DataToPixelY(0)) & 0xFFFF, 0);
}

TEST_F(PlotTest, NegativeSecondIdentifierFillsTheUpperFields) {
  QPoint points[6];
  for (int i = 0; i < 6; ++i) points[i] = QPoint(10 + 10 * i, 20);
  plot->PixelsPlot(6, points, 0, 1, 9, -1, false, 0);
  const std::int64_t v = plot->HitAt(60, 20);
  EXPECT_EQ(v, -65531);
  EXPECT_EQ(v & 0xFFFF, 5);
  EXPECT_EQ((v >> 16) & 0xFFFF, 0xFFFF);
  EXPECT_EQ((v >> 32) & 0xFFFF, 0xFFFF);
}

TEST_F(PlotTest, SegmentsAreMarkedAtSampledPixels) {
  const QPoint longSegment[2] = {{0, 0}, {100, 0}};
  plot->HitMapLineMark(longSegment, 2, 1000);
  for (int x = 0; x < 110; ++x) EXPECT_EQ(plot->HitAt(x, 0), x % 10 == 0 && x < 100 ? 1000 : -1) << x;
  const QPoint shortSegment[3] = {{0, 5}, {10, 5}, {10, 15}};
  plot->HitMapLineMark(shortSegment, 3, 2000);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(plot->HitAt(x, 5), 2000) << x;
  for (int y = 5; y < 15; ++y) EXPECT_EQ(plot->HitAt(10, y), 2001) << y;
  EXPECT_EQ(plot->HitAt(10, 15), -1);
}

TEST_F(PlotTest, LineOutsideTheRangeIsClippedToIt) {
  Range(0, 100, -1.5, 1.5);
  // Narrow the range after scaling: only points inside 20..80 and -1..1 are kept.
  plot->xMin = 20;
  plot->xMax = 80;
  plot->yMin = -1;
  plot->yMax = 1;
  std::vector<double> x, y;
  for (int i = 0; i <= 200; ++i) {
    x.push_back(i * 0.5);
    y.push_back(1.4 * std::sin(i * 0.1));
  }
  plot->DataPlot(201, x.data(), y.data(), nullptr, nullptr, 0x000000, 29, 29, 1, 0, 0, false);
  const QRect frame(QPoint(plot->DataToPixelX(20), plot->DataToPixelY(1)),
                    QPoint(plot->DataToPixelX(80), plot->DataToPixelY(-1)));
  const QRect box = InkBox(plot->DataLayer());
  ASSERT_FALSE(box.isEmpty());
  EXPECT_TRUE(frame.contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
}

TEST_F(PlotTest, LinesToFarPointsAreClippedToTheWindow) {
  QPoint points[3] = {{100, 100}, {2000000000, 150}, {-2000000000, -2000000000}};
  plot->PixelsPlot(3, points, 0, 29, 0, 0, false, 0);
  const QRect box = InkBox(plot->DataLayer());
  EXPECT_EQ(box.left(), 100);
  EXPECT_EQ(box.right(), 400);
  EXPECT_EQ(plot->HitAt(100, 100), 0);
  // Error bars of an absurd size stay finite.
  Range(0, 10, 0, 10);
  const double x = 5, y = 5, error = 1e300;
  plot->DataPlot(1, &x, &y, &error, nullptr, 0, 31, 31, 1, 0, 0, false);
  EXPECT_TRUE(Ink(plot->DataLayer(), 0, plot->DataToPixelY(5)));
}

TEST_F(PlotTest, StrideSplitsMarkersBetweenTheTwoTypes) {
  QPoint points[4] = {{10, 10}, {20, 10}, {30, 10}, {40, 10}};
  // every = 1: all points with the first type; every = -1: all with the second.
  for (int every : {1, -1}) {
    plot->DataClear(false);
    Range(0, 400, 0, 300);
    const double x[4] = {10, 20, 30, 40}, y[4] = {290, 290, 290, 290};
    plot->DataPlot(4, x, y, nullptr, nullptr, 0, every == 1 ? 2 : 36, every == 1 ? 36 : 2, every, 0, 0, false);
    EXPECT_EQ(InkCount(plot->DataLayer(), plot->DataLayer().rect()), 4 * 16) << every;
  }
  // Stride 3 processes the first two of every three points.
  plot->DataClear(false);
  plot->MarkersDraw(4, points, nullptr, nullptr, 0, 0, 0, 3, 0, 0, false, 0);
  EXPECT_TRUE(Ink(plot->DataLayer(), 10, 10));
  EXPECT_TRUE(Ink(plot->DataLayer(), 20, 10));
  EXPECT_FALSE(Ink(plot->DataLayer(), 30, 10));
  EXPECT_TRUE(Ink(plot->DataLayer(), 40, 10));
}

TEST_F(PlotTest, OpenCirclesAreNumberedBelowTheirCentre) {
  plot->PointLabelsSet(true, 7, 80, "DejaVu Sans");
  QPoint points[2] = {{50, 50}, {150, 50}};
  plot->MarkersDraw(2, points, nullptr, nullptr, 0xFF0000, 0, 12, -1, 0, 0, false, 0);
  EXPECT_EQ(plot->pointLabelCounter, 9);
  const int textHeight = QFontMetrics(plot->labelFont).height();
  // Each number starts at (x - 2, y + r + 1), below its circle.
  EXPECT_GT(InkCount(plot->DataLayer(), QRect(48, 55, 12, textHeight)), 0);
  EXPECT_GT(InkCount(plot->DataLayer(), QRect(148, 55, 12, textHeight)), 0);
  EXPECT_EQ(InkCount(plot->DataLayer(), QRect(30, 55, 17, textHeight)), 0);
}

TEST_F(PlotTest, AnnotationsAreStoredOnceAndAligned) {
  PlotAnnotation note;
  note.text = "Meniscus";
  note.alignment = 0x22;
  note.y = -10;
  note.identifier = 4;
  plot->AnnotationAdd(note);
  note.identifier = 5;
  plot->AnnotationAdd(note);  // same look: drawn again, not stored twice
  EXPECT_EQ(plot->annotationCount, 1);
  const QFontMetrics metrics(plot->plotFont);
  const QRect box = InkBox(plot->GridLayer());
  const int textHeight = metrics.height(), textWidth = metrics.horizontalAdvance(note.text);
  EXPECT_GE(box.top(), (301 - textHeight) / 2 - 10);
  EXPECT_LE(box.bottom(), (301 - textHeight) / 2 - 10 + textHeight);
  EXPECT_NEAR(box.center().x(), 200, 2 + textWidth / 8);
  EXPECT_FALSE(plot->AnnotationRemove(-1));
  EXPECT_FALSE(plot->AnnotationRemove(5));
  EXPECT_TRUE(plot->AnnotationRemove(4));
  EXPECT_EQ(plot->annotationCount, 0);
  for (int k = 0; k < 21; ++k) {
    note.x = k;
    plot->AnnotationAdd(note);
  }
  EXPECT_EQ(plot->annotationCount, 20);
  plot->AnnotationsClear();
  EXPECT_TRUE(InkBox(plot->GridLayer()).isEmpty());
}

// Two curves with markers, error bars and a line, on a ticked frame with an
// annotation; saved as a screenshot for a person to look at.
TEST_F(PlotTest, ScreenshotOfTwoCurvesWithErrorBarsAndAnnotation) {
  plot->setGeometry(0, 0, 640, 420);
  plot->BuffersRelease();
  plot->Attach(dialog.get(), 1, kClick, kDragEnd, kRightClick);
  plot->InvalidateCtrl();
  plot->RangeSet({0, 10, 0, 0, -1.3, 1.3});
  plot->ScaleCompute(0, 0);
  plot->lowerLabels = true;
  plot->upperLabels = false;
  plot->XAxisDraw(1, 2, 0, 0);
  plot->YAxisDraw(1, 2, 0, 3);
  plot->OriginLinesDraw();
  plot->FrameRectDraw(0, 0, 639, 419, 1, 0);
  std::vector<double> x, a, b, e;
  for (int i = 0; i <= 40; ++i) {
    x.push_back(i * 0.25);
    a.push_back(std::sin(x.back()));
    b.push_back(0.8 * std::cos(x.back()) * std::exp(-0.1 * x.back()));
    e.push_back(0.05 + 0.01 * (i % 5));
  }
  plot->DataPlot(41, x.data(), a.data(), nullptr, nullptr, 0xC00000, 29, 29, 1, 0, 0, false);
  plot->DataPlot(41, x.data(), a.data(), nullptr, e.data(), 0xC00000, 33, 33, 1, 0, 0, false);
  plot->DataPlot(41, x.data(), a.data(), nullptr, nullptr, 0xC00000, 7, 7, 1, 0, 0, false);
  plot->DataPlot(41, x.data(), b.data(), nullptr, nullptr, 0x0060E0, 14, 14, 1, 1, 0, true);
  PlotAnnotation note;
  note.text = "sin x and damped cos x";
  note.alignment = 0x31;
  note.x = -8;
  note.y = 6;
  note.textColour = 0x000080;
  plot->AnnotationAdd(note);
  const QImage image = plot->ComposedImage();
  EXPECT_EQ(plot->grab().toImage().convertToFormat(QImage::Format_RGB32), image);  // what paint shows
  brunvel::testing::Screenshot(image, "plot_window");
  // The data layer shows through where it has ink, the grid elsewhere.
  const QPoint peak(plot->DataToPixelX(x[6]), plot->DataToPixelY(a[6]));
  EXPECT_EQ(image.pixel(peak), qRgb(0, 0, 0xC0));
}

}  // namespace
