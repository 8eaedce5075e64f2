// The experiment lists of a data directory: its folders, but the program's
// own model folder.
#include "config/experiment_folder_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "config/preference_set.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const RunFileList& list) {
  std::set<std::string> names;
  for (const RunFileListEntry& entry : list) names.insert(entry.text);
  return names;
}

TEST(ExperimentFolderNames, TheModelFolderIsNoExperimentWhereverItsPathLeads) {
  testing::TempDir dir;
  const fs::path data = dir / "Brunvel";
  for (const char* folder : {"Exp1/121726/110000", "Exp2", "ModelEditor", "Models elsewhere"})
    fs::create_directories(data / folder);
  std::ofstream(data / "ModelEditor" / "ModelInfo.txt") << "models\n";
  std::ofstream(data / "notes.txt") << "a file is no folder\n";
  const RunFileFilter folders(4, thePreferences.validNamePattern);

  RunFileList list;
  EXPECT_EQ(ExperimentFolderNamesList(data.string(), folders, (data / "ModelEditor").string(), list), 3);
  EXPECT_EQ(Names(list), (std::set<std::string>{"Exp1", "Exp2", "Models elsewhere"}));
  // The same folder named through a link or with a trailing "/.".
  fs::create_directory_symlink(data / "ModelEditor", dir / "models");
  for (const fs::path& model : {dir / "models", data / "ModelEditor" / "."}) {
    list.clear();
    ExperimentFolderNamesList(data.string(), folders, model.string(), list);
    EXPECT_EQ(Names(list).count("ModelEditor"), 0u) << model;
  }
  // A model folder outside the data directory, or none: every folder is listed.
  for (const std::string& model : {(dir / "elsewhere").string(), std::string()}) {
    list = {{"kept", nullptr}};
    EXPECT_EQ(ExperimentFolderNamesList(data.string(), folders, model, list), 4) << model;
    EXPECT_EQ(list.size(), 5u);
  }
}

}  // namespace
}  // namespace brunvel
