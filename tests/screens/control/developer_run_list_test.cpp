// The developers' run list: only run folders by date and time, only cell
// data files named by date, no walk through symbolic links.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "screens/control/developer_run_list.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

TEST(DeveloperRunList, ListsRunFilesOfDateAndTimeFoldersOnly) {
  testing::TempDir dir;
  const auto file = [&](const fs::path& relative) {
    fs::create_directories((dir / relative).parent_path());
    std::ofstream(dir / relative) << "x";
  };
  file("031524/101500/20240315_cell2.abr");
  file("031524/101500/20240315-cell1.abr");
  file("031524/101500/20240315_cell2.txt");          // not a cell data file
  file("031524/101500/2024031_cell3.abr");           // seven digits only
  file("031524/101500/20240315_abc.abr");            // rest "abc.abr" is 7 characters: kept
  file("031524/101500/20240315.abr");                // rest shorter than 4 characters
  file("031524/" + std::string("246000") + "/20240315_late.abr");  // hour 24
  file("133124/101500/20241331_month13.abr");        // month 13 in the folder name
  file("123124/235959/20241231_lastsecond.abr");
  file("notes/101500/20240101_other.abr");
  file("031524/101500/sub/20240315_deeper.abr");
  fs::create_directory_symlink(dir / "123124", dir / "010125");  // a link to a run folder is not walked
  const std::vector<DeveloperRunRow> rows = DeveloperRunsFind(dir.path().string());
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].runDate, "2024-03-15");
  EXPECT_EQ(rows[0].file, "cell1");
  EXPECT_EQ(rows[1].file, "abc");
  EXPECT_EQ(rows[2].file, "cell2");
  EXPECT_EQ(rows[3].runDate, "2024-12-31");
  EXPECT_EQ(rows[3].file, "lastsecond");
  EXPECT_TRUE(DeveloperRunsFind((dir / "missing").string()).empty());
}

}  // namespace
}  // namespace brunvel
