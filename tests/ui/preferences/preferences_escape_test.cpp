// Escape on the "User preferences" sheet: edits are thrown away only when
// the user says so; an untouched sheet closes at once; the Cancel button
// stays the plain way out.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <filesystem>

#include "config/preferences_file.h"
#include "tests/ui/preferences/page_test_support.h"
#include "ui/preferences/preference_general.h"
#include "ui/preferences/preferences_edit.h"

namespace brunvel {
namespace {

using testing::Child;
using testing::WhenShown;

// Checks what becomes of the preferences sheet and its edits on Escape or Cancel when the owner
// field is left alone, changed, or typed back. A test first hands WhenShown the keys and clicks to
// carry out, then calls PreferencesEdit, which brings up the sheet they act on; most results are
// judged after it returns. SetUp fills the shared thePreferences and writes the file whose text,
// kept in before_, must still match at the end.
class PreferencesEscapeTest : public testing::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    PreferenceSet& p = thePreferences;
    p.key = 0;
    p.preferenceUserCount = 1;
    p.preferenceUsers[0] = {"alice", Path("Preferences.txt"), false};
    p.preferenceUserIndex = 0;
    p.owner = "alice-owner";
    p.defPathData = p.actualPathData = Path("data");
    p.defPathModel = p.actPathModel = Path("models");
    ASSERT_TRUE(PreferenceFileWrite(*profile_).ok);
    before_ = FileText(Path("Preferences.txt"));
  }
  static QLineEdit* Owner(QWidget& sheet) {
    return Child<QLineEdit>(*sheet.findChild<CPreferenceGeneral*>(), CPreferenceGeneral::kOwnerEdit);
  }
  // Keeps the texts that start with "Discard" and drops other messages, so an unrelated notice
  // cannot upset the counts below.
  std::vector<std::string> Questions() const {
    std::vector<std::string> texts = MessageTexts();
    std::erase_if(texts, [](const std::string& text) { return !text.starts_with("Discard"); });
    return texts;
  }
  std::string before_;
};

TEST_F(PreferencesEscapeTest, EscapeAfterAnEditAsksAndNoKeepsTheSheetWithTheEdit) {
  // Starts false, so the test fails if the callback does not run.
  bool openAfterNo = false;
  std::string ownerAfterNo;
  WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
    QLineEdit* owner = Owner(sheet);
    owner->setFocus();
    owner->selectAll();
    QTest::keyClicks(owner, "Dr. Jones");
    // The answer must be queued before the key is pressed, since the question comes up while
    // Escape is being handled.
    answerer_.nextMessageAnswer(PromptAnswer::No);
    QTest::keyClick(owner, Qt::Key_Escape);
    QApplication::processEvents();
    openAfterNo = sheet.isVisible();
    ownerAfterNo = owner->text().toStdString();
    answerer_.nextMessageAnswer(PromptAnswer::Yes);
    QTest::keyClick(owner, Qt::Key_Escape);
  });
  PreferencesEdit(*profile_);
  EXPECT_TRUE(openAfterNo);
  EXPECT_EQ(ownerAfterNo, "Dr. Jones");
  // One question for the Escape answered No and one for the Escape answered Yes.
  EXPECT_EQ(Questions(), std::vector<std::string>(2, "Discard the changes made to your preferences?"));
  // Yes threw the edit away: nothing written, the owner as before.
  EXPECT_EQ(FileText(Path("Preferences.txt")), before_);
  EXPECT_EQ(thePreferences.owner, "alice-owner");
}

TEST_F(PreferencesEscapeTest, EscapeOnAnUntouchedSheetOrAnEditTypedBackClosesWithoutAQuestion) {
  // The second value retypes the owner set in SetUp: the field was edited but ends equal to what
  // was loaded, and that must not count as a change.
  for (const char* typed : {"", "alice-owner"}) {
    SCOPED_TRACE(typed);
    WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
      // Every page looked at, none changed.
      for (int page = sheet.PageCount() - 1; page >= 0; --page) sheet.SetActivePage(page);
      QApplication::processEvents();
      QLineEdit* owner = Owner(sheet);
      owner->setFocus();
      if (*typed != '\0') {
        owner->selectAll();
        QTest::keyClicks(owner, typed);
      }
      QTest::keyClick(owner, Qt::Key_Escape);
    });
    PreferencesEdit(*profile_);
    EXPECT_TRUE(Questions().empty());
    EXPECT_EQ(FileText(Path("Preferences.txt")), before_);
  }
}

TEST_F(PreferencesEscapeTest, TheCancelButtonStillLeavesWithoutAQuestion) {
  WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
    QLineEdit* owner = Owner(sheet);
    owner->selectAll();
    QTest::keyClicks(owner, "Dr. Jones");
    // No answer is queued here, as Cancel drops the edit without asking.
    testing::ClickCancel(sheet);
  });
  PreferencesEdit(*profile_);
  EXPECT_TRUE(Questions().empty());
  EXPECT_EQ(FileText(Path("Preferences.txt")), before_);
}

}  // namespace
}  // namespace brunvel
