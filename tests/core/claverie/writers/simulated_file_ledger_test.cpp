// The folder's list of a simulation's files: a file counts as the
// simulation's only while it is the very file that was written.
#include "core/claverie/writers/simulated_file_ledger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

class SimulatedFileLedger : public ::testing::Test {
 protected:
  std::string Written(const std::string& name, const std::string& bytes = "simulated\n") {
    const std::string path = (dir_.path() / name).string();
    std::ofstream(path) << bytes;
    EXPECT_TRUE(SimulatedFileLedgerAdd(path));
    return path;
  }
  std::string ListText() const {
    std::ifstream in(dir_.path() / kSimulatedFileLedgerName);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  testing::TempDir dir_;
};

TEST_F(SimulatedFileLedger, AFileIsTheSimulationsOnlyWhileItIsTheFileWritten) {
  const std::string kept = Written("00001.RAS");
  const std::string appended = Written("00002.RAS");
  const std::string replaced = Written("00003.RAS");
  std::ofstream(dir_.path() / "00004.RAS") << "measured";
  std::ofstream(appended, std::ios::app) << "my note";  // same inode, another size
  std::ofstream(dir_.path() / "mine") << "simulated\n";
  fs::rename(dir_.path() / "mine", replaced);  // same bytes, another file
  EXPECT_TRUE(SimulationWroteFile(kept));
  EXPECT_FALSE(SimulationWroteFile(appended));
  EXPECT_FALSE(SimulationWroteFile(replaced));
  EXPECT_FALSE(SimulationWroteFile((dir_.path() / "00004.RAS").string())) << "never on the list";
  EXPECT_EQ(SimulationWroteFilesIn(dir_.path().string()), std::set<std::string>{"00001.RAS"});

  // The list keeps only what still holds; with nothing left it goes.
  SimulatedFileLedgerPrune(dir_.path().string());
  EXPECT_EQ(ListText().find("00002.RAS"), std::string::npos);
  EXPECT_TRUE(SimulationWroteFile(kept));
  fs::remove(kept);
  SimulatedFileLedgerPrune(dir_.path().string());
  EXPECT_FALSE(fs::exists(dir_.path() / kSimulatedFileLedgerName));
}

TEST_F(SimulatedFileLedger, AListCutShortOrNotARegularFileNamesNothing) {
  const std::string first = Written("00001.RAS");
  const std::string second = Written("00002.RAS");
  const std::string text = ListText();
  std::ofstream(dir_.path() / kSimulatedFileLedgerName, std::ios::trunc) << text.substr(0, text.size() - 1);
  EXPECT_TRUE(SimulationWroteFile(first));
  EXPECT_FALSE(SimulationWroteFile(second)) << "its line was cut short";

  // A list that is a link to another folder's list is not read.
  const fs::path elsewhere = dir_.path() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::rename(dir_.path() / kSimulatedFileLedgerName, elsewhere / kSimulatedFileLedgerName);
  fs::create_symlink(elsewhere / kSimulatedFileLedgerName, dir_.path() / kSimulatedFileLedgerName);
  EXPECT_FALSE(SimulationWroteFile(first));
  EXPECT_FALSE(SimulatedFileLedgerAdd(first)) << "nor written through";
}

}  // namespace
}  // namespace brunvel
