// The fit thread's control-file road under mutation: seeds of a model file
// and a control file naming its model, both made by the program's writers,
// one with user equations (a statement of the kind that makes huge arrays
// among them, and refusals that name their own subscripts).
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "files/control/control_file_writer.h"
#include "models/model_file.h"
#include "screens/control/control_screen_model.h"
#include "tests/files/control/control_test_support.h"
#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

TEST(ControlFileHandOverFuzz, MutatedModelAndControlFilesNeverBreakTheRoad) {
  testing::PromptCatcher prompts;
  testing::TempDir folder;
  PreferenceValues preferences = testing::ControlTestPreferences();
  preferences.actPathModel = folder.path().string();
  preferences.modelFileName = "ModelInfo.txt";
  ModelRecord model = testing::ControlTestModel("Dimer", {"A", "B"}, {{{0, -2}, {1, 1}}}, {0}, {{4, "M"}, {30, "s"}});
  ModelFileWriteFlags flags;
  std::string error;
  int counter = 0;
  ASSERT_EQ(ModelFileWrite(&model, nullptr, (folder / "ModelInfo.txt").string(), error, flags, nullptr, counter),
            kModelFileWriteDone)
      << error;
  const std::string modelFile = testing::FileText(folder / "ModelInfo.txt");

  std::vector<std::string> seeds;
  for (const bool equations : {false, true}) {
    ControlScreenModel screen(preferences);
    int version = 0;
    ASSERT_EQ(screen.ModelFileLoadAll(version), 1);
    screen.currentSlot = 0;
    ControlFileRecord& c = screen.record();
    c.numDataSets = 2;
    if (equations) {
      c.eqnU = {"K(1) = kf(1)/kr(1)", "s(2) = s(1)*1.4", "q1(99999,99999,99999)=1.0", "qv(3) = 1"};
      // Refusals that name their own values, one kind for the whole job.
      for (int n = 1; n <= 8; ++n) c.eqnU.push_back("qv(" + std::to_string(1000 + n) + ") = 1");
    }
    std::string text, refused;
    ASSERT_TRUE(ControlFileTextBuild(screen, (folder / "fit.abc").string(), std::time_t{1700000000}, text, refused))
        << refused;
    seeds.push_back(modelFile + kFuzzControlFileMark + text);
  }
  testing::FuzzOverSeeds("control_file_handover", seeds, ControlFileHandOverFuzzOne, 150);
}

}  // namespace
}  // namespace brunvel
