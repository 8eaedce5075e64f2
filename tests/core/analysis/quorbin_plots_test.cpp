// The Quorbin plot windows as the analysis lays down their drawing steps: the
// input window, the averages windows, and window 3's cases (boxes off, Hy
// alone, limits 0 and 9, quadratics without z+1).
#include "core/analysis/quorbin_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/analysis/quorbin_analyze.h"
#include "core/analysis/quorbin_data.h"
#include "tests/core/analysis/quorbin_fed_run.h"

namespace QUORBIN {
namespace {

// A drawing step flattened for comparison, with one layout for all kinds. Members that a kind does
// not use keep their zero or empty defaults.
struct Call {
  std::string what;
  int n = 0;
  std::vector<double> x, y;
  uint32_t colour = 0;
  int code1 = 0, code2 = 0, every = 0;
  bool xErrors = false, yErrors = false;
};

// The arrays are given together or not at all: x alone is tested for null, and n values are then
// copied from both.
Call Named(const std::string& what, int n = 0, const double* x = nullptr, const double* y = nullptr) {
  Call c;
  c.what = what;
  c.n = n;
  if (x != nullptr) c.x.assign(x, x + n), c.y.assign(y, y + n);
  return c;
}

class QuorbinPlots : public QuorbinFedRun {
 protected:
  void SetUp() override {
    // The base must run first. It saves the current run source, which Feed then replaces; in the
    // other order TearDown would put the fed source back instead of the original.
    QuorbinFedRun::SetUp();
    Feed([](double x) { return 0.1 * std::exp(1.3 * x); });
  }

  QuorbinAnalyzeArgs PlotArgs(int mask3, double min3, double max3) {
    QuorbinAnalyzeArgs args = Args(true);
    // Colours run from 101 to 111, all different, so a curve's colour tells which button it
    // belongs to. For example, colour 107 is index 6.
    for (size_t k = 0; k < 11; ++k) args.colours[k] = 100 + static_cast<uint32_t>(k) + 1;
    // 63 sets all six low bits, which switches on the six curves of windows 1 and 2. Tests that
    // need those windows empty set it to 0 afterwards.
    args.mask12 = 63;
    args.mask3 = mask3;
    args.min3 = min3, args.max3 = max3;
    args.errorBars = 1;
    return args;
  }

  // The analysis run, and its drawing steps as calls by window number;
  // the axes as the window draws them, origin lines, x axis, y axis.
  void Analyse(QuorbinAnalyzeArgs& args) {
    // Steps are appended to calls_ without clearing it, so a test runs this once; a second run
    // would mix both sequences.
    QUORBIN_ANALYZE(args, kFedRunJob);
    for (int window = 1; window <= 4; ++window) {
      for (const QuorbinDrawStep& step : args.drawing[static_cast<size_t>(window - 1)].Steps()) {
        const int n = static_cast<int>(step.x.size());
        switch (step.kind) {
          case QuorbinDrawStep::Kind::Scale:
            // A scale that resets and one that does not get different names, so searches for
            // "scale" pass over the latter.
            calls_[window].push_back(Named(step.reset ? "scale" : "scale+", n, step.x.data(), step.y.data()));
            break;
          case QuorbinDrawStep::Kind::Axes:
            // One axes step becomes three calls, which is why the expected sequences list origin,
            // x and y one after another.
            for (const char* part : {"origin", "x", "y"}) calls_[window].push_back(Named(part));
            break;
          case QuorbinDrawStep::Kind::Series: {
            Call c = Named("plot", n, step.x.data(), step.y.data());
            c.colour = step.colour, c.code1 = step.firstCode, c.code2 = step.secondCode, c.every = step.every;
            c.xErrors = !step.xErr.empty(), c.yErrors = !step.yErr.empty();
            calls_[window].push_back(c);
            break;
          }
          case QuorbinDrawStep::Kind::Clear:
            calls_[window].push_back(Named("clear"));
            break;
        }
      }
    }
  }

  std::vector<std::string> Sequence(int window) const {
    std::vector<std::string> s;
    // Throws for a window that recorded no steps, so such a window fails the test instead of
    // passing as an empty sequence.
    for (const Call& c : calls_.at(window)) s.push_back(c.what);
    return s;
  }
  std::vector<Call> Plots(int window) const {
    std::vector<Call> p;
    for (const Call& c : calls_.at(window)) {
      if (c.what == "plot") p.push_back(c);
    }
    return p;
  }

  std::map<int, std::vector<Call>> calls_;
};

TEST_F(QuorbinPlots, InputWindowAndAverageWindowsWithoutZPlusOneForQuadratics) {
  QuorbinAnalyzeArgs args = PlotArgs(15, 0, 9);
  Analyse(args);
  ASSERT_EQ(args.message, "");
  const std::vector<std::string> input = {"scale", "origin", "x", "y", "plot"};
  EXPECT_EQ(Sequence(4), input);
  const Call& points = Plots(4)[0];
  EXPECT_EQ(points.n, kPoints - 10);
  EXPECT_EQ(points.colour, 111u);
  EXPECT_EQ(points.code1, kPlotCodePixel);
  for (const int window : {1, 2}) {
    // w, n, Y1, Y2, z: five curves in their buttons' colours, no z+1.
    const auto plots = Plots(window);
    // All six boxes are ticked, yet five curves are expected: the sixth, z+1, is dropped because
    // quadratics are on.
    ASSERT_EQ(plots.size(), 5u) << window;
    const uint32_t colours[] = {101, 102, 103, 104, 105};
    for (size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(plots[k].colour, colours[k]);
      EXPECT_EQ(plots[k].code1, kPlotCodeLineYErr);
      EXPECT_EQ(plots[k].code2, kPlotCodeLine);
      EXPECT_EQ(plots[k].every, 5);
      EXPECT_FALSE(plots[k].xErrors);
    }
    // Automatic limits: y from 0 to 10.
    const Call& scale = calls_[window][0];
    EXPECT_EQ(*std::min_element(scale.y.begin(), scale.y.end()), 0.0);
    EXPECT_EQ(*std::max_element(scale.y.begin(), scale.y.end()), 10.0);
  }
  // Window 3 with limits 0 and 9: the minimum from the data, the maximum 9.
  const auto scales3 = calls_[3];
  const Call* last = nullptr;
  for (const Call& c : scales3) {
    // A window may be scaled more than once, and the last resetting scale with two points holds
    // the limits in force. The pointer refers into the local copy scales3, which lives to the end
    // of the test.
    if (c.what == "scale" && c.n == 2) last = &c;
  }
  ASSERT_NE(last, nullptr);
  // The x axis carries reciprocals, so the upper limit 9 in y becomes the lower limit 1/9 = 0.111
  // in x.
  EXPECT_NEAR(last->x[0], 1.0 / 9.0, 1e-12);
  EXPECT_NEAR(last->y[1], 9.0, 1e-12);
  // A minimum of 0 asks for the data's own, here near the signal's constant 1.3.
  EXPECT_NEAR(last->y[0], 1.3, 0.05);
  // Hy, z (against 1/w) and w (against 1/n); z+1 is left out with quadratics.
  const auto plots3 = Plots(3);
  ASSERT_EQ(plots3.size(), 3u);
  EXPECT_EQ(plots3[0].n, 300);
  EXPECT_EQ(plots3[1].colour, 108u);
  EXPECT_EQ(plots3[2].colour, 109u);
  EXPECT_EQ(plots3[1].code1, kPlotCodeLineXYErr);
  // The abscissa is itself the reciprocal of an average, so this curve has error bars in both
  // directions, unlike those of windows 1 and 2.
  EXPECT_TRUE(plots3[1].xErrors);
}

TEST_F(QuorbinPlots, WindowThreeWithItsBoxesOffEndsBlank) {
  QuorbinAnalyzeArgs args = PlotArgs(0, 0, 0);
  Analyse(args);
  ASSERT_EQ(args.message, "");
  const std::vector<std::string> expected = {"scale", "clear", "origin", "x", "y", "scale", "clear"};
  // The order matters: a clear that follows the axes removes them, so the window ends blank
  // although axes were laid down. Both limits fall back to 0.1 and 10.
  EXPECT_EQ(Sequence(3), expected);
  const Call& scale = calls_[3][0];
  EXPECT_EQ(scale.x, (std::vector<double>{0.1, 10.0}));
  EXPECT_EQ(scale.y, (std::vector<double>{0.1, 10.0}));
}

TEST_F(QuorbinPlots, HyperbolaAloneSpansTheDefaultRange) {
  QuorbinAnalyzeArgs args = PlotArgs(1, 0, 0);
  Analyse(args);
  ASSERT_EQ(args.message, "");
  const auto plots = Plots(3);
  ASSERT_EQ(plots.size(), 1u);
  EXPECT_EQ(plots[0].n, 300);
  EXPECT_NEAR(plots[0].y.front(), 0.1, 1e-12);
  EXPECT_NEAR(plots[0].y.back(), 10.0, 1e-9);
  // The curve is y = 1/x with y rising, so x starts at 1 / 0.1 = 10 while y starts at 0.1.
  EXPECT_NEAR(plots[0].x.front(), 10.0, 1e-9);
  EXPECT_EQ(plots[0].colour, 107u);
}

TEST_F(QuorbinPlots, CubicsDrawZPlusOneAndNoCurveClearsTheWindow) {
  // Bit 8 selects z+1 alone in window 3. With quadratics off it must now be drawn, in colour 110,
  // the one absent from the quadratic case above.
  QuorbinAnalyzeArgs args = PlotArgs(8, 0, 9);
  args.quadratics = 0;
  args.mask12 = 0;
  Analyse(args);
  ASSERT_EQ(args.message, "");
  ASSERT_EQ(Plots(3).size(), 1u);
  EXPECT_EQ(Plots(3)[0].colour, 110u);
  // With mask12 at 0 window 1 has no curve, and its last step must be a clear.
  EXPECT_EQ(Sequence(1).back(), "clear");
  EXPECT_TRUE(Plots(1).empty());
}

}  // namespace
}  // namespace QUORBIN
