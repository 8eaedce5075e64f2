// The kinetic calculator's page on the control screen with a model of more
// species than it shows, and the kinetic-constant grid that keeps any text.
#include "ui/control/fit_kinetics_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "config/preference_set.h"
#include "config/preference_table.h"
#include "models/model_file.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/kin_const_grid_ctrl.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

using namespace testing;

// Thirty species S1..S30, each made from S1 by one reaction.
ModelRecord ThirtySpeciesModel() {
  ModelRecord model = DimerModelRecord("Thirty");
  model.speciesCount = 30;
  model.reactionCount = 29;
  for (int s = 0; s < 30; ++s) model.speciesNames[s] = "S" + std::to_string(s + 1);
  for (int r = 0; r < 29; ++r) {
    model.stoichiometry[r] = {};
    model.stoichiometry[r][0] = -1;
    model.stoichiometry[r][r + 1] = 1;
    model.reactionNames[r] = "#A = #B";
  }
  return model;
}

class KineticsPageTest : public ControlScreenFixture {
 protected:
  void SetUp() override {
    ControlScreenFixture::SetUp();
    ModelsWrite({ThirtySpeciesModel()});
  }

};

TEST_F(KineticsPageTest, ShowsTwentyEightSpeciesAndKeepsTheOthersConcentrations) {
  ControlScreenRequest request;
  request.kineticCalculator = true;
  CFitParamsDlg screen(request, QPoint(0, 0));
  screen.show();
  Settle();
  auto* models = Child<QComboBox>(screen, kModelCombo);
  models->setCurrentIndex(models->findText("Thirty"));
  Settle();
  ControlFileRecord& c = screen.Record();
  for (int s = 0; s < 30; ++s) c.initConc[static_cast<size_t>(s)] = 1e-6 * (s + 1);
  screen.ShowControlData();
  CFitKineticsDialog& page = *screen.KineticsPage();
  for (int i = 0; i < CFitKineticsDialog::kShown; ++i) {
    EXPECT_TRUE(Child<QLineEdit>(page, CFitKineticsDialog::kSpeciesLabelFirst + i)->isVisible()) << i;
    EXPECT_EQ(Child<QLineEdit>(page, CFitKineticsDialog::kSpeciesLabelFirst + i)->text().toStdString(),
              "S" + std::to_string(i + 1));
  }
  EXPECT_EQ(Child<QLineEdit>(page, CFitKineticsDialog::kConcentrationEditFirst + 27)->text(), "2.8e-5");
  Screenshot(page, "fit_kinetics_page");

  Child<QLineEdit>(page, CFitKineticsDialog::kConcentrationEditFirst + 1)->setText("7e-3");
  screen.ScreenToControlData();
  EXPECT_EQ(c.initConc[1], 7e-3);
  EXPECT_EQ(c.initConc[0], 1e-6);
  EXPECT_DOUBLE_EQ(c.initConc[28], 29e-6) << "species 29 has no edit: its text keeps the value";
  EXPECT_DOUBLE_EQ(c.initConc[29], 30e-6);
}

// The grid of kinetic constants on the kinetic calculator's page and on a
// kinetic fit's screen: one row per reaction of the model under a header, the
// record's constants, at most nine rows tall, derived constants read-only,
// and a constant typed into it reaching the record.
TEST_F(KineticsPageTest, KineticConstantGridListsEveryReactionOfTheModel) {
  ModelRecord model = ThirtySpeciesModel();
  model.copyFrom[2][3] = 0;  // kr of reaction 4 is reaction 1's
  ModelsWrite({model});
  for (const bool calculator : {true, false}) {
    SCOPED_TRACE(calculator ? "kinetic calculator" : "kinetic fit");
    ControlScreenRequest request;
    request.kineticCalculator = calculator;
    screen_ = ScreenOpen("Thirty", request);
    CFitParamsDlg& screen = *screen_;
    ControlFileRecord& c = screen.Record();
    for (int i = 0; i < 29; ++i) {
      c.Keq[static_cast<size_t>(i)] = 1000.0 * (i + 1);
      c.kf[static_cast<size_t>(i)] = 0.5 * (i + 1);
    }
    screen.ShowControlData();
    Settle();
    KinConstGridCtrl* grid = screen.KinConstGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isVisible());
    if (calculator) {
      EXPECT_TRUE(screen.KineticsPage()->isAncestorOf(grid));
    }
    ASSERT_EQ(grid->rowCount(), 30);
    EXPECT_EQ(grid->CellText(0, 2), "Keq");
    EXPECT_EQ(grid->CellText(0, 4), "kr");
    EXPECT_EQ(grid->CellText(1, 1).toStdString(), screen.Model().ControlTextItemGet(0));
    EXPECT_FALSE(grid->CellText(1, 1).isEmpty());
    EXPECT_EQ(grid->CellText(1, 2), "1000");
    EXPECT_EQ(grid->CellText(29, 2), "29000");
    EXPECT_EQ(grid->CellText(29, 3), "14.5");
    EXPECT_TRUE(grid->CellReadOnly(4, 4)) << "derived from reaction 1";
    EXPECT_FALSE(grid->CellReadOnly(4, 3));
    EXPECT_FALSE(grid->CellReadOnly(5, 4));
    int nineRows = 2 * grid->frameWidth();
    for (int row = 0; row < 9; ++row) nineRows += grid->rowHeight(row);
    EXPECT_EQ(grid->maximumHeight(), nineRows);
    Screenshot(screen, calculator ? "kin_const_grid_calculator" : "kin_const_grid_fit");

    // Reaction 20's kf typed into the grid; the six reaction rows do not show it.
    grid->setCurrentCell(20, 3);
    grid->editItem(grid->item(20, 3));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(20, 3)));
    ASSERT_NE(editor, nullptr);
    editor->setText("7.25");
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    screen.ScreenToControlData();
    EXPECT_EQ(c.kf[19], 7.25);
    EXPECT_EQ(c.kf[18], 9.5);

    // An edit left open when the screen shows the constants again is ended
    // first: the cell shows the reaction's Keq, and no editor is left over it.
    grid->setCurrentCell(21, 2);
    grid->editItem(grid->item(21, 2));
    auto* open = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(21, 2)));
    ASSERT_NE(open, nullptr);
    open->setText("12");
    screen.ShowControlData();
    Settle();
    EXPECT_EQ(grid->indexWidget(grid->model()->index(21, 2)), nullptr);
    EXPECT_EQ(grid->CellText(21, 2), "21000");
    screen_.reset();
  }
}

TEST(KinConstGridTest, CellsKeepAnyTypedTextWithoutTellingTheParent) {
  KinConstGridCtrl grid;
  grid.SetGridSize(3, 4);
  grid.resize(400, 120);
  grid.show();
  for (int r = 1; r < 3; ++r)
    for (int col = 1; col < 4; ++col) grid.SetCellText(r, col, "old");
  grid.item(1, 2)->setData(Qt::DisplayRole, 1.5);  // a number: a plain grid would edit it in a spin box
  int notices = 0;
  QObject::connect(&grid, &CGridCtrl::endLabelEdit, [&notices] { ++notices; });
  const struct {
    int row, column;
    const char* typed;
  } cases[] = {{1, 1, "1e-3x"}, {1, 2, "not a number"}, {2, 3, "  -2,5 "}, {2, 1, ""}};
  for (const auto& c : cases) {
    grid.setCurrentCell(c.row, c.column);
    grid.editItem(grid.item(c.row, c.column));
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.model()->index(c.row, c.column)));
    ASSERT_NE(editor, nullptr) << c.typed;
    editor->setText(c.typed);
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_EQ(grid.CellText(c.row, c.column), c.typed);
    EXPECT_TRUE(grid.CellModified(c.row, c.column)) << c.typed;
  }
  EXPECT_EQ(notices, 0);
  EXPECT_TRUE(grid.Modified());
  EXPECT_FALSE(grid.CellModified(2, 2));
  Screenshot(grid, "kin_const_grid_ctrl");
}

}  // namespace
}  // namespace brunvel
