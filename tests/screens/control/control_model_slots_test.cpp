// The model slots of the control screen read from a model file written
// through the model services, the model list, and the switch between models
// and kinds of run with what it carries over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "models/model_file.h"
#include "models/model_record_io.h"
#include "tests/files/control/control_test_support.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;
using testing::ControlTestModel;
using testing::ControlTestPreferences;
using testing::FakeControlView;
using testing::PromptCatcher;

// Each test writes its own model file and lets the screen read it, so the slots are filled by the
// real reader. The usual order is Store for each model, then ModelListLoad, then Choose. Slots
// follow the order of the Store calls.
class ControlModelSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // files. Leftovers under the same name are removed before the directory is created.
    directory_ = fs::temp_directory_path() / ("brunvel-control-models-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    // Done in SetUp because each test constructs its screen from prefs_ in its own body, when the
    // folder must already be set.
    prefs_.actPathModel = directory_.string();
    prefs_.modelFileName = kModelFileName;
  }
  void TearDown() override { fs::remove_all(directory_); }

  // "Pair": A + B = C, A + C = E; components A and B; velocity M, s, e; equilibrium M, e.
  static ModelRecord PairModel() {
    ModelRecord model = ControlTestModel("Pair", {"A", "B", "C", "E"}, {{{0, -1}, {1, -1}, {2, 1}}, {{0, -1}, {2, -1}, {3, 1}}},
                                         {0, 1}, {{4, "M"}, {30, "s"}, {6, "e"}});
    // Alternate names get their own entries in the model list but share the model's slot.
    model.alternateNames = {"Hetero", "AB"};
    // The equilibrium table has no s, so e stands in row 1 here but in row 2 of the velocity
    // table. The test of a change of run type depends on that shift.
    model.equilibriumParams.paramCount = 2;
    model.equilibriumParams.types[0] = 4;
    model.equilibriumParams.types[1] = 6;
    model.equilibriumParams.symbols[0] = "M";
    model.equilibriumParams.symbols[1] = "e";
    model.equilibriumParams.scales[0] = model.equilibriumParams.scales[1] = 1.0;
    model.fitFlags[1][0] = 1;  // kf of reaction 1 fitted by default
    model.velocityParams.fit[1][0] = 1;  // s of A fitted by default
    // "#" marks a species name inside a reaction name. ControlTextItemGet replaces the marked
    // names with those in the record, giving "A + B = C".
    model.reactionNames[0] = "#A + #B = #C";
    return model;
  }
  // "Other": A + B = D; components A and B; velocity s, M, D (the shared types in other rows).
  static ModelRecord OtherModel() {
    return ControlTestModel("Other", {"A", "B", "D"}, {{{0, -1}, {1, -1}, {2, 1}}}, {0, 1},
                            {{30, "s"}, {4, "M"}, {20, "D"}});
  }

  // Adds one model to the file; counter_ carries on from call to call. A failed ASSERT only leaves
  // this helper, so the test itself would go on and fail later for want of the model.
  void Store(ModelRecord model) {
    ModelFileWriteFlags flags;
    flags.updateDate = true;
    std::string error;
    ASSERT_EQ(ModelFileWrite(&model, nullptr, (directory_ / kModelFileName).string(), error, flags, nullptr, counter_),
              kModelFileWriteDone)
        << error;
  }

  // Selects the combo item whose text is name and runs the model change.
  void Choose(ControlScreenModel& screen, const std::string& name) {
    // Cleared first, so that a name missing from the list fails the check below instead of running
    // the change with the previous selection.
    screen.comboSelection = -1;
    for (size_t i = 0; i < screen.comboItems.size(); ++i)
      if (screen.comboItems[i].text == name) screen.comboSelection = static_cast<int>(i);
    ASSERT_GE(screen.comboSelection, 0) << name;
    screen.OnModelChange();
  }

  PreferenceValues prefs_ = ControlTestPreferences();
  fs::path directory_;
  int counter_ = 0;
};

TEST_F(ControlModelSlotsTest, AlternateNamesSelectOneSlot) {
  Store(PairModel());
  Store(OtherModel());
  PromptCatcher prompts;
  ControlScreenModel screen(prefs_);
  FakeControlView view;
  screen.ViewSet(&view);
  EXPECT_EQ(screen.ModelListLoad(), kModelFileVersion);
  EXPECT_TRUE(prompts.texts.empty());
  EXPECT_EQ(screen.modelCount, 2);
  // 500 lies outside the model slots and means the working copy: no model of the file has been
  // chosen yet.
  EXPECT_EQ(screen.currentSlot, 500);
  ASSERT_EQ(view.combo.size(), 4u);
  // Sorted by text: "AB (Pair)", "Hetero (Pair)", "Other", "Pair".
  EXPECT_EQ(view.combo[0].text, "AB (Pair)");
  // The data survives sorting. It numbers the alternates as the model lists them, so "Hetero" has
  // 1 and "AB" has 2 although "AB" is shown first.
  EXPECT_EQ(view.combo[0].data, 2);
  EXPECT_EQ(view.combo[1].data, 1);
  EXPECT_EQ(view.combo[2].text, "Other");
  // Maps a slot to the sorted position of its main name, not of an alternate: "Pair" is last, at
  // 3.
  EXPECT_EQ(screen.modelComboIndex[0], 3);
  EXPECT_EQ(screen.modelComboIndex[1], 2);
  for (const char* name : {"AB (Pair)", "Hetero (Pair)", "Pair"}) {
    Choose(screen, name);
    EXPECT_EQ(screen.currentSlot, 0) << name;
    EXPECT_EQ(screen.currentModel().name, "Pair");
  }
}

TEST_F(ControlModelSlotsTest, MissingFileGivesItsMessageOnly) {
  PromptCatcher prompts;
  ControlScreenModel screen(prefs_);
  screen.ModelListLoad();
  EXPECT_EQ(screen.modelCount, 0);
  EXPECT_TRUE(screen.comboItems.empty());
  // Unlike a file of an old version, a missing one does not ask the screen to close.
  EXPECT_FALSE(screen.closeRequested);
  ASSERT_EQ(prompts.texts.size(), 1u);
  EXPECT_EQ(prompts.texts[0],
            "Brunvel was unable to locate the model file, which is required to do any fitting.\nThe model file must "
            "be in\n\n" +
                (directory_ / kModelFileName).string());
}

// A model file edited by hand: the list is read whole, the damaged model is
// named in one message with what is wrong, and it is marked as having errors
// (so that a fit with it is refused), while the sound model stays usable.
TEST_F(ControlModelSlotsTest, DamagedModelsAreNamedWhenTheListIsRead) {
  const struct {
    const char* title;
    const char* lineMark;  // a text of the line edited
    const char* was;
    const char* edited;
    const char* named;
  } cases[] = {
      {"one species counted, two species' lines", "reactions, species", "  1   2", "  1   1",
       "Model 2 \"Dimer\": "},
      {"a reaction without a product", "stoichiometry for reaction 1", "  -2   1", "  -2   0",
       "Model 2 \"Dimer\": Reaction 1 has no products"},
      {"an equilibrium line naming species 3 of 2", "Rxn  1 Species", "Species  2", "Species  3",
       "Model 2 \"Dimer\": The model \"Dimer\" in the model file is damaged: \"Rxn 1\" names species 3 of a model "
       "of 2 species."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The file is started afresh for each case, and the counter with it, so that "Dimer" is again
    // the second model, as the expected messages say.
    fs::remove(directory_ / kModelFileName);
    counter_ = 0;
    Store(ControlTestModel("Other", {"A", "B", "D"}, {{{0, -1}, {1, -1}, {2, 1}}}, {0, 1},
                           {{4, "M"}, {30, "s"}, {15, "di"}, {6, "e"}}));
    // Parameter tables that pass the model editor's checks: the file marks no errors.
    Store(ControlTestModel("Dimer", {"A", "B"}, {{{0, -2}, {1, 1}}}, {0},
                           {{4, "M"}, {30, "s"}, {15, "di"}, {6, "e"}}));
    std::ifstream in(directory_ / kModelFileName, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The search starts at "Dimer" because the sound model before it has lines with the same
    // labels, and those would be found first.
    const size_t dimer = text.find("\"Dimer\"");
    ASSERT_NE(dimer, std::string::npos);
    const size_t mark = text.find(c.lineMark, dimer);
    ASSERT_NE(mark, std::string::npos);
    // Goes back to the start of the marked line, since the numbers to edit may stand before the
    // label. The check below makes sure that they were found in this line and not in a later one.
    const size_t lineStart = text.rfind('\n', mark) + 1;
    const size_t at = text.find(c.was, lineStart);
    ASSERT_LT(at, text.find('\n', lineStart)) << text.substr(lineStart, 80);
    // The old and new texts have the same length, so the columns of the line do not shift and only
    // the number itself is wrong.
    text.replace(at, std::string(c.was).size(), c.edited);
    std::ofstream(directory_ / kModelFileName, std::ios::binary | std::ios::trunc) << text;

    PromptCatcher prompts;
    ControlScreenModel screen(prefs_);
    screen.ModelListLoad();
    EXPECT_EQ(screen.modelCount, 2);
    ASSERT_EQ(prompts.texts.size(), 1u);
    // rfind with position 0 tests whether the message starts with this text. What follows may be
    // longer, which matters for the first case, where only the model's name is given.
    EXPECT_EQ(prompts.texts[0].rfind("These models of the model file " + (directory_ / kModelFileName).string() +
                                         " are damaged; mend them in the model editor before you fit with them:\n\n" +
                                         c.named,
                                     0),
              0u)
        << prompts.texts[0];
    EXPECT_EQ(prompts.texts[0].find("Other"), std::string::npos);
    EXPECT_FALSE(screen.slots()[0].velocityParams.errorFlag);
    EXPECT_TRUE(screen.slots()[1].velocityParams.errorFlag);
  }
}

TEST_F(ControlModelSlotsTest, OldModelFileIsRefused) {
  // The second line is the version. It is returned as read, and the message names it next to the
  // version needed.
  std::ofstream(directory_ / kModelFileName) << "Model file\n11\n\n";
  PromptCatcher prompts;
  ControlScreenModel screen(prefs_);
  EXPECT_EQ(screen.ModelListLoad(), 11);
  EXPECT_TRUE(screen.closeRequested);
  ASSERT_EQ(prompts.texts.size(), 1u);
  EXPECT_EQ(prompts.icons[0], PromptIcon::Error);
  EXPECT_EQ(
      prompts.texts[0].rfind("Before you can do fitting, simulation, or kinetic calculations, your model file must "
                             "be updated from v11 to v12\n\n",
                             0),
      0u);
}

TEST_F(ControlModelSlotsTest, ModelChangeCarriesSharedSpeciesParametersAndComponents) {
  Store(PairModel());
  Store(OtherModel());
  PromptCatcher prompts;
  ControlScreenModel screen(prefs_);
  ASSERT_EQ(screen.ModelListLoad(), kModelFileVersion);
  Choose(screen, "Pair");
  // The record belongs to the screen and not to a slot, so this reference remains good after the
  // model changes, and the checks below read the new values through it.
  ControlFileRecord& c = screen.record();
  ASSERT_EQ(c.paramRowM, 0);
  ASSERT_EQ(c.paramRowS, 1);
  ASSERT_EQ(c.extCoeffPar, 2);
  EXPECT_TRUE(prompts.texts.empty()) << "choosing from the working copy carries nothing";
  c.numDataSets = 2;
  c.molPar[0][0] = 100.0, c.molParLo[0][0] = 10.0, c.molParLog[0][0] = true;  // M of A
  c.molPar[1][0] = 4.0;                                                         // s of A
  c.molPar[1][1] = 5.0;                                                         // s of B
  c.molPar[0][2] = 300.0;                                                       // M of C (no match)
  c.molParCell[0][1] = 2.5;                                                     // e of A in data set 1
  c.loadConc[1][1] = 0.7, c.loadConcType[1][1] = 0, c.loadConcUnits[1][1] = 0;
  c.constantRatio[1] = true;
  // "Other" has one reaction and three species, so K(2), kf(2) and M(4) no longer exist there.
  // Only s(1)=s(2) is valid in both models, even though s moves to another row.
  c.eqnU = {"K(2)=K(1)", "s(1)=s(2)", "kf(2)=1", "M(4)=M(1)"};

  Choose(screen, "Other");
  EXPECT_EQ(screen.currentSlot, 1);
  EXPECT_EQ(c.paramRowS, 0);
  EXPECT_EQ(c.paramRowM, 1);
  EXPECT_EQ(c.paramRowD, 2);
  EXPECT_EQ(c.extCoeffPar, -1);
  // Values are carried by parameter type and species name, not by position. M and s trade rows
  // between the two models, so a copy made in place, row by row, would overwrite one before it was
  // read.
  EXPECT_EQ(c.molPar[1][0], 100.0) << "M of A follows its type to row 1";
  EXPECT_EQ(c.molParLo[1][0], 10.0);
  EXPECT_TRUE(c.molParLog[1][0]);
  EXPECT_EQ(c.molPar[0][0], 4.0) << "s of A follows its type to row 0";
  EXPECT_EQ(c.molPar[0][1], 5.0);
  EXPECT_EQ(c.molPar[2][0], NO_VALUE) << "D has no counterpart";
  // Species index 2 is C in one model and D in the other. The 300 entered for C must not turn up
  // as M of D.
  EXPECT_EQ(c.molPar[1][2], NO_VALUE) << "species D is not C";
  // These values follow the species even though the new table has no extinction row.
  EXPECT_EQ(c.molParCell[0][1], 2.5) << "per-data-set values of a matched species";
  EXPECT_EQ(c.loadConc[1][1], 0.7);
  EXPECT_TRUE(c.constantRatio[1]);
  EXPECT_EQ(c.speciesName[2], "D");
  ASSERT_EQ(c.eqnU.size(), 1u);
  EXPECT_EQ(c.eqnU[0], "s(1)=s(2)");
  ASSERT_EQ(prompts.texts.size(), 1u);
  EXPECT_EQ(prompts.texts[0],
            "In the new model, these user-entered equations are invalid,\nso they have been deleted.\n\nK(2)=K(1)\n"
            "kf(2)=1\nM(4)=M(1)");

  // One good and one bad equation, as the message has a separate wording for a single deletion.
  // "Pair" has four species, so s(9) is out of range.
  c.eqnU = {"s(1)=s(2)", "s(9)=1"};
  Choose(screen, "Pair");
  ASSERT_EQ(prompts.texts.size(), 2u);
  EXPECT_EQ(prompts.texts[1],
            "In the new model, this user-entered equation is invalid,\nso it has been deleted.\n\ns(9)=1");
  EXPECT_EQ(c.eqnU, std::vector<std::string>{"s(1)=s(2)"});
}

TEST_F(ControlModelSlotsTest, SameModelAgainOnlyResetsDefaults) {
  Store(PairModel());
  ControlScreenModel screen(prefs_);
  screen.ModelListLoad();
  Choose(screen, "Pair");
  ControlFileRecord& c = screen.record();
  c.numDataSets = 1;
  c.molPar[1][0] = 4.0;
  c.molParHeld[1][0] = true;
  c.kfHeld[0] = true;
  c.rxnName[0] = "mine";
  c.loadConcUnits[0][1] = 0;
  c.yOffsetHeld[0] = true;
  // An alternate name leads to the slot already in use. Values the user entered then stay, while
  // holds, reaction names and units go back to the model's defaults.
  Choose(screen, "Hetero (Pair)");
  EXPECT_EQ(c.molPar[1][0], 4.0) << "nothing cleared";
  EXPECT_FALSE(c.molParHeld[1][0]) << "the table fits s of A";
  EXPECT_TRUE(c.molParHeld[0][0]);
  EXPECT_FALSE(c.kfHeld[0]) << "the model fits kf of reaction 1";
  // The model has no fit flag for K, so it is held, next to a kf that is released.
  EXPECT_TRUE(c.KeqHeld[0]);
  EXPECT_EQ(c.rxnName[0], "#A + #B = #C");
  EXPECT_EQ(c.loadConcUnits[0][1], 1);
  EXPECT_FALSE(c.yOffsetHeld[0]);
  EXPECT_EQ(screen.ControlTextItemGet(0), "A + B = C");
  // A name that itself contains the mark. If inserted text were searched again, the "#B" would be
  // replaced once more.
  c.speciesName[1] = "#B";
  EXPECT_EQ(screen.ControlTextItemGet(0), "A + #B = C") << "an inserted name is not searched again";
}

TEST_F(ControlModelSlotsTest, RunTypeChangeCarriesRowsOfTheSameType) {
  Store(PairModel());
  ControlScreenModel screen(prefs_);
  screen.ModelListLoad();
  Choose(screen, "Pair");
  ControlFileRecord& c = screen.record();
  c.numDataSets = 1;
  c.molPar[0][1] = 50.0;  // velocity M of B
  c.molPar[1][1] = 3.0;   // velocity s of B
  c.molPar[2][1] = 0.9;   // velocity e of B
  // Switches to the equilibrium table while the record still holds values laid out for velocity.
  // ModelUpdate then moves them by type: M stays in row 0, e goes from row 2 to row 1, and s has
  // no row to go to.
  c.fitType = true;
  screen.ModelUpdate(false, false, false, true);
  EXPECT_EQ(c.paramRowM, 0);
  EXPECT_EQ(c.extCoeffPar, 1);
  EXPECT_EQ(c.molPar[0][1], 50.0);
  EXPECT_EQ(c.molPar[1][1], 0.9) << "the equilibrium table's row 1 is the extinction coefficient";
}

TEST_F(ControlModelSlotsTest, SimulationHoldsEveryChosenValue) {
  Store(PairModel());
  ControlScreenModel screen(prefs_);
  screen.ModelListLoad();
  // Set before the model is chosen, because the change looks at the mode when it sets the holds.
  // The model would otherwise release kf of reaction 1 and s of A, as the test that chooses the
  // same model twice shows.
  screen.record().simulation = true;
  Choose(screen, "Pair");
  const ControlFileRecord& c = screen.record();
  EXPECT_TRUE(c.kfHeld[0]);
  EXPECT_TRUE(c.molParHeld[1][0]);
  EXPECT_TRUE(c.loadConcHeld[0][0]);
}

}  // namespace
}  // namespace brunvel
