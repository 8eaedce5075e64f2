// The Developers, Non-ideality and Simulating pages: rows of the outputs in
// use, limits read back from the grid, and the simulation defaults.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

#include "ui/preferences/preference_non_ideality.h"
#include "ui/preferences/preference_simulating.h"
#include "ui/preferences/preferences_developers.h"
#include "tests/ui/preferences/page_test_support.h"
#include "util/value_text_formats.h"

namespace brunvel {
namespace {

using testing::Child;

// The tests set up preferences or page fields, show the page, change its controls, and then call
// OnKillActive, which reads the entries back into the page. Where the page has preferences to
// save, Store then writes them to the set. Fields must be filled before the page is shown, since
// the controls are built from them at that moment. Text that is not a number is never refused
// here: it ends up as 0, or as NO_VALUE for an emptied limit.
class DevelopersPageTest : public testing::PageTest {};

TEST_F(DevelopersPageTest, OnlyOutputsInUseGetRowsAndTheirSettingsAreStored) {
  PreferenceSet& p = thePreferences;
  // Clearing the records first makes record 3 the only one in use, whatever the set held before.
  for (DebugOutputFile& record : p.debugOutputFiles) record = DebugOutputFile();
  p.debugOutputFiles[1].directory = "/elsewhere";  // only its folder differs: not in use
  // This refers to the record inside the set, so after Store(p) the checks at the end see the
  // stored values through it.
  DebugOutputFile& used = p.debugOutputFiles[3];
  used.description = "Approach equilibrium calculation details";
  used.baseFileName = "AppEq_Detail";
  used.numbering = 2;
  // The second field picks which value counts: 1 shows the integer 3 as "3", and 2 shows the
  // double 0.5 with six decimals as "0.500000". The remaining parameters are left at their
  // defaults and get no visible edit.
  used.params[0] = DebugOutputParam{"Scan freq", 1, 3, 0.0};
  used.params[1] = DebugOutputParam{"Fraction", 2, 0, 0.5};
  auto* page = new Preferences_Developers;
  page->Load(p);
  auto sheet = testing::SheetShown(page);
  testing::Screenshot(*sheet, "preferences_developers");
  // Control ids follow the row on the page, not the index of the record: record 3 is the first one
  // in use, so it takes the first row. Within a row, parameter i is at the first id plus i times
  // kParameterIdStep.
  EXPECT_EQ(Child<QCheckBox>(*page, Preferences_Developers::kEnabledCheckFirst)->text(),
            "Approach equilibrium calculation details");
  // isVisibleTo asks whether the control would show if the page did, so the result depends on the
  // control's own hidden state and not on the window.
  EXPECT_FALSE(Child<QCheckBox>(*page, Preferences_Developers::kEnabledCheckFirst + 1)->isVisibleTo(page));
  EXPECT_EQ(Child<QComboBox>(*page, Preferences_Developers::kNumberingComboFirst)->currentText(), "number");
  EXPECT_EQ(Child<QLineEdit>(*page, Preferences_Developers::kParameterEditFirst)->text(), "3");
  EXPECT_EQ(
      Child<QLineEdit>(*page, Preferences_Developers::kParameterEditFirst + Preferences_Developers::kParameterIdStep)
          ->text(),
      "0.500000");
  EXPECT_FALSE(Child<QLineEdit>(
                   *page, Preferences_Developers::kParameterEditFirst + 2 * Preferences_Developers::kParameterIdStep)
                   ->isVisibleTo(page));
  EXPECT_EQ(
      Child<QLabel>(*page, Preferences_Developers::kParameterLabelFirst + Preferences_Developers::kParameterIdStep)
          ->text(),
      "Fraction");

  Child<QCheckBox>(*page, Preferences_Developers::kEnabledCheckFirst)->setChecked(true);
  // The index in the combo box is the stored numbering: choosing entry 1 turns the 2 loaded above
  // into 1.
  Child<QComboBox>(*page, Preferences_Developers::kNumberingComboFirst)->setCurrentIndex(1);
  Child<QLineEdit>(*page, Preferences_Developers::kParameterEditFirst)->setText("7");
  // "abc" does not stop the page from being left; it is stored as 0.0 in place of 0.5.
  Child<QLineEdit>(*page, Preferences_Developers::kParameterEditFirst + Preferences_Developers::kParameterIdStep)
      ->setText("abc");
  ASSERT_TRUE(page->OnKillActive());
  page->Store(p);
  EXPECT_TRUE(used.enabled);
  EXPECT_EQ(used.numbering, 1);
  EXPECT_EQ(used.params[0].intValue, 7);
  EXPECT_EQ(used.params[1].doubleValue, 0.0);
}

class SimulationPagesTest : public testing::PageTest {};

// A blank cell and NO_VALUE stand for each other in both directions. Clearing the 2.0 in row 0
// gives NO_VALUE, and typing 0.8 into the blank cell of row 1 gives a limit, while the untouched
// 0.5 and 3.0 come back unchanged.
TEST_F(SimulationPagesTest, NonIdealityLimitsComeBackFromTheGrid) {
  auto* page = new CPreferenceNonIdeality;
  page->speciesNames = {"default to be used for all species", "dimer"};
  page->minSRatio[0] = 0.5;
  page->maxDRatio[0] = 2.0;
  page->maxDRatio[1] = 3.0;
  auto sheet = testing::SheetShown(page);
  testing::Screenshot(*sheet, "preference_non_ideality");
  auto* grid = Child<QTableWidget>(*page, CPreferenceNonIdeality::kGrid);
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), "Max D/Do");
  EXPECT_EQ(grid->item(1, 1)->text(), "dimer");
  // Species names are only shown, so their cells are locked; the limits are in columns 2 and 3.
  EXPECT_FALSE(grid->item(1, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(grid->item(1, 2)->text(), "");
  grid->item(0, 3)->setText("");
  grid->item(1, 2)->setText("0.8");
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_EQ(page->maxDRatio[0], NO_VALUE);
  EXPECT_EQ(page->minSRatio[0], 0.5);
  EXPECT_EQ(page->minSRatio[1], 0.8);
  EXPECT_EQ(page->maxDRatio[1], 3.0);

  // With no species the grid has no rows but keeps its four columns.
  auto* empty = new CPreferenceNonIdeality;
  auto emptySheet = testing::SheetShown(empty);
  EXPECT_EQ(Child<QTableWidget>(*empty, CPreferenceNonIdeality::kGrid)->rowCount(), 0);
  EXPECT_EQ(Child<QTableWidget>(*empty, CPreferenceNonIdeality::kGrid)->columnCount(), 4);
}

TEST_F(SimulationPagesTest, SimulatingDefaultsReadOnlyOrEdited) {
  PreferenceSet& p = thePreferences;
  p.simDefaults.type = 'E';
  p.simDefaults.optics = 1;
  p.simDefaults.meniscus = NO_VALUE;
  p.simDefaults.base = 7.2;
  p.simDefaults.totalScans = 50;
  p.simulationAbrExists = 2;
  auto* page = new CPreferenceSimulating;
  page->Load(p);
  // Must be set before the page is shown. It disables the edits of the defaults and shows the
  // notice, but the check box for the cell data file stays usable.
  page->readOnlyDefaults = true;
  auto sheet = testing::SheetShown(page);
  testing::Screenshot(*sheet, "preference_simulating");
  EXPECT_TRUE(Child<QRadioButton>(*page, CPreferenceSimulating::kEquilibriumRadio)->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(*page, CPreferenceSimulating::kAbsorbanceRadio)->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(*page, CPreferenceSimulating::kOverwriteRadio)->isChecked());
  EXPECT_EQ(Child<QLineEdit>(*page, CPreferenceSimulating::kMeniscusEdit)->text(), "[none]");
  EXPECT_EQ(Child<QLineEdit>(*page, CPreferenceSimulating::kBaseEdit)->text(), "7.2");
  EXPECT_FALSE(Child<QLineEdit>(*page, CPreferenceSimulating::kBaseEdit)->isEnabled());
  EXPECT_TRUE(Child<QLabel>(*page, CPreferenceSimulating::kNoticeLabel)->isVisibleTo(page));
  EXPECT_TRUE(Child<QCheckBox>(*page, CPreferenceSimulating::kWriteAbrCheck)->isEnabled());
  // The long caption wraps beside its box; a click on it is a click on the box.
  auto* writeAbr = Child<QCheckBox>(*page, CPreferenceSimulating::kWriteAbrCheck);
  QLabel* caption = nullptr;
  for (QLabel* label : page->findChildren<QLabel*>())
    if (label->buddy() == writeAbr) caption = label;
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text().left(26), "Output a cell data file (*");
  const bool before = writeAbr->isChecked();
  testing::MouseClick(caption, caption->rect().center());
  EXPECT_NE(writeAbr->isChecked(), before);
  // The test does not set the loaded state of this box, so the first click may have cleared it. A
  // second click then leaves it checked, as the check after Store expects.
  if (!writeAbr->isChecked()) testing::MouseClick(caption, caption->rect().center());
  Child<QLineEdit>(*page, CPreferenceSimulating::kTotalScansEdit)->setText("many");
  // setText and setChecked also work on disabled controls, and leaving the page reads them all the
  // same: base becomes 7.1 and the type changes from 'E' to 'V'.
  Child<QLineEdit>(*page, CPreferenceSimulating::kBaseEdit)->setText("7.1");
  Child<QRadioButton>(*page, CPreferenceSimulating::kVelocityRadio)->setChecked(true);
  ASSERT_TRUE(page->OnKillActive());
  page->Store(p);
  EXPECT_TRUE(p.simulationWritesAbr);
  // "[none]" is read back as NO_VALUE, not as 0, unlike the "many" typed for the total scans.
  EXPECT_EQ(p.simDefaults.meniscus, NO_VALUE);
  EXPECT_EQ(p.simDefaults.base, 7.1);
  EXPECT_EQ(p.simDefaults.totalScans, 0);
  EXPECT_EQ(p.simDefaults.type, 'V');
  EXPECT_EQ(p.simulationAbrExists, 2);
}

}  // namespace
}  // namespace brunvel
