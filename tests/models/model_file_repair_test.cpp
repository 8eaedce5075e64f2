// Check and repair of the model file: same numbers, same names and faulty
// name links are reported, and the corrected file replaces the model file.
#include "models/model_file_repair.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/file_header.h"
#include "core/data/services/prompt_services.h"
#include "models/model_record_io.h"
#include "screens/models/model_editor_model.h"
#include "tests/support/scoped_table.h"
#include "util/tracked_files.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

// Writes model files with chosen faults, runs the checked scan on them, then inspects the
// messages, the scan's list and the files left in the directory. Records go straight through the
// record writer, which lets two of them share a number or a name. The message hook answers Yes to
// yes/no questions, so repairs are accepted unless a test installs another hook. Each test works
// in a directory of its own, removed at the end.
class ModelFileRepair : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test programs running at the same time out of each
    // other's directories.
    directory_ = fs::temp_directory_path() / ("brunvel-repair-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left.
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    path_ = (directory_ / "ModelInfo.txt").string();
    promptServices().message = [this](const PromptRequest& request) {
      messages_.push_back(request.text);
      return request.buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    };
  }
  void TearDown() override { fs::remove_all(directory_); }

  // The product coefficient is what makes bodies differ: 1 gives 2A = B, 2 gives 2A = 2B. Two
  // models with the default have equal bodies whatever their names.
  static ModelRecord Model(const std::string& name, int number, int8_t product = 1) {
    ModelRecord record;
    record.SetDefaults();
    record.name = name;
    record.status = kModelNew;
    record.modelNumber = number;
    record.linkValues = {-1, -1, -1};
    record.storedDate = {1, 2, 2022, 3, 4, 5};
    record.speciesCount = 2;
    record.reactionCount = 1;
    record.componentCount = 1;
    record.componentSpecies[0] = 0;
    record.stoichiometry[0][0] = -2;
    record.stoichiometry[0][1] = product;
    record.velocityParams.paramCount = 0;
    record.equilibriumParams.paramCount = 0;
    return record;
  }

  void Write(std::vector<ModelRecord> records) {
    FILE* out = std::fopen(path_.c_str(), "w");
    FileHeaderWrite(path_, "model information", 16, out, nullptr);
    for (ModelRecord& record : records) {
      std::fprintf(out, "\n");
      ASSERT_EQ(ModelRecordWrite(false, 0, false, record, out), 0);
    }
    std::fclose(out);
  }

  // As the editor does: the stream is the registry's, and the repair may
  // close it and hand back another, so both go through the registry.
  ModelFileScanResult ScanChecked() {
    FILE* stream = nullptr;
    FileOpen(stream, path_.c_str(), "r");
    ModelFileScanResult scan;
    ModelFileScanChecked(500, path_, stream, false, scan);
    // The scan may have exchanged the stream, so this closes the one now held, not necessarily the
    // one opened above.
    FileClose(stream);
    return scan;
  }

  fs::path directory_;
  std::string path_;
  std::vector<std::string> messages_;
  testing::ScopedTable<PromptServices> prompts_{promptServices()};
};

// Both models have the same body, yet nothing is asked: equal bodies are no fault as long as names
// and numbers differ.
TEST_F(ModelFileRepair, AConsistentFileAsksNothing) {
  Write({Model("dimer", 1), Model("trimer", 2, 1)});
  const ModelFileScanResult scan = ScanChecked();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(scan.list.size(), 2u);
}

TEST_F(ModelFileRepair, SameNumberWithEqualBodiesIsLinkedToANewNumber) {
  Write({Model("first", 1), Model("second", 1)});
  const ModelFileScanResult scan = ScanChecked();
  ASSERT_GE(messages_.size(), 2u);
  // The e values count instances in the file from 0, so both records claim number 1 and are told
  // apart as e=0 and e=1.
  EXPECT_NE(messages_[0].find("Model 001 [e=0] refers to\nfirst [e=0] \nsecond [e=1]"), std::string::npos)
      << messages_[0];
  EXPECT_NE(messages_[1].find("_before_correction_"), std::string::npos);
  ASSERT_EQ(scan.list.size(), 2u);
  EXPECT_EQ(scan.list[1].names[0], "second");
  // The first record keeps number 1 and the second moves to 2, the next one free. The file records
  // the move as a NameChg header from 1, with no NameLink left behind.
  EXPECT_EQ(scan.list[1].modelNumber, 2);
  std::ifstream in(path_);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("   NameLink "), std::string::npos);
  EXPECT_NE(text.str().find("*MODEL002    NameChg      1"), std::string::npos);
  EXPECT_TRUE(fs::exists(directory_ / "ModelInfo_Purged.txt"));
}

// The two names differ just in the spaces around the plus sign and count as the same name. Because
// the bodies differ, the second cannot be merged; it gets a suffix and number 3, as 1 and 2 are
// taken.
TEST_F(ModelFileRepair, SameNameWithDifferentBodiesIsRenamed) {
  Write({Model("A + B", 1), Model("A+B", 2, 2)});
  const ModelFileScanResult scan = ScanChecked();
  ASSERT_FALSE(messages_.empty());
  EXPECT_NE(
      messages_[0].find("Model name \"A + B\" [e=0] appears as model numbers\n001 [e=0] (combine)\n002 [e=1] (rename)"),
      std::string::npos)
      << messages_[0];
  ASSERT_EQ(scan.list.size(), 2u);
  EXPECT_EQ(scan.list[1].names[0], "A+B (name change 1)");
  EXPECT_EQ(scan.list[1].modelNumber, 3);
}

TEST_F(ModelFileRepair, DecliningChangesNothing) {
  Write({Model("first", 1), Model("second", 1)});
  std::ifstream before(path_);
  std::stringstream original;
  original << before.rdbuf();
  // Takes the place of the fixture's hook, which would have accepted the repair.
  promptServices().message = [this](const PromptRequest& request) {
    messages_.push_back(request.text);
    return request.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Ok;
  };
  ScanChecked();
  EXPECT_EQ(messages_.back(), "Your model file was not changed.");
  std::ifstream after(path_);
  std::stringstream now;
  now << after.rdbuf();
  EXPECT_EQ(now.str(), original.str());
}

TEST_F(ModelFileRepair, AFaultyNameLinkIsReportedAndDropped) {
  Write({Model("kept", 1)});
  // Appends a link from 1 to 3 although the file holds no model 3. The report calls it e=1, the
  // second header in the file, and the repair leaves the model itself alone.
  std::ofstream(path_, std::ios::app) << "\n*MODEL003   NameLink      1      3      0---\n";
  const ModelFileScanResult scan = ScanChecked();
  ASSERT_FALSE(messages_.empty());
  EXPECT_NE(messages_[0].find("Model 003 [e=1] name link is incorrect due to a program error"), std::string::npos);
  ASSERT_EQ(scan.list.size(), 1u);
  EXPECT_EQ(scan.list[0].names[0], "kept");
  std::ifstream in(path_);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("   NameLink "), std::string::npos);
}

// The editor's scan is the one that repairs: the file before correction stays
// byte for byte under its backup name, and the model file is the corrected one.
TEST_F(ModelFileRepair, TheEditorsScanRepairsAndKeepsTheOldFile) {
  Write({Model("first", 1), Model("second", 1)});
  std::ifstream before(path_);
  std::stringstream original;
  original << before.rdbuf();
  // The editor gets the directory rather than the file path and opens the model file itself.
  ModelEditorModel editor(directory_.string());
  ASSERT_EQ(editor.ModelListFill(), kModelListReady);
  ASSERT_EQ(editor.Scan().list.size(), 2u);
  EXPECT_EQ(editor.Scan().list[1].modelNumber, 2);
  std::vector<fs::path> backups;
  for (const auto& entry : fs::directory_iterator(directory_)) {
    // Matches by prefix because the rest of the backup's name is not fixed here. Exactly one
    // backup may exist, and the corrected file must not remain under its working name.
    if (entry.path().filename().string().rfind("ModelInfo_before_correction_", 0) == 0) backups.push_back(entry.path());
  }
  ASSERT_EQ(backups.size(), 1u);
  std::ifstream kept(backups[0]);
  std::stringstream keptText;
  keptText << kept.rdbuf();
  EXPECT_EQ(keptText.str(), original.str());
  EXPECT_FALSE(fs::exists(directory_ / "ModelInfo_Corrected.txt"));
}

// Outer spaces are dropped and the first free count is taken: 1 is in the set, so 2 comes back.
// The second call gives 3, which shows that the function adds its result to the set; callers need
// not insert it.
TEST(ModelNameUnique, CountsUpFromOne) {
  std::set<std::string> names{"x (name change 1)"};
  EXPECT_EQ(ModelNameUnique(" x ", names), "x (name change 2)");
  EXPECT_EQ(ModelNameUnique("x", names), "x (name change 3)");
}

}  // namespace
}  // namespace brunvel
