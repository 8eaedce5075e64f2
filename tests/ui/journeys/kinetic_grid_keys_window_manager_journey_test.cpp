// Under a real window manager a user who works from the keyboard meets the
// control screen's grid of kinetic constants at its foot (model "Dimer",
// 2A = B). Tab walks its cells and leaves it past the last one, Shift+Tab
// leaves it before the first, Ctrl+Tab leaves it from any cell: the rest of
// the screen stays within reach of the keys. A Keq typed into the grid shows
// at once in the Keq box above, and the stored file holds it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <string>

#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_keyboard.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/kin_const_grid_ctrl.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class KineticGridKeysWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  // A cell of the grid clicked, so that the keys start from it.
  static void CellClick(KinConstGridCtrl& grid, int row, int column) {
    UserClickAt(*grid.viewport(), grid.visualRect(grid.model()->index(row, column)).center());
    ASSERT_TRUE(SettleUntil([&] { return FocusIn(grid) && grid.currentIndex().row() == row; }));
  }

  // `key` pressed until the focus is outside the grid; false when `most`
  // presses keep it inside.
  static bool KeysLeave(QWidget& screen, const KinConstGridCtrl& grid, const QString& key, int most) {
    for (int press = 0; press < most && FocusIn(grid); ++press) UserKeysServed(screen, key);
    return !FocusIn(grid) && QApplication::focusWidget() != nullptr &&
           QApplication::focusWidget()->window() == &screen;
  }
};

TEST_F(KineticGridKeysWindowManagerJourney, JourneyTabLeavesTheKineticGridAndAKeqTypedThereShowsInItsBoxAndIsStored) {
  ASSERT_TRUE(Start());
  ModelAdd(DimerModelRecord("Dimer"));
  const fs::path folder = DataFolder() / "kinetic";
  fs::create_directories(folder);
  const fs::path stored = folder / "grid_keq.abc";

  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);
  EXPECT_TRUE(ControlScreenJourney(menu, "f", [&](CFitParamsDlg& screen) {
    UserChoose(*Child<QComboBox>(screen, kModelCombo), "Dimer");
    KinConstGridCtrl& grid = *screen.KinConstGrid();
    ASSERT_TRUE(SettleUntil([&] { return grid.isVisible() && grid.rowCount() == 2; })) << "one reaction in the grid";
    QLineEdit& keqBox = *Child<QLineEdit>(screen, CFitParamsDlg::kKeqEditFirst);
    UserClick(keqBox);
    UserKeys(screen, "ctrl+a");
    UserType(screen, "30000");

    // Keq of reaction 1 typed into the grid and taken with Tab.
    CellClick(grid, 1, 2);
    ASSERT_FALSE(HasFatalFailure());
    UserType(screen, "40000");
    UserKeysServed(screen, "Tab");
    EXPECT_EQ(grid.CellText(1, 2), "40000");
    EXPECT_TRUE(SettleUntil([&] { return keqBox.text() == "40000"; }))
        << "the Keq box shows what the grid took, not " << keqBox.text().toStdString();

    // Out of the grid by the keys, three ways; 12 presses pass every cell.
    EXPECT_TRUE(KeysLeave(screen, grid, "Tab", 12)) << "Tab leaves the grid after its last cell";
    CellClick(grid, 1, 1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(KeysLeave(screen, grid, "shift+Tab", 12)) << "Shift+Tab leaves the grid before its first cell";
    CellClick(grid, 1, 3);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(KeysLeave(screen, grid, "ctrl+Tab", 1)) << "Ctrl+Tab leaves the grid at once";
    // And from a cell being typed in: the text is taken on the way out.
    CellClick(grid, 1, 2);
    ASSERT_FALSE(HasFatalFailure());
    UserType(screen, "50000");
    EXPECT_TRUE(KeysLeave(screen, grid, "ctrl+Tab", 1)) << "Ctrl+Tab leaves a cell being typed in";
    EXPECT_TRUE(SettleUntil([&] { return keqBox.text() == "50000"; })) << keqBox.text().toStdString();

    Type(screen, CFitParamsDlg::kControlFileNameEdit, stored.string().c_str());
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton));
    ASSERT_TRUE(SettleUntil([&] { return fs::exists(stored); })) << stored << " is stored";
  }));
  const std::string text = FileText(stored);
  const size_t keq = text.find("Keq(1)\t");
  ASSERT_NE(keq, std::string::npos) << text;
  EXPECT_DOUBLE_EQ(std::stod(text.substr(keq + 7)), 50000.0) << text.substr(keq, 40);
}

}  // namespace
}  // namespace brunvel
