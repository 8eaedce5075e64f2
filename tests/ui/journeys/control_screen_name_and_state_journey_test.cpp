// A new user on the control screen: a control-file name typed over the one
// "New" offers survives choosing the model the user has just made in the
// model editor, and the one click that picks the model from the opened list
// fills the parameter grid; a starting value emptied from a fitted box shows
// as constant once the user leaves it, as the stored file has it when "Last"
// reads it back;
// a box the store holds shows as held as soon as it is stored.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/journey_models.h"
#include "tests/support/gui/window_test_kit.h"
#include "screens/control/analysis_rows.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/new_control_file_dlg.h"
#include "ui/models/model_editor_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class ControlScreenNameAndStateJourney : public FitJourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    ASSERT_TRUE(Start());
    App().mainWindow()->repeatChoice = false;
    fs::create_directories(DataFolder() / "Trial");
  }

  // "New" on the control screen, the folder Trial chosen in its dialog.
  static void NewInTrial(CFitParamsDlg& screen) {
    WhenShown<CNewControlFileDlg>([](CNewControlFileDlg& dialog) {
      QTreeWidget* tree = dialog.Tree();
      const QList<QTreeWidgetItem*> found = tree->findItems("Trial", Qt::MatchExactly | Qt::MatchRecursive);
      ASSERT_FALSE(found.isEmpty());
      tree->setCurrentItem(found.front());
      ClickOk(dialog);
    });
    Child<QPushButton>(screen, CFitParamsDlg::kNewButton)->click();
    Settle();
  }

  // The model list opened with a click, then the model clicked in it.
  static void ModelPick(CFitParamsDlg& screen, const QString& name) {
    auto* models = Child<QComboBox>(screen, kModelCombo);
    QTest::mouseClick(models, Qt::LeftButton);
    SettleUntil([&] { return models->view()->isVisible(); });
    ASSERT_TRUE(models->view()->isVisible()) << "the click opens the list";
    // A list takes no release as a pick within a double click of its opening press; a hand is slower.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const int row = models->findText(name);
    ASSERT_GE(row, 0) << name.toStdString() << " is offered";
    QAbstractItemView* list = models->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    Settle();
  }

  static QString ParamLabel(CFitParamsDlg& screen, int row) {
    return Child<QLabel>(screen, CFitParamsDlg::kParamLabelFirst + row)->text();
  }

  static QColor Shown(QWidget& window, int box) { return Child<QWidget>(window, box)->palette().color(QPalette::Base); }

  // What "L" on the main menu brings back: the control file stored last, read
  // by the program's reader into a fresh control screen.
  struct ReadBack {
    std::string path, model;
    bool molarMassHeld = false;
    QColor molarMassShown;
    bool analysisBoxHeld = false;
    QColor analysisBoxShown;
  };
  // analysisBox: a box of the analysis page, read back with heldOf.
  ReadBack Last(int analysisBox = kRowLoadConcEdit,
                const std::function<bool(const ControlFileRecord&)>& heldOf = [](const ControlFileRecord&) {
                  return false;
                }) {
    ReadBack back;
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      const ControlFileRecord& c = screen.Record();
      back.path = c.controlFilePath;
      back.model = screen.Model().currentModel().name;
      if (c.paramRowM >= 0) back.molarMassHeld = c.molParHeld[static_cast<size_t>(c.paramRowM)][0];
      back.molarMassShown = Shown(screen, CFitParamsDlg::kMolParEditFirst + 7 * c.paramRowM);
      back.analysisBoxHeld = heldOf(c);
      back.analysisBoxShown = Shown(*screen.AnalysisPage(), analysisBox);
      screen.reject();
    });
    Press('L');
    Settle();
    return back;
  }
};

TEST_F(ControlScreenNameAndStateJourney, JourneyANameTypedBeforeTheModelIsChosenIsTheNameStored) {
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    // A fresh profile has no models: the user makes one in the editor the screen opens.
    ASSERT_NO_FATAL_FAILURE(MonoDimerMakeFromControlScreen(screen, "Mono-dimer", false));

    NewInTrial(screen);
    QLineEdit* name = Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit);
    ASSERT_EQ(name->selectedText(), "New_Control_Filename");
    QTest::keyClicks(name, "my2x");  // over the offered name
    QTest::keyClick(name, Qt::Key_Tab);
    Settle();
    const QString typed = name->text();
    ASSERT_TRUE(typed.endsWith("Trial/my2x")) << typed.toStdString();

    ModelPick(screen, "Mono-dimer");
    EXPECT_EQ(ParamLabel(screen, 0), "Molar mass (g/mole)") << "the one pick fills the grid";
    EXPECT_TRUE(Child<QWidget>(screen, CFitParamsDlg::kSpeciesNameFirst + 1)->isVisibleTo(&screen));
    EXPECT_EQ(name->text(), typed) << "the typed name is kept";

    Type(screen, CFitParamsDlg::kMolParEditFirst, "50000");
    Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
    Settle();
    screen.reject();
  });
  Press('F');

  const ReadBack back = Last();
  EXPECT_EQ(back.path, (DataFolder() / "Trial" / "my2x.abc").string());
  EXPECT_EQ(back.model, "Mono-dimer");
  EXPECT_FALSE(fs::exists(DataFolder() / "Trial" / "New_Control_Filename.abc"));
}

TEST_F(ControlScreenNameAndStateJourney, JourneyAnEmptiedStartingValueShowsConstantAsItIsStored) {
  ModelAdd(IdealSpeciesModelRecord("One species"));
  QColor fitted, emptied, constant;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    NewInTrial(screen);
    JourneyTest::Type(screen, CFitParamsDlg::kControlFileNameEdit, "Trial/emptied");
    ModelPick(screen, "One species");
    const int row = screen.Record().paramRowM;
    ASSERT_GE(row, 0);
    const int box = CFitParamsDlg::kMolParEditFirst + 7 * row;
    Type(screen, box, "50000");
    if (screen.Record().molParHeld[static_cast<size_t>(row)][0])  // a right click makes it fitted
      QTest::mouseClick(Child<QWidget>(screen, box), Qt::RightButton);
    fitted = Shown(screen, box);
    ASSERT_EQ(fitted, Shown(screen, CFitParamsDlg::kFitLegend)) << "the value is fitted before it is emptied";

    Type(screen, box, "");
    QTest::keyClick(Child<QWidget>(screen, box), Qt::Key_Backspace);  // the selected value deleted
    Child<QWidget>(screen, CFitParamsDlg::kControlFileNameEdit)->setFocus();  // the user moves on
    Settle();
    emptied = Shown(screen, box);
    constant = Shown(screen, CFitParamsDlg::kConstantLegend);
    Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
    Settle();
    screen.reject();
  });
  Press('F');
  EXPECT_EQ(emptied, constant) << "an empty value shows as constant once the user leaves it";

  const ReadBack back = Last();
  ASSERT_EQ(back.path, (DataFolder() / "Trial" / "emptied.abc").string());
  EXPECT_TRUE(back.molarMassHeld) << "the stored file holds the empty value constant";
  EXPECT_EQ(back.molarMassShown, emptied) << "Last shows the state the screen showed";
}

// Boxes of data set 1 on the analysis page of a fit, each marked fitted and
// then emptied: the store holds both, the loading concentration shows it as
// soon as it is emptied.
struct EmptiedAnalysisBox {
  const char* name;
  int box;
  bool heldAtOnce;
  std::function<bool(const ControlFileRecord&)> heldInFile;
  friend void PrintTo(const EmptiedAnalysisBox& emptied, std::ostream* out) { *out << emptied.name; }
};

class EmptiedAnalysisBoxJourney : public ControlScreenNameAndStateJourney,
                                  public ::testing::WithParamInterface<EmptiedAnalysisBox> {};

TEST_P(EmptiedAnalysisBoxJourney, JourneyAnEmptiedAnalysisValueShowsConstantAsItIsStored) {
  const EmptiedAnalysisBox& emptied = GetParam();
  ModelAdd(IdealSpeciesModelRecord("One species"));
  const fs::path cellData = EquilibriumRunPreprocessed(DataFolder() / "Trial", 50000.0, "cell1");
  ASSERT_FALSE(cellData.empty());
  QColor atOnce, afterStore, constant;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    NewInTrial(screen);
    JourneyTest::Type(screen, CFitParamsDlg::kControlFileNameEdit, "Trial/emptied");
    ModelPick(screen, "One species");
    QTest::mouseClick(Child<QWidget>(screen, CFitParamsDlg::kAnalyzeRadio), Qt::LeftButton);
    Settle();
    QWidget& page = *screen.AnalysisPage();
    answerer_.nextFileAnswer(cellData.string());
    Child<QPushButton>(page, CFitAnalyzeDialog::kBrowseButton)->click();
    Settle();
    ASSERT_EQ(screen.Record().numDataSets, 1);
    Type(page, kRowLoadConcEdit, "0.3");
    Type(page, kRowYOffsetEdit, "0");
    constant = Shown(screen, CFitParamsDlg::kConstantLegend);
    if (Shown(page, emptied.box) == constant) {  // a right click makes it fitted
      QTest::mouseClick(Child<QWidget>(page, emptied.box), Qt::RightButton);
      Settle();
    }
    ASSERT_EQ(Shown(page, emptied.box), Shown(screen, CFitParamsDlg::kFitLegend)) << "fitted before it is emptied";

    Type(page, emptied.box, "");
    QTest::keyClick(Child<QWidget>(page, emptied.box), Qt::Key_Backspace);  // the selected value deleted
    Child<QWidget>(screen, CFitParamsDlg::kControlFileNameEdit)->setFocus();  // the user moves on
    Settle();
    atOnce = Shown(page, emptied.box);
    Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
    Settle();
    afterStore = Shown(page, emptied.box);
    screen.reject();
  });
  Press('F');
  if (emptied.heldAtOnce) EXPECT_EQ(atOnce, constant) << "an empty value shows as constant once the user leaves it";
  EXPECT_EQ(afterStore, constant) << "the stored state shows right after the store";

  const ReadBack back = Last(emptied.box, emptied.heldInFile);
  ASSERT_EQ(back.path, (DataFolder() / "Trial" / "emptied.abc").string());
  EXPECT_TRUE(back.analysisBoxHeld) << "the stored file holds the empty value constant";
  EXPECT_EQ(back.analysisBoxShown, constant) << "Last shows the state the screen showed";
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, EmptiedAnalysisBoxJourney,
    ::testing::Values(EmptiedAnalysisBox{"LoadingConcentration", kRowLoadConcEdit, true,
                              [](const ControlFileRecord& c) { return c.loadConcHeld[0][0]; }},
           EmptiedAnalysisBox{"YOffset", kRowYOffsetEdit, false,
                              [](const ControlFileRecord& c) { return c.yOffsetHeld[0]; }}),
    [](const ::testing::TestParamInfo<EmptiedAnalysisBox>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brunvel
