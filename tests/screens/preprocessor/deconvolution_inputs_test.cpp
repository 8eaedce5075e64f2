// The deconvolution panel at the store: a panel that differs from the run is
// a change the store question lists, and what it holds is stored with the run.
#include "screens/preprocessor/deconvolution_inputs.h"

#include <gtest/gtest.h>

#include "files/cell_data_file_reader.h"
#include "screens/preprocessor/preprocessor_engine.h"
#include "tests/screens/preprocessor/synthetic_runs.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using testing::ScopedCorePrompt;
using testing::ScriptedAnswerer;
using testing::TempDir;

// Follows the deconvolution inputs from a panel into a run and on to the stored file.
// DeconvolutionCopy writes them into the run and DeconvolutionDiffers compares the two; the engine
// tests then go through the store question and the file itself. The fake panel answers from public
// fields, so a test decides what the engine reads without opening a window. Both of its flags
// start true, so a test that wants no window must say so.
class FakePanel : public DeconvolutionPanel {
 public:
  bool HasWindow() const override { return window; }
  DeconvolutionInputs InputsRead() const override { return inputs; }
  bool ChangedSinceShown() const override { return changed; }
  bool window = true;
  bool changed = true;
  DeconvolutionInputs inputs;
};

// Each entry holds the name, the coefficient file and the output file, in that order. Two species
// let a case change one entry, or remove one, while the other still matches.
DeconvolutionInputs TwoSpecies() {
  return {"/data/out", {{"BSA", "/data/bsa.ext", "bsa.abr"}, {"heme", "/data/heme.ext", "heme.abr"}}};
}

TEST(DeconvolutionInputsTest, DiffersOnFolderCountOrAnySpeciesField) {
  CellScanData2 run;
  DeconvolutionCopy(TwoSpecies(), run);
  EXPECT_FALSE(DeconvolutionDiffers(TwoSpecies(), run));
  struct Case {
    const char* name;
    void (*change)(DeconvolutionInputs&);
  };
  const Case cases[] = {
      {"folder", [](DeconvolutionInputs& p) { p.outputDirectory = "/elsewhere"; }},
      {"count", [](DeconvolutionInputs& p) { p.species.pop_back(); }},
      {"name", [](DeconvolutionInputs& p) { p.species[1].name = "Heme"; }},
      {"coefficients", [](DeconvolutionInputs& p) { p.species[0].extCoeffPath = "/data/bsa2.ext"; }},
      {"output", [](DeconvolutionInputs& p) { p.species[0].outputFileName = "bsa2.abr"; }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the changes from adding up, so a failure points to the one
    // field that was changed.
    DeconvolutionInputs panel = TwoSpecies();
    c.change(panel);
    EXPECT_TRUE(DeconvolutionDiffers(panel, run)) << c.name;
  }
  // With no species the folder text alone is no change.
  CellScanData2 none;
  EXPECT_FALSE(DeconvolutionDiffers({"/some/folder", {}}, none));
}

TEST(DeconvolutionInputsTest, LongTextsAreCutToTheRunsFieldsAndThenCompareEqual) {
  DeconvolutionInputs panel = TwoSpecies();
  panel.species[0].name = std::string(40, 'n');
  panel.species[0].extCoeffPath = std::string(300, 'p');
  CellScanData2 run;
  DeconvolutionCopy(panel, run);
  // The 40 characters are cut to 24 here, and the 300 of the path to 260 below.
  EXPECT_EQ(std::string(run.deconvSpecies[0].name), std::string(24, 'n'));
  EXPECT_EQ(std::string(run.deconvSpecies[0].extCoeffPath), std::string(260, 'p'));
  EXPECT_EQ(run.deconvSpecies[0].concUnit, 99);
  EXPECT_EQ(run.deconvText, "/data/out");
  // The comparison has to allow for the cut. Otherwise a long text would differ from its own
  // stored copy and count as a change each time.
  EXPECT_FALSE(DeconvolutionDiffers(panel, run));
}

// The engine is given a pointer to panel_, which the fixture owns. Each test keeps its engine as a
// local, so the engine is gone before the panel is destroyed.
class DeconvolutionStoreTest : public ::testing::Test {
 protected:
  // A two-wavelength run installed as if read from dir/mw.abr.
  void Install(PreprocessorEngine& engine) {
    auto run = std::make_unique<CellScanData2>(testing::SyntheticCellRun(3, 30, [](int, float r) { return r - 5.9f; }));
    const uint16_t wavelengths[] = {2600, 2800};  // tenths of nm
    run->WavelengthsSet(2, wavelengths);
    for (ScanRecord& scan : run->scans) {
      // The second wavelength gets a copy of the first column, renumbered to 1, so that each scan
      // has data for both.
      scan.columns.push_back(scan.columns.front());
      scan.columns.back().column = 1;
    }
    run->MwlFormatSet(1);
    // One plot flag for each of the two wavelengths.
    run->wavelengthsToPlot.assign(2, true);
    // Ownership passes to the engine here and run is empty afterwards, so everything set on the
    // run has to come before this line. Later access goes through CurrentRun().
    engine.RunInstall(std::move(run));
    // The store test reads this same folder and name back from disk.
    engine.currentSet.DirAndNameSet(dir_.path().string(), "mw.abr");
    engine.currentSet.TypeSet(kSourceRun);
    engine.runTypeChosen = true;
    engine.description = "";
    engine.DeconvolutionPanelSet(&panel_);
  }

  TempDir dir_;
  FakePanel panel_;
  ScriptedAnswerer answerer_;
  ScopedCorePrompt prompt_{answerer_};
};

TEST_F(DeconvolutionStoreTest, ChangedPanelIsListedAtTheQuestionAndStoredWithTheRun) {
  PreprocessorEngine engine{PreprocessorSettings{}};
  Install(engine);
  panel_.inputs = TwoSpecies();
  // The answer is queued first because the question is asked and answered inside the next call.
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  ASSERT_TRUE(engine.ChangesStoreAsk("before exiting"));
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_NE(answerer_.messages().front().text.find("Deconvolution parameters were changed."), std::string::npos);
  // Storing clears the record of changes, which the repeated question at the end relies on.
  EXPECT_EQ(engine.changes, 0u);

  std::unique_ptr<CellScanData2> stored;
  uint32_t tags = 0, status = 0;
  // Reading the file back proves that the species reached the disk and not just the run in memory.
  // A result of 0 means that the load succeeded.
  ASSERT_EQ(CellDataFileLoad((dir_ / "mw.abr").string(), false, false, false, false, tags, stored, status, nullptr), 0);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->nDeconvSpecies, 2);
  EXPECT_STREQ(stored->deconvSpecies[1].outputFileName, "heme.abr");
  EXPECT_EQ(stored->deconvText, "/data/out");

  // The same panel again is no change: nothing is asked.
  const size_t asked = answerer_.messages().size();
  // The fake still reports itself as changed, so staying silent has to come from comparing its
  // inputs with the run, which now holds the same ones.
  EXPECT_TRUE(engine.ChangesStoreAsk("before exiting"));
  EXPECT_EQ(answerer_.messages().size(), asked);
}

TEST_F(DeconvolutionStoreTest, WithoutAPanelWindowTheStoreDropsTheSpecies) {
  PreprocessorEngine engine{PreprocessorSettings{}};
  Install(engine);
  // The species go straight into the run, so there is something to drop although the panel has no
  // window.
  DeconvolutionCopy(TwoSpecies(), *engine.CurrentRun());
  panel_.window = false;
  std::string path;
  ASSERT_TRUE(engine.RunFileStore(path, false, false));
  EXPECT_EQ(engine.CurrentRun()->nDeconvSpecies, 0);
  // Kept when asked to keep them.
  DeconvolutionCopy(TwoSpecies(), *engine.CurrentRun());
  // The first store removed the species, so they are copied in again, and the path is emptied so
  // that both stores start alike. The second argument is what differs: true keeps the species.
  path.clear();
  ASSERT_TRUE(engine.RunFileStore(path, true, false));
  EXPECT_EQ(engine.CurrentRun()->nDeconvSpecies, 2);
}

}  // namespace
}  // namespace brunvel
