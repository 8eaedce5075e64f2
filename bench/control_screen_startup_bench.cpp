// Opening the fitting control screen with 500 models in the model file: the
// model list read, the screen built offscreen and laid out, then closed.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>

#include "bench/binding_models.h"
#include "config/preference_set.h"
#include "config/preference_table.h"
#include "models/model_file.h"
#include "ui/fitting/fit_params_dlg.h"

namespace control_screen_startup_bench {
namespace {

using namespace brunvel;

constexpr int kModels = 500;

// One offscreen application for the process, never destroyed: it would go
// after the static data the screen's libraries still hold at exit.
QApplication& Application() {
  static int argc = 1;
  static char name[] = "brunvel_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* application = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *application;
}

void ControlScreenStartup500Models(benchmark::State& state) {
  Application();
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
