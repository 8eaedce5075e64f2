// STORE's checks: every refusal names its fault and leaves the model file, the
// stored copy and the current model as they were; what the checks accept.
#include <gtest/gtest.h>

#include <functional>

#include "core/data/values/core_capacities.h"
#include "screens/models/model_editor_rules.h"
#include "tests/screens/models/model_editor_test_support.h"

namespace brunvel::testing {
namespace {

// Stores a model named "Other" with the alternate name "Alias" before each test, so that there are
// names to clash with and a file whose bytes can be compared. The helper is public because the
// setups in the refusal table call it through a reference to the fixture, where protected members
// would be out of reach.
class ModelStoreTest : public ModelEditorFixture {
 protected:
  void SetUp() override {
    // Has to come first: it installs the prompts and creates the editor that the lines below use.
    ModelEditorFixture::SetUp();
    AssociationBuild("Other");
    editor_->working.alternateNames[0] = "Alias";
    ASSERT_TRUE(editor_->ModelStore());
  }

 public:
  // Species A and B, and reactions given as rows of their numbers.
  void TwoSpecies(const std::string& name, const std::vector<std::pair<int, int>>& reactions) {
    editor_->working.name = name;
    // Both counts are set before the numbers, since each entry addresses a reaction and a species
    // of the model. The numbers are passed as text, the way the editor receives them from its
    // fields.
    editor_->SpeciesCountSet(2);
    editor_->ReactionCountSet(static_cast<int>(reactions.size()));
    int value = 0;
    for (size_t r = 0; r < reactions.size(); ++r) {
      editor_->StoichiometryEdit(static_cast<int>(r), 0, std::to_string(reactions[r].first), value);
      editor_->StoichiometryEdit(static_cast<int>(r), 1, std::to_string(reactions[r].second), value);
    }
  }
};

// One way to have a store refused. The setup starts from a new model and spoils one thing in it;
// the message is the full text of the last box the store shows, and what labels the case when a
// check fails.
struct Refusal {
  const char* what;
  std::function<void(ModelStoreTest&, ModelEditorModel&)> setup;
  std::string message;
};

// Writes straight into the working record, past the editor's commands. The row p counts from 0
// while the messages count from 1, so p = 1 is reported as "parameter 2".
void Velocity(ModelEditorModel& e, int p, const std::string& symbol) { e.working.velocityParams.symbols[p] = symbol; }

const std::string kVelocity = "In the sedimentation velocity section of your model,\n";
const std::string kSedimentation = "\"Sedimentation coeff. (S)\"";

TEST_F(ModelStoreTest, EveryRefusalLeavesTheFileAndTheStoredCopyAlone) {
  const std::vector<Refusal> refusals = {
      {"self-association without a component",
       [](ModelStoreTest&, ModelEditorModel& e) {
         // A new model has one species. An indefinite self-association does not use up a
         // component, so 1 species and 1 reaction still need 1, and setting the count to 0 makes
         // it one too few.
         int value = 0;
         e.working.name = "SA";
         e.ReactionCountSet(1);
         e.StoichiometryEdit(0, 0, "sa", value);
         e.working.componentCount = 0;
       },
       "You have chosen too few components. With 1 species and 1 reaction (including 1 indefinite "
       "self-association reaction), there must be exactly 1."},
      {"too many components",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         t.AssociationBuild("Assoc");
         // Three species less one reaction leave two components. The third place is filled with C,
         // so that the list is complete and nothing but its length is wrong.
         e.working.componentCount = 3;
         e.working.componentSpecies[2] = 2;
       },
       "You have chosen too many components. With 3 species and 1 reaction, there can only be 2."},
      {"more components than the limit",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         // Raising the count afterwards keeps the reaction A = B and adds 13 species that take
         // part in none. 15 - 1 = 14 components would be needed, more than the list can hold,
         // hence the note in the message.
         t.TwoSpecies("Fifteen", {{-1, 1}});
         e.SpeciesCountSet(15);
       },
       "You have chosen too few components. With 15 species and 1 reaction, there must be exactly 14.\n\nNOTE: You "
       "can have no more than 12 components."},
      {"a component choice that misses the rank",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         t.AssociationBuild("Assoc");
         // Lists A twice. The number of components is still the right one, so the count check
         // passes and the fault shows only when the species are tested against the reactions.
         e.working.componentSpecies[1] = 0;
       },
       "Your choice of the component species doesn't work.\nYou will have to change them, or you can use \"Reset "
       "components\" to get a correct set.\n\nIf you want a \"competing pathways\" model, check the Kinetic model box "
       "on the Reactions page."},
      {"a name of blanks", [](ModelStoreTest& t, ModelEditorModel&) { t.AssociationBuild("   "); },
       "You have to give the model a name of one or more non-blank characters"},
      {"a name of 101 characters",
       [](ModelStoreTest& t, ModelEditorModel&) { t.AssociationBuild(std::string(101, 'x')); },
       "Model names can only be 100 characters long; \"" + std::string(101, 'x') + "\" is 101 characters"},
      {"another model's name", [](ModelStoreTest& t, ModelEditorModel&) { t.AssociationBuild("Other"); },
       "The model name \"Other\" is already being used;\nyou need to change the name"},
      {"another model's alternate name", [](ModelStoreTest& t, ModelEditorModel&) { t.AssociationBuild("Alias"); },
       "The model name \"Alias\" is already being used as an alternate name for another model;\nyou need to change "
       "the name"},
      {"a symbol beginning with a digit",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         t.AssociationBuild("Assoc");
         Velocity(e, 1, "2nd");
       },
       kVelocity + "the symbol \"2nd\" for parameter 2, " + kSedimentation + " cannot begin with a digit"},
      {"a symbol with a hyphen",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         t.AssociationBuild("Assoc");
         Velocity(e, 1, "a-b");
       },
       kVelocity + "the symbol \"a-b\" for parameter 2, " + kSedimentation +
           " has invalid characters;\nonly letters, digits and \"_\" are allowed"},
      {"a blank symbol",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         t.AssociationBuild("Assoc");
         // A symbol made of blanks counts as missing, not as one with invalid characters.
         Velocity(e, 1, "  ");
       },
       kVelocity + "the symbol for parameter 2, " + kSedimentation + " is missing"},
      {"a reserved symbol",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         t.AssociationBuild("Assoc");
         Velocity(e, 1, "rw");
       },
       kVelocity + "the symbol \"rw\" for parameter 2, " + kSedimentation +
           "\nis the same as the one of the reserved symbols\nused for kinetic constants (kf, kr, K), load "
           "concentrations (r, rw, L),\nmeniscus (m), base (b), y-offset (y), density (p), viscosity ratio (v)\nor "
           "temperature (T)"},
      {"a reserved symbol of the equilibrium table",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         t.AssociationBuild("Assoc");
         // The same rule applies to the other parameter table. It is set directly because Velocity
         // reaches the velocity table alone; row 0 is reported as parameter 1.
         e.working.equilibriumParams.symbols[0] = "kf";
       },
       "In the equilibrium section of your model,\nthe symbol \"kf\" for parameter 1, \"Molar mass (g/mole)\"\nis "
       "the same as the one of the reserved symbols\nused for kinetic constants (kf, kr, K), load concentrations (r, "
       "rw, L),\nmeniscus (m), base (b), y-offset (y), density (p), viscosity ratio (v)\nor temperature (T)"},
      {"a symbol used twice",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         t.AssociationBuild("Assoc");
         // The standard rows are M, s, d and e, so row 1 now has the symbol of row 2, reported as
         // parameter 3.
         Velocity(e, 1, "d");
       },
       kVelocity + "the symbol \"d\" for parameter 2, " + kSedimentation +
           " is the same as the one for parameter 3, \"Density increment\"\n\nParameter symbols must be unique"},
      {"M on another type",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         t.AssociationBuild("Assoc");
         // Row 0 gives up its M first. Otherwise M would stand in two rows, and the case would
         // also break the rule that symbols are unique.
         Velocity(e, 0, "MW");
         Velocity(e, 1, "M");
       },
       kVelocity + "the symbol \"M\" which you used for parameter 2, " + kSedimentation +
           "\nis reserved for internal use as molar mass"},
      {"a blank description",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         t.AssociationBuild("Assoc");
         e.working.velocityParams.names[2] = " ";
       },
       kVelocity + "the description for parameter 3 is missing;\nit cannot be left blank"},
      {"a scale of 0",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         t.AssociationBuild("Assoc");
         e.working.velocityParams.scales[1] = 0.0;
       },
       kVelocity + "the scale factor for parameter 2, " + kSedimentation +
           "\nis missing; it cannot be either 0 or left blank"},
      {"a cleared scale",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         t.AssociationBuild("Assoc");
         // A cleared field holds NO_VALUE rather than 0, yet it must be refused with the same
         // words as the case before.
         e.working.velocityParams.scales[1] = NO_VALUE;
       },
       kVelocity + "the scale factor for parameter 2, " + kSedimentation +
           "\nis missing; it cannot be either 0 or left blank"},
      {"a reaction without reactants",
       [](ModelStoreTest& t, ModelEditorModel&) {
         // A has the number 0, so B is made from nothing: the reaction has a product side only.
         t.TwoSpecies("Sides", {{0, 1}});
       },
       "Reaction 1 has no reactants"},
      {"two species named alike",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         t.AssociationBuild("Assoc");
         e.SpeciesNameSet(1, "A");
       },
       "The name \"A\" is being used for both species 1 and species 2; species names must be unique"},
      {"a species without a name",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         t.AssociationBuild("Assoc");
         e.SpeciesNameSet(1, "");
       },
       "A default name for species 2 is missing; every species must have a name"},
      {"species 1 as a copy",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         t.AssociationBuild("Assoc");
         // The first index is the parameter and the second the species, so this marks the molar
         // mass of species 1 as a copy.
         e.working.velocityParams.calcType[0][0] = 10;
       },
       "Molecular parameters for species 1 cannot be specified as \"Calculate as copy\""},
      {"a kinetic model of more than 12 components",
       [](ModelStoreTest& t, ModelEditorModel& e) {
         t.TwoSpecies("Kinetic", {{-1, 1}});
         e.SpeciesCountSet(15);
         // A kinetic model skips the comparison of chosen and needed components, but not the limit
         // of 12. The 15 - 1 = 14 components are therefore refused with another message than in
         // the case without the kinetic mark.
         e.working.isKinetic = 1;
       },
       "You can't have more than 12 components, and this model has 14"},
      {"reactions that make no component",
       [](ModelStoreTest& t, ModelEditorModel&) {
         // A = B asks for equal masses and 2A = B for B twice as heavy as A, which no mass above 0
         // can satisfy. Two independent reactions among two species leave 2 - 2 = 0 components.
         t.TwoSpecies("Source", {{-1, 1}, {-2, 1}});
       },
       "Your reactions do not conserve mass"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    // The case before left its refused model in the editor. No discards it; a Yes would try to
    // store it, be refused again and keep NewModelSetup from succeeding.
    answerer_.nextMessageAnswer(PromptAnswer::No);
    ASSERT_TRUE(editor_->NewModelSetup());
    refusal.setup(*this, *editor_);
    // The file and the stored copy are captured after the setup and right before the store, so a
    // difference can come from the refused store alone.
    const std::string bytes = FileBytes(ModelFile());
    const ModelRecord stored = editor_->stored;
    EXPECT_FALSE(editor_->ModelStore());
    EXPECT_EQ(answerer_.messages().back().text, refusal.message);
    EXPECT_EQ(FileBytes(ModelFile()), bytes);
    EXPECT_TRUE(editor_->stored.IsEqual(stored));
    // The refused model is still a new one, neither entered in the list nor replaced by another.
    EXPECT_EQ(editor_->currentIndex, kModelIndexNew);
  }
}

TEST_F(ModelStoreTest, TheChecksAcceptWhatTheyMay) {
  // A name of 100 characters once its trailing blanks are gone, symbols that
  // only look like reserved ones, and M on the molar mass.
  const std::string name(100, 'n');
  AssociationBuild(name + "  ");
  // Reserved symbols are compared with regard to case: "KF" is not kf, and "t" is not T once the
  // blanks around it are gone.
  Velocity(*editor_, 1, "KF");
  Velocity(*editor_, 2, " t ");
  editor_->working.velocityParams.calcType[0][2] = 10;  // C's molar mass a copy of B's
  ASSERT_TRUE(editor_->ModelStore());
  ASSERT_GE(ListIndex(name), 0);
  // Selecting the model loads it from the file, so the checks below see what was written and not
  // what was typed.
  ASSERT_TRUE(editor_->ModelSelect(ListIndex(name)));
  EXPECT_EQ(editor_->working.velocityParams.symbols[2], "t");
  EXPECT_EQ(editor_->working.velocityParams.calcType[0][2], 11);

  // A kinetic model skips the component checks.
  ASSERT_TRUE(editor_->NewModelSetup());
  AssociationBuild("Kinetic");
  editor_->working.isKinetic = 1;
  // The same three components for three species and one reaction that are refused above as too
  // many. The kinetic mark alone makes the difference.
  editor_->working.componentCount = 3;
  editor_->working.componentSpecies[2] = 2;
  EXPECT_TRUE(editor_->ModelStore());
  EXPECT_GE(ListIndex("Kinetic"), 0);
}

TEST_F(ModelStoreTest, ANewModelIsRefusedWhenTheFileListsFiveHundred) {
  // The file is made of copies of the stored record, each with its own number and name.
  std::string text = FileBytes(ModelFile());
  const size_t start = text.find("*MODEL");
  ASSERT_NE(start, std::string::npos);
  // The file holds a single model, so everything from its first header to the end is that model's
  // record.
  const std::string record = text.substr(start);
  const std::string header = record.substr(0, record.find('\n'));
  // Counts from 2 because the record already in the file is the first of the 500.
  for (int i = 2; i <= kEditorMaxModels; ++i) {
    std::string copy = record;
    // The whole header line is replaced, since it carries the model number. The new number sets
    // the copy apart from the other models in the list.
    copy.replace(0, header.size(), "*MODEL" + std::to_string(i) + " New 0 0 0");
    const size_t quoted = copy.find("\"Other\"");
    ASSERT_NE(quoted, std::string::npos);
    // The 7 is the length of "Other" with its quotes, and "Alias" below has the same length. The
    // alternate name is emptied, so that the copies do not all share it.
    copy.replace(quoted, 7, "\"Model " + std::to_string(i) + "\"");
    const size_t alias = copy.find("\"Alias\"");
    if (alias != std::string::npos) copy.replace(alias, 7, "\"\"");
    text += "\n" + copy;
  }
  {
    // The inner block closes the stream at its end, so all the bytes are in the file before the
    // next editor reads it.
    std::ofstream out(ModelFile(), std::ios::binary | std::ios::trunc);
    out << text;
  }
  // A second editor over the same folder is needed because editor_ scanned the file before it was
  // rewritten and still lists one model.
  ModelEditorModel full(folder_.path().string());
  ASSERT_EQ(full.ModelListFill(), kModelListReady);
  ASSERT_EQ(full.Scan().list.size(), static_cast<size_t>(kEditorMaxModels));
  full.Start();
  // A valid model, 2A = B with a name of its own, so that the full list is the one reason left to
  // refuse it.
  full.working.name = "One too many";
  full.SpeciesCountSet(2);
  full.ReactionCountSet(1);
  int value = 0;
  full.StoichiometryEdit(0, 0, "-2", value);
  full.StoichiometryEdit(0, 1, "1", value);
  EXPECT_FALSE(full.ModelStore());
  EXPECT_EQ(answerer_.messages().back().text,
            "The maximum number of models, 500, have already been stored. You cannot store any more models.");

  // Editing a listed model is still stored.
  answerer_.nextMessageAnswer(PromptAnswer::No);
  // Index 499 is the last of the 500. The No above discards the refused model, which would
  // otherwise bar the way to another one.
  ASSERT_TRUE(full.ModelSelect(499));
  full.working.comments = "still stored";
  EXPECT_TRUE(full.ModelStore());
  // Looks in the file itself, as the answer of ModelStore alone does not prove that the change was
  // written.
  EXPECT_NE(FileBytes(ModelFile()).find("still stored"), std::string::npos);
}

}  // namespace
}  // namespace brunvel::testing
