// The plot window under the mouse: clicks, rubber bands, cursor lines, zoom
// and the tracking tool tip.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>

#include <cmath>
#include <vector>

#include "plot_fixture.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/tool_tip_ctrl_ex.h"

namespace {

using namespace testing_plot;

using brunvel::testing::MouseMove;
using brunvel::testing::MousePress;
using brunvel::testing::MouseRelease;

// What the plot reported to its owner, in order.
struct Reports {
  struct Report {
    unsigned message;
    long long wParam, lParam;
    CPlotWindow* plot;
  };
  explicit Reports(CPlotWindow* plot) {
    QObject::connect(plot, &CPlotWindow::clicked,
                     [this](unsigned m, int w, int l) { clicks.push_back({m, w, l, nullptr}); });
    QObject::connect(plot, &CPlotWindow::dragEnded, [this](unsigned m, CPlotWindow* p) { ends.push_back({m, 0, 0, p}); });
    QObject::connect(plot, &CPlotWindow::rightClicked,
                     [this](unsigned m, CPlotWindow* p, int flags) { rightClicks.push_back({m, 0, flags, p}); });
  }
  std::vector<Report> clicks, ends, rightClicks;
};

TEST_F(PlotTest, ClickPostsIdentifierAndPackedPoint) {
  Reports reports(plot);
  const auto& clicks = reports.clicks;
  MousePress(plot, QPoint(120, 45));
  EXPECT_EQ(clicks.size(), 0u);  // posted, not sent
  QCoreApplication::processEvents();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].message, kClick);
  EXPECT_EQ(clicks[0].wParam, 6);
  EXPECT_EQ(clicks[0].lParam >> 16, 120);
  EXPECT_EQ(clicks[0].lParam & 0xFFFF, 45);
  // A click message of 0 reports nothing; the right-click message is posted even when 0.
  plot->clickMessage = 0;
  plot->rightClickMessage = 0;
  const auto& rightClicks = reports.rightClicks;
  MousePress(plot, QPoint(10, 10));
  MousePress(plot, QPoint(5, 5), Qt::RightButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(clicks.size(), 1u);
  ASSERT_EQ(rightClicks.size(), 1u);
  EXPECT_EQ(rightClicks[0].message, 0u);
  EXPECT_EQ(rightClicks[0].plot, plot);
  EXPECT_EQ(rightClicks[0].lParam & CPlotWindow::MK_RBUTTON, CPlotWindow::MK_RBUTTON);
}

TEST_F(PlotTest, ArmedRubberBandDragEndsWithOneMessage) {
  Reports reports(plot);
  plot->dragArmed = true;
  plot->rubberBand = true;
  MousePress(plot, QPoint(10, 10));
  MouseMove(plot, QPoint(50, 40), Qt::LeftButton);
  // The band's frame is inverted on the grid layer: its corners and edges, not its inside.
  const QImage& grid = plot->GridLayer();
  EXPECT_TRUE(Ink(grid, 10, 10));
  EXPECT_TRUE(Ink(grid, 49, 39) || Ink(grid, 48, 39));
  EXPECT_FALSE(Ink(grid, 30, 25));
  MouseMove(plot, QPoint(30, 30), Qt::LeftButton);
  EXPECT_EQ(InkCount(grid, QRect(40, 31, 10, 9)), 0);  // the larger band is erased
  MouseRelease(plot, QPoint(50, 40));
  QCoreApplication::processEvents();
  ASSERT_EQ(reports.ends.size(), 1u);
  EXPECT_EQ(reports.ends[0].message, kDragEnd);
  EXPECT_EQ(reports.ends[0].plot, plot);
  EXPECT_EQ(reports.clicks.size(), 0u);
  EXPECT_EQ(plot->pressPoint, QPoint(10, 10));
  EXPECT_EQ(plot->releasePoint, QPoint(50, 40));
  EXPECT_FALSE(plot->dragArmed);
  EXPECT_FALSE(plot->dragging);
}

// The column strip of a vertical cursor line, as the number of inverted columns
// seen on row 100.
int CursorColumns(const QImage& grid, int from, int to) {
  int n = 0;
  for (int x = from; x <= to; ++x) n += grid.pixel(x, 100) == qRgb(255, 255, 0) ? 1 : 0;
  return n;
}

TEST_F(PlotTest, CursorLineFollowsTheMouseAndRestoresWhatItLeaves) {
  QLineEdit cursorBox, pressBox;
  plot->dragArmed = true;
  plot->vCursorMode = 1;
  plot->vCursorScale = 0.5;
  plot->vCursorOffset = 1;
  plot->vCursorWindow = &cursorBox;
  MousePress(plot, QPoint(100, 100));
  const QImage& grid = plot->GridLayer();
  EXPECT_EQ(CursorColumns(grid, 99, 101), 3);
  MouseMove(plot, QPoint(150, 120), Qt::LeftButton);
  EXPECT_EQ(CursorColumns(grid, 0, 400), 3);
  EXPECT_EQ(CursorColumns(grid, 149, 151), 3);
  EXPECT_EQ(cursorBox.text(), "76.000000");
  MouseRelease(plot, QPoint(150, 120));

  // Mode 2: the line at the press point stays, and the press value is shown.
  plot->LayersClear();
  plot->dragArmed = true;
  plot->vCursorMode = 2;
  plot->vPressWindow = &pressBox;
  MousePress(plot, QPoint(100, 100));
  MouseMove(plot, QPoint(150, 100), Qt::LeftButton);
  MouseMove(plot, QPoint(200, 100), Qt::LeftButton);
  EXPECT_EQ(CursorColumns(grid, 99, 101), 3);
  EXPECT_EQ(CursorColumns(grid, 149, 151), 0);
  EXPECT_EQ(CursorColumns(grid, 199, 201), 3);
  EXPECT_EQ(pressBox.text(), "51.000000");
  MouseRelease(plot, QPoint(200, 100));
}

TEST_F(PlotTest, CursorCallbackResultsWidenTheLine) {
  static double seen = 0;
  plot->dragArmed = true;
  plot->vCursorMode = 1;
  plot->cursorCallbackArg = 11;
  plot->vCursorCallback = [](QWidget*, double value, int argument, int results[3]) {
    seen = value + argument;
    results[0] = 7;
    results[1] = 8;
    results[2] = 4;
  };
  MousePress(plot, QPoint(100, 100));
  EXPECT_EQ(plot->vCursorHalfWidth, 4);
  EXPECT_EQ(plot->vCursorResult, (std::array<int, 2>{7, 8}));
  EXPECT_EQ(seen, 111);
  MouseMove(plot, QPoint(200, 100), Qt::LeftButton);
  EXPECT_EQ(CursorColumns(plot->GridLayer(), 190, 210), 9);
  EXPECT_EQ(CursorColumns(plot->GridLayer(), 90, 110), 0);
}

TEST_F(PlotTest, ZoomShowsTheCentrePixelAtTheWindowCentre) {
  plot->setGeometry(0, 0, 400, 300);
  plot->BuffersRelease();
  plot->Attach(dialog.get(), 3, kClick, kDragEnd, kRightClick);
  plot->InvalidateCtrl();
  QPoint point(100, 80);
  plot->MarkersDraw(1, &point, nullptr, nullptr, 0x0000FF, 0, 0, -1, 0, 0, false, 0);
  plot->zoomFactor = 2;
  plot->zoomCentreX = 100;
  plot->zoomCentreY = 80;
  plot->zoomSource = {0, 5, 200, 155};
  plot->zoomDest = {0, 0, 400, 300};
  plot->ZoomDraw();
  EXPECT_EQ(plot->ScreenToPixelX(200), 100);
  EXPECT_EQ(plot->ScreenToPixelY(150), 80);
  const QImage shown = plot->ComposedImage();
  EXPECT_EQ(shown.pixel(200, 150), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(201, 151), qRgb(255, 0, 0));
  EXPECT_EQ(InkCount(shown, shown.rect()), 4);
  EXPECT_TRUE(plot->PixelInside(100, 80));
  EXPECT_FALSE(plot->PixelInside(250, 80));
  plot->DataClear(true);
  EXPECT_EQ(plot->zoomFactor, 1);
}

TEST_F(PlotTest, DataScreenDataRoundTripsWithinAPixel) {
  Range(-3, 17, 0.5, 2.5);
  for (int zoom : {1, 3}) {
    plot->zoomFactor = zoom;
    plot->zoomCentreX = zoom == 1 ? 200 : 120;
    plot->zoomCentreY = zoom == 1 ? 150 : 90;
    const double xPixel = 20.0 / 400 / zoom, yPixel = 2.0 / 300 / zoom;
    for (double x : {-3.0, 0.0, 1.234, 9.99, 17.0})
      EXPECT_NEAR(plot->ScreenToDataX(plot->DataToScreenX(x)), x, xPixel) << zoom << " " << x;
    for (double y : {0.5, 1.0, 1.777, 2.5})
      EXPECT_NEAR(plot->ScreenToDataY(plot->DataToScreenY(y)), y, yPixel) << zoom << " " << y;
  }
}

TEST_F(PlotTest, ToolTipTracksTheMouseWithDataCoordinates) {
  Range(0, 100, 0, 300);
  CToolTipCtrlEx* tip = plot->ToolTipEnable(0, 0, 5000, 0, nullptr, 300);
  EXPECT_EQ(plot->ToolTipEnable(0, 0, 0, 0, nullptr, 0), tip);
  QString asked;
  QObject::connect(tip, &CToolTipCtrlEx::textNeeded, [&](QWidget* tool, QString* text) {
    EXPECT_EQ(tool, plot);
    *text = QString("%1 %2").arg(plot->mouseDataX).arg(plot->mouseDataY);
    asked = *text;
  });
  MouseMove(plot, QPoint(200, 100));
  EXPECT_TRUE(plot->mouseTracked);
  EXPECT_NEAR(plot->mouseDataX, 50, 0.25);
  EXPECT_NEAR(plot->mouseDataY, 200, 1);
  EXPECT_EQ(asked, tip->text());
  EXPECT_EQ(tip->pos(), plot->mapToGlobal(QPoint(200, 100)) + QPoint(12, -20));
  plot->OnMouseLeave();
  EXPECT_FALSE(plot->mouseTracked);
  EXPECT_FALSE(tip->isVisible());
}

TEST_F(PlotTest, MenuTogglesSwitchStylesAndCheckMarks) {
  QMenu menu;
  for (unsigned id : {101u, 102u, 103u, 201u}) menu.addAction(QString::number(id))->setData(id);
  auto checked = [&](unsigned id) {
    for (QAction* a : menu.actions())
      if (a->data().toUInt() == id) return a->isChecked();
    return false;
  };
  plot->xAxisStyle = 1;
  plot->XGridLinesToggle(&menu, 101, 103, 102);
  EXPECT_EQ(plot->xAxisStyle, 2);
  EXPECT_TRUE(checked(102));
  plot->XGridLinesToggle(&menu, 101, 103, 102);
  EXPECT_EQ(plot->xAxisStyle, 0);  // not back to 1
  EXPECT_FALSE(checked(102));
  plot->XAxisLineToggle(&menu, 201);
  EXPECT_EQ(plot->xAxisLine, 0);
  EXPECT_FALSE(checked(201));
  plot->AxisStylesSet(&menu, 101, 103, 1, 0, {101, 103}, {101, 103});
  EXPECT_TRUE(checked(101));
  EXPECT_FALSE(checked(103));
  EXPECT_EQ(CPlotWindow::PlotAxisStyleNormalise(2), 2);
  EXPECT_EQ(CPlotWindow::PlotAxisStyleNormalise(7), 0);
}

}  // namespace
