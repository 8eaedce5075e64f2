// The model editor's windows, offscreen: a user opens it from the main
// window, builds, checks and stores a model and finds it again; the grid's
// "sa" entries, the parameter limit, scrolling, counts, load settings kept
// over scrolling, and the modeless editor's signals.
#include "ui/models/model_editor_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include "config/preference_set.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/controls/report_text_window.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/system_sound.h"
#include "ui/models/model_editor_kinetics.h"
#include "ui/models/model_editor_names.h"
#include "ui/models/model_editor_params.h"
#include "ui/models/model_editor_species.h"
#include "ui/models/model_editor_stoich.h"
#include "ui/shell/main_workflows.h"

namespace {

using namespace brunvel;
using brunvel::testing::Child;
using brunvel::testing::Screenshot;
using brunvel::testing::WhenShown;

// The values are the positions of the editor's tabs and PageOf passes them straight to the tab
// widget, so their order must follow the order of the tabs.
enum Page { kNaming, kSpecies, kParams, kReactions, kKinetics, kSettings };

// Sends real key events instead of calling setText, because a line edit emits textEdited for keys
// but not for setText. The text arrives one key at a time, so the editor also sees each half-typed
// state: "-150" passes through "-", "-1" and "-15".
void Type(QLineEdit* field, const QString& text) {
  field->selectAll();
  field->del();
  QTest::keyClicks(field, text);
}

// Makes the page current before handing it out, as a user would see it. Some tests call it just
// for this switch and drop the result, for instance before a screenshot.
QWidget& PageOf(CModelEditorNewDlg& editor, Page page) {
  editor.Tabs()->setCurrentIndex(page);
  return *editor.Tabs()->widget(page);
}

// Column and row count from 0 within the ten by ten cells on screen, not within the model. Field
// numbers run down a column first: column 2, row 0 is kCellFirst + 20. Once the grid is scrolled,
// the same cell stands for another species and reaction. The call also switches to the reactions
// page.
QLineEdit* Cell(CModelEditorNewDlg& editor, int column, int row) {
  return Child<QLineEdit>(PageOf(editor, kReactions), CModelEditorStoich::kCellFirst + 10 * column + row);
}

// Finds a parameter by the symbol in column 4 and sets the check box in column 0 of its row. A
// symbol that is not in the list changes nothing and reports nothing, so a misspelt one shows up
// just in the expectations that follow.
void Check(CModelEditorNewDlg& editor, char analysis, const QString& symbol, bool on) {
  CParamListCtrl* list = editor.ParamsPage()->List(analysis);
  for (int r = 0; r < list->rowCount(); ++r) {
    if (list->item(r, 4)->text() == symbol) list->item(r, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

// Each test runs with scripted answers in place of message boxes and with its own model folder.
// The preferences are global to the process, so they are saved before a test and put back after
// it.
class ModelEditorDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PromptService::SetAnswerer(&answerer_);
    // The copy has to be taken before the model path is changed, or TearDown would restore the
    // temporary folder as the user's path.
    saved_ = std::make_unique<PreferenceSet>(thePreferences);
    thePreferences.defPathModel = folder_.path().string();
  }
  void TearDown() override {
    thePreferences = *saved_;
    // The service holds a bare pointer to a member of this fixture, so it is cleared here, before
    // the members are destroyed.
    PromptService::SetAnswerer(nullptr);
  }

  // Gives an empty string when nothing was told, so a comparison with an expected text fails
  // plainly instead of reading past an empty list. Earlier messages are not looked at.
  std::string LastMessage() const {
    const auto messages = answerer_.messages();
    return messages.empty() ? std::string() : messages.back().text;
  }

  // An editor on the test's model folder (the file is created on the way).
  std::unique_ptr<CModelEditorNewDlg> Editor() {
    auto editor = std::make_unique<CModelEditorNewDlg>(folder_.path().string(), folder_ / "help");
    // The initialisation is called by hand because the editor is just shown here, not run as a
    // modal dialog. It is an EXPECT since a gtest ASSERT returns without a value and cannot stand
    // in a function that returns one.
    EXPECT_TRUE(editor->OnInitDialog());
    editor->resize(1400, 820);
    editor->show();
    return editor;
  }

  // Species A, B, C and the reaction A + B = C, typed into the pages.
  void AssociationType(CModelEditorNewDlg& editor, const QString& name) {
    Type(Child<QLineEdit>(PageOf(editor, kNaming), CModelEditorNames::kNameEdit), name);
    // The species names are not typed: the count of 3 brings the default names A, B and C. Both
    // counts are set before the cells of the new row are filled.
    Child<QSpinBox>(PageOf(editor, kSpecies), CModelEditorSpecies::kSpeciesCountSpin)->setValue(3);
    Child<QSpinBox>(PageOf(editor, kReactions), CModelEditorStoich::kReactionCountSpin)->setValue(1);
    // Negative numbers are consumed and positive ones produced, so -1, -1, 1 in the first three
    // columns reads A + B = C. The reactions page is left as the current one.
    Type(Cell(editor, 0, 0), "-1");
    Type(Cell(editor, 1, 0), "-1");
    Type(Cell(editor, 2, 0), "1");
  }

  // gtest builds a new fixture for each test, so the folder starts without stored models and the
  // list counts in the tests can begin at 0.
  brunvel::testing::TempDir folder_;
  brunvel::testing::ScriptedAnswerer answerer_;
  std::unique_ptr<PreferenceSet> saved_;
};

TEST_F(ModelEditorDlgTest, AUserBuildsChecksStoresAndReopensAModelFromTheMainWindow) {
  ASSERT_TRUE(TheMainWorkflows().modelEditor);
  // The steps are registered before the workflow is started, because they run while the
  // modelEditor call below has the editor open. Their last step clicks Exit, which lets that call
  // return.
  WhenShown<CModelEditorNewDlg>([this](CModelEditorNewDlg& editor) {
    editor.resize(1400, 820);
    AssociationType(editor, "Heterodimer");
    QWidget& reactions = PageOf(editor, kReactions);
    EXPECT_EQ(Child<QLineEdit>(reactions, CModelEditorStoich::kReactionTextFirst)->text(), "A + B = C");
    // Three species tied by one independent reaction leave 3 - 1 = 2 components.
    EXPECT_EQ(editor.Model().working.componentCount, 2);
    Screenshot(editor, "model_editor_reactions");

    // Molecular parameters: the diffusion coefficient takes the place of the
    // sedimentation coefficient in the velocity table (M, d, e, D).
    PageOf(editor, kParams);
    // The order matters for the index checked below: without "s" the table closes up to M, d, e,
    // and "D" is then added at the end, as entry 3 of 4.
    Check(editor, 'V', "s", false);
    Check(editor, 'V', "D", true);
    EXPECT_EQ(editor.Model().working.velocityParams.paramCount, 4);
    EXPECT_EQ(editor.Model().working.velocityParams.symbols[3], "D");
    Screenshot(editor, "model_editor_parameters");

    // Species page: C's molar mass range, shown for the velocity table.
    QWidget& species = PageOf(editor, kSpecies);
    // The focus event is sent straight to the name field of the third species, so the page selects
    // species 2 (C) without the window having to be active.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(Child<QLineEdit>(species, CModelEditorSpecies::kSpeciesNameFirst + 2), &focus);
    EXPECT_EQ(editor.SpeciesPage()->CurrentSpecies(), 2);
    // The fourth parameter label shows the diffusion coefficient, which proves that the change on
    // the parameters page has reached this page.
    EXPECT_EQ(Child<QLabel>(species, CModelEditorSpecies::kParamNameFirst + 3)->text(), "Diffusion coeff. (F)");
    Type(Child<QLineEdit>(species, CModelEditorSpecies::kParamHighFirst), "250000");
    // The first index is the parameter and the second the species: the limit typed for the first
    // parameter lands at [0][2] because C is the selected species.
    EXPECT_EQ(editor.Model().working.velocityParams.rangeHigh[0][2], 250000.0);
    QStringList headings;
    // findChildren also returns hidden labels, so this shows that the headings exist on the page,
    // not that each is in view.
    for (const QLabel* label : species.findChildren<QLabel*>()) headings << label->text();
    for (const char* heading : {"Min -- Max load conc", "Default is fit", "mass-wtd avg", "Parameter is required",
                                "Value to use if parameter is omitted"})
      EXPECT_TRUE(headings.contains(heading)) << heading;
    Screenshot(editor, "model_editor_species");

    // Kinetic constants of the reaction.
    QWidget& kinetics = PageOf(editor, kKinetics);
    EXPECT_EQ(Child<QLineEdit>(kinetics, CModelEditorKinetics::kReactionNameFirst)->text(), "A + B = C");
    Type(Child<QLineEdit>(kinetics, CModelEditorKinetics::kKeqHighFirst), "1e5");
    Child<QCheckBox>(kinetics, CModelEditorKinetics::kKeqFitFirst)->click();
    // The middle index tells the limits apart: 1 is the high limit typed here, 0 the low one. The
    // text "1e5" is kept as a number, so the reopened editor shows it as "100000".
    EXPECT_EQ(editor.Model().working.kineticValues[0][1][0], 1e5);
    Screenshot(editor, "model_editor_kinetics");

    // Two species named alike are refused; nothing is stored.
    Type(Child<QLineEdit>(PageOf(editor, kSpecies), CModelEditorSpecies::kSpeciesNameFirst + 1), "A");
    Child<QPushButton>(editor, CModelEditorNewDlg::kStoreButton)->click();
    EXPECT_EQ(LastMessage(),
              "The name \"A\" is being used for both species 1 and species 2; species names must be unique");
    // The list is still empty, so the refused store has not added the model. Giving species 2 its
    // name B again makes the next store succeed.
    EXPECT_EQ(Child<QComboBox>(editor, CModelEditorNewDlg::kModelList)->count(), 0);
    Type(Child<QLineEdit>(PageOf(editor, kSpecies), CModelEditorSpecies::kSpeciesNameFirst + 1), "B");
    EXPECT_EQ(Child<QLineEdit>(PageOf(editor, kReactions), CModelEditorStoich::kReactionTextFirst)->text(),
              "A + B = C");

    PageOf(editor, kNaming);
    Screenshot(editor, "model_editor_naming");
    Child<QPushButton>(editor, CModelEditorNewDlg::kStoreButton)->click();
    EXPECT_EQ(Child<QComboBox>(editor, CModelEditorNewDlg::kModelList)->count(), 1);
    // The stored model stays on screen.
    EXPECT_EQ(Child<QLineEdit>(PageOf(editor, kNaming), CModelEditorNames::kNameEdit)->text(), "Heterodimer");
    PageOf(editor, kSettings);
    Screenshot(editor, "model_editor_settings");
    Child<QPushButton>(editor, CModelEditorNewDlg::kExitButton)->click();
  });
  TheMainWorkflows().modelEditor(WorkflowContext{});

  // Opened again, the stored model is listed and shows what was typed.
  WhenShown<CModelEditorNewDlg>([this](CModelEditorNewDlg& editor) {
    auto* list = Child<QComboBox>(editor, CModelEditorNewDlg::kModelList);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), "Heterodimer");
    // A combo box emits activated for a user's choice but not for setCurrentIndex, so the signal
    // is emitted directly to load the model.
    Q_EMIT list->activated(0);
    EXPECT_EQ(editor.Model().currentIndex, 0);
    EXPECT_EQ(Child<QLineEdit>(PageOf(editor, kNaming), CModelEditorNames::kNameEdit)->text(), "Heterodimer");
    EXPECT_EQ(Child<QLineEdit>(PageOf(editor, kReactions), CModelEditorStoich::kReactionTextFirst)->text(),
              "A + B = C");
    EXPECT_EQ(Child<QLineEdit>(PageOf(editor, kKinetics), CModelEditorKinetics::kKeqHighFirst)->text(), "100000");
    EXPECT_TRUE(Child<QCheckBox>(PageOf(editor, kKinetics), CModelEditorKinetics::kKeqFitFirst)->isChecked());
    EXPECT_EQ(editor.Model().working.velocityParams.symbols[3], "D");
    EXPECT_EQ(editor.Model().working.velocityParams.rangeHigh[0][2], 250000.0);
    Screenshot(editor, "model_editor_reopened");
    // The count is taken just before Exit, so that a question about unsaved changes would raise
    // it. Loading and looking at a model must not mark it as changed.
    const size_t asked = answerer_.messages().size();
    Child<QPushButton>(editor, CModelEditorNewDlg::kExitButton)->click();
    EXPECT_EQ(answerer_.messages().size(), asked);  // nothing changed, nothing asked
  });
  TheMainWorkflows().modelEditor(WorkflowContext{});
}

TEST_F(ModelEditorDlgTest, SaMarksASelfAssociationInTheGridAndHidesItsRateConstants) {
  auto editor = Editor();
  Child<QSpinBox>(PageOf(*editor, kSpecies), CModelEditorSpecies::kSpeciesCountSpin)->setValue(2);
  Child<QSpinBox>(PageOf(*editor, kReactions), CModelEditorStoich::kReactionCountSpin)->setValue(1);
  // This number is put in first so that the mark typed next has something to clear: the cell goes
  // from "2" to "0".
  Type(Cell(*editor, 1, 0), "2");
  // The count is read beforehand and compared as a difference, so beeps from earlier steps do not
  // matter. The two keys of "sa" must give exactly one beep.
  const int beeps = SystemSoundCount(SystemSound::Beep);
  Type(Cell(*editor, 0, 0), "sa");
  EXPECT_EQ(SystemSoundCount(SystemSound::Beep), beeps + 1);
  EXPECT_EQ(Cell(*editor, 1, 0)->text(), "0");
  QWidget& reactions = PageOf(*editor, kReactions);
  EXPECT_EQ(Child<QLineEdit>(reactions, CModelEditorStoich::kReactionTextFirst)->text(),
            "A + A = A2 / A2 + A = A3 / ...");
  // The isodesmic kind is already chosen when the mark is typed; the click that follows picks the
  // other kind.
  EXPECT_TRUE(Child<QRadioButton>(reactions, CModelEditorStoich::kIsodesmicFirst)->isChecked());
  Child<QRadioButton>(reactions, CModelEditorStoich::kIsoenthalpicFirst)->click();
  // The mark is held in the same matrix as ordinary numbers. Typed numbers are clamped to -99
  // through 99, so -127 cannot be mistaken for one of them.
  EXPECT_EQ(editor->Model().working.stoichiometry[0][0], -127);
  Screenshot(*editor, "model_editor_self_association");
  QWidget& kinetics = PageOf(*editor, kKinetics);
  // isHidden tells whether the field itself was hidden, whatever page is current. The rate
  // constant limits go, while the equilibrium constant and the copy field stay.
  EXPECT_TRUE(Child<QLineEdit>(kinetics, CModelEditorKinetics::kKfLowFirst)->isHidden());
  EXPECT_TRUE(Child<QLineEdit>(kinetics, CModelEditorKinetics::kKrHighFirst)->isHidden());
  EXPECT_FALSE(Child<QLineEdit>(kinetics, CModelEditorKinetics::kKeqLowFirst)->isHidden());
  EXPECT_FALSE(Child<QLineEdit>(kinetics, CModelEditorKinetics::kKfCopyFirst)->isHidden());

  // A number typed beside the mark gives way to it.
  Type(Cell(*editor, 1, 0), "3");
  EXPECT_EQ(Cell(*editor, 1, 0)->text(), "0");

  // Beyond 99 a cell is clamped with the message.
  Child<QSpinBox>(PageOf(*editor, kReactions), CModelEditorStoich::kReactionCountSpin)->setValue(2);
  // The keys give "-", "-1", "-15" and "-150"; the last state alone passes the limit, and both the
  // field and the model then hold -99.
  Type(Cell(*editor, 1, 1), "-150");
  EXPECT_EQ(LastMessage(), "Stoichiometric numbers cannot exceed ±99; use \"SA\" for infinite self-association");
  EXPECT_EQ(Cell(*editor, 1, 1)->text(), "-99");
  EXPECT_EQ(editor->Model().working.stoichiometry[1][1], -99);
}

TEST_F(ModelEditorDlgTest, ANinthParameterIsRefusedAndTheCheckCleared) {
  auto editor = Editor();
  // A blank model starts with four velocity parameters, so these four fill the table to its limit
  // of 8.
  for (const char* symbol : {"D", "psv", "F", "Ks"}) Check(*editor, 'V', symbol, true);
  EXPECT_EQ(editor->Model().working.velocityParams.paramCount, 8);
  // The table is full, so this check is the ninth. The list item is already checked when the
  // editor hears of it, so the refusal has to clear the box again, besides giving the message.
  Check(*editor, 'V', "Ks2", true);
  EXPECT_EQ(LastMessage(),
            "You already have 8 parameters, the maximum allowed.\nBefore you can add another, you must uncheck one or "
            "more.");
  CParamListCtrl* list = editor->ParamsPage()->List('V');
  // The row is looked up again by its symbol, and the count of 8 afterwards shows that the refusal
  // took no other parameter out.
  for (int r = 0; r < list->rowCount(); ++r) {
    if (list->item(r, 4)->text() == "Ks2") {
      EXPECT_EQ(list->item(r, 0)->checkState(), Qt::Unchecked);
    }
  }
  EXPECT_EQ(editor->Model().working.velocityParams.paramCount, 8);
  PageOf(*editor, kParams);
  Screenshot(*editor, "model_editor_parameters_full");
}

TEST_F(ModelEditorDlgTest, StoreRefusesASymbolTypedIntoTheParameterList) {
  const std::string opening = "In the sedimentation velocity section of your model,\nthe symbol ";
  const struct {
    const char* symbol;
    std::string refusal;
  } rows[] = {
      {"2nd", "\"2nd\" for parameter 2, \"Sedimentation coeff. (S)\" cannot begin with a digit"},
      {"a-b",
       "\"a-b\" for parameter 2, \"Sedimentation coeff. (S)\" has invalid characters;\nonly letters, digits and \"_\" "
       "are allowed"},
      {"rw",
       "\"rw\" for parameter 2, \"Sedimentation coeff. (S)\"\nis the same as the one of the reserved symbols\nused for "
       "kinetic constants (kf, kr, K), load concentrations (r, rw, L),\nmeniscus (m), base (b), y-offset (y), density "
       "(p), viscosity ratio (v)\nor temperature (T)"},
  };
  // Each row gets a new editor, so that one bad symbol cannot affect the next. The folder is
  // shared by the rows, so an empty list also shows that no earlier row was stored.
  for (const auto& row : rows) {
    auto editor = Editor();
    AssociationType(*editor, "Assoc");
    PageOf(*editor, kParams);
    CParamListCtrl* list = editor->ParamsPage()->List('V');
    for (int r = 0; r < list->rowCount(); ++r) {
      // The symbol is put into the item directly, without a cell editor, and is judged at the
      // store. The refusals name parameter 2 because "s" stands second in the table.
      if (list->item(r, 4)->text() == "s") list->item(r, 4)->setText(row.symbol);
    }
    Child<QPushButton>(*editor, CModelEditorNewDlg::kStoreButton)->click();
    EXPECT_EQ(LastMessage(), opening + row.refusal) << row.symbol;
    EXPECT_EQ(Child<QComboBox>(*editor, CModelEditorNewDlg::kModelList)->count(), 0) << row.symbol;
  }
}

TEST_F(ModelEditorDlgTest, CountsAreLimitedAndTheGridScrollsToItsLastRowsAndColumns) {
  auto editor = Editor();
  QWidget& reactions = PageOf(*editor, kReactions);
  auto* reactionCount = Child<QSpinBox>(reactions, CModelEditorStoich::kReactionCountSpin);
  // The value goes through the spin box to the editor, which tells the limit and sets the box back
  // to 95. A maximum on the spin box alone would cut the value without a message.
  reactionCount->setValue(120);
  EXPECT_EQ(LastMessage(), "A maximum of 95 reactions is available");
  EXPECT_EQ(reactionCount->value(), 95);
  auto* speciesCount = Child<QSpinBox>(PageOf(*editor, kSpecies), CModelEditorSpecies::kSpeciesCountSpin);
  speciesCount->setValue(97);
  EXPECT_EQ(LastMessage(), "A maximum of 96 species can be modeled");
  EXPECT_EQ(speciesCount->value(), 96);

  PageOf(*editor, kReactions);
  auto* rowsUp = Child<QPushButton>(reactions, CModelEditorStoich::kRowsUpButton);
  auto* columnsUp = Child<QPushButton>(reactions, CModelEditorStoich::kColumnsUpButton);
  // The cap of 100 clicks ends the loop even if the button is never disabled; the expectations
  // below then fail instead of the test hanging.
  for (int k = 0; k < 100 && rowsUp->isEnabled(); ++k) rowsUp->click();
  for (int k = 0; k < 100 && columnsUp->isEnabled(); ++k) columnsUp->click();
  // Ten rows and ten columns are in view, so the last positions, counted from 0, are 95 - 10 = 85
  // for reactions and 96 - 10 = 86 for species.
  EXPECT_EQ(editor->ReactionsPage()->FirstReaction(), 85);
  EXPECT_EQ(editor->ReactionsPage()->FirstSpecies(), 86);
  EXPECT_EQ(Child<QLabel>(reactions, CModelEditorStoich::kReactionLabelFirst + 9)->text(), "Reaction 95");
  EXPECT_EQ(Child<QLabel>(reactions, CModelEditorStoich::kSpeciesNumberFirst + 9)->text(), "96");
  // Default names run through the alphabet with one letter more in each round: 96 - 3 * 26 = 18,
  // so species 96 has the 18th letter, R, four times.
  EXPECT_EQ(Child<QLineEdit>(reactions, CModelEditorStoich::kSpeciesNameFirst + 9)->text(), "RRRR");
  // The last cell is the last reaction's number of the last species.
  Type(Cell(*editor, 9, 9), "-1");
  // Visible row 9 is reaction 85 + 9 = 94 and visible column 9 is species 86 + 9 = 95, so the
  // number must land at [94][95] and not at [9][9].
  EXPECT_EQ(editor->Model().working.stoichiometry[94][95], -1);
  Screenshot(*editor, "model_editor_reactions_scrolled");

  QWidget& kinetics = PageOf(*editor, kKinetics);
  // The kinetics page is scrolled by its own button, apart from the grid, and its label is written
  // without a space before the number.
  auto* kineticsUp = Child<QPushButton>(kinetics, CModelEditorKinetics::kRowsUpButton);
  for (int k = 0; k < 100 && kineticsUp->isEnabled(); ++k) kineticsUp->click();
  EXPECT_EQ(Child<QLabel>(kinetics, CModelEditorKinetics::kReactionLabelFirst + 9)->text(), "Reaction95");
}

TEST_F(ModelEditorDlgTest, TypedLoadConcentrationsAreKeptOverScrolling) {
  auto editor = Editor();
  QWidget& species = PageOf(*editor, kSpecies);
  // Without reactions every species is a component: B is taken out of the
  // list and put back, its row's fields empty while it was none.
  Child<QSpinBox>(species, CModelEditorSpecies::kSpeciesCountSpin)->setValue(14);
  // Every species has three role buttons in a row: 0 makes it a component, 1 an intermediate, 2
  // neither. For B, at row 1, the offsets are 3 * 1 + 2 = 5 and then 3 * 1 = 3.
  Child<QRadioButton>(species, CModelEditorSpecies::kRoleFirst + 3 * 1 + 2)->click();
  EXPECT_FALSE(Child<QLineEdit>(species, CModelEditorSpecies::kLoadConcLowFirst + 1)->isEnabled());
  Child<QRadioButton>(species, CModelEditorSpecies::kRoleFirst + 3 * 1)->click();
  ASSERT_EQ(editor->Model().working.componentSpecies[1], 1);
  ASSERT_TRUE(Child<QLineEdit>(species, CModelEditorSpecies::kLoadConcLowFirst + 1)->isEnabled());
  // Its range is the blank model's, never 0 - 0, until typed in.
  EXPECT_EQ(editor->Model().working.loadConcentrations[1].rangeLow, 1e-20);
  EXPECT_EQ(editor->Model().working.loadConcentrations[1].rangeHigh, 200.0);
  Type(Child<QLineEdit>(species, CModelEditorSpecies::kLoadConcLowFirst + 1), "0.5");
  Type(Child<QLineEdit>(species, CModelEditorSpecies::kLoadConcHighFirst + 1), "7");
  // With 14 species the list is longer than the page, so three clicks move it by three rows. The
  // field that held B's limits then belongs to the species at index 3 + 1 = 4.
  for (int k = 0; k < 3; ++k) Child<QPushButton>(species, CModelEditorSpecies::kRowsUpButton)->click();
  EXPECT_EQ(editor->SpeciesPage()->FirstShown(), 3);
  EXPECT_EQ(Child<QLabel>(species, CModelEditorSpecies::kSpeciesNumberFirst)->text(), " 4");
  for (int k = 0; k < 3; ++k) Child<QPushButton>(species, CModelEditorSpecies::kRowsDownButton)->click();
  // The same fields serve different species while scrolling, so B's numbers can come back just
  // from the model, and must not have been overwritten by those of the species shown in between.
  EXPECT_EQ(Child<QLineEdit>(species, CModelEditorSpecies::kLoadConcLowFirst + 1)->text(), "0.5");
  EXPECT_EQ(Child<QLineEdit>(species, CModelEditorSpecies::kLoadConcHighFirst + 1)->text(), "7");
  EXPECT_EQ(editor->Model().working.loadConcentrations[1].rangeLow, 0.5);
  Screenshot(*editor, "model_editor_species_components");
}

TEST_F(ModelEditorDlgTest, ComponentsChosenBeforeTheReactionIsTypedSurviveItsHalfTypedStates) {
  auto editor = Editor();
  QWidget& species = PageOf(*editor, kSpecies);
  Child<QSpinBox>(species, CModelEditorSpecies::kSpeciesCountSpin)->setValue(3);
  // The helper does not switch pages, so the species page has to be made current by its caller
  // when that matters.
  const auto role = [&species](int row, int choice) {
    return Child<QRadioButton>(species, CModelEditorSpecies::kRoleFirst + 3 * row + choice);
  };
  // A and B are the components, C the complex; A's range is typed in.
  role(0, 0)->click();
  role(1, 0)->click();
  role(2, 2)->click();
  // The range differs from the blank model's 1e-20 to 200, so a component that was dropped and
  // added again with default limits would be noticed.
  Type(Child<QLineEdit>(species, CModelEditorSpecies::kLoadConcLowFirst), "0.001");
  Type(Child<QLineEdit>(species, CModelEditorSpecies::kLoadConcHighFirst), "5");
  // A + B = C typed cell by cell: after "-1" for A alone, A is no component
  // of that half-typed reaction, yet the finished one conserves A and B.
  Child<QSpinBox>(PageOf(*editor, kReactions), CModelEditorStoich::kReactionCountSpin)->setValue(1);
  Type(Cell(*editor, 0, 0), "-1");
  Type(Cell(*editor, 1, 0), "-1");
  Type(Cell(*editor, 2, 0), "1");
  PageOf(*editor, kSpecies);
  EXPECT_TRUE(role(0, 0)->isChecked());
  EXPECT_TRUE(role(1, 0)->isChecked());
  EXPECT_TRUE(role(2, 2)->isChecked());
  // This is a reference to the live record, read after the last cell was typed. The components
  // must be back in the order A, B, with A's own range at index 0.
  const ModelRecord& model = editor->Model().working;
  ASSERT_EQ(model.componentCount, 2);
  EXPECT_EQ(model.componentSpecies[0], 0);
  EXPECT_EQ(model.componentSpecies[1], 1);
  EXPECT_EQ(model.loadConcentrations[0].rangeLow, 0.001);
  EXPECT_EQ(model.loadConcentrations[0].rangeHigh, 5.0);
  EXPECT_EQ(Child<QLineEdit>(species, CModelEditorSpecies::kLoadConcHighFirst)->text(), "5");
}

TEST_F(ModelEditorDlgTest, CommentsKeepTheirLinesAndKineticDetailsAreShown) {
  auto editor = Editor();
  AssociationType(*editor, "Pathways");
  auto* comments = Child<QTextEdit>(PageOf(*editor, kNaming), CModelEditorNames::kCommentsEdit);
  comments->setPlainText("first line\nsecond\tline\nthird");
  // The record keeps the comments on one line: line breaks and tabs are written as backslash
  // sequences, here the characters \\r\\n and \\t, and turned back when the model is loaded.
  EXPECT_EQ(editor->Model().working.comments, "first line\\r\\nsecond\\tline\\r\\nthird");

  // Without intermediates the details have nothing to analyse.
  QWidget& reactions = PageOf(*editor, kReactions);
  Child<QPushButton>(reactions, CModelEditorStoich::kConstraintsButton)->click();
  EXPECT_EQ(LastMessage(), "One or more species must be designated as intermediates on the Species tab.");
  ASSERT_NE(editor->ReactionsPage()->ConstraintsBox(), nullptr);
  EXPECT_EQ(editor->ReactionsPage()->ConstraintsBox()->toPlainText(), "Error: no intermediates\nchosen");

  // Two pathways from A and B to C, one through the intermediate D.
  Child<QSpinBox>(PageOf(*editor, kSpecies), CModelEditorSpecies::kSpeciesCountSpin)->setValue(4);
  Child<QSpinBox>(reactions, CModelEditorStoich::kReactionCountSpin)->setValue(3);
  // The second reaction is A = D and the third D + B = C. Added together they give the first, A +
  // B = C, so the three reactions hold one dependency.
  Type(Cell(*editor, 0, 1), "-1");
  Type(Cell(*editor, 3, 1), "1");
  Type(Cell(*editor, 3, 2), "-1");
  Type(Cell(*editor, 1, 2), "-1");
  Type(Cell(*editor, 2, 2), "1");
  Child<QCheckBox>(reactions, CModelEditorStoich::kKineticCheck)->click();
  EXPECT_EQ(editor->Model().working.isKinetic, 1);
  // The offset 3 * 3 + 1 = 10 is the intermediate button of the fourth species, D.
  Child<QRadioButton>(PageOf(*editor, kSpecies), CModelEditorSpecies::kRoleFirst + 3 * 3 + 1)->click();
  ASSERT_EQ(editor->Model().working.intermediateCount, 1);
  PageOf(*editor, kReactions);
  Child<QPushButton>(reactions, CModelEditorStoich::kShowDetailsButton)->click();
  RichEditWindow* details = editor->ReactionsPage()->DetailsWindow();
  ASSERT_NE(details, nullptr);
  EXPECT_TRUE(details->isVisible());
  EXPECT_EQ(details->windowTitle(), "Details for the kinetic model Pathways");
  EXPECT_TRUE(details->richEdit->toPlainText().contains("Horiuti matrix"));
  // The one dependency among the reactions gives one constraint, counted in the model and shown as
  // a single equation in the box.
  EXPECT_EQ(editor->Model().working.constraintCount, 1);
  EXPECT_EQ(editor->ReactionsPage()->ConstraintsBox()->toPlainText().count('='), 1);
  Screenshot(*editor, "model_editor_constraints");
  Screenshot(*details, "model_editor_kinetic_details");

  Child<QPushButton>(*editor, CModelEditorNewDlg::kStoreButton)->click();
  // Loading the stored model again shows that the comments and the constraint come back from the
  // record and not from what was left in the fields.
  Q_EMIT Child<QComboBox>(*editor, CModelEditorNewDlg::kModelList)->activated(0);
  EXPECT_EQ(Child<QTextEdit>(PageOf(*editor, kNaming), CModelEditorNames::kCommentsEdit)->toPlainText(),
            "first line\nsecond\tline\nthird");
  EXPECT_EQ(editor->Model().working.constraintCount, 1);
}

TEST_F(ModelEditorDlgTest, NumbersShownShorterThanStoredAreNeverTakenBackFromTheirFields) {
  auto editor = Editor();
  AssociationType(*editor, "Precise");
  QWidget& kinetics = PageOf(*editor, kKinetics);
  // These values have more digits than the fields show after loading: 0.123456789 comes back as
  // "0.123457". Reading a field back into the model would therefore lose digits.
  Type(Child<QLineEdit>(kinetics, CModelEditorKinetics::kKeqLowFirst), "0.123456789");
  QWidget& species = PageOf(*editor, kSpecies);
  Type(Child<QLineEdit>(species, CModelEditorSpecies::kLoadConcLowFirst), "0.000123456789");
  Type(Child<QLineEdit>(species, CModelEditorSpecies::kParamLowFirst), "123.456789");
  Child<QPushButton>(*editor, CModelEditorNewDlg::kStoreButton)->click();
  // The reload is needed to get the shortened texts into the fields; until then they still hold
  // the digits as typed.
  Q_EMIT Child<QComboBox>(*editor, CModelEditorNewDlg::kModelList)->activated(0);
  EXPECT_EQ(Child<QLineEdit>(PageOf(*editor, kKinetics), CModelEditorKinetics::kKeqLowFirst)->text(), "0.123457");

  // Clicks and edits beside the long numbers leave them as stored.
  Child<QCheckBox>(kinetics, CModelEditorKinetics::kKeqFitFirst)->click();
  // The second click sets the flag back, so the record can be equal to the stored one at the end.
  // Each click still runs the page's handling beside the long number.
  Child<QCheckBox>(kinetics, CModelEditorKinetics::kKeqFitFirst)->click();
  // This edits the neighbour of the long number with the value it already has, so the comparison
  // with the stored record below still holds.
  Type(Child<QLineEdit>(kinetics, CModelEditorKinetics::kKeqHighFirst), "1e15");
  Child<QCheckBox>(PageOf(*editor, kSpecies), CModelEditorSpecies::kLoadConcFitFirst)->click();
  Child<QCheckBox>(species, CModelEditorSpecies::kLoadConcFitFirst)->click();
  Child<QCheckBox>(species, CModelEditorSpecies::kParamFitFirst)->click();
  Child<QCheckBox>(species, CModelEditorSpecies::kParamFitFirst)->click();
  Type(Child<QLineEdit>(species, CModelEditorSpecies::kParamHighFirst), "1e8");
  const ModelRecord& working = editor->Model().working;
  // The comparison is exact on purpose: a number taken back from its field would be 0.123457 and
  // fail here.
  EXPECT_EQ(working.kineticValues[0][0][0], 0.123456789);
  EXPECT_EQ(working.loadConcentrations[0].rangeLow, 0.000123456789);
  EXPECT_EQ(working.velocityParams.rangeLow[0][0], 123.456789);
  EXPECT_TRUE(working.IsEqual(editor->Model().stored));
  const size_t asked = answerer_.messages().size();
  Child<QPushButton>(*editor, CModelEditorNewDlg::kExitButton)->click();
  EXPECT_EQ(answerer_.messages().size(), asked);
}

TEST_F(ModelEditorDlgTest, TheModelessEditorTellsItsStarterAndIsOpenedOnce) {
  QWidget starter;
  CModelEditorNewDlg* editor = CModelEditorNewDlg::OpenFor(&starter, folder_.path().string(), folder_ / "help");
  ASSERT_NE(editor, nullptr);
  // A second call for the same starter returns the editor that is already open instead of making
  // another.
  EXPECT_EQ(CModelEditorNewDlg::OpenFor(&starter, folder_.path().string(), folder_ / "help"), editor);
  QSignalSpy changed(editor, &CModelEditorNewDlg::modelFileChanged);
  QSignalSpy closed(editor, &CModelEditorNewDlg::closed);
  // A QPointer becomes null when its object is deleted, so the end of the editor can be checked
  // without touching a dangling pointer.
  QPointer<CModelEditorNewDlg> alive(editor);

  AssociationType(*editor, "Told");
  Child<QPushButton>(*editor, CModelEditorNewDlg::kStoreButton)->click();
  ASSERT_EQ(changed.count(), 1);
  // The first argument agrees with the number of models in the file: 1 after this store and 0
  // after the deletion below.
  EXPECT_EQ(changed[0][0].toInt(), 1);
  EXPECT_EQ(changed[0][1].toInt(), -1);

  Q_EMIT Child<QComboBox>(*editor, CModelEditorNewDlg::kModelList)->activated(0);
  // The answer is prepared before the click, because the question is asked while the click is
  // being handled.
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  Child<QPushButton>(*editor, CModelEditorNewDlg::kDeleteButton)->click();
  ASSERT_EQ(changed.count(), 2);
  EXPECT_EQ(changed[1][0].toInt(), 0);

  Child<QPushButton>(*editor, CModelEditorNewDlg::kExitButton)->click();
  // The event queue has to run before the check, so that a deferred deletion of the editor is
  // carried out. The spies keep what they recorded after their sender is gone.
  brunvel::testing::Settle();
  EXPECT_TRUE(alive.isNull());
  ASSERT_EQ(closed.count(), 1);
  EXPECT_EQ(closed[0][0].toInt(), -1);
}

TEST_F(ModelEditorDlgTest, LimitsStayReadableOnANarrowScreen) {
  auto editor = Editor();
  AssociationType(*editor, "Narrow");
  editor->resize(1000, 700);
  QWidget& species = PageOf(*editor, kSpecies);
  brunvel::testing::Settle();  // the layout's posted resizes
  for (const int id : {CModelEditorSpecies::kParamLowFirst,
                       CModelEditorSpecies::kParamHighFirst}) {  // Low and High of the first parameter
    auto* field = Child<QLineEdit>(species, id);
    // setText is enough here, since just the width is measured and no edit has to reach the model.
    field->setText("250000");
    // The text is measured in the field's own font, with 8 pixels to spare, so the check holds
    // whatever font the platform picks.
    EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance("250000") + 8) << id;
  }
  Screenshot(*editor, "model_editor_species_narrow");
}

}  // namespace

namespace {

// Enter ends a cell edit with the typed text kept and moves the focus to the
// guidance text; Enter elsewhere on the page does the same and never ends the editor.
TEST_F(ModelEditorDlgTest, EnterOnTheParametersPageGoesToTheGuidanceText) {
  auto editor = Editor();
  QWidget& page = PageOf(*editor, kParams);
  editor->activateWindow();
  // Keyboard focus is given to widgets of the active window, so without this wait the focus checks
  // below could fail for reasons outside the editor.
  ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
  auto* guidance = Child<QLabel>(page, CModelEditorParams1::kGuidanceText);
  CParamListCtrl* list = editor->ParamsPage()->List('V');
  int row = 0;
  while (row < list->rowCount() && list->item(row, 0)->checkState() != Qt::Checked) ++row;
  // Stops the test when no parameter is checked, since the items of a row past the end would be
  // null.
  ASSERT_LT(row, list->rowCount());
  QTableWidgetItem* description = list->item(row, 2);
  list->setFocus();
  list->setCurrentItem(description);
  list->editItem(description);
  // Opening the cell for editing moves the focus to a field of its own. The keys must go there,
  // and the checks make sure that it is neither missing nor the list itself.
  QWidget* field = QApplication::focusWidget();
  ASSERT_NE(field, nullptr);
  ASSERT_NE(field, list);
  // Selects the old description, so that the typed text replaces it instead of being added to it.
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, "Weight-average mass");
  QTest::keyClick(field, Qt::Key_Return);
  brunvel::testing::Settle();  // the item delegate ends the edit from the event queue
  EXPECT_TRUE(guidance->hasFocus());
  EXPECT_EQ(list->item(row, 2)->text(), "Weight-average mass");
  // In a Qt dialog an Enter that nobody handles presses the default button, so the editor still
  // being visible shows that the page took the key itself.
  EXPECT_TRUE(editor->isVisible());

  list->setFocus();
  // Key_Enter is the key of the number pad, while Key_Return above is the main one. Qt reports
  // them as different keys, so both have to lead to the guidance text.
  QTest::keyClick(list, Qt::Key_Enter);
  EXPECT_TRUE(guidance->hasFocus());
  EXPECT_TRUE(editor->isVisible());
  Screenshot(*editor, "model_editor_parameters_enter");
}

}  // namespace
