#include "ui/fit/fstat_plot_redraw.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/controls/plot/plot_fixture.h"

namespace {

using namespace brunvel;

// The stored F-statistics lines and points land where the curve's ranges
// put them, and the caption takes the font of the window's growth.
class FStatPlotRedrawTest : public testing_plot::PlotTest {};

TEST_F(FStatPlotRedrawTest, LinesAndPointsAreDrawnOnTheCurvesRanges) {
  FStatPlotState state;
  state.CurveSet({{0.0, 10.0}, {0.0, 4.0}});  // x 0..10, y 0..4, widened by 5 %
  state.LineAdd({0, 5.0, 0x0000FF, 0, "best"});
  state.LineAdd({1, 2.0, 0x00FF00, 0, "F to match"});
  state.PointsAdd({{2.5}, {1.0}, 0xFF0000});
  auto* caption = new QLabel("F", dialog.get());
  dialog->resize(600, 301);  // grown from 400: growth 1.25
  FStatPlotRedraw({plot, caption, 400}, state);
  const QImage image = plot->grab().toImage();
  brunvel::testing::Screenshot(image, "fstat_plot_redraw");
  const int x = plot->DataToScreenX(5.0);
  const int y = plot->DataToScreenY(2.0);
  EXPECT_EQ(image.pixelColor(x, 120), QColor(255, 0, 0));  // the vertical line in its colour (red)
  EXPECT_EQ(image.pixelColor(300, y), QColor(0, 255, 0));
  const QPoint point(plot->DataToScreenX(2.5), plot->DataToScreenY(1.0));
  EXPECT_GT(testing_plot::InkCount(image, QRect(point - QPoint(6, 6), QSize(13, 13))), 10);
  EXPECT_EQ(caption->font().pointSize(), 12);
  EXPECT_TRUE(caption->font().bold());

  FStatPlotRedraw({nullptr, caption, 400}, state);  // no plot window: nothing
}

// A full-height line's label sits at its foot, on the row of the offsets
// when the plot labels along the bottom edge as the F-statistics window does:
// the label reads the same whether or not the axes are drawn under it.
TEST_F(FStatPlotRedrawTest, LineLabelCoversTheOffsetNumberBelowIt) {
  plot->upperLabels = false;
  plot->lowerLabels = true;
  FStatPlotState state;
  state.CurveSet({{0.0, 10.0}, {0.0, 4.0}});
  state.LineAdd({0, 5.0, 0x0000FF, 0, "best"});  // on the tick labelled 5
  const auto labelCell = [&](bool withAxes) {
    FStatPlotState drawn = state;
    if (withAxes) drawn.PointsAdd({{2.5}, {3.0}, 0xFF0000});  // points bring the axes
    FStatPlotRedraw({plot, nullptr, 400}, drawn);
    const QFontMetrics metrics(plot->plotFont);
    const int x = plot->DataToScreenX(5.0);
    const QRect cell(x - metrics.horizontalAdvance("best"), plot->height - metrics.height(),
                     metrics.horizontalAdvance("best"), metrics.height());
    return plot->grab().toImage().copy(cell);
  };
  const QImage bare = labelCell(false);
  const QImage overAxes = labelCell(true);
  brunvel::testing::Screenshot(plot->grab().toImage(), "fstat_plot_redraw_line_label");
  EXPECT_GT(testing_plot::InkCount(bare, bare.rect()), 10);
  EXPECT_EQ(overAxes, bare);
}

}  // namespace
