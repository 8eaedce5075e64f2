// The x axis's labels run along the foot of each plot of the dc/dt screen:
// whatever the range, no curve is drawn into that row or below it, in dc/dt
// mode (both plots) and in WDA mode (the right plot). And the labels sit
// where a user reads them on every screen CTest runs that test on (a
// 1366x768 laptop, 1920x1080, and 1920x1080 at twice the scale): the x title
// clear above the baseline, no tick label cut at the plot's right or top
// edge, read from the pixels of the plot's axis layer and the ticks it labels.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QScreen>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/dcdt/dcdt_dlg_fixture.h"
#include "tests/ui/dcdt/velocity_run_files.h"
#include "ui/controls/plot/layer_raster.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/dcdt/dcdt_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

// Curve pixels (anything but the white background of the data layer) in the
// rows `above` .. `below` - 1 counted up from the plot's foot.
int CurvePixelsInRows(const CPlotWindow& plot, int above, int below) {
  const QImage& data = plot.DataLayer();
  int found = 0;
  for (int y = std::max(0, data.height() - above); y < data.height() - below; ++y)
    for (int x = 0; x < data.width(); ++x)
      if ((data.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++found;
  return found;
}

TEST_F(DcdtDlgTest, NoCurveRunsIntoTheLabelsAlongThePlotsFoot) {
  const std::string path = Write("foot.abr", {});
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "WDA" : "dc/dt");
    CdcdtDlg dialog(&profile_);
    ASSERT_TRUE(OpenedWithRun(dialog, path, wide));
    std::vector<const CPlotWindow*> plots = {dialog.RightPlot()};
    if (!wide) plots.push_back(dialog.LeftPlot());
    for (const CPlotWindow* plot : plots) {
      SCOPED_TRACE(plot == dialog.LeftPlot() ? "left plot" : "right plot");
      const int labelRow = QFontMetrics(plot->plotFont).height();
      EXPECT_EQ(CurvePixelsInRows(*plot, labelRow, 0), 0);
      // The curves come down to the foot of their range, just above the labels.
      EXPECT_GT(CurvePixelsInRows(*plot, labelRow + 6, labelRow), 0);
    }
    if (!wide) Screenshot(dialog, "dcdt_plot_foot");
    answerer_.nextMessageAnswer(PromptAnswer::Yes);
    dialog.reject();
    WaitIdle(dialog);
  }
}

class DcdtPlotLabelsTest : public DcdtDlgTest {};

// The lowest row of the axis layer that holds the x title's background.
int TitleBottomRow(const CPlotWindow& plot, COLORREF background) {
  const QImage& grid = plot.GridLayer();
  const QRgb wanted = plot::RgbOf(background) & 0xFFFFFF;
  int bottom = -1;
  for (int y = 0; y < grid.height(); ++y)
    for (int x = grid.width() / 4; x < grid.width() * 3 / 4; ++x)
      if ((grid.pixel(x, y) & 0xFFFFFF) == wanted) bottom = y;
  return bottom;
}

TEST_F(DcdtPlotLabelsTest, TheXTitleStandsAboveTheBaselineAndNoTickLabelIsCut) {
  const std::string path = Write("labels.abr", {});
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "WDA" : "dc/dt");
    CdcdtDlg dialog(&profile_);
    ASSERT_TRUE(OpenedWithRun(dialog, path, wide, dialog.screen()->availableGeometry().size()));
    std::vector<const CPlotWindow*> plots = {dialog.RightPlot()};
    if (!wide) plots.push_back(dialog.LeftPlot());
    for (const CPlotWindow* plot : plots) {
      SCOPED_TRACE(plot == dialog.LeftPlot() ? "left plot" : "right plot");
      const PlotAnnotation* title = nullptr;
      for (int k = 0; k < plot->annotationCount; ++k)
        if (plot->annotations[k].alignment == 0x23) title = &plot->annotations[k];
      ASSERT_NE(title, nullptr) << "the x title is drawn";
      const int baseline = plot->DataToScreenY(plot->yMin);
      const int titleBottom = TitleBottomRow(*plot, title->backColour);
      ASSERT_GE(titleBottom, 0) << "the x title's background is on the axis layer";
      EXPECT_LT(titleBottom, baseline - 1) << "a gap shows the baseline under the x title";

      // An x label ends at its tick; a y label stands on its tick.
      const int labelHeight = QFontMetrics(plot->plotFont).height();
      if (!wide) {  // the WDA plot's decade axis ends at the range, inside the plot
        EXPECT_LE(plot->DataToScreenX(plot->xLastTick[0]), plot->width) << "the last x label is whole";
      }
      EXPECT_GE(plot->DataToScreenY(plot->yLastTick[0]), labelHeight) << "the top y label is whole";
    }
    Screenshot(dialog, std::string("dcdt_plot_labels_") + (wide ? "wda_" : "dcdt_") + ScreenName());
    answerer_.nextMessageAnswer(PromptAnswer::Yes);
    dialog.reject();
    WaitIdle(dialog);
  }
}

}  // namespace
}  // namespace brunvel
