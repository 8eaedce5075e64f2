// The x axis's labels run along the foot of each plot of the dc/dt screen:
// whatever the range, no curve is drawn into that row or below it, in dc/dt
// mode (both plots) and in WDA mode (the right plot).
#include <gtest/gtest.h>

#include <QFontMetrics>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/dcdt/dcdt_dlg_fixture.h"
#include "tests/ui/dcdt/velocity_run_files.h"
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

}  // namespace
}  // namespace brunvel
