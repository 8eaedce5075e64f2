// A full replot of a large residuals image: one run of 2,000 scan rows of
// 1,500 points onto a 3,000 by 2,000 pixel plot in the built-in colour map.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "util/residual_image.h"

namespace residual_image_bench {
namespace {

constexpr int32_t kRows = 2000;
constexpr int32_t kPoints = 1500;

std::shared_ptr<const brunvel::ResidualsSnapshot> LargeSnapshot() {
  auto snapshot = std::make_shared<brunvel::ResidualsSnapshot>();
  snapshot->runs.resize(1);
  for (int32_t j = 0; j < kRows; ++j) {
    brunvel::ResidualScan scan;
    scan.radii.reserve(kPoints);
    scan.residuals.reserve(kPoints);
    for (int32_t i = 0; i < kPoints; ++i) {
      scan.radii.push_back(6.0 + 1.2 * i / (kPoints - 1));
      scan.residuals.push_back(0.01 * std::sin(0.01 * i + 0.1 * j));
    }
    snapshot->runs[0].push_back(std::move(scan));
  }
  return snapshot;
}

void BM_ResidualFullReplot(benchmark::State& state) {
  const auto snapshot = LargeSnapshot();
  const brunvel::ResidualColourMap map = brunvel::ResidualColourMapBuiltIn();
  brunvel::ResidualImageRequest request;
  request.width = 3000;
  request.height = 2000;
  request.xMin = 6.0;
  request.xMax = 7.2;
  request.mode = brunvel::ResidualColourMode::Colour;
  for (auto _ : state) benchmark::DoNotOptimize(brunvel::ResidualImageRows(*snapshot, request, map, map));
}
BENCHMARK(BM_ResidualFullReplot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace residual_image_bench
