// What the main window keeps of the F-statistics plot while a fit runs: the
// caption, the latest curve with the ranges fitted to it, up to four lines
// and up to a hundred points, as the core's posted records change them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/records/fstat_records.h"

namespace brunvel {

inline constexpr size_t kFStatMaxLines = 4;
inline constexpr size_t kFStatMaxPoints = 100;
inline constexpr double kFStatRangeMargin = 0.05;

struct FStatStoredPoint {
  double x = 0.0;
  double y = 0.0;
  int32_t colour = 0;
};

struct FStatRange {
  double low = 0.0;
  double high = 1.0;
};

// How much the F-statistics plot window has grown: (width / initial width + 1) / 2
// (1 without an initial width).
double FStatPlotGrowth(int width, int initialWidth);
// Which of the window's four caption fonts (10, 12, 15, 20 points) suits a
// growth: below 1.2 the first, below 1.5 the second, below 1.8 the third,
// else the fourth.
int FStatCaptionFont(double growth);
// The point labels' font height: 65 times the growth, rounded half away from zero.
int FStatPointLabelSize(double growth);

class FStatPlotState {
 public:
  // A new curve: ranges fitted to its values with a margin of 0.05 of each
  // range; stored lines and points forgotten.
  void CurveSet(FStatCurveRecord curve);
  // Stored while fewer than four are; the label cut to 19 characters.
  void LineAdd(const FStatLineRecord& line);
  // Appended one by one while fewer than a hundred are stored.
  void PointsAdd(const FStatPointsRecord& points);
  void CaptionSet(std::string caption) { caption_ = std::move(caption); }

  const FStatCurveRecord& curve() const { return curve_; }
  const std::vector<FStatLineRecord>& lines() const { return lines_; }
  const std::vector<FStatStoredPoint>& points() const { return points_; }
  const std::string& caption() const { return caption_; }
  FStatRange xRange() const { return x_; }
  FStatRange yRange() const { return y_; }

 private:
  FStatCurveRecord curve_;
  std::vector<FStatLineRecord> lines_;
  std::vector<FStatStoredPoint> points_;
  std::string caption_;
  FStatRange x_;
  FStatRange y_;
};

}  // namespace brunvel
