// The model file as a whole: storing, editing, deleting, purging and linking
// names through the rewrite, the scan's list and name table, the backup, and
// two programs storing at the same time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/data/services/prompt_services.h"
#include "models/model_file.h"
#include "models/model_file_lines.h"
#include "models/model_file_location.h"
#include "models/model_record_io.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/scoped_table.h"
#include "util/program_texts.h"
#include "util/tracked_files.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

// Stores models in a real file in a private directory and checks what a scan, a record read or the
// raw text then shows. Most tests go round the same loop: Store rewrites the file, Scan lists the
// current models, and ReadCurrent fetches a record through a list entry. Messages are collected by
// the hook and answered Ok. counter_ is handed to each write made through the fixture. Further
// down, a derived fixture writes files of older versions and runs the conversion on them.
class ModelFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() / ("brunvel-models-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    path_ = (directory_ / kModelFileName).string();
    promptServices().message = [this](const PromptRequest& request) {
      messages_.push_back(request.text);
      return PromptAnswer::Ok;
    };
  }
  void TearDown() override { fs::remove_all(directory_); }

  static ModelRecord Model(const std::string& name) { return testing::DimerModelRecord(name); }

  // Stores as the editor does, dating each store.
  int Store(ModelRecord record, ModelFileWriteFlags flags = {}) {
    // The flags arrive as a copy, so counts that the write puts into them are lost to the caller.
    // A test that needs them, such as the purge, calls ModelFileWrite itself.
    flags.updateDate = true;
    std::string error;
    return ModelFileWrite(&record, nullptr, path_, error, flags, nullptr, counter_);
  }

  ModelFileScanResult Scan() {
    ModelFileScanResult result;
    FILE* stream = std::fopen(path_.c_str(), "rb");
    // The function returns a value, which rules out the ASSERT macros; hence the check followed by
    // an explicit test for null.
    EXPECT_NE(stream, nullptr);
    if (stream != nullptr) {
      ModelFileScan(500, stream, true, result);
      std::fclose(stream);
    }
    return result;
  }

  // The entry's start is a position in the file as it was scanned. A store rewrites the file, so
  // scan again before using entries after one.
  ModelRecord ReadCurrent(const ModelListEntry& entry, int version = kModelFileVersion) {
    ModelRecord record;
    FILE* stream = std::fopen(path_.c_str(), "rb");
    EXPECT_EQ(ModelRecordRead(record, entry.start, version, 1, stream), kModelReadDone);
    std::fclose(stream);
    return record;
  }

  // A file that cannot be opened gives an empty string, not a failure.
  std::string Text(const std::string& file) {
    std::ifstream in(directory_ / file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path directory_;
  std::string path_;
  int counter_ = 0;
  std::vector<std::string> messages_;
  testing::ScopedTable<PromptServices> prompts_{promptServices()};
};

TEST_F(ModelFileTest, StoreEditDeleteAndPurge) {
  ASSERT_EQ(Store(Model("dimer")), kModelFileWriteDone);
  ASSERT_EQ(Store(Model("trimer")), kModelFileWriteDone);
  ModelFileScanResult scan = Scan();
  EXPECT_EQ(scan.version, 16);
  ASSERT_EQ(scan.list.size(), 2u);
  EXPECT_EQ(scan.list[0].modelNumber, 1);
  EXPECT_EQ(scan.list[1].modelNumber, 2);
  EXPECT_EQ(scan.highestNumber, 2);

  // The record read back carries model number 1, which makes the next store a further instance of
  // that model instead of a new one.
  ModelRecord edited = ReadCurrent(scan.list[0]);
  edited.comments = "second instance";
  ASSERT_EQ(Store(edited), kModelFileWriteDone);
  edited.comments = "third instance";
  ASSERT_EQ(Store(edited), kModelFileWriteDone);
  scan = Scan();
  // Four stores, but two entries: the list has one per model, pointing at the latest instance.
  ASSERT_EQ(scan.list.size(), 2u);
  EXPECT_EQ(ReadCurrent(scan.list[0]).comments, "third instance");
  EXPECT_EQ(ReadCurrent(scan.list[0]).status, kModelEdited);
  // The backup is the file as it stood before the last store, so it ends with the second instance
  // and not the third.
  EXPECT_NE(Text("ModelInfo_previous.txt").find("second instance"), std::string::npos);

  ModelRecord trimer = ReadCurrent(scan.list[1]);
  ModelFileWriteFlags deleting;
  deleting.deleting = true;
  ASSERT_EQ(Store(trimer, deleting), kModelFileWriteDone);
  // Deleting is a store too. The model leaves the list and the name table, while its records stay
  // in the file until a purge.
  scan = Scan();
  ASSERT_EQ(scan.list.size(), 1u);
  EXPECT_EQ(scan.names.count("trimer"), 0u);

  ModelFileWriteFlags purging;
  purging.purging = true;
  // The list tells the purge what to keep, so it must come from a scan made after the deletion.
  purging.purgeList = scan.list;
  std::string error;
  ASSERT_EQ(ModelFileWrite(nullptr, nullptr, path_, error, purging, nullptr, counter_), kModelFileWriteDone);
  // Five stores came before: two new models, two edits and one deletion. One instance is written
  // and the other four are counted as purged.
  EXPECT_EQ(purging.written, 1);
  EXPECT_EQ(purging.examined, 4);
  EXPECT_EQ(purging.purged, 4);
  scan = Scan();
  ASSERT_EQ(scan.list.size(), 1u);
  EXPECT_EQ(ReadCurrent(scan.list[0]).comments, "third instance");
}

// The editor keeps the model file open through the tracked-file registry and
// hands that stream to the store, which closes it: closed there too, so the
// next open of the file is not logged as a second open.
TEST_F(ModelFileTest, TheEditorsOpenStreamIsClosedThroughTheRegistry) {
  ASSERT_EQ(Store(Model("Dimer")), kModelFileWriteDone);
  FILE* log = std::tmpfile();
  SessionLogStreamSet(log);
  FILE* open = nullptr;
  ASSERT_EQ(FileOpen(open, path_.c_str(), "rb"), 0);
  ModelRecord record = Model("Trimer");
  ModelFileWriteFlags flags;
  std::string error;
  // The write receives the address of the stream pointer, closes the stream and sets the pointer
  // to null, so the caller must not close it again.
  ASSERT_EQ(ModelFileWrite(&record, &open, path_, error, flags, nullptr, counter_), kModelFileWriteDone) << error;
  EXPECT_EQ(open, nullptr);
  FILE* again = nullptr;
  ASSERT_EQ(FileOpen(again, path_.c_str(), "rb"), 0);
  FileClose(again);
  // The log is detached before it is read and closed, so nothing more is written to a stream that
  // is going away.
  SessionLogStreamSet(nullptr);
  std::rewind(log);
  char line[512];
  std::string logged;
  while (std::fgets(line, sizeof line, log) != nullptr) logged += line;
  std::fclose(log);
  EXPECT_EQ(logged.find("already open"), std::string::npos) << logged;
}

// The number of lines is fixed at 23 however few events there were. The third line is a blank
// separator, so the search for entries starts after it.
TEST_F(ModelFileTest, TheEventLogHasTwentyThreeLines) {
  ASSERT_EQ(Store(Model("dimer")), kModelFileWriteDone);
  ASSERT_EQ(Store(Model("trimer")), kModelFileWriteDone);
  const std::vector<std::string> lines = ModelFileLogLines();
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_NE(lines[0].find("  Started "), std::string::npos);
  EXPECT_TRUE(lines[2].empty());
  EXPECT_NE(
      std::count_if(lines.begin() + 3, lines.end(),
                    [](const std::string& line) { return line.find(" 5      0      0 \"") != std::string::npos; }),
      0);
}

TEST_F(ModelFileTest, AFailedBackupStopsTheStoreAndCopiesTheLog) {
  ASSERT_EQ(Store(Model("dimer")), kModelFileWriteDone);
  const std::string before = Text(kModelFileName);
  // The backup's name must be free before a folder can be made there; creating the folder over an
  // ordinary file would fail.
  fs::remove(directory_ / "ModelInfo_previous.txt");
  // A folder that is not empty cannot be replaced by a file, so the backup copy fails while the
  // model file itself is still writable.
  fs::create_directories(directory_ / "ModelInfo_previous.txt" / "blocked");
  std::string clipboard;
  auto saved = ModelFileClipboardWriter();
  // The writer is shared by the whole process and this one captures a local string, so the saved
  // writer goes back right after the call.
  ModelFileClipboardWriter() = [&](const std::string& text) {
    clipboard = text;
    return true;
  };
  ModelRecord record = Model("trimer");
  ModelFileWriteFlags flags;
  std::string error;
  EXPECT_EQ(ModelFileWrite(&record, nullptr, path_, error, flags, nullptr, counter_), kModelFileWriteBackupFailed);
  ModelFileClipboardWriter() = saved;
  EXPECT_EQ(error.rfind("Error 1 writing model file: copy of ", 0), 0u) << error;
  // The expected ending is 24 characters long, counting its line break.
  EXPECT_EQ(error.substr(error.size() - 24), "\nLog copied to clipboard");
  EXPECT_EQ(std::count(clipboard.begin(), clipboard.end(), '\n'), 23);
  // The backup comes before any change, so its failure leaves the model file as it was, and no
  // temporary file remains beside it.
  EXPECT_EQ(Text(kModelFileName), before);
  for (const auto& entry : fs::directory_iterator(directory_))
    EXPECT_EQ(entry.path().filename().string().rfind("ModelEdit.tmp", 0), std::string::npos);
}

// Renaming with nameLink gives the model a new number, 2, and leaves a header under number 1 that
// links 1 to 2. A scan then lists the model once, under the new number.
TEST_F(ModelFileTest, NameLinkRetiresTheOldNumber) {
  ASSERT_EQ(Store(Model("monomer")), kModelFileWriteDone);
  ModelRecord record = ReadCurrent(Scan().list[0]);
  record.storedDate = {};
  record.name = "monomer renamed";
  ModelFileWriteFlags flags;
  flags.nameLink = true;
  ASSERT_EQ(Store(record, flags), kModelFileWriteDone);
  const ModelFileScanResult scan = Scan();
  ASSERT_EQ(scan.list.size(), 1u);
  EXPECT_EQ(scan.list[0].modelNumber, 2);
  EXPECT_NE(Text(kModelFileName).find("*MODEL001   NameLink      1      2      0"), std::string::npos);
}

TEST_F(ModelFileTest, NamesInUseAndAliases) {
  ModelRecord first = Model("A + B");
  first.alternateNames[0] = "binding";
  ASSERT_EQ(Store(first), kModelFileWriteDone);
  const ModelFileScanResult scan = Scan();
  // Names are compared after normalising, so "A+B" collides with the stored "A + B". The alias
  // collides as well, with a message of its own.
  EXPECT_TRUE(ModelNameInUseCheck(scan, 2, 0, "A+B"));
  EXPECT_TRUE(ModelNameInUseCheck(scan, 2, 0, "binding"));
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(
      messages_[1],
      "The name \"binding\" is already in use as an alias for model \"A + B\".\n\nThe model has not been changed.");
  // The same alias is free when asked for with 1 and 1: a model does not clash with its own name.
  EXPECT_FALSE(ModelNameInUseCheck(scan, 1, 1, "binding"));
  EXPECT_FALSE(ModelNameInUseCheck(scan, 2, 0, "other"));
  // Outer spaces go, runs of spaces shrink to one, and those around the plus sign disappear.
  EXPECT_EQ(ModelNameNormalise("  two  words + x "), "two words+x");
}

// A store rewrites the file around records it cannot interpret, so these have to be copied as
// text; otherwise storing one model would destroy another.
TEST_F(ModelFileTest, AnUnreadableRecordIsKeptLineForLine) {
  ASSERT_EQ(Store(Model("good")), kModelFileWriteDone);
  std::ofstream(path_, std::ios::app) << "\n*MODEL005        New     -1     -1     -1---\n\"broken\" \"\" \"\"\n\"\"\n"
                                         "2020-1-1  00:00:00\n  1 999   2   0   1   0\n";
  ASSERT_EQ(Store(Model("later")), kModelFileWriteDone);
  const std::string text = Text(kModelFileName);
  EXPECT_NE(text.find("\"broken\" \"\" \"\"\n\"\"\n2020-1-1  00:00:00\n  1 999   2   0   1   0\n"), std::string::npos);
  const ModelFileScanResult scan = Scan();
  ASSERT_EQ(scan.list.size(), 3u);
  // The unreadable record still counts through its header: number 5 is taken, so the later model
  // becomes 6.
  EXPECT_EQ(scan.list[2].modelNumber, 6);
}

// The result is the number of fields read before the first one that fails. 20000000 is the largest
// model number accepted; one more gives 0. The word is cut at 19 characters, and its remaining
// letters then stand where the first link should be, so that line stops at two fields. A link too
// large for an int stops the reading after the links before it.
TEST(ModelHeaderParse, NumbersAreBoundedWhenRead) {
  const struct {
    const char* line;
    int fields, number;
    const char* word;
    std::array<int, 3> links;
  } cases[] = {
      {"*MODEL007        Edited     -1     -1     -1-----", 5, 7, "Edited", {-1, -1, -1}},
      {"*MODEL001   NameLink      1      2      0", 5, 1, "NameLink", {1, 2, 0}},
      {"*MODEL20000000 New 0 0 0", 5, 20000000, "New", {0, 0, 0}},
      {"*MODEL20000001 New 0 0 0", 0, 9, "", {9, 9, 9}},
      {"*MODEL99999999 New 0 0 0", 0, 9, "", {9, 9, 9}},
      {"*MODEL99999999999999999999 New", 0, 9, "", {9, 9, 9}},
      {"*MODEL-3 New 0 0 0", 0, 9, "", {9, 9, 9}},
      {"*MODEL5", 1, 5, "", {9, 9, 9}},
      {"*MODEL5 ABCDEFGHIJKLMNOPQRSTUVW 1 2 3", 2, 5, "ABCDEFGHIJKLMNOPQRS", {9, 9, 9}},
      {"*MODEL5 New 1 99999999999 3", 3, 5, "New", {1, 9, 9}},
      {"*MODEL5 New 1 2 -2147483648", 5, 5, "New", {1, 2, INT32_MIN}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ModelHeaderFields header;
    // The nines are markers: a 9 left after the call shows that the parser did not touch that
    // field.
    header.number = 9;
    header.links = {9, 9, 9};
    EXPECT_EQ(ModelHeaderParse(c.line, header), c.fields);
    EXPECT_EQ(header.number, c.number);
    EXPECT_EQ(header.word, c.word);
    EXPECT_EQ(header.links, c.links);
  }
}

// A header with a number no model file holds (as a package's model entry may
// carry) is not taken as that number; the record is reported unreadable.
TEST_F(ModelFileTest, AHugeModelNumberIsNotTaken) {
  ASSERT_EQ(Store(Model("good")), kModelFileWriteDone);
  std::string text = Text(kModelFileName);
  const size_t header = text.find("*MODEL001");
  ASSERT_NE(header, std::string::npos);
  // The old header text is nine characters long, so just the number changes and the rest of the
  // record stays intact.
  text.replace(header, 9, "*MODEL99999999");
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
  const ModelFileScanResult scan = Scan();
  ASSERT_EQ(scan.list.size(), 1u);
  // The entry is still listed, but with number 0, so it cannot push up the number given to the
  // next new model.
  EXPECT_EQ(scan.list[0].modelNumber, 0);
  EXPECT_EQ(scan.highestNumber, 0);
  for (const auto& [name, key] : scan.names) EXPECT_LT(key, 100) << name;
  ModelRecord record;
  FILE* stream = std::fopen(path_.c_str(), "rb");
  std::vector<std::string> problems;
  EXPECT_NE(ModelRecordRead(record, scan.list[0].start, kModelFileVersion, 1, stream, {&problems}), kModelReadDone);
  std::fclose(stream);
}

// The backup is written whole as well: a leftover of a backup copy that was
// killed goes at the next store.
TEST_F(ModelFileTest, TheBackupIsWrittenWhole) {
  ASSERT_EQ(Store(Model("dimer")), kModelFileWriteDone);
  const fs::path leftover = directory_ / ".ModelInfo_previous.txt.Ab12Cd";
  std::ofstream(leftover) << "half a back";
  // Dates the leftover five minutes back, so it is plainly old when the next store meets it. The
  // test says nothing about a fresh one, which might belong to a copy still running.
  fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  ASSERT_EQ(Store(Model("trimer")), kModelFileWriteDone);
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_EQ(Scan().list.size(), 2u);
  // The second store's backup holds the file with the first model in it, under its proper name.
  EXPECT_NE(Text("ModelInfo_previous.txt").find("dimer"), std::string::npos);
}

TEST_F(ModelFileTest, ARefusedModelLeavesTheFileAlone) {
  ASSERT_EQ(Store(Model("good")), kModelFileWriteDone);
  const std::string before = Text(kModelFileName);
  ModelRecord dependent = Model("dependent");
  dependent.reactionCount = 2;
  // The second reaction repeats the first, so the two are linearly dependent and the model is
  // refused before anything is written.
  dependent.stoichiometry[1] = dependent.stoichiometry[0];
  EXPECT_EQ(Store(dependent), kModelFileWriteRefused);
  EXPECT_EQ(Text(kModelFileName), before);
}

// Four child processes store five models each on top of the first, so 1 + 4 * 5 = 21 must survive.
// A store that read the file before another's rewrite and wrote after it would lose a model.
TEST_F(ModelFileTest, TwoProgramsStoringAtOnceKeepBothModels) {
  ASSERT_EQ(Store(Model("first")), kModelFileWriteDone);
  std::vector<pid_t> children;
  for (int child = 0; child < 4; ++child) {
    const pid_t pid = fork();
    if (pid == 0) {
      int counter = 0;
      bool ok = true;
      for (int i = 0; i < 5; ++i) {
        ModelRecord record = Model("child " + std::to_string(child) + " model " + std::to_string(i));
        ModelFileWriteFlags flags;
        std::string error;
        // After a failed store the && skips the remaining ones, and the exit status reports it to
        // the parent.
        ok = ok && ModelFileWrite(&record, nullptr, path_, error, flags, nullptr, counter) == kModelFileWriteDone;
      }
      // Leaves without returning into the test framework; otherwise the child would run TearDown
      // and delete the directory the others are using.
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  // All children must have ended before the scan, or it could count a file still being added to.
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const ModelFileScanResult scan = Scan();
  EXPECT_EQ(scan.list.size(), 21u);
  std::set<int> numbers;
  for (const ModelListEntry& entry : scan.list) numbers.insert(entry.modelNumber);
  // A set drops repeats, so 21 distinct numbers show that no two processes gave out the same one.
  EXPECT_EQ(numbers.size(), 21u);
}

}  // namespace
}  // namespace brunvel

namespace brunvel {
namespace {

// A version-v file holding A + B = C twice under one name and once under another.
std::string OldFile(int v) {
  // Later versions add parts to the text, which the conditions below switch on by version. The
  // three models differ in name alone, so the repeated name is a true duplicate.
  std::string text = "// ModelInfo.txt\n" + std::to_string(v) + "   // version number of this file format\n";
  const char* names[] = {"twice", "twice", "once"};
  for (int i = 0; i < 3; ++i) {
    text += "\n";
    // Versions from 13 on have numbered headers, 4 to 12 a bare marker, and older ones nothing, so
    // there a blank line is all that precedes a record.
    if (v >= 13)
      text += "*MODEL00" + std::to_string(i + 1) + "        New     -1     -1     -1---\n";
    else if (v >= 4)
      text += "*MODEL\n";
    text += std::string("\"") + names[i] + "\" \"\" \"\"\n";
    if (v >= 13) text += "\"\"\n";
    text += "2021-6-30  12:34:56\n";
    // From version 4 on the counts line has six values and a further line follows it; before that,
    // four values have to do.
    text += v >= 4 ? "  1   2   1   0   1   5\n  1\n" : "  1   2   1 1\n";
    text += "\"A\"\n\"B\"\n";
    text += v >= 5 ? "\"r\"    1    3\n" : "\"r\"\n";
    text += "  -2   1\n// Kinetic parameters\n0 0 1 0\n0 0 1 0\n0 0 1 0\n";
    text += "// Parameter names\n\"molar mass\" \"MW\" \"M\"\n4 1\n// Molecular\n0 0 0 0 1 1 0 1\n1 0 0 0 1 2 0 1\n";
    if (v >= 9) text += "// Independent\n\n// Dependent parameters for x run (0,0)\n";
    if (v >= 10) text += "   // non-zero values are errors in the above model\n";
    if (v >= 6) text += "0 0\n";
    if (v >= 5)
      text +=
          "// Equilibrium information\nCons 1 1 2\nRxn  1 Species  2 1 |   2 -1\ndc  1/  1 1 0 |   0 0\ndc  2/  1 2 1 "
          "|   1 0\n";
  }
  return text;
}

// Update writes a file of the given version, scans it and runs the conversion, with the given
// answer to the OK/Cancel question. The resulting scan is kept in scan_ so that tests can inspect
// it beside the files and messages.
class ModelFileVersionTest : public ModelFileTest {
 protected:
  bool Update(int v, PromptAnswer answer) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the file is opened for reading.
    std::ofstream(path_) << OldFile(v);
    promptServices().message = [this, answer](const PromptRequest& request) {
      messages_.push_back(request.text);
      return request.buttons == PromptButtons::OkCancel ? answer : PromptAnswer::Ok;
    };
    // The update closes the stream and opens the new file through the
    // tracked-file registry, so the test's stream goes through it as well.
    FILE* stream = nullptr;
    FileOpen(stream, path_.c_str(), "rb");
    ModelFileScanResult scan;
    ModelFileScan(500, stream, false, scan);
    const bool result = ModelFileVersionUpdate(scan, path_, stream);
    // Closes whichever stream the conversion left, the original one if it was declined.
    FileClose(stream);
    scan_ = scan;
    return result;
  }
  ModelFileScanResult scan_;
};

// Version 14 gets two copies of the old file, both identical to it, and the closing message names
// the second as the one to go back to.
TEST_F(ModelFileVersionTest, VersionFourteenKeepsTwoCopies) {
  ASSERT_TRUE(Update(14, PromptAnswer::Ok));
  EXPECT_EQ(scan_.version, 16);
  ASSERT_EQ(scan_.list.size(), 2u);
  EXPECT_EQ(Text("ModelInfo_previous.txt"), OldFile(14));
  EXPECT_EQ(Text("ModelInfo_v14.txt"), OldFile(14));
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0], "Your ModelInfo.txt file is version 14; you need to update it to version 16\n\nDo so now?");
  EXPECT_EQ(messages_[1],
            "The model file before conversion is in ModelInfo_previous.txt.\n\nAnother copy of the model "
            "file before conversion is in ModelInfo_v14.txt.\n\nIf you need to use a Brunvel version "
            "earlier than " +
                VersionNumberText(0) + ", rename ModelInfo.txt, then copy ModelInfo_v14.txt to ModelInfo.txt.");
}

TEST_F(ModelFileVersionTest, VersionFourteenNamesNoSecondCopyThatCouldNotBeMade) {
  fs::create_directory(directory_ / "ModelInfo_v14.txt");  // the copy's name is taken by a folder
  // The conversion goes ahead without the second copy, and the message then leaves out that copy
  // and the advice to rename it, since following it would fail.
  ASSERT_TRUE(Update(14, PromptAnswer::Ok));
  EXPECT_EQ(scan_.version, 16);
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[1], "The model file before conversion is in ModelInfo_previous.txt.");
}

TEST_F(ModelFileVersionTest, DuplicatesOfOldFilesAreDropped) {
  // The versions cover the three header styles: none for 2 and 3, a bare marker for 4, 8 and 12.
  // Each pass overwrites the file of the one before.
  for (int v : {2, 3, 4, 8, 12}) {
    messages_.clear();
    ASSERT_TRUE(Update(v, PromptAnswer::Ok)) << v;
    EXPECT_EQ(scan_.version, 16);
    // Of the two equal "twice" records one is dropped, which is the 1 announced in the question.
    ASSERT_EQ(scan_.list.size(), 2u) << v;
    EXPECT_EQ(scan_.list[0].names[0], "twice");
    EXPECT_EQ(scan_.list[1].names[0], "once");
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_NE(messages_[0].find("Note that 1 model(s) with duplicate names will be deleted"), std::string::npos);
    // The closing message ends in a full stop for version 12 but not for 2, 3, 4 and 8. None of
    // them gets a copy named after its version, unlike 14.
    const bool stop = messages_[1].back() == '.';
    EXPECT_EQ(stop, v >= 12) << v;
    EXPECT_FALSE(fs::exists(directory_ / ("ModelInfo_v" + std::to_string(v) + ".txt")));
  }
}

TEST_F(ModelFileVersionTest, CurrentFilesAskNothingAndDecliningChangesNothing) {
  // True means the file can be used: version 15 passes without a question, while declining for 13
  // returns false and leaves the file as it was.
  EXPECT_TRUE(Update(15, PromptAnswer::Ok));
  EXPECT_TRUE(messages_.empty());
  EXPECT_FALSE(Update(13, PromptAnswer::Cancel));
  EXPECT_EQ(Text(kModelFileName), OldFile(13));
}

TEST_F(ModelFileTest, LocateCreatesAnEmptyFileOnRequest) {
  std::string directory = directory_.string();
  std::string path;
  FILE* stream = nullptr;
  // Agrees to the offer to create a file; the fixture's own hook would answer Ok to it.
  promptServices().message = [this](const PromptRequest& request) {
    messages_.push_back(request.text);
    return request.buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
  };
  ASSERT_EQ(ModelFileLocate(directory, path, stream), 0);
  ASSERT_NE(stream, nullptr);
  ModelFileScanResult scan;
  ModelFileScan(500, stream, false, scan);
  EXPECT_EQ(scan.version, 16);
  EXPECT_TRUE(scan.list.empty());
  FileClose(stream);
  // Two messages belong to a creation: the question and then the confirmation with the path.
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[1], "New model file created:\n\n" + path + " ");

  // A directory that is not there gives 1, and so does an ordinary file in its place. The texts
  // differ, "does not exist" against "doesn't exist", which is how the test tells the two cases
  // apart.
  std::string missing = (directory_ / "missing").string();
  EXPECT_EQ(ModelFileLocate(missing, path, stream), 1);
  EXPECT_NE(messages_.back().find("\ndoes not exist.\n\n"), std::string::npos);
  std::ofstream(directory_ / "plain") << "x";
  std::string notDirectory = (directory_ / "plain").string();
  EXPECT_EQ(ModelFileLocate(notDirectory, path, stream), 1);
  EXPECT_NE(messages_.back().find("\ndoesn't exist.\n\n"), std::string::npos);
}

}  // namespace
}  // namespace brunvel
