// The windows the dc/dt screen opens beside itself fit the screen they open
// on, the screen at the size it opens with from the main menu: the peak
// integration window in either mode with a peak range dragged, the spectra
// dialog its "Write to files" opens, and the developer's WDA plot table. Each
// frame lies inside the available area, its buttons whole in sight and under
// none of its owner's other windows, its fields' texts whole. CTest runs
// these on a 1920x1080 screen, a 1366x768 laptop screen and at twice the scale.
#include <gtest/gtest.h>

#include <QPushButton>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/gui/window_fit_checks.h"
#include "tests/ui/dcdt/dcdt_dlg_fixture.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/dcdt/peak_integration_dlg.h"
#include "ui/dcdt/spectra_write_dlg.h"
#include "ui/dcdt/wda_plot_table_dlg.h"
#include "ui/shell/main_workflows.h"

namespace brunvel {
namespace {

using namespace testing;


// The kit's checks, the buttons clear of the owner's other windows and every
// field's and list's text whole.
void ExpectFitsInSight(QWidget& window, const std::string& name, const std::vector<QAbstractButton*>& buttons) {
  ExpectFits(window, name, buttons);
  for (const std::string& covered : ButtonsUnderOwnersCompanions(window, buttons)) ADD_FAILURE() << name << ": " << covered;
  for (const std::string& cut : FieldsWithTextCut(window)) ADD_FAILURE() << name << ": " << cut;
  for (const std::string& cut : ListTextsCut(window)) ADD_FAILURE() << name << ": " << cut;
}

class WorkflowWindowsFitDcdtWindows : public DcdtDlgTest {
 protected:
  // Opens the dc/dt screen from the main menu's entry on a run at three
  // wavelengths, in the mode asked for, and hands it over once the run is analysed.
  void WithRunAnalysed(bool wide, const std::function<void(CdcdtDlg&)>& act) {
    VelocityRunShape shape;
    shape.amplitudes = {1.0, 0.5, 2.0};
    const std::string path = Write("three.abr", shape);
    InstallDcdtWorkflow();
    bool shown = false;
    WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
      shown = true;
      ModeChoose(dialog, wide);
      Browse(dialog, path);
      ASSERT_TRUE(WaitIdle(dialog));
      ASSERT_TRUE(dialog.DataLoaded());
      act(dialog);
      dialog.QDialog::done(QDialog::Rejected);
    });
    TheMainWorkflows().dcdt(WorkflowContext{});
    EXPECT_TRUE(shown);
  }
};

// Drags a peak range over the boundary's peak; the peak window, shown with the
// run, then lists its areas.
CPeakIntegrationDlg& PeakDragged(CdcdtDlg& dialog, bool wide) {
  Child<QPushButton>(dialog, CdcdtDlg::kPeaksButton)->click();
  CPlotWindow* plot = wide ? dialog.RightPlot() : dialog.LeftPlot();
  // The WDA plot's s* axis is logarithmic in S; dc/dt's is linear in S.
  const double s = VelocityRunShape{}.s * 1e13;  // S
  const double from = wide ? std::log10(0.5 * s) : 0.5 * s;
  const double to = wide ? std::log10(1.5 * s) : 1.5 * s;
  const int y = plot->height / 2;
  MouseDrag(plot, {plot->DataToScreenX(from), y}, {plot->DataToScreenX(to), y});
  CPeakIntegrationDlg* window = dialog.PeakWindow();
  EXPECT_TRUE(SettleUntil([window] { return window != nullptr && window->peakCount == 1; }));
  return *window;
}

TEST_F(WorkflowWindowsFitDcdtWindows, ThePeakWindowAndItsSpectraDialogFitInEitherMode) {
  for (const bool wide : {false, true}) {
    const std::string mode = wide ? "wda" : "dcdt";
    WithRunAnalysed(wide, [&](CdcdtDlg& dialog) {
      ASSERT_NE(dialog.PeakWindow(), nullptr) << mode;
      CPeakIntegrationDlg& peaks = PeakDragged(dialog, wide);
      ASSERT_TRUE(peaks.isVisible()) << mode;
      auto* write = Child<QPushButton>(peaks, CPeakIntegrationDlg::kWriteToFilesButton);
      ExpectFitsInSight(peaks, "dcdt_peaks_" + mode,
                        {Child<QPushButton>(peaks, CPeakIntegrationDlg::kClearAllPeaksButton), write});
      bool asked = false;
      WhenShown<SpectraWriteDlg>([&](SpectraWriteDlg& spectra) {
        asked = true;
        ExpectFitsInSight(spectra, "dcdt_spectra_" + mode,
                          {Child<QPushButton>(spectra, 1), Child<QPushButton>(spectra, 2),
                           Child<QPushButton>(spectra, SpectraWriteDlg::kBrowseButton)});
        Child<QPushButton>(spectra, 2)->click();
      });
      write->click();
      EXPECT_TRUE(asked) << mode;
    });
  }
}

// A developer's "P" beside the WDA plot, shown once the analysis has run,
// opens the table of the values plotted.
TEST_F(WorkflowWindowsFitDcdtWindows, TheWdaPlotTableFits) {
  thePreferences.developerMode = true;
  WithRunAnalysed(true, [](CdcdtDlg& dialog) {
    auto* opener = Child<QPushButton>(dialog, CdcdtDlg::kPlotTableButton);
    ASSERT_TRUE(opener->isVisible()) << "a developer is offered the WDA plot table";
    opener->click();
    Settle();
    CWDAPlotTableDlg* table = dialog.WdaTable();
    ASSERT_TRUE(table != nullptr && table->isVisible());
    ExpectFitsInSight(*table, "dcdt_wda_plot_table", {});
    // Nothing of the table lies under the screen's other windows.
    for (QWidget* other : std::initializer_list<QWidget*>{dialog.PeakWindow(), dialog.WavelengthPanel(), dialog.RadialPanel()})
      if (other != nullptr && other->isVisible()) {
        EXPECT_FALSE(other->frameGeometry().intersects(table->frameGeometry()))
            << other->windowTitle().toStdString() << " at " << RectText(other->frameGeometry()) << " over the table at "
            << RectText(table->frameGeometry());
      }
  });
}

}  // namespace
}  // namespace brunvel
