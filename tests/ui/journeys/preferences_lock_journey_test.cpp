// A user presses OK in the preferences while another copy of the program is
// saving its own (it holds the preferences file's lock). The program does not
// wait on it unseen: a question names the file and the other copy's lock;
// Cancel brings the preferences back with the edit still in its box, and OK,
// once the other copy has finished, stores it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLineEdit>
#include <QTabWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/preferences_file.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "tests/support/child_test_runs.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/framework/property_sheet.h"
#include "ui/preferences/preference_general.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr const char* kLockFile = "BRUNVEL_HELD_LOCK_FILE";
constexpr const char* kHeldMark = "BRUNVEL_HELD_LOCK_MARK";
constexpr const char* kReleaseMark = "BRUNVEL_HELD_LOCK_RELEASE";

// Runs only in the copy the journey starts: holds the lock until told to let go.
TEST(PreferencesLockHolder, CopyHoldingTheLockTest) {
  const char* lock = std::getenv(kLockFile);
  const char* held = std::getenv(kHeldMark);
  const char* release = std::getenv(kReleaseMark);
  if (lock == nullptr || held == nullptr || release == nullptr) GTEST_SKIP() << "runs only in the journey's copy";
  const FileLock holding(lock, FileLock::Wait::Block);
  ASSERT_TRUE(holding.locked());
  std::ofstream(held) << "held";
  // The release mark is a pipe: reading it waits, without a clock, until the
  // journey writes it.
  std::ifstream letGo(release);
  std::string word;
  std::getline(letGo, word);
}

QWidget& General(CPropertySheet& sheet) {
  auto* general = sheet.findChild<CPreferenceGeneral*>();
  EXPECT_NE(general, nullptr);
  sheet.tabs()->setCurrentWidget(general);
  Settle();
  return *general;
}

TEST_F(JourneyTest, JourneyOkWhileAnotherCopySavesIsToldAndKeepsTheEditUntilItCanBeStored) {
  ASSERT_TRUE(Start());
  const fs::path preferences = UserConfigDirectory() / "Preferences.txt";
  const fs::path lock = PreferenceFileLockPath(preferences.string());
  const fs::path held = Home() / "lock held", release = Home() / "let go";
  ASSERT_EQ(::mkfifo(release.c_str(), 0600), 0);
  const pid_t holder = ThisTestExecutableStarted(
      "PreferencesLockHolder.CopyHoldingTheLockTest",
      {{kLockFile, lock.string()}, {kHeldMark, held.string()}, {kReleaseMark, release.string()}});
  ASSERT_GT(holder, 0);
  ASSERT_TRUE(SettleUntil([&] { return fs::exists(held) || AnyEndedOrPause({holder}); }));
  ASSERT_TRUE(fs::exists(held)) << "the other copy holds the lock";

  std::string ownerShownAgain;
  WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
    Type(General(sheet), CPreferenceGeneral::kOwnerEdit, "Okafor");
    answerer_.nextMessageAnswer(PromptAnswer::Cancel);  // back to the preferences
    WhenShown<CPropertySheet>([&](CPropertySheet& again) {
      ownerShownAgain = Child<QLineEdit>(General(again), CPreferenceGeneral::kOwnerEdit)->text().toStdString();
      std::ofstream(release) << "done";
      EXPECT_EQ(ExitCodeAwait(holder), 0);
      ClickOk(again);
      StillOpenClose(again);
    });
    ClickOk(sheet);
  });
  Press('Q');

  const std::vector<std::string> told = MessagesSinceStart();
  ASSERT_EQ(told.size(), 1u) << told.back();
  EXPECT_EQ(told[0].rfind("Another copy of Brunvel is saving the preferences file " + preferences.string() +
                              " (it holds " + lock.string() + ")",
                          0),
            0u)
      << told[0];
  EXPECT_EQ(answerer_.messages().back().buttons, PromptButtons::RetryCancel);
  EXPECT_EQ(ownerShownAgain, "Okafor") << "the edit is still in its box";
  std::ifstream stored(preferences);
  const std::string text((std::istreambuf_iterator<char>(stored)), {});
  EXPECT_NE(text.find("\"Okafor\""), std::string::npos) << "OK stored the edit once the lock was free";
}

}  // namespace
}  // namespace brunvel
