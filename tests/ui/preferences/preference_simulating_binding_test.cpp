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
  PreferenceTableInit();
  auto* page = new CPreferenceSimulating;
  CPropertySheet sheet("User preferences");
  sheet.AddPage(page);
  sheet.show();
  const struct {
    int id;
    const char* text;
  } edits[] = {{5523, "5.9"}, {5524, "7.2"},    {5525, "100"},    {5527, "50000"}, {5528, "0"},
               {5529, "0"},   {3023, "[none]"}, {3024, "[none]"}, {1393, "90"},    {5532, "1500"}};
  for (const auto& edit : edits) {
    const auto* control = page->findChild<QLineEdit*>(QString::number(edit.id));
    ASSERT_NE(control, nullptr) << edit.id;
    EXPECT_EQ(control->text().toStdString(), edit.text) << edit.id;
  }
  for (int id : {3605, 3604, 3606}) EXPECT_TRUE(page->findChild<QCheckBox*>(QString::number(id))->isChecked()) << id;
  for (int id : {6080, 6115, 1397}) EXPECT_TRUE(page->findChild<QRadioButton*>(QString::number(id))->isChecked()) << id;

  auto owner = std::make_unique<PreferenceSet>();
  owner->simDefaults.multiWavelength = true;
  owner->simDefaults.meniscus = 1.0;
  owner->simDefaults.type = 'E';
  owner->QuorbinNPoints = 17;
  page->findChild<QLineEdit*>("5532")->setText("2000");
  ASSERT_TRUE(page->OnKillActive());
  page->Store(*owner);
  EXPECT_EQ(owner->simDefaults.nOutputGridPts, 2000);
  EXPECT_EQ(owner->simDefaults.meniscus, 5.9);
  EXPECT_FALSE(owner->simDefaults.multiWavelength);
  EXPECT_EQ(owner->simDefaults.type, 'V');
  EXPECT_EQ(owner->QuorbinNPoints, 17);
}

}  // namespace
}  // namespace brunvel
