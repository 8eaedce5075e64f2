// The model editor without windows: building, storing, reloading, renaming,
// copying, deleting and purging models in a real model file, and the question
// about unsaved changes.
#include <gtest/gtest.h>

#include <cstdio>

#include "models/model_file.h"
#include "models/model_record_io.h"
#include "tests/files/control/control_test_support.h"
#include "tests/support/files/model_test_records.h"
#include "tests/screens/models/model_editor_test_support.h"

namespace brunvel::testing {
namespace {

using ModelEditorModelTest = ModelEditorFixture;

ModelRecord ReadBack(const std::filesystem::path& file, const ModelListEntry& entry) {
  ModelRecord record;
  FILE* stream = std::fopen(file.c_str(), "rb");
  EXPECT_NE(stream, nullptr);
  EXPECT_EQ(ModelRecordRead(record, entry.start, kModelFileVersion, 1, stream), kModelReadDone);
  std::fclose(stream);
  return record;
}

TEST_F(ModelEditorModelTest, AnAssociationModelIsStoredAndReadsBackAsBuilt) {
  AssociationBuild("Association");
  EXPECT_EQ(editor_->working.reactionNames[0], "A + B = C");
  EXPECT_EQ(editor_->working.componentCount, 2);
  editor_->working.kineticValues[0][1][0] = 5e6;
  ModelRecord built = editor_->working;
  built.ReactionGroupsBuild();

  ASSERT_TRUE(editor_->ModelStore());
  EXPECT_EQ(editor_->currentIndex, kModelIndexNew);
  EXPECT_EQ(editor_->working.name, "");
  ASSERT_EQ(editor_->Scan().list.size(), 1u);
  const ModelRecord read = ReadBack(ModelFile(), editor_->Scan().list[0]);
  EXPECT_TRUE(read.IsEqual(built));
  EXPECT_EQ(read.status, kModelNew);

  ASSERT_TRUE(editor_->ModelSelect(0));
  EXPECT_EQ(editor_->currentIndex, 0);
  EXPECT_TRUE(editor_->working.IsEqual(built));
  EXPECT_TRUE(editor_->working.IsEqual(editor_->stored));
  // Nothing changed, so leaving asks nothing.
  const size_t asked = answerer_.messages().size();
  EXPECT_TRUE(editor_->Exit());
  EXPECT_EQ(answerer_.messages().size(), asked);
}

// A model whose file marks its velocity table as wrong (no extinction
// coefficient among its parameters): the box that announces the errors names
// them.
TEST_F(ModelEditorModelTest, AModelMarkedWithErrorsIsLoadedWithTheErrorsNamed) {
  editor_.reset();  // the editor opens the file as it is when it starts
  ModelRecord model = ControlTestModel("Marked", {"A", "B"}, {{{0, -2}, {1, 1}}}, {0}, {{4, "M"}, {30, "s"}});
  ModelFileWriteFlags flags;
  std::string error;
  int counter = 0;
  ASSERT_EQ(ModelFileWrite(&model, nullptr, ModelFile().string(), error, flags, nullptr, counter), kModelFileWriteDone)
      << error;
  editor_ = std::make_unique<ModelEditorModel>(folder_.path().string());
  ASSERT_EQ(editor_->ModelListFill(), kModelListReady);
  editor_->Start();
  const int index = ListIndex("Marked");
  ASSERT_GE(index, 0);
  const size_t before = answerer_.messages().size();
  ASSERT_TRUE(editor_->ModelSelect(index));
  std::string box;
  for (size_t i = before; i < answerer_.messages().size(); ++i)
    if (answerer_.messages()[i].text.starts_with("There are errors")) box = answerer_.messages()[i].text;
  EXPECT_EQ(box.rfind("There are errors in the sedimentation velocity part of this model:\n\n", 0), 0u) << box;
  EXPECT_NE(box.find("In the sedimentation velocity section of your model,\nyou must have extinction coefficient as one "
                     "of the parameters"),
            std::string::npos)
      << box;
}

TEST_F(ModelEditorModelTest, ARenamedModelIsStoredAsNewOrRenamedOrNotAtAll) {
  AssociationBuild("Dimer");
  ASSERT_TRUE(editor_->ModelStore());
  ASSERT_TRUE(editor_->ModelSelect(0));
  const int number = editor_->Scan().list[0].modelNumber;

  editor_->working.name = "Dimer two";
  answerer_.nextChoiceAnswer({0});  // "Store as new model"
  ASSERT_TRUE(editor_->ModelStore());
  EXPECT_EQ(answerer_.choices().back().caption, "Model name changed");
  ASSERT_EQ(editor_->Scan().list.size(), 2u);
  EXPECT_GE(ListIndex("Dimer"), 0);
  ASSERT_GE(ListIndex("Dimer two"), 0);
  EXPECT_NE(editor_->Scan().list[ListIndex("Dimer two")].modelNumber, number);

  ASSERT_TRUE(editor_->ModelSelect(ListIndex("Dimer")));
  editor_->working.name = "Renamed dimer";
  answerer_.nextChoiceAnswer({1});  // "Rename existing model"
  ASSERT_TRUE(editor_->ModelStore());
  EXPECT_EQ(ListIndex("Dimer"), -1);
  EXPECT_GE(ListIndex("Renamed dimer"), 0);
  EXPECT_EQ(editor_->Scan().list.size(), 2u);
  EXPECT_NE(FileBytes(ModelFile()).find("NameLink"), std::string::npos);

  ASSERT_TRUE(editor_->ModelSelect(ListIndex("Renamed dimer")));
  const int index = editor_->currentIndex;
  const std::string before = FileBytes(ModelFile());
  editor_->working.name = "Not stored";
  answerer_.nextChoiceAnswer({2});  // "Cancel"
  EXPECT_FALSE(editor_->ModelStore());
  EXPECT_EQ(FileBytes(ModelFile()), before);
  EXPECT_EQ(editor_->currentIndex, index);
  EXPECT_EQ(editor_->stored.name, "Renamed dimer");
}

TEST_F(ModelEditorModelTest, TheChosenModelIsLoadedEvenWhenStoringTheChangesMovedIt) {
  AssociationBuild("First");
  ASSERT_TRUE(editor_->ModelStore());
  AssociationBuild("Second");
  ASSERT_TRUE(editor_->ModelStore());
  ASSERT_TRUE(editor_->ModelSelect(ListIndex("First")));
  editor_->working.name = "First renamed";
  // Store the changes, as a rename: the renamed model moves to the end.
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  answerer_.nextChoiceAnswer({1});
  ASSERT_TRUE(editor_->ModelSelect(ListIndex("Second")));
  EXPECT_EQ(editor_->working.name, "Second");
  EXPECT_EQ(editor_->currentIndex, ListIndex("Second"));
  EXPECT_GE(ListIndex("First renamed"), 0);
}

// The STORE command keeps the model it wrote on screen, as read back from the
// file, so "Copy to new model" right after it copies that model.
TEST_F(ModelEditorModelTest, TheStoreCommandKeepsTheStoredModelToCopy) {
  AssociationBuild("Kept");
  ASSERT_TRUE(editor_->StoreAndKeep());
  EXPECT_EQ(editor_->currentIndex, ListIndex("Kept"));
  EXPECT_EQ(editor_->working.name, "Kept");
  EXPECT_TRUE(editor_->working.IsEqual(editor_->stored));
  editor_->CopyToNewModel();
  EXPECT_EQ(editor_->currentIndex, kModelIndexNew);
  EXPECT_EQ(editor_->working.speciesCount, 3);
  EXPECT_EQ(editor_->working.reactionNames[0], "A + B = C");
  // A refused store keeps the unnamed copy as it is.
  EXPECT_FALSE(editor_->StoreAndKeep());
  EXPECT_EQ(editor_->working.speciesCount, 3);
}

TEST_F(ModelEditorModelTest, CopyDeleteAndPurge) {
  AssociationBuild("Original");
  ASSERT_TRUE(editor_->ModelStore());
  ASSERT_TRUE(editor_->ModelSelect(0));
  editor_->CopyToNewModel();
  EXPECT_EQ(editor_->currentIndex, kModelIndexNew);
  EXPECT_EQ(editor_->working.name, "");
  EXPECT_EQ(editor_->working.reactionNames[0], "A + B = C");
  const size_t asked = answerer_.messages().size();
  EXPECT_TRUE(editor_->NewModelSetup());  // the copy counts as unchanged
  EXPECT_EQ(answerer_.messages().size(), asked);

  // Nothing to delete on a blank model, nor on an unsaved one.
  editor_->Delete();
  EXPECT_EQ(answerer_.messages().back().text, "There is no model to delete");
  editor_->working.comments = "typed";
  editor_->Delete();
  EXPECT_EQ(answerer_.messages().back().text,
            "This model has not been stored, and will not\nbe if you exit without saving the changes");
  answerer_.nextMessageAnswer(PromptAnswer::No);
  ASSERT_TRUE(editor_->NewModelSetup());

  // Two more instances of the original, then delete it.
  ASSERT_TRUE(editor_->ModelSelect(0));
  editor_->working.comments = "second";
  ASSERT_TRUE(editor_->ModelStore());
  ASSERT_TRUE(editor_->ModelSelect(0));
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  editor_->Delete();
  EXPECT_EQ(answerer_.messages().back().text, "OK to permanently delete the model Original?");
  EXPECT_TRUE(editor_->Scan().list.empty());
  EXPECT_EQ(editor_->currentIndex, kModelIndexNew);

  AssociationBuild("Kept");
  ASSERT_TRUE(editor_->ModelStore());
  const std::string before = FileBytes(ModelFile());
  answerer_.nextChoiceAnswer({1});
  editor_->Purge();
  EXPECT_EQ(answerer_.messages().back().text, "Model file was not changed");
  EXPECT_EQ(FileBytes(ModelFile()), before);

  answerer_.nextChoiceAnswer({0});
  editor_->Purge();
  // Three non-deleted instances met (two of Original, one of Kept); only Kept's stays.
  EXPECT_EQ(answerer_.messages().back().text,
            "    3 model instances\n    1 models written\n    3 model instances purged");
  ASSERT_EQ(editor_->Scan().list.size(), 1u);
  EXPECT_EQ(editor_->Scan().list[0].names[0], "Kept");
}

// A model of the file is changed and deleted in place, whether its record
// carries the date of the editor's store or none (the package import writes
// a model undated, and so does the journeys' kit): the model keeps its
// number, no second model of its name appears, and Delete removes it.
TEST_F(ModelEditorModelTest, AModelOfTheFileIsChangedAndDeletedInPlaceWithOrWithoutADate) {
  for (const bool dated : {true, false}) {
    SCOPED_TRACE(dated ? "stored by the editor" : "written undated");
    editor_.reset();
    std::filesystem::remove(ModelFile());
    editor_ = std::make_unique<ModelEditorModel>(folder_.path().string());
    if (dated) {
      ASSERT_EQ(editor_->ModelListFill(), kModelListReady);
      editor_->Start();
      AssociationBuild("Held");
      ASSERT_TRUE(editor_->ModelStore());
    } else {
      ModelRecord model = IdealSpeciesModelRecord("Held");
      ModelFileWriteFlags flags;
      std::string error;
      int counter = 0;
      ASSERT_EQ(ModelFileWrite(&model, nullptr, ModelFile().string(), error, flags, nullptr, counter),
                kModelFileWriteDone)
          << error;
      ASSERT_EQ(editor_->ModelListFill(), kModelListReady);
      editor_->Start();
    }
    ASSERT_EQ(editor_->Scan().list.size(), 1u);
    const int number = editor_->Scan().list[0].modelNumber;
    const size_t before = answerer_.messages().size();

    ASSERT_TRUE(editor_->ModelSelect(0));
    editor_->working.comments = "changed";
    ASSERT_TRUE(editor_->StoreAndKeep());
    ASSERT_EQ(editor_->Scan().list.size(), 1u) << "one model of the name";
    EXPECT_EQ(editor_->Scan().list[0].modelNumber, number);
    EXPECT_EQ(editor_->working.comments, "changed");

    answerer_.nextMessageAnswer(PromptAnswer::Yes);
    editor_->Delete();
    EXPECT_TRUE(editor_->Scan().list.empty());
    std::vector<std::string> told;
    for (size_t k = before; k < answerer_.messages().size(); ++k) told.push_back(answerer_.messages()[k].text);
    EXPECT_EQ(told, std::vector<std::string>{"OK to permanently delete the model Held?"});
    // The file read afresh holds no model, and its last record deletes the number the model had.
    editor_.reset();
    FILE* stream = std::fopen(ModelFile().c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    ModelFileScanResult scan;
    ModelFileScan(500, stream, true, scan);
    std::fclose(stream);
    EXPECT_TRUE(scan.list.empty());
    EXPECT_EQ(scan.highestNumber, number);
  }
}

TEST_F(ModelEditorModelTest, UnsavedChangesAreStoredDiscardedOrKept) {
  AssociationBuild("Changed");
  ASSERT_TRUE(editor_->ModelStore());
  ASSERT_TRUE(editor_->ModelSelect(0));
  editor_->working.comments = "edited";

  answerer_.nextMessageAnswer(PromptAnswer::Cancel);
  EXPECT_FALSE(editor_->NewModelSetup());
  EXPECT_EQ(answerer_.messages().back().text, "Do you want to store your changes to Changed?");
  EXPECT_EQ(editor_->working.comments, "edited");
  EXPECT_EQ(editor_->currentIndex, 0);
  answerer_.nextMessageAnswer(PromptAnswer::Cancel);
  EXPECT_FALSE(editor_->Exit());
  EXPECT_TRUE(editor_->ModelFileOpen());

  answerer_.nextMessageAnswer(PromptAnswer::No);
  ASSERT_TRUE(editor_->ModelSelect(0));
  EXPECT_EQ(editor_->working.comments, "");

  editor_->working.comments = "kept";
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  ASSERT_TRUE(editor_->NewModelSetup());
  EXPECT_EQ(editor_->currentIndex, kModelIndexNew);
  ASSERT_TRUE(editor_->ModelSelect(0));
  EXPECT_EQ(editor_->working.comments, "kept");
  EXPECT_EQ(editor_->working.status, kModelEdited);

  // A new model without a name cannot be stored: the question's Yes is refused
  // and the editor stays where it was.
  ASSERT_TRUE(editor_->NewModelSetup());
  editor_->working.comments = "no name";
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  EXPECT_EQ(editor_->ChangesStoreAsk(), kChangesStoreRefused);
  EXPECT_EQ(answerer_.messages().back().text, "You have to give the model a name of one or more non-blank characters");
  EXPECT_EQ(editor_->working.comments, "no name");
}

TEST_F(ModelEditorModelTest, ListItemsKeepFileOrderWithAlternatesBesideTheirModel) {
  AssociationBuild("First");
  editor_->working.alternateNames = {"One", "Uno"};
  ASSERT_TRUE(editor_->ModelStore());
  AssociationBuild("Second");
  ASSERT_TRUE(editor_->ModelStore());
  const std::vector<ModelListItem> items = editor_->ListItems();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, "First");
  EXPECT_TRUE(items[0].bold);
  EXPECT_EQ(items[1].text, "One (First)");
  EXPECT_EQ(items[1].itemData, 1);
  EXPECT_EQ(items[2].text, "Uno (First)");
  EXPECT_EQ(items[2].itemData, 2);
  EXPECT_FALSE(items[2].bold);
  EXPECT_EQ(items[3].text, "Second");
  EXPECT_EQ(items[3].itemData, 10);
}

// A delete is told by the window once its list shows the model gone
// (tests/ui/models), a store here.
TEST_F(ModelEditorModelTest, TheStarterIsToldAfterAStoreWithTheFileClosed) {
  std::vector<std::pair<int, int>> told;
  editor_->starterNotify = [&](int what, int index) {
    EXPECT_FALSE(editor_->ModelFileOpen());  // the starter may read the file meanwhile
    told.emplace_back(what, index);
  };
  AssociationBuild("Told");
  ASSERT_TRUE(editor_->ModelStore());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::make_pair(1, -1));
  EXPECT_TRUE(editor_->ModelFileOpen());
}

TEST_F(ModelEditorModelTest, AFailedWriteKeepsTheWorkingModelAndItsStoredCopy) {
  AssociationBuild("Unwritable");
  // A folder where the backup copy should go makes the rewrite fail.
  std::filesystem::create_directory(folder_ / "ModelInfo_previous.txt");
  const std::string bytes = FileBytes(ModelFile());
  const ModelRecord stored = editor_->stored;
  EXPECT_TRUE(editor_->ModelStore());
  EXPECT_NE(answerer_.messages().back().text.find("Error 1 writing model file"), std::string::npos);
  EXPECT_EQ(FileBytes(ModelFile()), bytes);
  EXPECT_EQ(editor_->working.name, "Unwritable");
  EXPECT_EQ(editor_->working.reactionNames[0], "A + B = C");
  EXPECT_TRUE(editor_->stored.IsEqual(stored));
  EXPECT_TRUE(editor_->Scan().list.empty());
}

}  // namespace
}  // namespace brunvel::testing
