/*
 * Runs CBrunvelApp from InitInstance to ExitInstance inside the ShellTest fixture and checks what
 * a start leaves behind: messages, preferences, session files, the copy's slot, the texts on the
 * display pipe and the update index. Each test prepares a complete configuration first, then may
 * spoil or occupy a part of it, and only then starts the app on places_. Results are read largely
 * from state the whole process shares, such as thePreferences, and from files under config_.
 * ExitInstance ends each test, after a refused start too.
 */
#include "ui/shell/brunvel_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>

#include <algorithm>
#include <string>

#include "platform/instance_slots.h"
#include "platform/update_index.h"
#include "screens/control/last_control_file.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/pipe_listener.h"
#include "tests/ui/shell/shell_fixture.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/update_check.h"
#include "util/session_files.h"

namespace {

using namespace std::string_literals;
using brunvel::testing::ShellTest;
using brunvel::thePreferences;

// Compares whole messages, so a text that is only a part of a longer message does not count as
// found.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(ShellTest, ACompleteConfigurationStartsASessionAndShowsTheMainMenu) {
  ConfigurationPrepare();
  CBrunvelApp app(places_);
  ASSERT_TRUE(app.InitInstance(""));
  EXPECT_FALSE(thePreferences.configurationIncomplete);
  ASSERT_NE(app.mainWindow(), nullptr);
  EXPECT_TRUE(app.mainWindow()->isVisible());
  EXPECT_TRUE(ExperimentalBuild);
  EXPECT_EQ(brunvel::CurrentDataDir, (config_ / "User_data").string());
  EXPECT_EQ(::HostInfo.platformText, "unk platform");
  EXPECT_FALSE(::HostInfo.osText.empty());
  // The red part sits in the lowest byte: 0xA0 is 160, 0xC0 is 192 and 0xFF is 255.
  EXPECT_EQ(thePreferences.panelColours[0], 0xFFC0A0);  // (160, 192, 255)

  const auto data = config_ / "User_data";
  // The line end is part of the comparison, so a session number such as 12 would not pass for 1.
  EXPECT_EQ(Text(data / "SessionID.txt").substr(0, 2), "1\n");
  const std::string log = Text(data / "BrunvelSessionFile00.txt");
  EXPECT_NE(log.find("Session 1 started "), std::string::npos);
  EXPECT_NE(log.find("\nMain menu created\n"), std::string::npos);
  brunvel::testing::Screenshot(*app.mainWindow(), "main_menu");

  // The CLOSE line and the free slot are checked while the app object is still alive, so they must
  // come from ExitInstance and not from the destructor.
  app.ExitInstance();
  EXPECT_NE(Text(data / "SessionList.txt").find("\nCLOSE      1 "), std::string::npos);
  // The copy's slot is free again.
  brunvel::InstanceSlot next;
  ASSERT_EQ(next.Acquire(brunvel::InstanceSlotFolder(config_.path())), brunvel::InstanceSlot::Result::Taken);
  EXPECT_EQ(next.slot(), 0);
}

TEST_F(ShellTest, AMissingUserDataDirectoryIsToldAndNoSessionIsOpened) {
  ConfigurationPrepare();
  {
    // The first start runs to its end in a block of its own, so its app is gone before the folder
    // is removed and the second start meets a configuration that has worked once.
    CBrunvelApp first(places_);
    ASSERT_TRUE(first.InitInstance(""));
    first.ExitInstance();
  }
  std::filesystem::remove_all(config_ / "User_data");
  CBrunvelApp app(places_);
  ASSERT_TRUE(app.InitInstance(""));
  EXPECT_TRUE(thePreferences.configurationIncomplete);
  const std::string missing = (config_ / "User_data").string();
  EXPECT_TRUE(Contains(MessageTexts(), "The user data directory\n" + missing +
                                           "\ndoes not exist\n\nYou must set its correct location using "
                                           "Preferences, or create the directory"));
  EXPECT_FALSE(brunvel::SessionLogIsOpen());
  // The start must not quietly make the folder again: the message leaves that to the user.
  EXPECT_FALSE(std::filesystem::exists(config_ / "User_data"));
  brunvel::testing::Screenshot(*app.mainWindow(), "main_menu_configuration_incomplete");
  app.ExitInstance();
  // Without a session the slot is given back all the same.
  brunvel::InstanceSlot next;
  ASSERT_EQ(next.Acquire(brunvel::InstanceSlotFolder(config_.path())), brunvel::InstanceSlot::Result::Taken);
  EXPECT_EQ(next.slot(), 0);
}

TEST_F(ShellTest, AnEmptyModelFileIsAWarningOnly) {
  ConfigurationPrepare();
  // Truncating leaves the file in place with a length of zero, so this is the case of an empty
  // file and not of a missing one. The temporary stream closes at the end of the statement, before
  // the app reads the file.
  std::ofstream(config_ / "User_data" / "ModelEditor" / "ModelInfo.txt", std::ios::trunc);
  CBrunvelApp app(places_);
  ASSERT_TRUE(app.InitInstance(""));
  EXPECT_FALSE(thePreferences.configurationIncomplete);
  const std::vector<brunvel::PromptRequest> messages = answerer_.messages();
  ASSERT_FALSE(messages.empty());
  // Only the last message is looked at, so earlier ones do not disturb the test.
  EXPECT_EQ(messages.back().icon, brunvel::PromptIcon::Warning);
  EXPECT_NE(messages.back().text.find("\ncontains no models\n"), std::string::npos);
  app.ExitInstance();
}

TEST_F(ShellTest, WithEverySlotHeldTheStartIsRefusedWithoutASessionLine) {
  ConfigurationPrepare();
  // The vector lives until the test ends, so its slots are still held when InitInstance looks for
  // a free one.
  std::vector<brunvel::InstanceSlot> others(brunvel::kMaxRunningCopies);
  for (brunvel::InstanceSlot& other : others)
    ASSERT_EQ(other.Acquire(brunvel::InstanceSlotFolder(config_.path())), brunvel::InstanceSlot::Result::Taken);
  CBrunvelApp app(places_);
  EXPECT_FALSE(app.InitInstance(""));
  EXPECT_EQ(app.mainWindow(), nullptr);
  ASSERT_FALSE(MessageTexts().empty());
  EXPECT_EQ(MessageTexts().back(), "You can only have a maximum of 50 copies of Brunvel running at once.\n\nExiting.");
  // The refusal has to come before anything is written to the session list; otherwise a copy that
  // never ran would leave a line there.
  EXPECT_FALSE(std::filesystem::exists(config_ / "User_data" / "SessionList.txt"));
  app.ExitInstance();
}

TEST_F(ShellTest, TheSlashDSwitchShowsTheStartUpProgress) {
  ConfigurationPrepare();
  CBrunvelApp app(places_);
  ASSERT_TRUE(app.InitInstance("/d"));
  const std::vector<std::string> texts = MessageTexts();
  EXPECT_TRUE(Contains(texts, "You have activated startup progress information with the command line \"/d\""));
  // Gives the position of a text among the messages. One that was not shown gets texts.size(),
  // which is higher than the position of any shown text.
  const auto at = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) - texts.begin(); };
  EXPECT_LT(at("Brunvel has reached 1"), at("Brunvel has reached 4"));
  EXPECT_LT(at("Brunvel has reached 5.2"), at("Brunvel has reached 5.4"));
  EXPECT_LT(at("Brunvel has reached 5.96"), at("Brunvel has reached 10"));
  // A position below the size proves that this last text was shown at all.
  EXPECT_LT(at("Brunvel has reached 10"), static_cast<long>(texts.size()));
  app.ExitInstance();
}

TEST_F(ShellTest, TheDisplayProgramGetsTheStartUpTextsInOrder) {
  ConfigurationPrepare();
  // The listener is made before the app, so that the pipe is there when the start connects to it.
  brunvel::testing::PipeListener listener(places_.pipePath);
  CBrunvelApp app(places_);
  ASSERT_TRUE(app.InitInstance(""));
  // Accept is called only after InitInstance has returned on this same thread, so the start cannot
  // depend on the display program having taken the connection.
  listener.Accept();
  // The s suffix keeps the written \0 in the expected string. Without it the text would end before
  // the null and the comparison would fail, since the null is part of what is sent.
  EXPECT_EQ(listener.Next(), "Brunvel v7.94 has connected to PlotMonitor\0"s);
  EXPECT_EQ(listener.Next(), "$D\0"s);
  EXPECT_EQ(listener.Next(), "MonitorInfoGet\0"s);
  EXPECT_EQ(listener.Next(), "BrunvelInstanceCount\0"s);
  app.ExitInstance();
}

TEST_F(ShellTest, EveryStartBeginsWithoutALastControlFile) {
  ConfigurationPrepare();
  // Stands for a value left in the process by earlier work. It is set before the start, because
  // the start is what must clear it.
  brunvel::TheLastControlFile() = {"/data/MyExperiment/fit.abc", 'S'};
  CBrunvelApp app(places_);
  ASSERT_TRUE(app.InitInstance(""));
  EXPECT_EQ(brunvel::TheLastControlFile().path, "");
  EXPECT_EQ(brunvel::TheLastControlFile().analysisLetter, 0);
  app.ExitInstance();
}

// Counts the paints of the widget it watches.
class PaintCount : public QObject {
 public:
  // Returning false passes the event on, so the watched widget still paints as usual.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

// Nothing of the update check (its module, thread and index file) comes
// before the main menu: it starts once the menu has been painted, and then
// does what it always did (no site named: an empty index).
TEST_F(ShellTest, TheUpdateCheckStartsAfterTheMainMenusFirstPaint) {
  ConfigurationPrepare();
  CBrunvelApp app(places_);
  ASSERT_TRUE(app.InitInstance(""));
  PaintCount painted;
  app.mainWindow()->installEventFilter(&painted);
  // InitInstance has returned, but events have not been processed since, so the check must not
  // exist yet.
  EXPECT_EQ(app.updateCheck(), nullptr);

  ASSERT_TRUE(brunvel::testing::SettleUntil([&] { return app.updateCheck() != nullptr; }));
  EXPECT_GE(painted.paints, 1);
  while (!app.updateCheck()->download().Wait(5)) QCoreApplication::processEvents();
  EXPECT_EQ(app.updateCheck()->download().ExitCode(), brunvel::kUpdateNothingReceived);
  const auto index = config_ / "User_data" / brunvel::kUpdateIndexFileName;
  // The expected content is empty, so the file's existence is asserted separately.
  ASSERT_TRUE(std::filesystem::exists(index));
  EXPECT_EQ(Text(index), "");
  app.ExitInstance();
}

}  // namespace
