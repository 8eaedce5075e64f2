// Opening the fitting control screen with 500 models in the model file: the
// model list read, the screen built offscreen and laid out, then closed.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>

#include "bench/binding_models.h"
#include "bench/offscreen_application.h"
#include "config/preference_set.h"
#include "config/preference_table.h"
#include "models/model_file.h"
#include "ui/control/fit_params_dlg.h"

namespace control_screen_startup_bench {
namespace {

using namespace brunvel;

constexpr int kModels = 500;

void ControlScreenStartup500Models(benchmark::State& state) {
  bench::OffscreenApplication();
  PreferenceTableInit();
  PreferenceDefaultsSet(PreferencesTable);
  const std::filesystem::path folder = bench::BindingModelFileMake("brunvel-screen-bench", kModels, true).parent_path();
  thePreferences.actPathModel = folder.string();
  thePreferences.modelFileName = kModelFileName;
  for (auto _ : state) {
    CFitParamsDlg screen(ControlScreenRequest{}, QPoint(0, 0));
    screen.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(screen.Model().currentSlot);
  }
  state.counters["models"] = kModels;
  std::filesystem::remove_all(folder);
}
BENCHMARK(ControlScreenStartup500Models)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace control_screen_startup_bench
