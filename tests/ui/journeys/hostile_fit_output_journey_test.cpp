// A user who has fitted a run starts the fit again from the control screen
// when its folder can no longer take the results: the folder made read-only,
// or its disk full. One box names the file and says why in words, the run
// stops, and nothing left in the folder looks like a whole result.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/app_profile.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/ordinary_user_rights.h"
#include "tests/support/small_disk.h"
#include "tests/support/gui/hostile_fit_journey.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class HostileFitOutputJourney : public HostileFitJourney {
 protected:
  // The one box of the restarted run; it must name an output of the fit's
  // control file and give the reason.
  void OneBoxNamesTheFileAndWhy(size_t before, const fs::path& folder, const std::string& why) const {
    const std::vector<std::string> told = MessagesSinceStart();
    ASSERT_EQ(told.size(), before + 1);
    const std::string& box = told.back();
    EXPECT_EQ(box.rfind("The run was stopped because its results could not be written:\nThe file " +
                            (folder / "fit_").string(),
                        0),
              0u)
        << box;
    EXPECT_NE(box.find(why), std::string::npos) << box;
  }
};

// The folder and everything in it given to the owner, so that the home and
// the profile stay the user's own while the test has the rights of "nobody".
void OwnerSetBelow(const fs::path& folder, uid_t owner) {
  ASSERT_EQ(::lchown(folder.c_str(), owner, owner), 0);
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    ASSERT_EQ(::lchown(entry.path().c_str(), owner, owner), 0) << entry.path();
}

TEST_F(HostileFitOutputJourney, JourneyAReadOnlyExperimentFolderStopsTheFitWithOneBox) {
  ASSERT_TRUE(Start());
  const fs::path folder = DataFolder() / "locked";
  const fs::path run = StoredVelocityRun(folder, "locked");
  ASSERT_FALSE(run.empty());
  ASSERT_FALSE(VelocityFit(run, folder / "fit.abc").empty());
  const std::map<std::string, uintmax_t> written = FilesIn(folder);

  // The user's home and profile stay writable for them; the experiment
  // folder does not. (The profile's settings keep the first failed write as
  // their state: one refused write would spoil the later tests' profile.)
  constexpr uid_t kNobody = 65534;
  const bool superuser = ::geteuid() == 0;
  const fs::path profile = fs::path(AppProfile::Instance().filePath()).parent_path();
  if (superuser) {
    OwnerSetBelow(Home(), kNobody);
    OwnerSetBelow(profile, kNobody);
  }
  fs::permissions(Home(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const size_t before = MessagesSinceStart().size();
  bool ended = false;
  std::string unavailable;
  {
    const OrdinaryUserRights rights;
    unavailable = rights.unavailable();
    if (unavailable.empty()) ended = LastControlFileRestart();
  }
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  if (superuser) OwnerSetBelow(profile, 0);
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;

  ASSERT_TRUE(ended);
  Settle();
  Screenshot(*App().mainWindow(), "journey_hostile_read_only_folder");
  OneBoxNamesTheFileAndWhy(before, folder, "could not be written: its folder is read-only for you");
  EXPECT_EQ(FilesIn(folder), written) << "nothing was added or changed";
}

TEST_F(HostileFitOutputJourney, JourneyAFullDiskStopsTheFitWithOneBoxAndNothingLooksWhole) {
  ASSERT_TRUE(Start());
  // The experiment folder on a disk of its own, of 16 MB.
  const fs::path folder = DataFolder() / "full";
  const SmallDisk disk(folder, 16 << 20);
  if (!disk.unavailable().empty()) GTEST_SKIP() << disk.unavailable();
  const fs::path run = StoredVelocityRun(folder, "full");
  ASSERT_FALSE(run.empty());
  ASSERT_FALSE(VelocityFit(run, folder / "fit.abc").empty());
  const std::map<std::string, uintmax_t> written = FilesIn(folder);

  disk.Fill("filler");
  const size_t before = MessagesSinceStart().size();
  ASSERT_TRUE(LastControlFileRestart());
  Settle();
  Screenshot(*App().mainWindow(), "journey_hostile_full_disk");
  OneBoxNamesTheFileAndWhy(before, folder, "could not be written: no space is left on its disk");
  // What the first fit wrote is as it was; what the second began is marked
  // cut short, or gone; the box says a file was kept cut short only when one was.
  bool cutShortKept = false;
  for (const auto& [name, size] : FilesIn(folder)) {
    if (name == "filler") continue;
    const auto first = written.find(name);
    if (first != written.end())
      EXPECT_EQ(size, first->second) << name << " was changed";
    else
      EXPECT_TRUE(name.ends_with(".incomplete")) << name << " is left as if it were whole";
    cutShortKept = cutShortKept || name.ends_with(".incomplete");
  }
  const std::string box = MessagesSinceStart().back();
  EXPECT_EQ(box.find("A file cut short is kept with \".incomplete\" added to its name.") != std::string::npos,
            cutShortKept)
      << box;
}

}  // namespace
}  // namespace brunvel
