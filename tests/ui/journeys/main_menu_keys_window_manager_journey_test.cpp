// Under a real window manager a new user who works from the keyboard walks
// the main menu: the box with the focus carries a mark the X server shows,
// Tab and the arrows move it in reading order, Enter opens the box marked,
// the model editor's first keys stay in its list and pages instead of
// pressing EXIT, every box shows its letter and the letter opens that
// box's screen, and the help, with no browser to show it, says so and where
// the help file lies; F1 asks for it too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>

#include <string>

#include "config/preference_set.h"
#include "screens/shell/main_menu_model.h"
#include "tests/support/gui/drawn_texts.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_keyboard.h"
#include "tests/support/gui/window_system_leaving.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/analysis/quorbin_dlg.h"
#include "ui/models/model_editor_dlg.h"
#include "ui/preferences/preferences_sheet.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;

class MainMenuKeysWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  CMainMenu& Menu() { return *App().mainWindow(); }

  // The share of pixel rows, down the middle half of the box's left margin
  // (left of its picture), that the X server shows dark: a dotted focus
  // mark darkens about half of them, an unmarked box none.
  double MarkShare(CMainMenu& menu, int choice) {
    const QImage shot = menu.screen()->grabWindow(0).toImage();
    const double ratio = shot.devicePixelRatio();
    const PixelRect& box = menu.choiceBoxes()[static_cast<size_t>(choice)];
    const QPoint at = menu.mapToGlobal(QPoint(box.left, box.top)) - menu.screen()->geometry().topLeft();
    const int height = box.bottom - box.top;
    const int margin = std::max(2, height * 8 / 100);  // the picture starts at about 11 % of the height
    int rows = 0, dark = 0;
    for (int y = at.y() + height / 4; y < at.y() + height * 3 / 4; ++y) {
      ++rows;
      for (int x = at.x() + 1; x <= at.x() + margin; ++x) {
        const QPoint pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
        if (shot.rect().contains(pixel) && qGray(shot.pixel(pixel)) < 96) {
          ++dark;
          break;
        }
      }
    }
    return rows == 0 ? 0.0 : static_cast<double>(dark) / rows;
  }

  // The mark is shown on this box and on no other.
  ::testing::AssertionResult MarkedAlone(CMainMenu& menu, int choice) {
    const auto markedAlone = [&] {
      if (MarkShare(menu, choice) < 0.25) return false;
      for (int other = 0; other < kMainChoices; ++other)
        if (other != choice && MarkShare(menu, other) > 0.05) return false;
      return true;
    };
    if (SettleUntil(markedAlone, 5000)) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "the focus mark on " << MainChoiceCaption(choice) << " alone; dark shares:";
    for (int i = 0; i < kMainChoices; ++i) failure << " " << i << ":" << MarkShare(menu, i);
    return failure;
  }
};

TEST_F(MainMenuKeysWindowManagerJourney, JourneyTabAndArrowsMoveTheMarkAndEnterOpensTheBoxMarked) {
  ASSERT_TRUE(Start());
  CMainMenu& menu = Menu();
  ShownByWindowManagerWait(menu);
  ActiveWait(menu);
  EXPECT_TRUE(MarkedAlone(menu, 0));
  UserKeysServed(menu, "Tab");
  EXPECT_TRUE(MarkedAlone(menu, 1)) << "Tab goes on to dc/dt, below the preprocessor";
  UserKeysServed(menu, "Right");
  EXPECT_TRUE(MarkedAlone(menu, kModelEditorChoice)) << "right of dc/dt: the model editor";
  UserKeysServed(menu, "Down Up");
  EXPECT_TRUE(MarkedAlone(menu, 1)) << "down to the fit and up to the nearest box above it";
  UserKeysServed(menu, "shift+Tab");
  EXPECT_TRUE(MarkedAlone(menu, 0));
  UserKeysServed(menu, "Tab Right");
  ASSERT_EQ(menu.focusedChoice(), kModelEditorChoice);

  bool opened = false;
  WhenShown<CModelEditorNewDlg>([&](CModelEditorNewDlg& editor) {
    opened = true;
    editor.done(QDialog::Rejected);
  });
  UserKeys(menu, "Return");
  EXPECT_TRUE(opened) << "Enter opened the model editor";
  WhenShownDropPending();
}

TEST_F(MainMenuKeysWindowManagerJourney, JourneyTheModelEditorsFirstKeysStayInItsListAndPages) {
  ASSERT_TRUE(Start());
  CMainMenu& menu = Menu();
  ShownByWindowManagerWait(menu);
  bool stayed = false;
  WhenShown<CModelEditorNewDlg>([&](CModelEditorNewDlg& editor) {
    ShownByWindowManagerWait(editor);
    ActiveWait(editor);
    EXPECT_TRUE(SettleUntil([&] { return FocusIn(*Child<QComboBox>(editor, CModelEditorNewDlg::kModelList)); }))
        << "the editor opens on its model list, not on "
        << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName().toStdString() : "none");
    // The keys a user presses to get from the list to the first field.
    UserKeysServed(editor, "Tab Tab space");
    stayed = editor.isVisible();
    EXPECT_TRUE(FocusIn(*Child<QTabWidget>(editor, CModelEditorNewDlg::kPagesTab)))
        << "two Tabs from the list reach the pages' fields, not "
        << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName().toStdString() : "none");
    if (editor.isVisible()) editor.done(QDialog::Rejected);
  });
  UserKeys(menu, "m");
  EXPECT_TRUE(stayed) << "Tab Tab Space closed the model editor";
  WhenShownDropPending();
}

TEST_F(MainMenuKeysWindowManagerJourney, JourneyEveryBoxShowsItsLetterAndTheLetterShownOpensItsScreen) {
  ASSERT_TRUE(Start());
  CMainMenu& menu = Menu();
  ShownByWindowManagerWait(menu);
  const QStringList drawn = DrawnTexts(menu);
  for (int i = 0; i < kMainChoices; ++i)
    EXPECT_TRUE(drawn.contains(QString(QChar::fromLatin1(MainChoiceKey(i)))))
        << MainChoiceCaption(i) << " shows its letter " << MainChoiceKey(i);

  bool quorbin = false;
  WhenShown<CQuorbinDlg>([&](CQuorbinDlg& screen) {
    quorbin = true;
    screen.done(QDialog::Rejected);
  });
  UserKeys(menu, QString(QChar::fromLatin1(MainChoiceKey(3))).toLower());
  EXPECT_TRUE(quorbin) << "Quorbin's letter opened Quorbin";
  WhenShownDropPending();

  bool preferences = false;
  WhenShown<CPreferencesSheet>([&](CPreferencesSheet& sheet) {
    preferences = true;
    sheet.done(QDialog::Rejected);
  });
  UserKeys(menu, QString(QChar::fromLatin1(MainChoiceKey(kPreferencesChoice))).toLower());
  EXPECT_TRUE(preferences) << "the preferences' letter opened the preferences";
  WhenShownDropPending();
  EXPECT_EQ(menu.focusedChoice(), kPreferencesChoice) << "the focus mark follows the letter";
}

TEST_F(MainMenuKeysWindowManagerJourney, JourneyHelpWithNoBrowserSaysSoAndWhereTheHelpFileIs) {
  ASSERT_TRUE(Start());
  CMainMenu& menu = Menu();
  ShownByWindowManagerWait(menu);
  const std::string helpFolder = thePreferences.helpFilePath;
  ASSERT_FALSE(helpFolder.empty());
  for (const char* keys : {"h", "F1"}) {
    const RealBoxes boxes;
    BoxSeen seen;
    BoxAnswer(QDialogButtonBox::Ok, seen);
    UserKeys(menu, keys);
    EXPECT_TRUE(SettleUntil([&] { return seen.shown; }, 20000)) << keys << ": a box says why no help shows";
    EXPECT_NE(seen.text.find(helpFolder), std::string::npos) << keys << ": the box names where the help is\n"
                                                            << seen.text;
    WhenShownDropPending();
    KeysReachAgain(menu);
  }
}

}  // namespace
}  // namespace brunvel
