/*
 * Sends clicks, keys and posted messages to a CMainMenu and checks which entry of the workflow
 * table runs, with what request, and in what state the window is meanwhile. Tests put lambdas into
 * TheMainWorkflows() before they send the event; the menu calls them while it handles that event,
 * so checks inside a lambda see the window in the middle of a choice. The table, thePreferences
 * and the help browser belong to the whole process, so the fixture puts them back after each test.
 * Further tests cover the window's kept place, the experimental warning and the printed page.
 */
#include "ui/shell/main_menu.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modules/print/landscape_page_printer.h"
#include "platform/help_topics.h"
#include "screens/control/control_screen_layout.h"
#include "screens/shell/main_menu_model.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/session_log_capture.h"
#include "tests/ui/shell/shell_fixture.h"
#include "ui/framework/private_message.h"
#include "ui/shell/brunvel_app.h"
#include "ui/shell/font_substitutes.h"
#include "ui/shell/main_workflows.h"
#include "util/tracked_files.h"

namespace {

using namespace brunvel;

// A main window on a profile of its own, with a session log to read back and
// the workflow table emptied before and put back after.
class MainMenuTest : public brunvel::testing::ShellTest {
 protected:
  // The preferences are copied after the base fixture has set up and before the first change here,
  // so the copy is what TearDown must bring back. The table is emptied so that a test reaches only
  // the workflows it fills in itself.
  void SetUp() override {
    ShellTest::SetUp();
    saved_ = std::make_unique<PreferenceSet>(thePreferences);
    thePreferences.configurationIncomplete = false;
    thePreferences.helpFilePath = (config_ / "help").string();
    TheMainWorkflows() = MainWorkflows{};
  }
  // Puts the shared state back before the base fixture takes down its own. An empty function
  // removes a help browser that a test has set; its lambda refers to locals of that test and must
  // not be called later.
  void TearDown() override {
    TheMainWorkflows() = workflows_;
    HelpBrowserSet({});
    thePreferences = *saved_;
    ShellTest::TearDown();
  }
  std::vector<std::string> LogLines() { return log_.Lines(); }
  // Gives the top left pixel of a box in window coordinates. A click there also checks that the
  // edge counts as part of the box.
  QPoint BoxCorner(const CMainMenu& menu, int choice) const {
    const PixelRect& box = menu.choiceBoxes()[static_cast<size_t>(choice)];
    return {box.left, box.top};
  }

  brunvel::testing::SessionLogCapture log_;
  // A pointer, because the copy is made in SetUp and not when the fixture is constructed.
  std::unique_ptr<PreferenceSet> saved_;
  // Initialised at construction, so it holds the table as it was before SetUp empties it.
  const MainWorkflows workflows_ = TheMainWorkflows();  // the process's, put back after the test
};

TEST_F(MainMenuTest, AClickOnABoxEdgeRunsThatWorkflow) {
  thePreferences.maxRunsToPlot = 7;
  thePreferences.obsColor = 0x0000FF;
  CMainMenu menu(*profile_);
  int runs = 0;
  TheMainWorkflows().dcdt = [&](const WorkflowContext& context) {
    ++runs;
    EXPECT_EQ(context.mainWindow, &menu);
    // The choice is set while its workflow runs and is back at -1 once the click has been handled.
    EXPECT_EQ(menu.choice, 1);
  };
  QTest::mouseClick(&menu, Qt::LeftButton, {}, BoxCorner(menu, 1));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(menu.choice, -1);
  EXPECT_EQ(LogLines().back(), "Choose dc/dt");
  // Each choice hands the fit screen's settings to the window; the core's
  // copy is the fit's input, handed over when a fit starts.
  EXPECT_EQ(menu.fitScreenStyle.maxRunsToPlot, 7);
  EXPECT_EQ(menu.fitScreenStyle.obsColor, 0x0000FF);
  // Compares the characters of the two formats, not their addresses.
  EXPECT_STREQ(menu.fitScreenStyle.paramFmt, thePreferences.paramFmt);
  // The menu's place is kept in the profile at every choice.
  EXPECT_EQ(profile_->ProfileIntGet("MainMenu", "window rect x1", -1), menu.geometry().right() + 1);
}

// A question answered with a click closes over the menu: the half of that
// click the menu then receives, or a press it gets without the release, must
// not open the screen whose box lies under the pointer.
TEST_F(MainMenuTest, OnlyAPressAndReleaseInOneBoxOpenItsScreen) {
  CMainMenu menu(*profile_);
  menu.show();
  int quorbin = 0;
  TheMainWorkflows().quorbin = [&](const WorkflowContext&) { ++quorbin; };
  // A few pixels inside the box, so that the point is clear of its edge.
  const QPoint quorbinBox = BoxCorner(menu, 3) + QPoint(4, 4);
  // The dc/dt screen asks before it closes; Yes lies over the Quorbin box.
  TheMainWorkflows().dcdt = [&](const WorkflowContext&) {
    QMessageBox question(QMessageBox::Warning, "dc/dt - OK to exit", "Are you sure you want to exit dc/dt?",
                         QMessageBox::Yes | QMessageBox::No, &menu);
    question.show();
    QAbstractButton* yes = question.button(QMessageBox::Yes);
    // Shifts the question by the distance from the centre of Yes to the target point, both in
    // screen coordinates. With Yes at (500, 300) and the target at (200, 150) it moves by (-300,
    // -150), which puts Yes over the Quorbin box.
    question.move(question.pos() + menu.mapToGlobal(quorbinBox) - yes->mapToGlobal(yes->rect().center()));
    QTest::mouseClick(yes, Qt::LeftButton);
    EXPECT_FALSE(question.isVisible());
  };
  QTest::mouseClick(&menu, Qt::LeftButton, {}, BoxCorner(menu, 1));
  // The release of the answering click reaches the window now under the pointer.
  QTest::mouseRelease(&menu, Qt::LeftButton, {}, quorbinBox);
  EXPECT_EQ(quorbin, 0);
  // A press in the Quorbin box followed by a release in box 1 must open neither screen. The full
  // click at the end proves that the box still works after these halves.
  QTest::mousePress(&menu, Qt::LeftButton, {}, quorbinBox);
  EXPECT_EQ(quorbin, 0) << "a press alone opens nothing";
  QTest::mouseRelease(&menu, Qt::LeftButton, {}, BoxCorner(menu, 1));
  EXPECT_EQ(quorbin, 0) << "released in another box";
  QTest::mouseClick(&menu, Qt::LeftButton, {}, quorbinBox);
  EXPECT_EQ(quorbin, 1);
}

TEST_F(MainMenuTest, LettersRunTheirWorkflowsWithTheirKeys) {
  CMainMenu menu(*profile_);
  std::vector<bool> automatic;
  std::vector<char> controlKeys;
  int quorbin = 0;
  TheMainWorkflows().preprocessor = [&](const WorkflowContext&, const PreprocessorRequest& request) {
    automatic.push_back(request.automatic);
  };
  TheMainWorkflows().controlScreen = [&](const WorkflowContext&, const ControlScreenRequest& request) {
    controlKeys.push_back(request.key);
    return ControlScreenOutcome{};
  };
  TheMainWorkflows().quorbin = [&](const WorkflowContext&) { ++quorbin; };
  // The letters act in either case: a asks for the automatic preprocessor and P for the manual
  // one, b opens Quorbin, and l reaches the control screen as the capital L.
  QTest::keyClicks(&menu, "aPbl");
  EXPECT_EQ(automatic, (std::vector<bool>{true, false}));
  EXPECT_EQ(quorbin, 1);
  EXPECT_EQ(controlKeys, (std::vector<char>{'L'}));
  // An empty entry would announce itself with a message, so silence means that the letters found
  // the entries filled in above.
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(MainMenuTest, AnEmptyEntryLogsItsLineAndSaysItIsNotAvailable) {
  CMainMenu menu(*profile_);
  // SetUp has emptied the table, so this choice has no function to call. The log line is still
  // written.
  QTest::keyClick(&menu, 'd');
  EXPECT_EQ(LogLines().back(), "Choose dc/dt");
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_EQ(MessageTexts()[0], "\"dc/dt and Wide Distribution Analysis\" is not available yet in this version of Brunvel.");
}

TEST_F(MainMenuTest, WhileTheConfigurationIsIncompleteOnlyFourChoicesAct) {
  thePreferences.configurationIncomplete = true;
  CMainMenu menu(*profile_);
  int preprocessor = 0;
  int modelEditor = 0;
  TheMainWorkflows().preprocessor = [&](const WorkflowContext&, const PreprocessorRequest&) { ++preprocessor; };
  TheMainWorkflows().modelEditor = [&](const WorkflowContext&) { ++modelEditor; };
  QTest::mouseClick(&menu, Qt::LeftButton, {}, BoxCorner(menu, 0));
  // The fit has no entry in the table either, yet the message expected below is the one about the
  // configuration: that check comes before the one for an empty entry.
  QTest::keyClick(&menu, 'f');
  EXPECT_EQ(preprocessor, 0);
  // A choice that does not act says why.
  ASSERT_EQ(MessageTexts().size(), 2u);
  EXPECT_EQ(MessageTexts()[0].rfind(
                "\"Preprocess centrifuge data\" cannot start until the configuration is complete.\n\n", 0),
            0u);
  EXPECT_EQ(MessageTexts()[1].rfind("\"Fit preprocessed data or generate synthetic data\" cannot start", 0), 0u);
  QTest::keyClick(&menu, 'm');
  EXPECT_EQ(modelEditor, 1);
  // Help acts too: without an installed help folder it says so.
  QTest::keyClick(&menu, 'h');
  ASSERT_EQ(MessageTexts().size(), 3u);
  EXPECT_EQ(MessageTexts()[2].rfind("The help of Brunvel is not installed.", 0), 0u);
}

TEST_F(MainMenuTest, HelpShowsTheOverviewTopicOfTheHelpFolder) {
  std::filesystem::create_directories(config_ / "help");
  std::ofstream(config_ / "help" / "Overview.htm") << "<html></html>";
  std::string shown;
  // Takes the place of the desktop's browser and records the path. Returning true reports the
  // topic as shown, so no message may follow.
  HelpBrowserSet([&](const std::string& path) {
    shown = path;
    return true;
  });
  CMainMenu menu(*profile_);
  QTest::keyClick(&menu, 'H');
  EXPECT_EQ(shown, (config_ / "help" / "Overview.htm").string());
  EXPECT_TRUE(MessageTexts().empty());
}

// A desktop without a browser: xdg-open starts but ends with exit code 3
// ("a tool could not be found"); the user is told, not only the terminal.
TEST_F(MainMenuTest, HelpWithoutABrowserSaysSo) {
  std::filesystem::create_directories(config_ / "help");
  std::ofstream(config_ / "help" / "Overview.htm") << "<html></html>";
  const std::filesystem::path bin = config_ / "bin";
  std::filesystem::create_directories(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 3\n";
  // The script needs the execute permission, or it could not be started as a program.
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  // Copied into a string at once, because the pointer from getenv may no longer be valid after
  // setenv.
  const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  // PATH now holds only the test's folder, so no real xdg-open can be found. The script itself
  // still runs, since it names its shell by an absolute path.
  setenv("PATH", bin.c_str(), 1);
  CMainMenu menu(*profile_);
  QTest::keyClick(&menu, 'H');
  // The exit code is known only when the opener has ended, so events are processed until the
  // message arrives.
  brunvel::testing::SettleUntil([&] { return !MessageTexts().empty(); }, 10000);
  // Restored before the first assertion, since a failing ASSERT leaves the test at once and later
  // tests would inherit the changed PATH.
  setenv("PATH", savedPath.c_str(), 1);
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_EQ(MessageTexts()[0], "The help topic\n" + (config_ / "help" / "Overview.htm").string() +
                                   "\ncould not be shown: the desktop's opener (xdg-open) found no program to show it "
                                   "(exit code 3).\n\nOpen the file in a web browser yourself.");
}

// The red warning of the experimental build, drawn in the program's fonts,
// covers none of the boxes and stays inside the window.
TEST_F(MainMenuTest, TheExperimentalWarningCoversNoBox) {
  FontSubstitutesInstall();
  ExperimentalBuild = true;
  // A grey has equal red, green and blue parts, so whatever is drawn in this colour stays out of
  // the search for red below.
  thePreferences.optColor = 0x808080;
  CMainMenu menu(*profile_);
  menu.show();
  const QImage image = menu.grab().toImage();
  // The flag is shared by the process and is needed only for the grab, so it is cleared before any
  // assertion can end the test.
  ExperimentalBuild = false;
  brunvel::testing::Screenshot(image, "main_menu_experimental_warning");

  // The warning's letters are the only pure red on the menu.
  QRect warning;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // Joins each red pixel to the rectangle, which grows to enclose them all. The limits take
      // full red (255, 0, 0) and leave out a half blend with white such as (255, 128, 128).
      if (pixel.red() >= 230 && pixel.green() <= 60 && pixel.blue() <= 60) warning |= QRect(x, y, 1, 1);
    }
  }
  // An empty rectangle intersects no box, so without this the checks below would pass with no
  // warning drawn.
  ASSERT_FALSE(warning.isEmpty());
  EXPECT_TRUE(menu.rect().contains(warning));
  for (int i = 0; i < kMainChoices; ++i) {
    const PixelRect& box = menu.choiceBoxes()[static_cast<size_t>(i)];
    // A QRect made from two points includes the second one, so the box's right and bottom lines
    // are covered too.
    EXPECT_FALSE(warning.intersects(QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom))))
        << MainChoiceCaption(i);
  }
}

TEST_F(MainMenuTest, TheWindowHidesWhileTheControlScreenIsOpenAndComesBackAtItsPlace) {
  CMainMenu menu(*profile_);
  menu.show();
  // The place is set by hand, so coming back to it cannot be mistaken for a return to the default
  // place.
  menu.setGeometry(40, 50, 700, 500);
  const QRect before = menu.geometry();
  // 314 characters in all: 6 for the start, 300 for the folder name and 8 for the file.
  const std::string longPath = "/data/" + std::string(300, 'r') + "/run.abc";
  bool hiddenMeanwhile = false;
  // The screen's start-up trace reads the main window's clock readings: taken
  // in order on its clock, between the key press and the screen's start.
  const int64_t pressed = StartupClockMilliseconds();
  TheMainWorkflows().controlScreen = [&](const WorkflowContext& context, const ControlScreenRequest& request) {
    hiddenMeanwhile = menu.isHidden();
    EXPECT_EQ(context.screenRect, before);
    EXPECT_TRUE(request.equilibriumCalculator);
    const int64_t started = StartupClockMilliseconds();
    // Less or equal, because neighbouring readings can fall into the same millisecond.
    EXPECT_LE(pressed, request.clockReadings[0]);
    EXPECT_LE(request.clockReadings[0], request.clockReadings[1]);
    EXPECT_LE(request.clockReadings[1], request.clockReadings[2]);
    EXPECT_LE(request.clockReadings[2], started);
    ControlScreenOutcome outcome;
    outcome.accepted = true;
    // An accepted outcome with this exit action leads on to fitStart, which must find the window
    // visible again.
    outcome.exitAction = 1;
    outcome.controlFilePath = longPath;
    return outcome;
  };
  std::string started;
  TheMainWorkflows().fitStart = [&](const WorkflowContext&, const ControlScreenOutcome& outcome) {
    started = outcome.controlFilePath;
    EXPECT_TRUE(menu.isVisible());
  };
  QTest::keyClick(&menu, 'e');
  EXPECT_TRUE(hiddenMeanwhile);
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(menu.geometry(), before);
  EXPECT_EQ(started, longPath);  // never cut short
  EXPECT_EQ(LogLines().back(), "Choose equil calc");
}

TEST_F(MainMenuTest, BackToThePreprocessorOpensItOnTheControlScreensCellFile) {
  CMainMenu menu(*profile_);
  menu.show();
  const QRect before = menu.geometry();
  TheMainWorkflows().controlScreen = [&](const WorkflowContext&, const ControlScreenRequest&) {
    ControlScreenOutcome outcome;
    // This exit action leads to the preprocessor and not to a fit; the fitStart entry below fails
    // the test if it is called.
    outcome.exitAction = 2;
    outcome.cellDataFilePath = "/data/runs/cell2.abr";
    return outcome;
  };
  CFileInfo opened;
  TheMainWorkflows().preprocessor = [&](const WorkflowContext&, const PreprocessorRequest& request) {
    EXPECT_TRUE(request.openCellFile);
    EXPECT_TRUE(menu.isHidden());
    opened = request.cellFile;
  };
  TheMainWorkflows().fitStart = [&](const WorkflowContext&, const ControlScreenOutcome&) { ADD_FAILURE(); };
  QTest::keyClick(&menu, 'k');
  // The path arrives taken apart: the folder without its last slash, and the file name without
  // .abr.
  EXPECT_EQ(opened.directory, "/data/runs");
  EXPECT_EQ(opened.baseName, "cell2");
  EXPECT_EQ(opened.sourceKind, 8);
  const std::vector<std::string> lines = LogLines();
  // The size is asserted first, because lines.size() - 2 would wrap around to a huge index with
  // fewer than two lines.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Choose kinetic calc");
  EXPECT_EQ(lines.back(), "Back to preprocessor");
  EXPECT_EQ(menu.geometry(), before);
  EXPECT_TRUE(menu.isVisible());
}

TEST_F(MainMenuTest, TheReactionCalculatorsTimeCourseReachesItsEntry) {
  CMainMenu menu(*profile_);
  ReactionTimeCourse received;
  int calls = 0;
  TheMainWorkflows().reactionTimeCourse = [&](const ReactionTimeCourse& request) {
    received = request;
    ++calls;
  };
  auto request = std::make_unique<ReactionTimeCourse>();
  request->points = 250;
  request->start = 5.0;
  request->end = 80.0;
  // The request is handed over with the message, so the local pointer is null from here on. That
  // is why the values are checked on the copy made in the workflow.
  PostPrivateMessage(&menu, 33067, std::move(request));
  // A posted message waits in the queue, and no event loop runs in this test. This call delivers
  // what is queued for the menu.
  QCoreApplication::sendPostedEvents(&menu);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(received.points, 250);
  EXPECT_EQ(received.start, 5.0);
  EXPECT_EQ(received.end, 80.0);
}

TEST_F(MainMenuTest, ExitAsksTheProgramToEnd) {
  CMainMenu menu(*profile_);
  // The spy records only signals sent after it was made, so it has to come before the key.
  QSignalSpy exits(&menu, &CMainMenu::exitRequested);
  QTest::keyClick(&menu, 'x');
  EXPECT_EQ(exits.count(), 1);
  EXPECT_EQ(LogLines().back(), "Choose exit");
}

TEST_F(MainMenuTest, DeveloperTestsOnlyInDeveloperMode) {
  CMainMenu menu(*profile_);
  int runs = 0;
  TheMainWorkflows().developerTests = [&](const WorkflowContext&) { ++runs; };
  thePreferences.developerMode = false;
  QTest::keyClick(&menu, 't');
  EXPECT_EQ(runs, 0);
  // The same window is used again, so the preference must be read at the key press and not when
  // the menu is made.
  thePreferences.developerMode = true;
  QTest::keyClick(&menu, 'T');
  EXPECT_EQ(runs, 1);
}

TEST_F(MainMenuTest, ASavedRectangleStraddlingTwoMonitorsIsRefused) {
  MonitorRecord left, right;
  // The order is left, top, right, bottom. The two areas meet at x = 1000 without a gap.
  const int32_t leftArea[4] = {0, 0, 1000, 800};
  const int32_t rightArea[4] = {1000, 0, 2000, 800};
  std::copy(leftArea, leftArea + 4, left.workRect);
  std::copy(rightArea, rightArea + 4, right.workRect);
  thePreferences.monitors = {left, right};

  // The place is saved as two corners: 1100 to 1900 and 100 to 700 give a window of 800 by 600,
  // wholly on the right monitor.
  profile_->ProfileIntWrite("MainMenu", "window rect x0", 1100);
  profile_->ProfileIntWrite("MainMenu", "window rect y0", 100);
  profile_->ProfileIntWrite("MainMenu", "window rect x1", 1900);
  profile_->ProfileIntWrite("MainMenu", "window rect y1", 700);
  const CMainMenu onRight(*profile_);
  EXPECT_EQ(onRight.geometry(), QRect(1100, 100, 800, 600));

  // The same size moved left to run from 980 to 1780. Its first 20 columns lie on the left
  // monitor, so the menu falls back to its default place.
  profile_->ProfileIntWrite("MainMenu", "window rect x0", 980);
  profile_->ProfileIntWrite("MainMenu", "window rect x1", 1780);
  const CMainMenu straddling(*profile_);
  EXPECT_EQ(straddling.geometry(), straddling.defaultWindowRect());
}

// The menu's place is kept per display scale: a place laid out at another
// scale (at twice this one's, where the window filled a 960x540 screen, or at
// half of it) is never the place here, and this scale's own is kept beside
// it, under the keys earlier versions wrote where the scale is 100 %. CTest
// runs this on the screens at twice the scale as well.
class WindowFitMainMenuPlace : public MainMenuTest {};

TEST_F(WindowFitMainMenuPlace, APlaceKeptAtAnotherScaleIsNotThePlaceAtThisOne) {
  MonitorRecord monitor;
  const int32_t area[4] = {0, 0, 2000, 1200};
  std::copy(area, area + 4, monitor.workRect);
  thePreferences.monitors = {monitor};
  // Works out the display scale in percent from a window that is thrown away: a pixel ratio of 2
  // at 96 dpi gives 200, a ratio of 1 at 120 dpi gives 125.
  const int here = [&] {
    const CMainMenu probe(*profile_);
    return static_cast<int>(std::lround(100.0 * probe.devicePixelRatioF() * probe.logicalDpiY() / 96.0));
  }();
  // The other scale is 200 where this one is 100 and 100 everywhere else, so the two sets of keys
  // belong to different scales wherever the test runs.
  const std::array<std::string, 4> other = SavedRectangleKeys(here == 100 ? 200 : 100), own = SavedRectangleKeys(here);
  // Stores the corner beyond the window: QRect(3, 20, 963, 572) is written as 3, 20, 966 and 592.
  const auto keep = [&](const std::array<std::string, 4>& keys, const QRect& rect) {
    profile_->ProfileIntWrite("MainMenu", keys[0], rect.left());
    profile_->ProfileIntWrite("MainMenu", keys[1], rect.top());
    profile_->ProfileIntWrite("MainMenu", keys[2], rect.left() + rect.width());
    profile_->ProfileIntWrite("MainMenu", keys[3], rect.top() + rect.height());
  };
  // Taken before anything is kept by this test, as the place to expect while only the other scale
  // has one.
  const QRect firstStart = CMainMenu(*profile_).geometry();
  keep(other, QRect(3, 20, 963, 572));
  EXPECT_EQ(CMainMenu(*profile_).geometry(), firstStart) << "the other scale's place is not taken";

  keep(own, QRect(40, 30, 700, 480));
  CMainMenu menu(*profile_);
  EXPECT_EQ(menu.geometry(), QRect(40, 30, 700, 480));
  // An entry that does nothing, so that the click below counts as a choice without the message for
  // an empty entry.
  TheMainWorkflows().dcdt = [](const WorkflowContext&) {};
  menu.move(60, 35);
  // The choice makes the menu write its moved place, under this scale's keys only.
  QTest::mouseClick(&menu, Qt::LeftButton, {}, BoxCorner(menu, 1));
  EXPECT_EQ(profile_->ProfileIntGet("MainMenu", own[0], -1), 60);
  EXPECT_EQ(profile_->ProfileIntGet("MainMenu", other[0], -1), 3) << "the other scale's place stays as it was";
  EXPECT_EQ(profile_->ProfileIntGet("MainMenu", other[2], -1), 966);
}

TEST_F(MainMenuTest, PrintingGivesOneLandscapePage) {
  CMainMenu menu(*profile_);
  const std::string pdf = (config_ / "menu.pdf").string();
  {
    // The printer lives in a block of its own, so it is destroyed before the file is read back.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    LandscapePageOnPrinter(printer, "Brunvel main window",
                           [&menu](QPainter& painter, const QRect& page) { menu.PagePaint(painter, page); });
  }
  const std::string text = Text(pdf);
  ASSERT_EQ(text.rfind("%PDF", 0), 0u);
  // Page objects, not the page tree ("/Type /Pages").
  int pages = 0;
  // The search text has 11 characters and also matches the page tree. Comparing 12 takes in the s
  // that tells the two apart.
  for (size_t at = text.find("/Type /Page"); at != std::string::npos; at = text.find("/Type /Page", at + 1))
    if (text.compare(at, 12, "/Type /Pages") != 0) ++pages;
  EXPECT_EQ(pages, 1);
  const size_t box = text.find("/MediaBox [");
  ASSERT_NE(box, std::string::npos);
  double left = 0, bottom = 0, right = 0, top = 0;
  // sscanf returns how many numbers it has read, so 4 means that the whole box was understood.
  ASSERT_EQ(std::sscanf(text.c_str() + box, "/MediaBox [%lf %lf %lf %lf", &left, &bottom, &right, &top), 4);
  // Landscape must show in the page's own size: 842 by 595 would pass, 595 by 842 would not.
  EXPECT_GT(right - left, top - bottom);
}

}  // namespace
