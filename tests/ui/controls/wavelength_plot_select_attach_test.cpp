// The wavelength panel attached to an owner on the offscreen screen: nothing
// made to be hidden, placed 10 pixels right of the owner level with its top,
// or left of it when the owner is flush against the screen's right edge; and
// the radial-points panel, shown again, comes back above its owner.
#include <gtest/gtest.h>

#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QTest>

#include <array>
#include <vector>

#include "files/cell_scan_data.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/wavelength_plot_select_dlg.h"

namespace brunvel {
namespace {

TEST(WavelengthPanelAttach, PlacedBesideTheOwnerAndHiddenAgain) {
  CellScanData2 run;
  run.MwlFormatSet(3);
  run.WavelengthsSetFromVector({2600, 2700, 2800});
  run.wavelengthsToPlot.assign(3, true);
  QDialog owner;
  owner.resize(300, 200);
  owner.move(20, 30);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

  CWavelengthPlotSelectDlg* panel = nullptr;
  CWavelengthPlotSelectDlg::Attach(panel, &owner, &run, false);
  EXPECT_EQ(panel, nullptr);  // hiding makes nothing

  CWavelengthPlotSelectDlg::Attach(panel, &owner, &run, true);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  const QRect screen = owner.screen()->virtualGeometry();
  ASSERT_GT(screen.right() - owner.frameGeometry().right() - panel->frameGeometry().width(), 10);
  EXPECT_EQ(panel->frameGeometry().left(), owner.frameGeometry().right() + 1 + 10);
  EXPECT_EQ(panel->frameGeometry().top(), owner.frameGeometry().top());

  CWavelengthPlotSelectDlg::Attach(panel, &owner, &run, false);
  EXPECT_FALSE(panel->isVisible());

  // Flush against the right edge: 10 pixels to its left.
  owner.move(screen.right() + 1 - owner.frameGeometry().width(), 30);
  testing::SettleUntil([&] { return owner.frameGeometry().right() == screen.right(); });
  CWavelengthPlotSelectDlg::Attach(panel, &owner, &run, true);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->frameGeometry().right() + 1, owner.frameGeometry().left() - 10);
  delete panel;
}

// The owner clicked since lies over the panel; asking for the panel again
// brings it up, where the user can see the radii to choose.
TEST(WavelengthPanelAttach, TheRadialPointsPanelShownAgainComesAboveItsOwner) {
  QDialog owner;
  owner.resize(300, 200);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  const std::vector<double> radii{6.0, 6.5, 7.0};
  const std::array<uint8_t, 3> plot{1, 1, 1};
  RadiusFlags compute;
  compute.set();
  CWavelengthPlotSelectDlg* panel = nullptr;
  CWavelengthPlotSelectDlg::PanelShow(panel, &owner, {0, 0}, true, radii, compute, plot);
  ASSERT_NE(panel, nullptr);
  owner.raise();
  struct : QObject {
    int raised = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::ZOrderChange) ++raised;
      return false;
    }
  } raises;
  panel->installEventFilter(&raises);
  CWavelengthPlotSelectDlg::PanelShow(panel, &owner, {0, 0}, true, radii, compute, plot);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_GT(raises.raised, 0);
  panel->removeEventFilter(&raises);
  delete panel;
}

}  // namespace
}  // namespace brunvel
