// A new user changes preferences on three pages from the main menu: OK writes
// them to the preferences file, the next start reads them back, and Cancel
// after further changes leaves the file and the values as they were.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>

#include <string>
#include <vector>

#include "config/preference_set.h"
#include "tests/support/file_text.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/framework/property_sheet.h"
#include "ui/preferences/preference_dcdt.h"
#include "ui/preferences/preference_general.h"
#include "ui/preferences/preference_quorbin.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class PreferencesJourney : public JourneyTest {};

TEST_F(PreferencesJourney, JourneyPreferencesChangedOnThreePagesAreKeptAndCancelKeepsThem) {
  ASSERT_TRUE(Start());
  const fs::path file = Home() / ".config" / "brunvel" / "Preferences.txt";
  ASSERT_TRUE(fs::exists(file));
  const PreferenceSet& p = thePreferences;
  ASSERT_NE(p.owner, "Okafor");
  ASSERT_NE(p.QuorbinNPoints, 24);
  ASSERT_TRUE(p.plotOptions.dcdtDoWide) << "the analysis starts as a wide distribution analysis";

  WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
    Type(PageShow<CPreferenceGeneral>(sheet), 3138, "Okafor");
    Child<QRadioButton>(PageShow<CPreferenceDcdt>(sheet), CPreferenceDcdt::kDcdtRadio)->click();  // dc/dt, not wide distribution
    Screenshot(sheet, "journey_preferences_dcdt");
    Type(PageShow<CPreferenceQuorbin>(sheet), 3190, "24");
    Screenshot(sheet, "journey_preferences_quorbin");
    ClickOk(sheet);
    StillOpenClose(sheet);
  });
  Press('Q');
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  EXPECT_EQ(p.owner, "Okafor");
  EXPECT_EQ(p.QuorbinNPoints, 24);
  EXPECT_FALSE(p.plotOptions.dcdtDoWide);
  const std::string written = FileText(file);
  for (const char* line : {"Okafor", "QuorbinNPoints", "dcdtDoWide"})
    EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;

  // A fresh start reads the file, not what the last session left in memory.
  thePreferences.owner = "left over";
  thePreferences.QuorbinNPoints = 3;
  thePreferences.plotOptions.dcdtDoWide = true;
  ASSERT_TRUE(Restart());
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  EXPECT_EQ(p.owner, "Okafor");
  EXPECT_EQ(p.QuorbinNPoints, 24);
  EXPECT_FALSE(p.plotOptions.dcdtDoWide);

  WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
    QWidget& general = PageShow<CPreferenceGeneral>(sheet);
    EXPECT_EQ(Child<QLineEdit>(general, CPreferenceGeneral::kOwnerEdit)->text(), "Okafor");
    Type(general, 3138, "Someone else");
    QWidget& quorbin = PageShow<CPreferenceQuorbin>(sheet);
    EXPECT_EQ(Child<QLineEdit>(quorbin, CPreferenceQuorbin::kMinimumPointsEdit)->text(), "24");
    Type(quorbin, 3190, "40");
    Child<QRadioButton>(PageShow<CPreferenceDcdt>(sheet), CPreferenceDcdt::kWideDistributionRadio)->click();
    ClickCancel(sheet);
    StillOpenClose(sheet);
  });
  Press('Q');
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  EXPECT_EQ(p.owner, "Okafor");
  EXPECT_EQ(p.QuorbinNPoints, 24);
  EXPECT_FALSE(p.plotOptions.dcdtDoWide);
  EXPECT_EQ(FileText(file), written);
}

// A developer key typed as a word is refused by name while the preferences
// stay open, so the user can type the number; the file keeps the number typed
// next, and a fresh start reads it.
TEST_F(PreferencesJourney, JourneyADeveloperKeyThatIsNoNumberIsRefusedAndTheNumberTypedNextIsKept) {
  ASSERT_TRUE(Start());
  const fs::path file = Home() / ".config" / "brunvel" / "Preferences.txt";
  bool refusedOpen = false;
  WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
    QWidget& general = PageShow<CPreferenceGeneral>(sheet);
    Type(general, CPreferenceGeneral::kKeyEdit, "developer");
    ClickOk(sheet);
    refusedOpen = sheet.isVisible();
    Type(general, CPreferenceGeneral::kKeyEdit, "4711");
    ClickOk(sheet);
    StillOpenClose(sheet);
  });
  Press('Q');
  EXPECT_TRUE(refusedOpen) << "OK with a word for the key closed the preferences";
  const std::vector<std::string> told = MessagesSinceStart();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0],
            "The developer key must be a whole number; leave it empty (or 0) if you are not a developer of Brunvel.");
  thePreferences.key = 0;
  ASSERT_TRUE(Restart());
  EXPECT_EQ(thePreferences.key, 4711);
}

}  // namespace
}  // namespace brunvel
