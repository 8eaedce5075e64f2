// The WDA radii a control file keeps: "Last" plots the stored ones when they
// are the screen's radial grid and one of them lies inside the run's cell;
// any other stored choice leaves the radii the screen plots as they are.
#include <gtest/gtest.h>

#include <QPushButton>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "files/recent_file_list.h"
#include "screens/dcdt/dcdt_control_file.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/dcdt/dcdt_dlg_fixture.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

// The fixture's radial grid: 5.90 to 7.20 cm by 0.01 cm; the run's meniscus
// lies above 5.90 cm.
constexpr int kGridPoints = 131;

struct StoredRadiiCase {
  const char* what;
  int count;                  // nRadialPoints
  double shift;               // cm added to every grid radius
  std::vector<int> plotted;   // radialPlotOn
  bool radialKeys;            // false: the file names no radii at all
  std::vector<int> expected;  // the points plotted after Last
};

// The points the radial-point panel plots.
std::vector<int> PlottedOn(const CdcdtDlg& dialog) {
  std::vector<int> plotted;
  const CWavelengthPlotSelectDlg* panel = dialog.RadialPanel();
  for (int k = 0; panel != nullptr && k < panel->radiusCount; ++k)
    if ((panel->plotFlags[static_cast<size_t>(k)] & 1) != 0) plotted.push_back(k);
  return plotted;
}

TEST_F(DcdtDlgTest, LastPlotsTheStoredRadiiOnlyWhenTheyFitTheGridAndTheCell) {
  const std::vector<int> screenChoice = {50, 55, 60};  // the fixture's preferences
  const StoredRadiiCase cases[] = {
      {"the grid's radii, two plotted", kGridPoints, 0, {40, 70}, true, {40, 70}},
      {"one inside the cell is enough", kGridPoints, 0, {0, 45}, true, {0, 45}},
      {"a count other than the grid's", kGridPoints - 1, 0, {40, 70}, true, screenChoice},
      {"radii of another grid", kGridPoints, 0.005, {40, 70}, true, screenChoice},
      {"only a radius before the meniscus", kGridPoints, 0, {0}, true, screenChoice},
      {"no radial keys", kGridPoints, 0, {40, 70}, false, screenChoice},
  };
  const std::string run = Write("abc_radii.abr", {});
  const std::string dbc = (dir_ / "exp1" / "radii.dbc").string();
  for (const StoredRadiiCase& c : cases) {
    SCOPED_TRACE(c.what);
    DcdtControlValues values;
    values.cellDataFile = run;
    values.doWide = true;
    values.nRadialPoints = c.count;
    for (int k = 0; k < c.count; ++k) values.radialPoints[static_cast<size_t>(k)] = 5.90 + 0.01 * k + c.shift;
    for (const int k : c.plotted) values.radialPlotOn[static_cast<size_t>(k)] = true;
    std::istringstream written(DcdtControlFileText(dbc, values));
    std::ofstream file(dbc, std::ios::trunc);
    for (std::string line; std::getline(written, line);) {
      const bool radial =
          line.starts_with("nRadialPoints") || line.starts_with("radialPoints") || line.starts_with("radialPlotOn");
      if (c.radialKeys || !radial) file << line << '\n';
    }
    file.close();
    RecentFilesUpdate(kRecentDcdtControlFilesList, "", dbc, 'W', 0, nullptr);

    const size_t messagesBefore = MessageTexts().size();
    CdcdtDlg dialog(&profile_);
    dialog.resize(1200, 800);
    dialog.show();
    Child<QPushButton>(dialog, CdcdtDlg::kLastControlFileButton)->click();
    ASSERT_TRUE(WaitIdle(dialog));
    ASSERT_TRUE(dialog.DataLoaded()) << (MessageTexts().empty() ? "" : MessageTexts().back());
    EXPECT_EQ(PlottedOn(dialog), c.expected);
    for (const int k : c.expected) EXPECT_TRUE(dialog.RadialPanel()->computeFlags[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(MessageTexts().size(), messagesBefore) << MessageTexts().back();
  }
}

}  // namespace
}  // namespace brunvel
