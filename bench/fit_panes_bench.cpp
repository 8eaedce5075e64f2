// Painting the fit screen's twelve panes, each with two plotted scans of
// 10,000 points (observed, calculated and residuals), into a 1600x900 image.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "bench/offscreen_application.h"
#include "screens/fit/fit_plot_snapshot.h"
#include "ui/fit/fit_panes.h"

namespace fit_panes_bench {
namespace {

using namespace brunvel;

constexpr int kPanes = 12;
constexpr int kPoints = 10000;

// Each run's scans go from 6 to 7 cm, observed rising from 0 to 1, the
// calculated curve a little below it.
FitPlotSnapshot TwelveRuns() {
  FitPlotSnapshot plots;
  plots.plotsReady = true;
  plots.runCount = kPanes;
  for (int r = 0; r < kPanes; ++r) {
    FitRunPlot& run = plots.runs[static_cast<size_t>(r)];
    run.content = FitPaneContent::Curves;
    run.xMin = 6.0f;
    run.xMax = 7.0f;
    for (int slot = 0; slot < 2; ++slot) {
      FitPaneSeries series;
      series.slot = slot;
      for (int i = 0; i < kPoints; ++i) {
        const double radius = 6.0 + static_cast<double>(i) / (kPoints - 1);
        series.radii.push_back(radius);
        series.observed.push_back(static_cast<float>(radius - 6.0));
        series.calculated.push_back(static_cast<float>(0.98 * (radius - 6.0)));
      }
      series.range = {0.0f, 1.0f};
      run.series.push_back(std::move(series));
    }
  }
  return plots;
}

void FitPanesTwelveOfTwentyThousandPoints(benchmark::State& state) {
  bench::OffscreenApplication();
  const FitPlotSnapshot plots = TwelveRuns();
  PaneDrawSettings settings;
  settings.style.obsColor = 0x0000FF;
  settings.style.calc0Color = 0x00FF00;
  settings.style.resColor = 0xFF0000;
  settings.panes = kPanes;
  settings.plotArea = {0, 0, 1600, 900};
  QImage image(1600, 900, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    benchmark::DoNotOptimize(PlotPanesDraw(painter, settings, plots));
  }
  state.counters["points"] = 2.0 * kPanes * kPoints;
}
BENCHMARK(FitPanesTwelveOfTwentyThousandPoints)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fit_panes_bench
