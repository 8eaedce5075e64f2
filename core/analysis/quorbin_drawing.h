// What the Quorbin analysis draws into its four plot windows, laid down as a
// value: the analysis runs off the interface thread and never sees a window;
// the window replays the steps once the analysis has ended.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace QUORBIN {

struct QuorbinDrawStep {
  enum class Kind {
    Scale,   // fit the window's ranges to the points (reset: forget earlier ranges)
    Axes,    // origin lines, then the x and y axes
    Series,  // one series of points (errors empty: no bars)
    Clear,   // every layer of the window emptied
  };
  Kind kind = Kind::Clear;
  bool reset = false;
  std::vector<double> x, y, xErr, yErr;
  uint32_t colour = 0;                               // 0x00BBGGRR
  int32_t firstCode = 0, secondCode = 0, every = 1;  // the plot window's marker types
};

// One window's steps in order, and its ranges as the scales leave them.
class QuorbinWindowDrawing {
 public:
  void Scale(const std::vector<double>& x, const std::vector<double>& y, bool reset);
  void Axes();
  void Series(QuorbinDrawStep series);
  void Clear();
  // The ranges after the scales so far: the extremes of the points scaled
  // since the last reset (0..1 before any scale).
  void RangeGet(double& xMin, double& xMax, double& yMin, double& yMax) const;
  const std::vector<QuorbinDrawStep>& Steps() const { return steps_; }

 private:
  std::vector<QuorbinDrawStep> steps_;
  double xMin_ = 0.0, xMax_ = 1.0, yMin_ = 0.0, yMax_ = 1.0;
};

// Plot windows 1..4.
using QuorbinDrawing = std::array<QuorbinWindowDrawing, 4>;

}  // namespace QUORBIN
