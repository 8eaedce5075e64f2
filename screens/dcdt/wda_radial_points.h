// The radial points of a wide distribution analysis (WDA): the radial grid,
// which points lie inside the cell, the data window averaged at each point,
// and the choices carried over when the grid changes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace brunvel {

inline constexpr int kWdaMaxRadialPoints = 200;

struct RadialGrid {
  double first = 0;      // cm
  double last = 0;       // cm
  double increment = 0;  // cm
};

// round((last - first) / increment) + 1, halves away from zero; 0 when the
// increment is 0 or last is not above first.
int RadialGridCount(const RadialGrid& grid);

// The points the WDA works on: the grid's first 200 (overLimit says that
// more were asked for).
struct RadialPointList {
  std::vector<double> radii;
  bool overLimit = false;
};
RadialPointList RadialPointsOf(const RadialGrid& grid);

// Which radial points lie inside the cell of every speed group: between the
// largest meniscus + marginMeniscus and the smallest cell base - marginBase,
// both inclusive. A group's base counts only when it lies above its
// meniscus; with none, defaultBase is the base.
struct RadialPointValidity {
  int count = 0;                  // valid points; -1 when a group has no meniscus
  int groupWithoutMeniscus = -1;  // the first such group
  std::vector<double> coreRadii;  // the radius of a valid point, -1 for the others
};
RadialPointValidity RadialPointsValidate(std::span<const double> menisci, std::span<const double> bases,
                                         std::span<const double> radii, double marginMeniscus, double marginBase,
                                         double defaultBase);

// The data points averaged around a radial point: the first data radius at
// or beyond it and avgMinus points below and avgPlus above it, inside the grid.
struct CAvgWindow {
  int first = 0;
  int last = -1;
  int width = 1;
  double dataRadius = 0;  // the data radius the window is centred on
};
// The window of a radial point over rGrid; `previous` when no data radius
// reaches it.
CAvgWindow CAvgWindowAt(double radius, std::span<const double> rGrid, int avgMinus, int avgPlus,
                        const CAvgWindow& previous);

// The choices of an old grid carried over to a new one: a new point keeps the
// compute and plot choices of the old point whose radius agrees to 0.0001 cm.
struct RadialChoices {
  std::vector<bool> compute;
  std::vector<bool> plot;
};
RadialChoices RadialChoicesCarry(const RadialGrid& oldGrid, const RadialChoices& oldChoices, const RadialGrid& newGrid);

}  // namespace brunvel
