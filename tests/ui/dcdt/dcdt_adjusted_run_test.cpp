// dc/dt and the wide distribution analysis of a preprocessed interference
// run: scans with whole-fringe jumps and jitter, matched and levelled in the
// preprocessor and stored, analyse as the same run written without them.
#include <gtest/gtest.h>

#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/dcdt/dcdt_accessors.h"
#include "files/cell_data_file_reader.h"
#include "files/xli_scan_export.h"
#include "tests/ui/dcdt/dcdt_dlg_fixture.h"
#include "tests/ui/dcdt/interference_velocity_run.h"

namespace brunvel {
namespace {

using namespace testing;

struct Distribution {
  std::vector<double> s, g;  // s* (s), g(s*) (fringes s)
};

class DcdtAdjustedRunTest : public DcdtDlgTest {
 protected:
  // The run's scan files written and preprocessed into exp1/<name>.abr.
  std::string Preprocessed(const std::string& name, bool disturbed) {
    InterferenceRunSpec shape;
    shape.disturbed = disturbed;
    const std::filesystem::path scans = dir_ / ("scans-" + name);
    std::filesystem::create_directories(scans);
    std::filesystem::create_directories(dir_ / "exp1");
    const std::string path = (dir_ / "exp1" / (name + ".abr")).string();
    EXPECT_TRUE(InterferenceRunPreprocess(shape, InterferenceScansWrite(shape, scans), profile_, path));
    return path;
  }

  // dc/dt of the file over the screen's default scans: g(s*) as the core left it.
  Distribution Dcdt(const std::string& path) {
    CdcdtDlg dialog(&profile_);
    dialog.show();
    ModeChoose(dialog, false);
    Browse(dialog, path);
    EXPECT_TRUE(WaitIdle(dialog));
    EXPECT_TRUE(dialog.DataLoaded()) << (MessageTexts().empty() ? "" : MessageTexts().back());
    Distribution d;
    int32_t n = 0;
    double* grid = nullptr;
    double *gHat = nullptr, *g = nullptr;
    SStarGridGet(0, n, grid);
    GHatGet(0, 0, gHat, g);
    if (grid == nullptr || g == nullptr) return d;
    d.s.assign(grid, grid + n);
    d.g.assign(g, g + n);
    return d;
  }

  // Sw of the WDA's g over s/2 .. 3s/2, dragged on the right plot's log axis.
  double WdaSw(const std::string& path, double s) {
    CdcdtDlg dialog(&profile_);
    dialog.resize(1200, 800);
    dialog.show();
    ModeChoose(dialog, true);
    Browse(dialog, path);
    EXPECT_TRUE(WaitIdle(dialog));
    EXPECT_TRUE(dialog.DataLoaded()) << (MessageTexts().empty() ? "" : MessageTexts().back());
    AverageRangeDrag(dialog, dialog.RightPlot(), std::log10(0.5 * s * 1e13), std::log10(1.5 * s * 1e13));
    return dialog.WtAvgCo(0).sw;
  }
};

TEST_F(DcdtAdjustedRunTest, FringeJumpsAndJitterRemovedInThePreprocessorLeaveDcdtAndWdaAsWithout) {
  const double s = InterferenceRunSpec{}.s;
  const std::string clean = Preprocessed("clean", false);
  const std::string disturbed = Preprocessed("disturbed", true);

  // The stored file holds both adjustments, not corrected signals.
  std::unique_ptr<CellScanData2> run;
  uint32_t tags = 0, status = 0;
  ASSERT_EQ(CellDataFileLoad(disturbed, false, false, false, false, tags, run, status, nullptr), 0);
  ASSERT_EQ(run->ScanCount(), InterferenceRunSpec{}.scans);
  int jumps = 0;
  for (int k = 0; k < run->ScanCount(); ++k) {
    const ScanColumn& column = run->scans[static_cast<size_t>(k)].columns[0];
    const int last = run->ScanCount() - 1;
    EXPECT_EQ(column.fringeShift, FringeJumpOf(k) - FringeJumpOf(last)) << k;
    EXPECT_NEAR(column.jitterAdjust, FringeJumpOf(last) + JitterOf(k), 2e-4) << k;
    jumps += k > 0 && FringeJumpOf(k) != FringeJumpOf(k - 1);
  }
  ASSERT_GE(jumps, 8);

  const Distribution expected = Dcdt(clean);
  const Distribution got = Dcdt(disturbed);
  ASSERT_FALSE(expected.g.empty());
  ASSERT_EQ(got.g.size(), expected.g.size());
  const auto peak = std::max_element(expected.g.begin(), expected.g.end());
  const double height = *peak;
  const double sPeak = expected.s[static_cast<size_t>(peak - expected.g.begin())];
  EXPECT_NEAR(sPeak, s, 0.05 * s);  // the jump-free run itself finds the boundary's s
  for (size_t k = 0; k < got.g.size(); ++k) EXPECT_NEAR(got.g[k], expected.g[k], 1e-3 * height) << k;
  const auto gotPeak = std::max_element(got.g.begin(), got.g.end());
  EXPECT_NEAR(got.s[static_cast<size_t>(gotPeak - got.g.begin())] * 1e13, sPeak * 1e13, 0.02);

  // The stored run exported as scan files by the program itself, with its
  // adjustments applied, and read back: the same g(s*) to the files' rounding.
  const std::filesystem::path exported = dir_ / "exported";
  std::filesystem::create_directories(exported);
  XliExportSettings settings;
  settings.directory = exported.string();
  settings.extension = "IP2";
  settings.cellNumber = 2;
  settings.adjust = 1;
  bool yesToAll = false;
  for (int k = 0; k < run->ScanCount(); ++k)
    ASSERT_EQ(XliScanFilesWrite(*run, k, 0, 6600, run->ScanNumber(k), yesToAll, settings), kXliWritten) << k;
  CFileInfo set;
  set.DirAndNameSet(exported.string(), "00001.IP2");
  set.TypeSet(kSourceCentNormal);
  set.ScanRangeSet(1, run->ScanCount());
  const std::string reread = (dir_ / "exp1" / "reread.abr").string();
  ASSERT_TRUE(InterferenceRunPreprocess(InterferenceRunSpec{}, set, profile_, reread));
  const Distribution back = Dcdt(reread);
  ASSERT_EQ(back.g.size(), got.g.size());
  for (size_t k = 0; k < back.g.size(); ++k) EXPECT_NEAR(back.g[k], got.g[k], 1e-3 * height) << k;

  const double swExpected = WdaSw(clean, s);
  EXPECT_NEAR(swExpected, s, 0.03 * s);
  EXPECT_NEAR(WdaSw(disturbed, s) * 1e13, swExpected * 1e13, 0.02);
}

}  // namespace
}  // namespace brunvel
