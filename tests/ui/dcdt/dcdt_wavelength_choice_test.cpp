// The dc/dt screen's WDA plot when the user takes every wavelength out of the
// choice: the empty plot says what to do, and the note goes with a new choice.
#include <gtest/gtest.h>

#include "tests/ui/dcdt/dcdt_dlg_fixture.h"
#include "ui/controls/wavelength_plot_select_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

bool NoteShown(const CPlotWindow& plot, const QString& text) {
  for (int k = 0; k < plot.annotationCount; ++k)
    if (plot.annotations[static_cast<size_t>(k)].text == text) return true;
  return false;
}

TEST_F(DcdtDlgTest, AnEmptyWavelengthChoiceAsksForOneOnTheWdaPlot) {
  VelocityRunShape shape;
  shape.amplitudes = {1.0, 0.5};
  const std::string path = Write("two.abr", shape);
  CdcdtDlg dialog(&profile_);
  ASSERT_TRUE(OpenedWithRun(dialog, path, true));
  ASSERT_NE(dialog.WavelengthPanel(), nullptr);
  const QString note = "Choose one or more wavelengths to display.";
  EXPECT_FALSE(NoteShown(*dialog.RightPlot(), note));
  // The plot is redrawn from a posted event: wait for the note to come and go.
  dialog.WavelengthPanel()->OnClearAll();
  EXPECT_TRUE(SettleUntil([&] { return NoteShown(*dialog.RightPlot(), note); }));
  // A redrawing of the plot, here from a resize, keeps the note.
  const int plotWidth = dialog.RightPlot()->width;
  dialog.resize(dialog.width() + 200, dialog.height());
  ASSERT_TRUE(SettleUntil([&] { return dialog.RightPlot()->width != plotWidth; }));
  EXPECT_TRUE(NoteShown(*dialog.RightPlot(), note));
  dialog.WavelengthPanel()->OnSelectAll();
  EXPECT_TRUE(SettleUntil([&] { return !NoteShown(*dialog.RightPlot(), note); }));
}

}  // namespace
}  // namespace brunvel
