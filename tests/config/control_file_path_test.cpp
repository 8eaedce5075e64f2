// Control-file path resolution and the header of the program's text files.
#include "config/control_file_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/file_header.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

class ControlFilePath : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = (dir_ / "Data").string();
    fs::create_directories(dir_ / "Data/Exp1");
    fs::create_directories(dir_ / "a/b");
  }

  testing::TempDir dir_;
  std::string root_;
  testing::ScriptedAnswerer answerer_;
  testing::ScopedCorePrompt prompt_{answerer_};
};

TEST_F(ControlFilePath, BareNamesLieBesideTheReferenceFile) {
  std::ofstream(dir_ / "a/b/run1.abc") << "x";
  std::string name = "run1";
  EXPECT_EQ(ControlFilePathResolve((dir_ / "a/b/old.abc").string(), root_, name), 0);
  EXPECT_EQ(name, (dir_ / "a/b/run1.abc").string());
  name = "run2";
  EXPECT_EQ(ControlFilePathResolve((dir_ / "a\\b\\old.abc").string(), root_, name), 1);
  EXPECT_EQ(name, (dir_ / "a/b/run2.abc").string());
  name = "run3.ABC";  // the extension is compared in exact case
  ControlFilePathResolve((dir_ / "a/b/old.abc").string(), root_, name);
  EXPECT_EQ(name, (dir_ / "a/b/run3.ABC.abc").string());
  EXPECT_TRUE(answerer_.messages().empty());
}

TEST_F(ControlFilePath, PartialPathsLieBelowTheDataRoot) {
  std::string name = "Exp1\\run1";
  EXPECT_EQ(ControlFilePathResolve("x", root_, name), 1);
  EXPECT_EQ(name, root_ + "/Exp1/run1.abc");
  EXPECT_TRUE(answerer_.messages().empty());

  name = "\\Exp1\\run1";
  EXPECT_EQ(ControlFilePathResolve("x", root_, name), 1);
  EXPECT_EQ(name, root_ + "/Exp1/run1.abc");
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text,
            "The partial path for a control file cannot begin with \"\\\"; it has been removed.\n"
            "The first part of the path in this case is the experiment folder.");
  EXPECT_EQ(answerer_.messages()[0].icon, PromptIcon::Warning);

  name = root_ + "/Exp1/run1.abc";  // already below the root; also absolute
  EXPECT_EQ(ControlFilePathResolve("x", root_, name), 1);
  EXPECT_EQ(name, root_ + "/Exp1/run1.abc");

  name = "NoSuchExp/run1";  // a missing folder cannot be examined
  EXPECT_EQ(ControlFilePathResolve("x", root_, name), -1);
  name = "D:\\Data\\Exp1\\run1.abc";  // a foreign drive path is never guessed
  EXPECT_EQ(ControlFilePathResolve("x", root_, name), -1);
  EXPECT_EQ(name, "D:/Data/Exp1/run1.abc");
}

TEST(FileHeader, LinesWithAndWithoutAStream) {
  std::vector<std::string> lines{"old"};
  FileHeaderWrite("/x/Model.txt", "model definitions", 7, nullptr, &lines);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("// File /x/Model.txt contains model definitions for Brunvel. Last modified ", 0), 0u);
  const std::string stamp = lines[0].substr(lines[0].rfind("modified ") + 9);
  ASSERT_EQ(stamp.size(), 20u);  // yyyy-mm-dd, two blanks, hh:mm:ss
  EXPECT_EQ(stamp.substr(10, 2), "  ");
  EXPECT_EQ(lines[1].rfind("// Written by Brunvel ", 0), 0u);
  EXPECT_NE(lines[1].find("; do not attempt to edit this file unless you know what you are doing"), std::string::npos);
  EXPECT_EQ(lines[2], "7");

  testing::TempDir dir;
  const std::string path = (dir / "h.txt").string();
  FILE* stream = std::fopen(path.c_str(), "w");
  ASSERT_NE(stream, nullptr);
  FileHeaderWrite("h.txt", "things", 12, stream, nullptr);
  std::fclose(stream);
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line.rfind("// File h.txt contains things for Brunvel.", 0), 0u);
  std::getline(in, line);
  EXPECT_EQ(line, lines[1]);
  std::getline(in, line);
  EXPECT_EQ(line, "12" + std::string(38, ' ') + "// version number of this file format");
}

}  // namespace
}  // namespace brunvel
