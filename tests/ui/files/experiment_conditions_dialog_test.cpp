// The experiment conditions dialog: a new database created and on disk at
// once, typed choices learnt by the whole group and written on OK only, the
// rows of a composition opening with their amounts, the run's entries stored
// and shown again, and the capacities of record, choice lists and fields.
#include "ui/files/experiment_conditions_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "config/preference_set.h"
#include "core/data/values/core_capacities.h"
#include "tests/support/file_text.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/shared_drawing.h"

using brunvel::testing::FileText;

namespace brunvel {
namespace {

// Each test starts with an empty database that is not loaded and whose file would lie in a
// temporary folder. A test then either lets the dialog create the database or calls Load first.
// Database, preferences and brushes are global, so SetUp changes them after saving what is needed
// to put them back, and TearDown restores them.
class ExperimentConditionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::make_unique<ExperimentDatabase>(theExperimentDatabase);
    savedLoaded_ = thePreferences.experimentDatabaseLoaded;
    savedKey_ = thePreferences.databaseKey;
    std::copy(std::begin(thePreferences.panelColours), std::end(thePreferences.panelColours), savedColours_);
    // The interface colours as the start-up sets them (0x00BBGGRR).
    const int32_t colours[6] = {0xFFC0A0, 0xE0E0E0, 0xC0FFFF, 0xE0FFE0, 0x4B97C9, 0x86B6C7};
    std::copy(std::begin(colours), std::end(colours), thePreferences.panelColours);
    // The brushes are made from the preferences, so they are made anew after the colours change,
    // here and again in TearDown once the old colours are back.
    TheSharedDrawing().BrushesCreate(thePreferences);
    theExperimentDatabase = ExperimentDatabase{};
    theExperimentDatabase.experimentDatabasePath = path_;
    // With nothing loaded and no file at the path, OnInitDialog asks whether to create a database.
    thePreferences.experimentDatabaseLoaded = false;
    // A number to recognise: it must come back as loadedDatabaseKey from the file the dialog
    // creates.
    thePreferences.databaseKey = 4711;
    PromptService::SetAnswerer(&answerer_);
  }
  void TearDown() override {
    PromptService::SetAnswerer(nullptr);
    theExperimentDatabase = *saved_;
    thePreferences.experimentDatabaseLoaded = savedLoaded_;
    thePreferences.databaseKey = savedKey_;
    std::copy(std::begin(savedColours_), std::end(savedColours_), thePreferences.panelColours);
    TheSharedDrawing().BrushesCreate(thePreferences);
  }

  // A database of the standard fields, written and loaded as at start-up.
  void Load(ExperimentDatabase database) {
    database.experimentDatabasePath = path_;
    // A failed write ends Load only, not the test that called it; the global database and the
    // loaded flag then stay as they were.
    ASSERT_EQ(ExperimentDatabaseWrite(database, path_), 0);
    theExperimentDatabase = database;
    thePreferences.experimentDatabaseLoaded = true;
  }

  static QComboBox* Combo(QDialog& dialog, int id) { return testing::Child<QComboBox>(dialog, id); }
  static QLineEdit* Edit(QDialog& dialog, int id) { return testing::Child<QLineEdit>(dialog, id); }
  static QPushButton* Button(QDialog& dialog, int id) { return testing::Child<QPushButton>(dialog, id); }

  // Typing text into combo box k and leaving it.
  static void Type(CExperimentConditionsDlg& dialog, int k, const char* text) {
    // The focus handlers are called directly, so the dialog need not be shown or active. k counts
    // the boxes from 0, while the child's id is kComboFirst + k.
    dialog.OnComboSetFocus(k);
    Combo(dialog, CExperimentConditionsDlg::kComboFirst + k)->setEditText(text);
    dialog.OnComboKillFocus(k);
  }

  // The texts of the messages so far, oldest first. They add up over a whole test, also across
  // several dialogs, so a test with more than one dialog has to count from a known number.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const PromptRequest& request : answerer_.messages()) texts.push_back(request.text);
    return texts;
  }

  testing::TempDir dir_;
  // Built from dir_, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  const std::string path_ = (dir_ / "ExperimentDatabase.txt").string();
  testing::ScriptedAnswerer answerer_;
  std::unique_ptr<ExperimentDatabase> saved_;
  bool savedLoaded_ = false;
  int32_t savedKey_ = 0;
  int32_t savedColours_[6] = {};
};

TEST_F(ExperimentConditionsTest, NewDatabaseIsOnDiskBeforeTheUserAnswers) {
  ExperimentInfo info;  // entries of a database that is not here
  info.n = 1;
  info.field[0] = 14;
  info.index[0] = kExperimentEntryNumber;
  info.value[0] = 7.0;
  CExperimentConditionsDlg dialog;
  dialog.info = &info;
  // The answer has to be waiting before OnInitDialog, because the question comes up inside that
  // call.
  answerer_.nextMessageAnswer(PromptAnswer::Ok);
  ASSERT_TRUE(dialog.OnInitDialog());
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text, "Creating a new experiment database");
  EXPECT_EQ(answerer_.messages()[0].icon, PromptIcon::Information);
  EXPECT_EQ(answerer_.messages()[0].buttons, PromptButtons::OkCancel);
  EXPECT_TRUE(thePreferences.experimentDatabaseLoaded);

  struct stat status {};
  ASSERT_EQ(::stat(path_.c_str(), &status), 0);
  // The owner may read and write the file; group and others get no access.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  ExperimentDatabase stored;
  ASSERT_EQ(ExperimentDatabaseRead(stored, path_), 0);
  EXPECT_EQ(stored.nFields, 22u);
  EXPECT_EQ(stored.loadedDatabaseKey, 4711);
  const ExperimentField& solvent = stored.experimentFields[7];
  ASSERT_EQ(solvent.nChoices, 4);
  // The choices are sorted by text and each keeps its code: water has code 1 and stands last.
  // Experiment records refer to choices by code, so sorting must not renumber them.
  const std::pair<const char*, int> sorted[] = {{"ethanol", 3}, {"glycerol", 4}, {"methanol", 2}, {"water", 1}};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(solvent.description[c], sorted[c].first);
    EXPECT_EQ(solvent.code[c], sorted[c].second);
  }
  EXPECT_EQ(stored.experimentFields[8].nChoices, 18);
  EXPECT_EQ(stored.experimentFields[8].description[0], "Ammonium acetate");
  EXPECT_EQ(stored.experimentFields[9].nChoices, 2);
  for (int f : {0, 1, 3, 4, 5, 6, 10, 11, 12, 13}) EXPECT_EQ(stored.experimentFields[f].nChoices, 0) << f;
  EXPECT_TRUE(std::any_of(std::begin(stored.encryptionWords), std::end(stored.encryptionWords),
                          [](uint32_t word) { return word != 0; }));

  // Every solvent box lists the choices sorted, none selected.
  for (int k : {0, 1, 2}) {
    QComboBox* box = Combo(dialog, CExperimentConditionsDlg::kComboFirst + k);
    ASSERT_EQ(box->count(), 4);
    EXPECT_EQ(box->itemText(0), "ethanol");
    // The item's data is the code and not the position: the fourth item, water, gives 1.
    EXPECT_EQ(box->itemData(3).toInt(), 1);
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_TRUE(box->currentText().isEmpty());
  }
  EXPECT_EQ(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 7)->count(), 18);
  // info does hold a pH of 7.0, but with a database created just now its entries are not shown.
  // The record keeps them, as the check after the cancel finds.
  EXPECT_TRUE(Edit(dialog, CExperimentConditionsDlg::kPhEdit)->text().isEmpty());

  // The screen at its default size, for a person to look at.
  dialog.show();
  testing::Screenshot(dialog, "experiment_conditions_dialog");

  // Cancel keeps the created database and the record.
  dialog.reject();
  EXPECT_TRUE(std::filesystem::exists(path_));
  EXPECT_EQ(info.n, 1);
}

TEST_F(ExperimentConditionsTest, DeclinedNewDatabaseCreatesNothing) {
  CExperimentConditionsDlg dialog;
  answerer_.nextMessageAnswer(PromptAnswer::Cancel);
  // A false return means the dialog cannot be used. The file and the loaded flag are checked as
  // well, since either could have been set before the answer came.
  EXPECT_FALSE(dialog.OnInitDialog());
  EXPECT_FALSE(std::filesystem::exists(path_));
  EXPECT_FALSE(thePreferences.experimentDatabaseLoaded);
}

// The standard fields with one choice, code 1, in every choice field.
ExperimentDatabase OneChoiceEach() {
  ExperimentDatabase database;
  database.nFields = static_cast<uint32_t>(ExperimentStandardFieldsFill(database.experimentFields));
  for (uint32_t f = 0; f < database.nFields; ++f) {
    ExperimentField& field = database.experimentFields[f];
    // Fields of another type list no choices, so they keep their count of 0.
    if (field.type != kFieldChoices) continue;
    field.nChoices = 1;
    field.code[0] = 1;
    // The text comes from the field's name, so field 0 gets "Only Investigator". With code 1
    // taken, the next choice learnt by a field gets code 2.
    field.description[0] = "Only " + field.name;
  }
  return database;
}

TEST_F(ExperimentConditionsTest, TypedChoicesAreLearntAndTheEntriesStoredOnOk) {
  Load(OneChoiceEach());
  ExperimentInfo info;
  // Set so that the test can see OK rewrite the entries and leave this flag alone.
  info.fetch = true;
  CExperimentConditionsDlg dialog;
  dialog.info = &info;
  ASSERT_TRUE(dialog.OnInitDialog());
  EXPECT_TRUE(answerer_.messages().empty());

  // A new text goes to every box of the group with the next code and is selected where it was typed.
  Type(dialog, 7, "Glycine");
  // Boxes 7 to 10 all show database field 8, so a text learnt in one of them is listed in all
  // four, beside the one choice from the start.
  for (int k : {7, 8, 9, 10}) EXPECT_EQ(Combo(dialog, CExperimentConditionsDlg::kComboFirst + k)->count(), 2) << k;
  QComboBox* buffer = Combo(dialog, CExperimentConditionsDlg::kComboFirst + 7);
  EXPECT_EQ(buffer->currentText(), "Glycine");
  EXPECT_EQ(buffer->currentData().toInt(), 2);
  EXPECT_EQ(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 8)->currentIndex(), -1);
  EXPECT_TRUE(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 8)->currentText().isEmpty());
  // What was learnt is held in the dialog's model; the file and the global database wait for OK.
  EXPECT_TRUE(dialog.model().databaseChanged());
  // A text already listed, in other letters, only selects it.
  Type(dialog, 14, "ONLY INVESTIGATOR");
  EXPECT_EQ(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 14)->count(), 1);
  EXPECT_EQ(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 14)->currentText(), "Only Investigator");

  Edit(dialog, CExperimentConditionsDlg::kAmountEditFirst + 7)->setText("20");
  // One click goes from the first unit, number 0, to the second, mol/L, which is stored as 1.
  Button(dialog, CExperimentConditionsDlg::kUnitButtonFirst + 7)->click();
  Edit(dialog, CExperimentConditionsDlg::kPhEdit)->setText("7.4");
  Edit(dialog, CExperimentConditionsDlg::kLabNotebookEdit)->setText("NB 12 p. 3");
  // Read after the typing and before OK, so the later comparison shows that it was OK that wrote
  // the file.
  const std::string before = FileText(path_);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  ASSERT_EQ(info.n, 5);
  EXPECT_TRUE(info.fetch);
  struct Expected {
    int field, instance, index;
    double value;
    int unit;
  };
  // The index tells what kind of entry it is. A choice without an amount has its code, here 1 for
  // the investigator; a choice with an amount has the negative code, so Glycine with code 2 gives
  // -2, with 20.0 in unit 1. A number such as the pH has -32768, and a free text has 0 and its
  // words in info.text.
  const Expected expected[] = {{8, 0, -2, 20.0, 1}, {0, 0, 1, 0.0, 0}, {14, 0, -32768, 7.4, 0}, {2, 0, 0, 0.0, 0}};
  for (int e = 0; e < 4; ++e) {
    EXPECT_EQ(info.field[e], expected[e].field) << e;
    EXPECT_EQ(info.instance[e], expected[e].instance) << e;
    EXPECT_EQ(info.index[e], expected[e].index) << e;
    EXPECT_EQ(info.value[e], expected[e].value) << e;
    EXPECT_EQ(info.iUnit[e], expected[e].unit) << e;
  }
  EXPECT_EQ(info.text[3], "NB 12 p. 3");
  // Flotation is always stored, here as no.
  EXPECT_EQ(info.field[4], 21);
  EXPECT_EQ(info.index[4], kExperimentEntryBoolean);
  // A yes or no is kept in the first byte of the value's storage and not as a number, so it is
  // copied out with memcpy. The starting 9 is neither answer, so it cannot pass for a stored one.
  unsigned char flag = 9;
  std::memcpy(&flag, &info.value[4], 1);
  EXPECT_EQ(flag, 0);

  // The database on disk and in memory now knows the new choice.
  EXPECT_NE(FileText(path_), before);
  ExperimentDatabase stored;
  ASSERT_EQ(ExperimentDatabaseRead(stored, path_), 0);
  // Glycine sorts before the choice that was there, so it moves to position 0 and takes its code 2
  // along.
  ASSERT_EQ(stored.experimentFields[8].nChoices, 2);
  EXPECT_EQ(stored.experimentFields[8].description[0], "Glycine");
  EXPECT_EQ(stored.experimentFields[8].code[0], 2);
  EXPECT_EQ(theExperimentDatabase.experimentFields[8].nChoices, 2);

  // Opened again, the dialog shows what was stored.
  CExperimentConditionsDlg again;
  again.info = &info;
  ASSERT_TRUE(again.OnInitDialog());
  EXPECT_EQ(Combo(again, CExperimentConditionsDlg::kComboFirst + 7)->currentText(), "Glycine");
  EXPECT_TRUE(Combo(again, CExperimentConditionsDlg::kComboFirst + 7)->isEnabled());
  EXPECT_EQ(Edit(again, CExperimentConditionsDlg::kAmountEditFirst + 7)->text(), "20");
  EXPECT_EQ(Button(again, CExperimentConditionsDlg::kUnitButtonFirst + 7)->text(), "mol/L");
  EXPECT_TRUE(Button(again, CExperimentConditionsDlg::kUnitButtonFirst + 7)->isEnabled());
  EXPECT_TRUE(Combo(again, CExperimentConditionsDlg::kComboFirst + 8)->isEnabled());  // the row below an amount is open
  EXPECT_EQ(Edit(again, CExperimentConditionsDlg::kPhEdit)->text(), "7.4");
  EXPECT_EQ(Edit(again, CExperimentConditionsDlg::kLabNotebookEdit)->text(), "NB 12 p. 3");
  // No temperature was stored, so the box is empty and does not show a 0.
  EXPECT_TRUE(Edit(again, CExperimentConditionsDlg::kTemperatureEdit)->text().isEmpty());
  EXPECT_FALSE(testing::Child<QCheckBox>(again, CExperimentConditionsDlg::kFlotationCheck)->isChecked());
}

TEST_F(ExperimentConditionsTest, LeavingABoxWithTheFocusLearnsItsText) {
  Load(OneChoiceEach());
  CExperimentConditionsDlg dialog;
  ASSERT_TRUE(dialog.OnInitDialog());
  dialog.show();
  dialog.activateWindow();
  // Widgets have the keyboard focus only in the active window, so without this wait the focus
  // changes below might not happen.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QComboBox* rotor = Combo(dialog, CExperimentConditionsDlg::kComboFirst + 19);
  rotor->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(rotor->hasFocus());
  QTest::keyClicks(rotor, "An-60 Ti");
  // Giving the focus to the pH box takes it from the rotor box. The text has to be learnt through
  // that change alone, as no handler is called here.
  Edit(dialog, CExperimentConditionsDlg::kPhEdit)->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(rotor->count(), 2);
  EXPECT_EQ(rotor->currentText(), "An-60 Ti");
  EXPECT_EQ(rotor->currentData().toInt(), 2);
  // Enter in a box stores what it holds.
  QComboBox* cell = Combo(dialog, CExperimentConditionsDlg::kComboFirst + 20);
  cell->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(cell, "Double sector");
  ExperimentInfo info;
  // Attached after OnInitDialog, so nothing of it is shown; it is needed now because OK writes the
  // entries into it.
  dialog.info = &info;
  // The cell box still has the focus, so its text has not been learnt by leaving it. Enter has to
  // learn the text first and accept the dialog after that, or the new cell would be missing from
  // the entries.
  QTest::keyClick(cell, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(theExperimentDatabase.experimentFields[11].nChoices, 2);
  // The rotor, the cell and the Flotation entry, which is stored even when nobody touches its box.
  ASSERT_EQ(info.n, 3);
  EXPECT_EQ(info.field[1], 11);
  EXPECT_EQ(info.index[1], 2);
}

TEST_F(ExperimentConditionsTest, CancelForgetsTypedChoices) {
  Load(OneChoiceEach());
  const std::string before = FileText(path_);
  ExperimentInfo info;
  info.n = 1;
  info.field[0] = 15;
  info.index[0] = kExperimentEntryNumber;
  info.value[0] = 20.0;
  CExperimentConditionsDlg dialog;
  dialog.info = &info;
  ASSERT_TRUE(dialog.OnInitDialog());
  EXPECT_EQ(Edit(dialog, CExperimentConditionsDlg::kTemperatureEdit)->text(), "20");
  Type(dialog, 3, "Lysozyme");
  EXPECT_EQ(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 3)->count(), 2);
  dialog.reject();

  // Boxes 3 to 6 show field 6. The new text was in the dialog's own model, so after the cancel the
  // global database still has its one choice and the file is the same.
  EXPECT_EQ(theExperimentDatabase.experimentFields[6].nChoices, 1);
  EXPECT_EQ(FileText(path_), before);
  EXPECT_EQ(info.n, 1);
  EXPECT_EQ(info.value[0], 20.0);
  // The next dialog does not offer the forgotten choice.
  CExperimentConditionsDlg next;
  ASSERT_TRUE(next.OnInitDialog());
  EXPECT_EQ(Combo(next, CExperimentConditionsDlg::kComboFirst + 3)->count(), 1);
}

TEST_F(ExperimentConditionsTest, CompositionRowsOpenWithTheAmountAbove) {
  answerer_.nextMessageAnswer(PromptAnswer::Ok);
  CExperimentConditionsDlg dialog;
  ASSERT_TRUE(dialog.OnInitDialog());
  // Buffer components: the second box waits for an amount in the first row.
  EXPECT_TRUE(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 7)->isEnabled());
  EXPECT_FALSE(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 8)->isEnabled());
  EXPECT_FALSE(Edit(dialog, CExperimentConditionsDlg::kAmountEditFirst + 7)->isEnabled());
  // A choice alone opens just its amount box. The unit button and the next row wait until that box
  // holds an amount.
  Combo(dialog, CExperimentConditionsDlg::kComboFirst + 7)->setCurrentIndex(3);
  EXPECT_TRUE(Edit(dialog, CExperimentConditionsDlg::kAmountEditFirst + 7)->isEnabled());
  EXPECT_FALSE(Button(dialog, CExperimentConditionsDlg::kUnitButtonFirst + 7)->isEnabled());
  EXPECT_FALSE(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 8)->isEnabled());
  Edit(dialog, CExperimentConditionsDlg::kAmountEditFirst + 7)->setText("50");
  EXPECT_TRUE(Button(dialog, CExperimentConditionsDlg::kUnitButtonFirst + 7)->isEnabled());
  EXPECT_TRUE(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 8)->isEnabled());
  // The rows open one at a time: box 9 waits for an amount in the row of box 8.
  EXPECT_FALSE(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 9)->isEnabled());

  // Solvent: the second box starts open and closes at the first change while the first row has no amount.
  EXPECT_TRUE(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 1)->isEnabled());
  Combo(dialog, CExperimentConditionsDlg::kComboFirst)->setCurrentIndex(0);
  EXPECT_FALSE(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 1)->isEnabled());

  // The first choice of an empty group is selected only where it was typed.
  Type(dialog, 3, "Lysozyme");
  EXPECT_EQ(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 3)->currentText(), "Lysozyme");
  // Qt makes the first item added to an empty combo box the current one by itself, so the other
  // boxes of the group would show Lysozyme too if their selection were not taken back to -1.
  for (int k : {4, 5, 6}) {
    EXPECT_EQ(Combo(dialog, CExperimentConditionsDlg::kComboFirst + k)->count(), 1);
    EXPECT_EQ(Combo(dialog, CExperimentConditionsDlg::kComboFirst + k)->currentIndex(), -1) << k;
  }

  // Four clicks on a unit come back to the first unit.
  QPushButton* unit = Button(dialog, CExperimentConditionsDlg::kUnitButtonFirst + 7);
  // The label reads mg/mL when the dialog opens and mg/ml after a full round, so the start and the
  // end of the cycle are compared with different texts.
  EXPECT_EQ(unit->text(), "mg/mL");
  const char* const cycle[] = {"mol/L", "wt %", "vol %", "mg/ml"};
  for (const char* name : cycle) {
    unit->click();
    EXPECT_EQ(unit->text(), name);
  }
}

TEST_F(ExperimentConditionsTest, ShowsAnAmountOfAChoiceByItsCode) {
  ExperimentDatabase database = OneChoiceEach();
  ExperimentField& buffer = database.experimentFields[8];
  buffer.nChoices = 2;
  // Code 12 stands at position 1, so a lookup that took the code for a position would not find
  // HEPES.
  buffer.code[1] = 12;
  buffer.description[1] = "HEPES";
  Load(database);
  ExperimentInfo info;
  info.n = 2;
  info.field[0] = 8;
  // Instance 1 is the second row of the buffer group, box 7 + 1 = 8. Index -12 means an amount of
  // the choice with code 12, here 25 in unit 2, which is wt %.
  info.instance[0] = 1;
  info.index[0] = -12;
  info.value[0] = 25.0;
  info.iUnit[0] = 2;
  info.field[1] = 30;  // beyond the database's fields: passed over
  info.index[1] = 1;
  CExperimentConditionsDlg dialog;
  dialog.info = &info;
  ASSERT_TRUE(dialog.OnInitDialog());
  EXPECT_EQ(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 8)->currentText(), "HEPES");
  EXPECT_EQ(Edit(dialog, CExperimentConditionsDlg::kAmountEditFirst + 8)->text(), "25");
  EXPECT_EQ(Button(dialog, CExperimentConditionsDlg::kUnitButtonFirst + 8)->text(), "wt %");
  // No entry has instance 0, so the first row stays without a choice although the second is
  // filled.
  EXPECT_EQ(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 7)->currentIndex(), -1);
}

TEST_F(ExperimentConditionsTest, EntriesByKindMeetTheirFieldsWhereverTheDatabaseKeepsThem) {
  // The user's database holds the standard fields in reverse order.
  ExperimentDatabase database = OneChoiceEach();
  // With 22 fields, the one at f moves to 21 - f: the pH, kind 14, now stands at 7. A kind used
  // directly as a position would reach another field.
  std::reverse(database.experimentFields, database.experimentFields + database.nFields);
  Load(database);
  ExperimentInfo info;  // pH 7.5, temperature 20, partial specific volume 0.73, by kind
  const struct {
    int kind;
    double value;
  } given[] = {{14, 7.5}, {15, 20.0}, {18, 0.73}, {16, NO_VALUE}};
  for (const auto& [kind, value] : given) {
    // The old count is the index of the first free slot, and the same step counts the new entry.
    const int e = info.n++;
    info.field[e] = static_cast<uint8_t>(kind);
    info.index[e] = kExperimentEntryNumber;
    info.value[e] = value;
  }
  CExperimentConditionsDlg dialog;
  dialog.info = &info;
  // Has to be set before OnInitDialog, which fills the screen. The field numbers in info then name
  // standard fields and not positions in this database.
  dialog.entriesByKind = true;
  ASSERT_TRUE(dialog.OnInitDialog());
  EXPECT_EQ(Edit(dialog, CExperimentConditionsDlg::kPhEdit)->text(), "7.5");
  EXPECT_EQ(Edit(dialog, CExperimentConditionsDlg::kTemperatureEdit)->text(), "20");
  EXPECT_EQ(Edit(dialog, CExperimentConditionsDlg::kPartialSpecificVolumeEdit)->text(), "0.73");
  EXPECT_EQ(Edit(dialog, CExperimentConditionsDlg::kViscosityRatioEdit)->text(), "")
      << "an unknown value shows an empty box";
  EXPECT_FALSE(Combo(dialog, CExperimentConditionsDlg::kComboFirst)->isEnabled())
      << "entries by kind keep only the numbers";
  EXPECT_FALSE(dialog.findChild<QCheckBox*>(QString::number(CExperimentConditionsDlg::kFlotationCheck))->isEnabled());
  EXPECT_TRUE(Edit(dialog, CExperimentConditionsDlg::kDensityEdit)->isEnabled());

  Edit(dialog, CExperimentConditionsDlg::kTemperatureEdit)->setText("25");
  Edit(dialog, CExperimentConditionsDlg::kPartialSpecificVolumeEdit)->clear();
  Edit(dialog, CExperimentConditionsDlg::kDensityEdit)->setText("1.002");
  dialog.OnOK();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  // Collected by kind, so the order in which the dialog stores the entries does not matter;
  // entries that hold no number are passed over.
  std::map<int, double> numbers;
  for (int e = 0; e < info.n; ++e)
    if (info.index[e] == kExperimentEntryNumber) numbers[info.field[e]] = info.value[e];
  EXPECT_EQ(numbers, (std::map<int, double>{{14, 7.5}, {15, 25.0}, {17, 1.002}}))
      << "numbers come back by their kind, a cleared box gives no entry";
}

TEST_F(ExperimentConditionsTest, CapacitiesAreCheckedBeforeAnythingIsWritten) {
  // 100 choices: the 101st is refused and the box returns to its text.
  ExperimentDatabase full = OneChoiceEach();
  ExperimentField& investigator = full.experimentFields[0];
  investigator.nChoices = 100;
  for (int c = 0; c < 100; ++c) {
    // Codes 1 to 100, each used once, so the field is full both in its list and in its count.
    investigator.code[c] = static_cast<uint8_t>(c + 1);
    investigator.description[c] = "Person " + std::to_string(c + 1);
  }
  Load(full);
  const std::string before = FileText(path_);
  {
    CExperimentConditionsDlg dialog;
    ASSERT_TRUE(dialog.OnInitDialog());
    Type(dialog, 14, "Newcomer");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0],
              "The field \"Investigator\" already has 100 choices, the most your experiment "
              "database can keep.\n\"Newcomer\" was not added.");
    EXPECT_EQ(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 14)->count(), 100);
    // The box was empty before the typing, so empty is what it goes back to.
    EXPECT_TRUE(Combo(dialog, CExperimentConditionsDlg::kComboFirst + 14)->currentText().isEmpty());
    EXPECT_FALSE(dialog.model().databaseChanged());
  }

  // 25 entries: the screen gives 30, so OK refuses and keeps the record.
  Load(OneChoiceEach());
  ExperimentInfo info;
  // One old entry, so that a refused OK that had begun to write would show as another count.
  info.n = 1;
  info.field[0] = 21;
  info.index[0] = kExperimentEntryBoolean;
  {
    CExperimentConditionsDlg dialog;
    dialog.info = &info;
    ASSERT_TRUE(dialog.OnInitDialog());
    // The boxes give 23 of the 30 entries; the six numbers set below and the Flotation entry make
    // up the rest. The notebook box stays empty and gives none.
    for (int k = 0; k < kConditionsCombos; ++k)
      Combo(dialog, CExperimentConditionsDlg::kComboFirst + k)->setCurrentIndex(0);
    for (int id :
         {CExperimentConditionsDlg::kPhEdit, CExperimentConditionsDlg::kTemperatureEdit,
          CExperimentConditionsDlg::kViscosityRatioEdit, CExperimentConditionsDlg::kDensityEdit,
          CExperimentConditionsDlg::kPartialSpecificVolumeEdit, CExperimentConditionsDlg::kCompressibilityEdit})
      Edit(dialog, id)->setText("1");
    // Box 20 already has a choice and the typed one takes its place, so the number of entries
    // stays at 30.
    Type(dialog, 20, "New cell");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Messages().back(),
              "The data for this experiment make 30 entries, but a run can keep at most 25.\n"
              "Please leave some of the choices or values empty.");
    EXPECT_EQ(info.n, 1);
    EXPECT_EQ(theExperimentDatabase.experimentFields[11].nChoices, 1);  // the typed cell is not stored either
    // Emptying five boxes makes the entries fit.
    for (int k : {1, 2, 4, 5, 6}) Combo(dialog, CExperimentConditionsDlg::kComboFirst + k)->setEditText("");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(info.n, 25);
    // The cell typed before the refusal was still held by the dialog, and this OK stores it
    // without its being typed again.
    EXPECT_EQ(theExperimentDatabase.experimentFields[11].nChoices, 2);
  }

  // 25 fields: four old fields and the standard ones without Flotation leave no room for it.
  ExperimentDatabase crowded;
  for (int j = 0; j < 4; ++j) {
    crowded.experimentFields[j].name = "Old field " + std::to_string(j);
    crowded.experimentFields[j].type = kFieldFreeText;
  }
  ExperimentField standard[kStandardExperimentFields];
  ExperimentStandardFieldsFill(standard);
  // Takes standard fields 0 to 20 and leaves out Flotation at 21. Behind the four old fields that
  // makes 4 + 21 = 25.
  std::copy(standard, standard + 21, crowded.experimentFields + 4);
  crowded.nFields = 25;
  Load(crowded);
  const std::string crowdedFile = FileText(path_);
  // The answerer still has the messages of the two parts above, so the new ones are counted from
  // here.
  const size_t messagesBefore = Messages().size();
  {
    CExperimentConditionsDlg dialog;
    EXPECT_FALSE(dialog.OnInitDialog());
    const std::vector<std::string> texts = Messages();
    // Four warnings, one for each old field, and then the refusal as the last.
    ASSERT_EQ(texts.size(), messagesBefore + 5);
    EXPECT_EQ(texts[messagesBefore],
              "Warning: The field \"Old field 0\" in your experimental database is no longer "
              "found on the screen.\nNo data will be lost, but you will not be able to edit "
              "that field, or use it on future data.");
    EXPECT_EQ(texts.back(),
              "Your experiment database has 25 fields and no room for the 1 more that this screen "
              "needs, so the data for this experiment cannot be edited.");
  }
  // The refusal has to come before any change: the file is the same as before, and the database in
  // memory has not grown beyond its 25 fields.
  EXPECT_EQ(FileText(path_), crowdedFile);
  EXPECT_EQ(theExperimentDatabase.nFields, 25u);
}

}  // namespace
}  // namespace brunvel
