// The Simulating page on the settings binding kit: before its owner loads it,
// its copy holds the preferences table's defaults, and its commit writes the
// preferences it edits and no others.
#include "ui/preferences/preference_simulating.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>
#include <string>

#include "config/preference_table.h"

namespace brunvel {
namespace {

TEST(SimulatingPageBinding, UnloadedPageShowsTheKeyTableDefaultsAndCommitsOnlyItsOwn) {
  // Fills the preference table before the page is constructed, since the page takes its starting
  // values from there.
  PreferenceTableInit();
  using Page = CPreferenceSimulating;
  auto* page = new CPreferenceSimulating;
  CPropertySheet sheet("User preferences");
  // Showing the sheet brings the page's copy into its controls. Load is left out on purpose of the
  // check: the texts below can come from nowhere but the defaults.
  sheet.AddPage(page);
  sheet.show();
  const struct {
    int id;
    const char* text;
  } edits[] = {{Page::kMeniscusEdit, "5.9"},        {Page::kBaseEdit, "7.2"},
               {Page::kScanIntervalEdit, "100"},    {Page::kSpeedEdit, "50000"},
               {Page::kSignalNoiseEdit, "0"},       {Page::kRadiusNoiseEdit, "0"},
               {Page::kSignalLimit0Edit, "[none]"}, {Page::kSignalLimit1Edit, "[none]"},
               {Page::kTotalScansEdit, "90"},       {Page::kOutputGridSizeEdit, "1500"}};
  for (const auto& edit : edits) {
    const auto* control = page->findChild<QLineEdit*>(QString::number(edit.id));
    ASSERT_NE(control, nullptr) << edit.id;
    EXPECT_EQ(control->text().toStdString(), edit.text) << edit.id;
  }
  for (int id : {Page::kWriteAbrCheck, Page::kWriteScanFilesCheck, Page::kWriteControlFileCheck})
    EXPECT_TRUE(page->findChild<QCheckBox*>(QString::number(id))->isChecked()) << id;
  for (int id : {Page::kAskEachTimeRadio, Page::kVelocityRadio, Page::kInterferenceRadio})
    EXPECT_TRUE(page->findChild<QRadioButton*>(QString::number(id))->isChecked()) << id;

  // The owner starts with values unlike the page's: true, 1.0 and 'E' have to be overwritten by
  // Store, while 17 belongs to another page and has to survive.
  auto owner = std::make_unique<PreferenceSet>();
  owner->simDefaults.multiWavelength = true;
  owner->simDefaults.meniscus = 1.0;
  owner->simDefaults.type = 'E';
  owner->QuorbinNPoints = 17;
  page->findChild<QLineEdit*>(QString::number(Page::kOutputGridSizeEdit))->setText("2000");
  // Leaving the page reads the controls into its copy, and Store writes from that copy. Without
  // this step the 2000 would still be just text in the edit.
  ASSERT_TRUE(page->OnKillActive());
  page->Store(*owner);
  EXPECT_EQ(owner->simDefaults.nOutputGridPts, 2000);
  // Nobody typed 5.9 here: it is the default shown above, which replaces the owner's 1.0 because
  // Store writes all the page's settings, changed or not.
  EXPECT_EQ(owner->simDefaults.meniscus, 5.9);
  EXPECT_FALSE(owner->simDefaults.multiWavelength);
  EXPECT_EQ(owner->simDefaults.type, 'V');
  EXPECT_EQ(owner->QuorbinNPoints, 17);
}

}  // namespace
}  // namespace brunvel
