// Opening the fitting control screen with 500 models in the model file: the
// model list read, the screen built offscreen and laid out, then closed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>

#include "config/file_header.h"
#include "config/preference_set.h"
#include "config/preference_table.h"
#include "models/model_file.h"
#include "models/model_record_io.h"
#include "ui/fitting/fit_params_dlg.h"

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

// A + B = C with the standard parameter tables, numbered and named apart.
ModelRecord Binding(int number) {
  ModelRecord record;
  record.SetDefaults();
  record.name = "model " + std::to_string(number);
  record.status = kModelNew;
  record.modelNumber = number;
  record.linkValues = {-1, -1, -1};
  record.storedDate = {1, 2, 2024, 3, 4, 5};
  record.speciesCount = 3;
  record.reactionCount = 1;
  record.componentCount = 2;
  record.componentSpecies[0] = 0;
  record.componentSpecies[1] = 1;
  record.stoichiometry[0][0] = -1;
  record.stoichiometry[0][1] = -1;
  record.stoichiometry[0][2] = 1;
  ModelParamTable::SetStandard(record, 0);
  return record;
}

std::filesystem::path ModelFolderMake() {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("brunvel-screen-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  const std::string path = (directory / kModelFileName).string();
  FILE* out = std::fopen(path.c_str(), "w");
  FileHeaderWrite(path, "model information", kModelFileVersion, out, nullptr);
  for (int i = 1; i <= kModels; ++i) {
    ModelRecord record = Binding(i);
    std::fprintf(out, "\n");
    ModelRecordWrite(false, 0, false, record, out);
  }
  std::fclose(out);
  return directory;
}

void ControlScreenStartup500Models(benchmark::State& state) {
  Application();
  PreferenceTableInit();
  PreferenceDefaultsSet(PreferencesTable);
  const std::filesystem::path folder = ModelFolderMake();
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
