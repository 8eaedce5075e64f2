// Asking for missing folders, the export folder check, numbered file series,
// the sets offered per data set and binding a preference to other storage.
#include "config/directory_questions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/file_type_list.h"
#include "config/preference_binding.h"
#include "config/preference_table.h"
#include "files/numbered_files.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

class DirectoryQuestions : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  testing::ScriptedAnswerer answerer_;
  testing::ScopedCorePrompt prompt_{answerer_};
  std::string base_ = dir_.path().string();
};

TEST_F(DirectoryQuestions, CreateAskAsksOnlyForAMissingFolder) {
  int guard = 0;
  EXPECT_FALSE(DirectoryCreateAsk(&guard, base_, "new"));
  EXPECT_TRUE(answerer_.messages().empty());

  fs::create_directory(dir_ / "there");
  EXPECT_TRUE(DirectoryCreateAsk(nullptr, base_, "there"));
  EXPECT_TRUE(answerer_.messages().empty());

  answerer_.nextMessageAnswer(PromptAnswer::No);
  EXPECT_FALSE(DirectoryCreateAsk(nullptr, base_, "new"));
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text,
            "Directory new (i e, " + base_ + "/new) does not exist\n\nDo you want to create it?");
  EXPECT_FALSE(fs::exists(dir_ / "new"));

  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  EXPECT_TRUE(DirectoryCreateAsk(nullptr, "ignored", base_ + "/new"));
  EXPECT_EQ(answerer_.messages()[1].text, "Directory " + base_ + "/new does not exist\n\nDo you want to create it?");
  EXPECT_TRUE(fs::is_directory(dir_ / "new"));

  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  EXPECT_FALSE(DirectoryCreateAsk(nullptr, base_, "a/b"));  // one level only
  ASSERT_EQ(answerer_.messages().size(), 4u);
  EXPECT_EQ(answerer_.messages()[3].text.rfind("Error when attempting to create directory a/b: ", 0), 0u);
  EXPECT_EQ(answerer_.messages()[3].icon, PromptIcon::Error);
}

TEST_F(DirectoryQuestions, OutputDirectoryCheckCodes) {
  fs::create_directory(dir_ / "out");
  EXPECT_EQ(OutputDirectoryCheck(false, "out", base_ + "/out"), kOutputFolderUse);
  EXPECT_TRUE(answerer_.messages().empty());
  answerer_.nextMessageAnswer(PromptAnswer::No);
  EXPECT_EQ(OutputDirectoryCheck(true, "out", base_ + "/out"), kOutputFolderDeclined);
  EXPECT_EQ(answerer_.messages()[0].text,
            "Directory out (i e, " + base_ + "/out) already exists\n\nDo you want to use it, possibly overwriting "
            "files already in it?");
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  EXPECT_EQ(OutputDirectoryCheck(true, "out", base_ + "/out"), kOutputFolderUse);
  // The scan-file export's question also offers "Yes for all", in a box of
  // its own with the full path on a line of its own.
  promptServices().choice = [this](const ChoiceRequest& request) { return answerer_.answerChoice(request); };
  for (const auto& [button, code] : {std::pair{0, kOutputFolderUse}, std::pair{1, kOutputFolderUseForAll},
                                     std::pair{2, kOutputFolderDeclined}}) {
    answerer_.nextChoiceAnswer({button, -1, -1});
    EXPECT_EQ(OutputDirectoryCheck(true, "out", base_ + "/out", true), code) << button;
    ASSERT_FALSE(answerer_.choices().empty());
    const ChoiceRequest asked = answerer_.choices().back();
    EXPECT_EQ(asked.caption, "Output directory for scan files");
    EXPECT_EQ(asked.texts,
              (std::vector<std::string>{"Directory out already exists", " (i e, " + base_ + "/out)",
                                        "Do you want to use it, possibly overwriting files already in it?"}));
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Yes", "Yes for all", "No"}));
  }

  std::ofstream(dir_ / "file") << "x";
  EXPECT_EQ(OutputDirectoryCheck(false, base_ + "/file", base_ + "/file"), kOutputFolderIsFile);
  EXPECT_EQ(answerer_.messages().back().text,
            "A file " + base_ + "/file already exists,\nso you cannot have a directory with the same name.");
  EXPECT_EQ(OutputDirectoryCheck(false, "made", base_ + "/made"), kOutputFolderCreated);
  EXPECT_TRUE(fs::is_directory(dir_ / "made"));
  EXPECT_EQ(OutputDirectoryCheck(false, "x/y", base_ + "/x/y"), kOutputFolderCreateFailed);
}

TEST_F(DirectoryQuestions, NumberedFileRanges) {
  int32_t first = 0;
  int32_t last = 0;
  NumberedFileRangeFind(base_ + "/", "run", ".R07", first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, -1);
  std::ofstream(dir_ / "run.R99") << "x";
  NumberedFileRangeFind(base_ + "/", "run", ".R07", first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, -1);
  std::ofstream(dir_ / "run.R03") << "x";
  std::ofstream(dir_ / "run.R07") << "x";
  fs::remove(dir_ / "run.R99");
  NumberedFileRangeFind(base_ + "/", "run", ".R07", first, last);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 7);
  fs::remove(dir_ / "run.R07");
  NumberedFileRangeFind(base_ + "/", "run", ".R07", first, last);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 3);
}

TEST(FileTypeList, SetsOfferedPerDataSet) {
  std::vector<std::shared_ptr<CFileInfo>> sets;
  for (int32_t mask : {1 << 5, 1 << 2}) {
    auto set = std::make_shared<CFileInfo>();
    set->NameSet("00001.RA1");
    set->TypeSet(1);
    set->ScanRangeSet(mask == 1 << 5 ? 3 : 8, 20);
    set->dataSetMask = mask;
    sets.push_back(set);
  }
  RunFileList list{{"old", nullptr}};
  EXPECT_EQ(FileTypeComboFill(list, -1, sets), 2);
  EXPECT_EQ(list[0].text, "00003.RA1");
  EXPECT_EQ(list[1].text, "00008.RA1");
  EXPECT_EQ(FileTypeComboFill(list, 5, sets), 1);
  EXPECT_EQ(list[0].record, sets[0]);
  EXPECT_EQ(FileTypeComboFill(list, 7, {}), 0);
  EXPECT_TRUE(list.empty());
}

TEST(PreferenceBinding, BindsByExactNameOnly) {
  PreferenceTableInit();
  PreferenceRecord* record = PreferenceRecordFind(PreferencesTable, "WDAradii");
  ASSERT_NE(record, nullptr);
  void* const original = record->variable;
  double buffer[60] = {};
  PreferenceVariableBind("WDAradii", buffer);
  EXPECT_EQ(record->variable, buffer);
  PreferenceVariableBind("wdaradii", nullptr);  // another name: nothing changes
  EXPECT_EQ(record->variable, buffer);
  PreferenceVariableBind("WDAradii", original);
  EXPECT_EQ(record->variable, original);
}

}  // namespace
}  // namespace brunvel
