// The plot tips' read-outs: both log bases, flotation, the linear axis and the scan line.
#include "screens/dcdt/dcdt_plot_tips.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

TEST(DcdtPlotTips, ReadOuts) {
  EXPECT_EQ(LeftPlotTipText(5, 0.25), "s*=5  dc/dt=0.25");
  EXPECT_EQ(RightPlotTipText(true, true, false, 0.5, 2, 0), "log10(s*)=0.5   s*=3.16228   s*\u00B7g(s*)=2");
  EXPECT_EQ(RightPlotTipText(true, false, true, 0, 1.5, 12), "ln(-s*)=0   s*=1   s*\u00B7g(s*)=1.5\nScan 12");
  EXPECT_EQ(RightPlotTipText(false, true, false, 4.5, 0.125, 0), "s*=4.5   g(s*)=0.125");
}

}  // namespace
}  // namespace brunvel
