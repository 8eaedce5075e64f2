// Browse on the dc/dt screen given something other than a listed cell data
// file: a dc/dt control file or a folder is refused with a message that says
// what it is (never an error of the system's file access), and a cell data
// file under a name the folder's list does not show is read by that name.
#include <gtest/gtest.h>

#include <QPushButton>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/ui/dcdt/dcdt_dlg_fixture.h"
#include "ui/dcdt/dcdt_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

TEST_F(DcdtDlgTest, BrowseRefusesAControlFileOrAFolderAndReadsAnUnlistedCellDataFileByItsName) {
  const std::string run = Write("abc_def.abr", {});
  const fs::path experiment = fs::path(run).parent_path();
  // A copy under a name outside the cell data list (an extension of its own).
  const fs::path unlisted = experiment / "abc_def.abr.sent";
  fs::copy_file(run, unlisted);
  const fs::path control = experiment / "def.dbc";
  { std::ofstream(control) << "Brunvel 5 794 D \"" << control.string() << "\"\n"; }

  const struct {
    fs::path picked;
    std::string message;  // the start of the message; empty: the file is analysed
  } cases[] = {
      {control, control.string() + " is a dc/dt control file, not a cell data file."},
      {experiment, experiment.string() + " is a folder, not a cell data file"},
      {unlisted, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picked.filename().string());
    const size_t before = MessageTexts().size();
    CdcdtDlg dialog(&profile_);
    dialog.resize(1000, 700);
    dialog.show();
    ModeChoose(dialog, false);
    Browse(dialog, c.picked.string());
    ASSERT_TRUE(WaitIdle(dialog));
    std::vector<std::string> texts = MessageTexts();
    texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(before));
    if (c.message.empty()) {
      EXPECT_TRUE(texts.empty()) << texts.front();
      EXPECT_TRUE(dialog.DataLoaded());
      continue;
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind(c.message, 0), 0u) << texts[0];
    EXPECT_FALSE(dialog.DataLoaded());
    EXPECT_TRUE(Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->isEnabled());
  }
}

}  // namespace
}  // namespace brunvel
