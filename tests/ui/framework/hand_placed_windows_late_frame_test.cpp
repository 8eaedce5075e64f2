// Windows their owners place by hand, on a window manager that decorates a
// window only after it is shown, with a frame larger than the one the fitting
// estimated: the model editor stays in its corner of the free area and the
// dc/dt screen's radial points panel stays beside the screen, each whole on
// the area. CTest runs these on a 1366x768 laptop screen and at twice the
// scale too.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScreen>

#include <string>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_fit_checks.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/dcdt/dcdt_dlg_fixture.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/framework/window_fit.h"
#include "ui/models/model_editor_dlg.h"
#include "ui/shell/main_workflows.h"

namespace brunvel {
namespace {

using namespace testing;

// Thicker on every side than the frames the platform gives the windows shown
// before, which the fitting takes for its estimate.
const QMargins kLargerFrame(6, 40, 6, 16);

class WindowFitLateFrameEditorTest : public ControlScreenFixture {};

TEST_F(WindowFitLateFrameEditorTest, TheModelEditorKeepsItsCorner) {
  ModelsWrite({DimerModelRecord("Dimer")});
  screen_ = ScreenOpen("Dimer");
  LateFrames frames(kLargerFrame);
  Child<QPushButton>(*screen_, CFitParamsDlg::kModelEditorButton)->click();
  Settle();
  auto* editor = screen_->findChild<CModelEditorNewDlg*>();
  ASSERT_NE(editor, nullptr);
  const QRect area = editor->screen()->availableGeometry();
  // Once decorated, the editor is fitted again on its real frame.
  SettleUntil([&] { return area.contains(WindowFrameGeometry(*editor)); });
  const QRect frame = WindowFrameGeometry(*editor);
  EXPECT_TRUE(area.contains(frame)) << "frame " << RectText(frame) << " on the area " << RectText(area);
  // Three pixels in from the edges of its corner, wherever the area leaves it that room.
  constexpr int kGap = 3;
  if (frame.width() <= area.width() - 2 * kGap) {
    EXPECT_TRUE(frame.left() == area.left() + kGap || frame.right() == area.right() - kGap) << RectText(frame);
  }
  if (frame.height() <= area.height() - 2 * kGap) {
    EXPECT_TRUE(frame.top() == area.top() + kGap || frame.bottom() == area.bottom() - kGap) << RectText(frame);
  }
  editor->close();
}

class WindowFitLateFrameDcdtTest : public DcdtDlgTest {};

TEST_F(WindowFitLateFrameDcdtTest, TheRadialPointsPanelStaysBesideTheScreen) {
  const std::string path = Write("run.abr", {});
  InstallDcdtWorkflow();
  LateFrames frames(kLargerFrame);
  bool shown = false;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    shown = true;
    ModeChoose(dialog, true);
    Browse(dialog, path);
    ASSERT_TRUE(WaitIdle(dialog));
    CWavelengthPlotSelectDlg* panel = dialog.RadialPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    const QRect area = panel->screen()->availableGeometry();
    SettleUntil([&] {
      return area.contains(WindowFrameGeometry(*panel)) &&
             !WindowFrameGeometry(*panel).intersects(WindowFrameGeometry(dialog));
    });
    const QRect panelFrame = WindowFrameGeometry(*panel);
    const QRect screenFrame = WindowFrameGeometry(dialog);
    EXPECT_TRUE(area.contains(panelFrame)) << "panel " << RectText(panelFrame) << " on the area " << RectText(area);
    EXPECT_TRUE(area.contains(screenFrame)) << "screen " << RectText(screenFrame) << " on the area " << RectText(area);
    EXPECT_FALSE(panelFrame.intersects(screenFrame))
        << "panel " << RectText(panelFrame) << " over the screen " << RectText(screenFrame);
    dialog.QDialog::done(QDialog::Rejected);
  });
  TheMainWorkflows().dcdt(WorkflowContext{});
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace brunvel
