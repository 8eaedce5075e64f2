// The per-species grids offscreen: extinction coefficients by data set stored
// on OK, a new matrix kept after Cancel, the addendum dialog and the
// developers' F-statistics overview.
#include "ui/control/per_species_grid_edit.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "screens/control/control_screen_model.h"
#include "tests/support/files/grid_test_record.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/grid_ctrl.h"
#include "ui/developer/mfc_grid_ctrl.h"
#include "ui/control/fit_params_addendum.h"

namespace brunvel {
namespace {

using namespace testing;

// Opens the per-species grids on a control record for two data sets and checks which fields of the
// record each one fills. A handler armed beforehand edits cells and presses a button while the
// grid is open; the call that opened it then returns the result, and the record is examined. OK
// turns the cells into record values or matrix text, and Cancel drops the edits. Cells are counted
// from 1 because row 0 and column 0 hold the headings.
class PerSpeciesGridEditTest : public ::testing::Test {
 protected:
  std::unique_ptr<ControlFileRecord> record_ = testing::GridTestRecord(2);
  ControlFileRecord& c = *record_;
};

TEST_F(PerSpeciesGridEditTest, ExtinctionCoefficientsByCellAreStoredOnOk) {
  WhenShown<MFCGridCtrl>([](MFCGridCtrl& dialog) {
    Screenshot(dialog, "ext_coeff_by_cell_grid");
    EXPECT_EQ(dialog.title, "Extinction coefficients by cell");
    CGridCtrl& grid = dialog.grid();
    EXPECT_EQ(grid.CellText(1, 0), "All cells");
    // Row 1 is for all cells, and rows 2 and 3 are the two data sets. A data set's value equal to
    // the one for all cells is stored as NO_VALUE, so the 0.5 in row 2 leaves molParCell[0][0]
    // unset, whereas the 0.6 in row 3, column 2 differs and lands in molParCell[1][1].
    for (int r = 1; r <= 3; ++r) grid.SetCellText(r, 1, "0.5");
    grid.SetCellText(3, 2, "0.6");
    Child<QPushButton>(dialog, MFCGridCtrl::kOkButton)->click();
  });
  EXPECT_EQ(ExtCoeffGridRun(c, 2, nullptr), kGridResultOk);
  EXPECT_EQ(c.molPar[2][0], 0.5);
  EXPECT_EQ(c.molParCell[0][0], NO_VALUE);
  EXPECT_EQ(c.molParCell[0][1], NO_VALUE);
  EXPECT_EQ(c.molParCell[1][1], 0.6);

  // The second run types a 9 over the stored 0.5 and cancels, so 0.5 must still be there.
  WhenShown<MFCGridCtrl>([](MFCGridCtrl& dialog) {
    dialog.grid().SetCellText(1, 1, "9");
    Child<QPushButton>(dialog, MFCGridCtrl::kCancelButton)->click();
  });
  EXPECT_EQ(ExtCoeffGridRun(c, 2, nullptr), kGridResultCancel);
  EXPECT_EQ(c.molPar[2][0], 0.5);
}

TEST_F(PerSpeciesGridEditTest, ACancelledNewMatrixStaysAndAnEditedOneIsStored) {
  // The matrix does not exist before this call. Opening the grid creates it with zeros, and Cancel
  // drops edits but not the new entry, so the count is 1 afterwards.
  WhenShown<MFCGridCtrl>([](MFCGridCtrl& dialog) {
    EXPECT_EQ(dialog.title, "Non-ideality cross-coefficients");
    Child<QPushButton>(dialog, MFCGridCtrl::kCancelButton)->click();
  });
  EXPECT_EQ(CrossMatrixGridRun(c, 0, "hydrodynamic coefficient, Ks,", "Non-ideality cross-coefficients", 3, nullptr),
            kGridResultCancel);
  EXPECT_EQ(c.addendum[0].kind, 1);
  EXPECT_EQ(c.addendum[0].matrix, " 0 0 0\n 0 0 0\n 0 0 0");
  EXPECT_EQ(c.addendumCount, 1);

  WhenShown<MFCGridCtrl>([](MFCGridCtrl& dialog) {
    Screenshot(dialog, "cross_matrix_grid");
    // Row 1, column 2 is the second number of the first line in the stored text. Each number has a
    // blank before it, including the first of a line, and lines are joined by a newline with none
    // at the end.
    dialog.grid().SetCellText(1, 2, "0.25");
    Child<QPushButton>(dialog, MFCGridCtrl::kOkButton)->click();
  });
  EXPECT_EQ(CrossMatrixGridRun(c, 0, "hydrodynamic coefficient, Ks,", "Non-ideality cross-coefficients", 3, nullptr),
            kGridResultOk);
  EXPECT_EQ(c.addendum[0].matrix, " 0 0.25 0\n 0 0 0\n 0 0 0");
}

TEST_F(PerSpeciesGridEditTest, AddendumDialogOpensEachMatrixAndClosesWithACancelledGrid) {
  CFitParams_Addendum dialog(c, 2);
  dialog.show();
  Settle();
  Screenshot(dialog, "fit_params_addendum");
  EXPECT_TRUE(Child<QRadioButton>(dialog, CFitParams_Addendum::kKsMatrixRadio)->isChecked());

  // Clicking the radio opens the grid at once, so the handler has to be armed before the click.
  // BM1 is opened first and yet goes to entry 1: the entry belongs to the kind of matrix, not to
  // the order of opening.
  WhenShown<MFCGridCtrl>([](MFCGridCtrl& grid) {
    EXPECT_EQ(grid.title, "Enter or edit the BM1 matrix");
    grid.grid().SetCellText(2, 2, "3");
    Child<QPushButton>(grid, MFCGridCtrl::kOkButton)->click();
  });
  Child<QRadioButton>(dialog, CFitParams_Addendum::kBm1MatrixRadio)->click();
  EXPECT_EQ(c.addendum[1].title, "BM1 matrix");
  EXPECT_EQ(c.addendum[1].matrix, " 0 0\n 0 3");
  EXPECT_TRUE(dialog.isVisible());

  WhenShown<MFCGridCtrl>([](MFCGridCtrl& grid) { Child<QPushButton>(grid, MFCGridCtrl::kCancelButton)->click(); });
  // This radio was already checked when the dialog opened, and a click must still open its grid
  // after the other matrix has been edited.
  Child<QRadioButton>(dialog, CFitParams_Addendum::kKsMatrixRadio)->click();
  EXPECT_EQ(c.addendum[0].title, "Ks matrix");
  EXPECT_EQ(c.addendum[0].kind, 1);
  EXPECT_EQ(c.addendumCount, 2);
  EXPECT_FALSE(dialog.isVisible()) << "a cancelled grid closes the addendum dialog";
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(PerSpeciesGridEditTest, FStatisticsOverviewShowsTheScreensParameters) {
  ControlScreenModel screen;
  // One species, one component and one data set keep the overview small. Its last row is then the
  // single matrix element L(1,1).
  screen.currentModel().speciesCount = 1;
  screen.currentModel().componentCount = 1;
  screen.record().numDataSets = 1;
  screen.record().speciesName[0] = "A";
  WhenShown<MFCGridCtrl>([](MFCGridCtrl& dialog) {
    Screenshot(dialog, "fstat_settings_grid");
    EXPECT_EQ(dialog.title, "Test the grid control");
    // The trailing blanks belong to the heading, so the comparison fails if they are trimmed.
    EXPECT_EQ(dialog.grid().CellText(0, 6), "F formula to use         ");
    EXPECT_EQ(dialog.grid().CellText(dialog.grid().rowCount() - 1, 0), "L(1,1)");
    Child<QPushButton>(dialog, MFCGridCtrl::kOkButton)->click();
  });
  ErrorEstSettingsGridFill(screen, FStatGridIncrements{}, nullptr);
}

}  // namespace
}  // namespace brunvel
