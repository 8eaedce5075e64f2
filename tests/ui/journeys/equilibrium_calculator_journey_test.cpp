// A new user works out a monomer-dimer equilibrium: a model 2A = A2 made
// once, the equilibrium calculator opened from the main menu, the constant
// typed, the loading concentration switched to mol/L and typed into the one
// data row the calculator offers, stored and
// started; the fit screen shows the monomer and dimer concentrations that
// the mass-action law and the mass balance give. The same model made in the
// model editor as a kinetic model is refused with its cause and remedy, and
// the calculation reloaded with "Last" shows its loading and is never run on
// a blank one.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/files/instrument_scans.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/journey_models.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/models/model_editor_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;

constexpr double kKeq = 1e5;      // per molar
constexpr double kLoading = 1e-5;  // molar, as monomer

class EquilibriumCalculatorJourney : public JourneyTest {
 protected:
  // The monomer and dimer the fit screen lists agree with mass action and the mass balance.
  void MassBalanceConcentrationsExpect() {
    const double monomer = (std::sqrt(1.0 + 8.0 * kKeq * kLoading) - 1.0) / (4.0 * kKeq);
    const QTreeWidget& list = *CFitScreen::Of(*App().mainWindow()).parameterList();
    const double a = FitListLastValue(list, "(A), mol/L"), a2 = FitListLastValue(list, "(A2), mol/L");
    EXPECT_NEAR(a, monomer, 1e-4 * monomer);
    EXPECT_NEAR(a2, kKeq * monomer * monomer, 1e-4 * monomer);
  }
};

// A user who leaves the control file unnamed gets a Save As that opens in
// the experiment folder of the run on disk, where the name typed is
// accepted; a place the store refuses all the same (the data folder itself)
// brings the user back to the screen with the program running, and the next
// store runs the calculation.
TEST_F(EquilibriumCalculatorJourney, JourneyTheSaveAsOffersAnAcceptedFolderAndARefusalKeepsTheScreen) {
  ASSERT_TRUE(Start());
  ModelRecord model = DimerModelRecord("Dimer");
  model.speciesNames[0] = "A", model.speciesNames[1] = "A2";
  ModelAdd(model);
  const std::filesystem::path experiment = DataFolder() / "albumin";
  std::filesystem::create_directories(experiment);
  InstrumentAbsorbanceRun run;  // the user's run, as the instrument left it
  run.times = {600, 1200};
  run.absorbance = EquilibriumGradient{};
  InstrumentAbsorbanceScansWrite(experiment, run);

  bool refusedThenBack = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    DimerEquilibriumCalculationType(screen);
    answerer_.nextFileAnswer((DataFolder() / "calculation.abc").string());  // no experiment folder
    auto* start = Child<QPushButton>(screen, 1);
    start->setFocus(Qt::MouseFocusReason);
    MouseClick(start, start->rect().center());
    SettleUntil([&] { return !MessagesSinceStart().empty() || !screen.isVisible(); });
    refusedThenBack = screen.isVisible() && !MessagesSinceStart().empty() &&
                      MessagesSinceStart().back().starts_with("A control file must sit in an experiment folder");
    answerer_.nextFileAnswer((experiment / "calculation.abc").string());
    ControlScreenStart(screen);
  });
  Press('E');
  EXPECT_TRUE(refusedThenBack) << "the refusal leaves the user on the control screen";
  const std::vector<FileDialogRequest> dialogs = answerer_.fileDialogs();
  ASSERT_GE(dialogs.size(), 2u);
  EXPECT_EQ(std::filesystem::path(dialogs[dialogs.size() - 2].directory), experiment)
      << "the first Save As opens where its name is accepted";
  ASSERT_TRUE(RunEnded()) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().back());
  Settle();
  EXPECT_TRUE(std::filesystem::is_regular_file(experiment / "calculation.abc"));
  EXPECT_EQ(MessagesSinceStart().size(), 1u) << "the one refusal, nothing more";
  EXPECT_TRUE(App().mainWindow()->isVisible());
  MassBalanceConcentrationsExpect();
}

TEST_F(EquilibriumCalculatorJourney, JourneyAMonomerDimerMixtureGivesTheMassBalanceConcentrations) {
  ASSERT_TRUE(Start());
  ModelRecord model = DimerModelRecord("Dimer");
  model.speciesNames[0] = "A", model.speciesNames[1] = "A2";
  ModelAdd(model);
  std::filesystem::create_directories(DataFolder() / "dimer");  // the experiment's folder

  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ModelChoose(screen, "Dimer");
    Type(screen, CFitParamsDlg::kKeqEditFirst, "1e5");  // K of the one reaction
    QWidget& rows = *screen.AnalysisPage();
    // The units square at the heading's lower right switches A from g/L to mol/L.
    auto* heading = Child<QPushButton>(rows, kLoadConcHeadingId);
    MouseClick(heading, QPoint(heading->width() - 3, heading->height() - 3));
    Settle();
    EXPECT_EQ(heading->text(), "Loading conc of A,\nmol/L");
    Type(rows, kRowLoadConcEdit, "1e-5");  // loading concentration of A, in row 1
    // One mixture is worked out: no second row takes a loading only to drop it.
    EXPECT_FALSE(Child<QLineEdit>(rows, kRowLoadConcEdit + 4)->isVisible());
    for (int id : {kRowFileBox + 1, kRowFitFromEdit + 1, kRowFitToEdit + 1, kRowNumber + 1})
      EXPECT_FALSE(Child<QWidget>(rows, id)->isVisible()) << id;
    EXPECT_FALSE(screen.AnalysisPage()->RowBar()->isVisible());
    Type(screen, CFitParamsDlg::kControlFileNameEdit,
         "dimer/dimer_equilibrium");  // an experiment folder of the data folder and a name
    Settle();
    Screenshot(screen, "journey_equilibrium_calculator_setup");
    ControlScreenStart(screen);  // store the control file and calculate
  });
  Press('E');
  ASSERT_TRUE(RunEnded()) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().front());
  Settle();
  EXPECT_TRUE(std::filesystem::is_regular_file(DataFolder() / "dimer" / "dimer_equilibrium.abc"));
  CMainMenu& main = *App().mainWindow();
  Screenshot(main, "journey_equilibrium_calculator_result");
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  // c = a + 2 K a^2 for the free monomer a: the root of the quadratic.
  const double monomer = (std::sqrt(1.0 + 8.0 * kKeq * kLoading) - 1.0) / (4.0 * kKeq);
  const QTreeWidget& list = *CFitScreen::Of(main).parameterList();
  const double a = FitListLastValue(list, "(A), mol/L"), a2 = FitListLastValue(list, "(A2), mol/L");
  EXPECT_NEAR(a, monomer, 1e-4 * monomer);
  EXPECT_NEAR(a2, kKeq * monomer * monomer, 1e-4 * monomer);  // mass action
  EXPECT_NEAR(a + 2.0 * a2, kLoading, 1e-4 * kLoading);        // nothing lost
}

// The model chosen, its Keq typed and its loading heading switched to mol/L.
void MonoDimerChoose(CFitParamsDlg& screen, const char* model) {
  ModelChoose(screen, model);
  JourneyTest::Type(screen, CFitParamsDlg::kKeqEditFirst, "1e5");
  LoadingUnitsSet(screen, "mol/L");
  EXPECT_EQ(Child<QPushButton>(*screen.AnalysisPage(), kLoadConcHeadingId)->text(), "Loading conc of A,\nmol/L");
}

// The concentrations the calculator listed, against the closed form of 2A = B.
void ClosedFormExpect(CMainMenu& main, const char* when) {
  SCOPED_TRACE(when);
  const double a0 = (std::sqrt(1.0 + 8.0 * kKeq * kLoading) - 1.0) / (4.0 * kKeq);
  const QTreeWidget& list = *CFitScreen::Of(main).parameterList();
  const double a = FitListLastValue(list, "(A), mol/L"), b = FitListLastValue(list, "(B), mol/L");
  EXPECT_NEAR(a, a0, 1e-6 * a0);
  EXPECT_NEAR(b, kKeq * a0 * a0, 1e-6 * kKeq * a0 * a0);
}

// Both roads of 2A = B from a model editor's model: as a kinetic model the
// store refuses it, naming the cause and the remedy, before any file dialog;
// Enter in the Keq box before the loading is typed asks for the loading; the
// same model with "Kinetic model" clear gives the closed form. From "Last",
// the screen shows the loading the file holds; emptied, it is refused and the
// file keeps it.
TEST_F(EquilibriumCalculatorJourney, JourneyAKineticMonoDimerIsRefusedAndItsEquilibriumTwinMeetsTheClosedForm) {
  ASSERT_TRUE(Start());
  for (const auto& model : {std::pair{"MonoDimer", true}, std::pair{"MonoDimerEq", false}}) {
    // A lambda takes the pair's members by name: Clang 14 cannot capture structured bindings.
    const char* name = model.first;
    const bool kinetic = model.second;
    WhenShown<CModelEditorNewDlg>([&](CModelEditorNewDlg& editor) {
      MonoDimerMake(editor, name, kinetic);
      Child<QPushButton>(editor, CModelEditorNewDlg::kExitButton)->click();  // EXIT
      StillOpenClose(editor);
    });
    Press('M');
  }
  ASSERT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  std::filesystem::create_directories(DataFolder() / "dimer");

  std::vector<std::string> refusals;
  bool fileDialogAsked = true;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    const auto refusal = [&] {
      const size_t before = refusals.size();
      SettleUntil([&] { return MessagesSinceStart().size() > before || !screen.isVisible(); });
      if (MessagesSinceStart().size() > before) refusals.push_back(MessagesSinceStart().back());
    };
    MonoDimerChoose(screen, "MonoDimer");
    QWidget& rows = *screen.AnalysisPage();
    // The row's meniscus and base mean nothing to a mixture in a tube: they
    // are not offered for typing.
    EXPECT_FALSE(Child<QLineEdit>(rows, kRowMeniscusEdit)->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(rows, kRowBaseEdit)->isEnabled());
    Type(rows, kRowLoadConcEdit, "1e-5");
    Type(screen, CFitParamsDlg::kControlFileNameEdit, "dimer/monodimer");
    Settle();
    auto* start = Child<QPushButton>(screen, CFitParamsDlg::kOkButton);
    start->setFocus(Qt::MouseFocusReason);
    MouseClick(start, start->rect().center());
    refusal();  // the kinetic model
    EXPECT_TRUE(screen.isVisible()) << "the refusal keeps the user on the screen";
    // The same reaction without kinetics; the loading emptied, and Enter
    // pressed in the Keq box to take the constant.
    MonoDimerChoose(screen, "MonoDimerEq");
    auto* loading = Child<QLineEdit>(rows, kRowLoadConcEdit);
    loading->setFocus();
    loading->selectAll();
    QTest::keyClick(loading, Qt::Key_Delete);
    auto* keq = Child<QLineEdit>(screen, CFitParamsDlg::kKeqEditFirst);
    keq->setFocus();
    QTest::keyClick(keq, Qt::Key_Return);
    refusal();  // the blank loading
    EXPECT_TRUE(screen.isVisible());
    fileDialogAsked = !answerer_.fileDialogs().empty();
    Type(rows, kRowLoadConcEdit, "1e-5");
    Settle();
    Screenshot(screen, "journey_equilibrium_calculator_monodimer");
    ControlScreenStart(screen);
  });
  Press('E');
  ASSERT_EQ(refusals.size(), 2u);
  EXPECT_NE(refusals[0].find("\"MonoDimer\": it is a kinetic model"), std::string::npos) << refusals[0];
  EXPECT_NE(refusals[0].find("clear \"Kinetic model\""), std::string::npos) << refusals[0];
  EXPECT_EQ(refusals[1], "load conc for component 1, run 1 must be filled in; you cannot leave it blank");
  EXPECT_FALSE(fileDialogAsked) << "a refused set-up asks for no file name";
  ASSERT_TRUE(RunEnded()) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().back());
  Settle();
  CMainMenu& main = *App().mainWindow();
  EXPECT_EQ(MessagesSinceStart().size(), 2u) << MessagesSinceStart().back();
  ClosedFormExpect(main, "the calculation typed");

  // The calculation again from "Last", its loading box emptied: the store
  // refuses the blank loading, so nothing runs on it and the file keeps the
  // loading it holds.
  const std::filesystem::path file = DataFolder() / "dimer" / "monodimer.abc";
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  main.repeatChoice = false;  // back to the main menu, where the user chooses again
  MouseClick(&CFitScreen::Of(main), CFitScreen::Of(main).stopButtonRect().center());
  Settle();
  bool stayed = false;
  QString shown;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    Child<QPushButton>(screen, CFitParamsDlg::kLastButton)->click();
    Settle();
    shown = Child<QLineEdit>(*screen.AnalysisPage(), kRowLoadConcEdit)->text();  // the file's loading
    auto* loading = Child<QLineEdit>(*screen.AnalysisPage(), kRowLoadConcEdit);
    loading->setFocus();
    loading->selectAll();
    QTest::keyClick(loading, Qt::Key_Delete);
    auto* start = Child<QPushButton>(screen, CFitParamsDlg::kOkButton);
    start->setFocus(Qt::MouseFocusReason);
    MouseClick(start, start->rect().center());
    SettleUntil([&] { return MessagesSinceStart().size() > 2 || !screen.isVisible(); });
    stayed = screen.isVisible();
    answerer_.nextMessageAnswer(PromptAnswer::No);  // no changes to save
    screen.QDialog::done(QDialog::Rejected);
  });
  Press('E');
  EXPECT_DOUBLE_EQ(shown.toDouble(), kLoading) << shown.toStdString();
  EXPECT_TRUE(stayed) << "a blank loading is not calculated";
  ASSERT_GT(MessagesSinceStart().size(), 2u);
  EXPECT_EQ(MessagesSinceStart()[2], "load conc for component 1, run 1 must be filled in; you cannot leave it blank");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("loadConc(1,1)\t1e-05 FIT"), std::string::npos) << text.str();
}

// Boxes that hold no number, and a negative loading, are each named on the
// screen, nothing is stored meanwhile, and the numbers typed then give the
// closed form.
TEST_F(EquilibriumCalculatorJourney, JourneyTextsThatAreNoNumbersAndANegativeLoadingAreRefusedByName) {
  ASSERT_TRUE(Start());
  ModelRecord model = DimerModelRecord("Dimer");
  model.speciesNames[0] = "A", model.speciesNames[1] = "B";
  ModelAdd(model);
  std::filesystem::create_directories(DataFolder() / "dimer");

  struct Typed {
    const char* keq;
    const char* loading;
    const char* refusal;
  };
  const Typed cases[] = {
      {"NaN", "1e-5", "\"NaN\" is not a number.\n\nType a number into the box, or leave it empty."},
      {"abc", "1e-5", "\"abc\" is not a number.\n\nType a number into the box, or leave it empty."},
      {"inf", "1e-5", "\"inf\" is not a number.\n\nType a number into the box, or leave it empty."},
      {"1e5", "2e-5x", "\"2e-5x\" is not a number.\n\nType a number into the box, or leave it empty."},
      {"1e5", "-1e-5",
       "The loading concentration of component 1 in cell 1 must not be negative; you have -1e-05 mol/L"},
  };
  std::vector<std::string> refusals;
  std::vector<bool> stayed;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    MonoDimerChoose(screen, "Dimer");
    QWidget& rows = *screen.AnalysisPage();
    Type(screen, CFitParamsDlg::kControlFileNameEdit, "dimer/refusals");
    for (const Typed& typed : cases) {
      Type(screen, CFitParamsDlg::kKeqEditFirst, typed.keq);
      Type(rows, kRowLoadConcEdit, typed.loading);
      const size_t before = MessagesSinceStart().size();
      auto* start = Child<QPushButton>(screen, CFitParamsDlg::kOkButton);
      start->setFocus(Qt::MouseFocusReason);
      MouseClick(start, start->rect().center());
      SettleUntil([&] { return MessagesSinceStart().size() > before || !screen.isVisible(); });
      refusals.push_back(MessagesSinceStart().size() > before ? MessagesSinceStart().back() : "");
      stayed.push_back(screen.isVisible());
      if (!screen.isVisible()) return;
    }
    Type(screen, CFitParamsDlg::kKeqEditFirst, "1e5");
    Type(rows, kRowLoadConcEdit, "1e-5");
    ControlScreenStart(screen);
  });
  Press('E');
  ASSERT_EQ(refusals.size(), std::size(cases));
  for (size_t k = 0; k < refusals.size(); ++k) {
    EXPECT_EQ(refusals[k], cases[k].refusal) << cases[k].keq << " " << cases[k].loading;
    EXPECT_TRUE(stayed[k]) << cases[k].keq << " " << cases[k].loading;
  }
  ASSERT_TRUE(RunEnded()) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().back());
  Settle();
  std::ifstream in(DataFolder() / "dimer" / "refusals.abc");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Keq(1)\t100000 "), std::string::npos) << text.str();
  ClosedFormExpect(*App().mainWindow(), "after the refusals");
}

// A user who types the loading under the g/L heading is told that the
// molar mass is unknown and that the heading's units square switches to
// mol/L; the switch keeps the number typed, and the next start gives the
// closed form for that loading in mol/L.
TEST_F(EquilibriumCalculatorJourney, JourneyALoadingTypedInGramsIsKeptWhenTheUnitsAreSwitched) {
  ASSERT_TRUE(Start());
  ModelRecord model = DimerModelRecord("Dimer");
  model.speciesNames[0] = "A", model.speciesNames[1] = "B";
  ModelAdd(model);
  std::filesystem::create_directories(DataFolder() / "dimer");

  std::string refusal, keptText;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ModelChoose(screen, "Dimer");
    Type(screen, CFitParamsDlg::kKeqEditFirst, "1e5");
    QWidget& rows = *screen.AnalysisPage();
    auto* heading = Child<QPushButton>(rows, kLoadConcHeadingId);
    LoadingUnitsSet(screen, "g/L");
    EXPECT_EQ(heading->text(), "Loading conc of A,\ng/L");
    Type(rows, kRowLoadConcEdit, "1e-5");
    Type(screen, CFitParamsDlg::kControlFileNameEdit, "dimer/grams_first");
    auto* start = Child<QPushButton>(screen, CFitParamsDlg::kOkButton);
    start->setFocus(Qt::MouseFocusReason);
    MouseClick(start, start->rect().center());
    SettleUntil([&] { return !MessagesSinceStart().empty() || !screen.isVisible(); });
    if (!screen.isVisible()) return;
    refusal = MessagesSinceStart().empty() ? "" : MessagesSinceStart().back();
    MouseClick(heading, QPoint(heading->width() - 3, heading->height() - 3));  // as the message says
    Settle();
    EXPECT_EQ(heading->text(), "Loading conc of A,\nmol/L");
    keptText = Child<QLineEdit>(rows, kRowLoadConcEdit)->text().toStdString();
    ControlScreenStart(screen);
  });
  Press('E');
  EXPECT_NE(refusal.find("the square at the lower right of its heading switches the units"), std::string::npos)
      << refusal;
  EXPECT_EQ(keptText, "1e-5") << "the switch keeps the loading typed";
  ASSERT_TRUE(RunEnded()) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().back());
  Settle();
  ClosedFormExpect(*App().mainWindow(), "after the units switch");
}

}  // namespace
}  // namespace brunvel
