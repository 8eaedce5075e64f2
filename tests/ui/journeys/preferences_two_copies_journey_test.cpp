// A user runs the program twice on one profile. Both copies start and read
// the preferences; the second opens its preferences (still showing the old
// owner) while the first saves a new owner; the second then saves a new
// database key. Neither change undoes the other: a fresh start reads both
// from the file, and the second copy's page, opened again, shows the owner
// the first saved.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabWidget>

#include <filesystem>

#include "config/preference_set.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/framework/property_sheet.h"
#include "ui/preferences/preference_general.h"

namespace brunvel {
namespace {

using namespace testing;

class PreferencesTwoCopiesJourney : public JourneyTest {
 protected:
  static QWidget& General(CPropertySheet& sheet) {
    auto* general = sheet.findChild<CPreferenceGeneral*>();
    EXPECT_NE(general, nullptr);
    sheet.tabs()->setCurrentWidget(general);
    Settle();
    return *general;
  }
  static std::string Box(QWidget& page, int id) { return Child<QLineEdit>(page, id)->text().toStdString(); }
};

TEST_F(PreferencesTwoCopiesJourney, JourneyTwoCopiesOnOneProfileKeepBothSavedChanges) {
  ASSERT_TRUE(Start());
  const PreferenceSet firstCopy = thePreferences;
  ASSERT_TRUE(Restart());  // the second copy starts on the same profile
  const std::string oldOwner = thePreferences.owner;
  ASSERT_NE(oldOwner, "Okafor");
  ASSERT_NE(thePreferences.databaseKey, 47114711);

  // The second copy's preferences are open when the first copy saves.
  std::string ownerShownBySecond;
  WhenShown<CPropertySheet>([&](CPropertySheet& second) {
    QWidget& general = General(second);
    ownerShownBySecond = Box(general, CPreferenceGeneral::kOwnerEdit);
    Type(general, CPreferenceGeneral::kDatabaseKeyEdit, "47114711");

    const PreferenceSet secondCopy = thePreferences;
    thePreferences = firstCopy;
    WhenShown<CPropertySheet>([&](CPropertySheet& first) {
      Type(General(first), CPreferenceGeneral::kOwnerEdit, "Okafor");
      ClickOk(first);
      StillOpenClose(first);
    });
    Press('Q');
    EXPECT_EQ(thePreferences.owner, "Okafor") << "the first copy saved";
    thePreferences = secondCopy;

    ClickOk(second);
    StillOpenClose(second);
  });
  Press('Q');
  EXPECT_EQ(ownerShownBySecond, oldOwner);
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  // The second copy's page, opened again, shows what the first saved.
  std::string ownerShownAgain;
  WhenShown<CPropertySheet>([&](CPropertySheet& second) {
    ownerShownAgain = Box(General(second), CPreferenceGeneral::kOwnerEdit);
    ClickCancel(second);
    StillOpenClose(second);
  });
  Press('Q');
  EXPECT_EQ(ownerShownAgain, "Okafor");

  // What the program reads from the file at its next start.
  thePreferences.owner = "left over";
  thePreferences.databaseKey = 0;
  ASSERT_TRUE(Restart());
  EXPECT_EQ(thePreferences.owner, "Okafor");
  EXPECT_EQ(thePreferences.databaseKey, 47114711);
}

}  // namespace
}  // namespace brunvel
