// The dc/dt screen's window tests share one fixture: default preferences with
// every WDA radial point computed and three plotted, scripted answers, the
// file choice by Browse, waiting for the workers and reading the plots.
#pragma once

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "config/preference_set.h"
#include "config/preference_table.h"
#include "core/dcdt/dcdt_arrays.h"
#include "files/recent_file_list.h"
#include "platform/app_profile.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/dcdt/velocity_run_files.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/framework/prompt_service.h"

namespace brunvel::testing {

class DcdtDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PreferenceTableInit();
    PreferenceDefaultsSet(PreferencesTable);
    thePreferences.actualPathData = dir_.path().string();
    // Every radial point computed; three plotted, which the boundary passes.
    PlotOptionsBlock& o = thePreferences.plotOptions;
    o.computeBits[0].assign(131, true);
    o.plotBits[0].assign(131, false);
    for (const int k : {50, 55, 60}) o.plotBits[0][k] = true;  // 6.40, 6.45, 6.50 cm
    PromptService::SetAnswerer(&answerer_);
    // OK records the control file it writes in a recent list of the test's own.
    RecentFileSettings recent = savedRecent_;
    recent.folder = dir_.path();
    RecentFileSettingsSet(recent);
  }
  void TearDown() override {
    RecentFileSettingsSet(savedRecent_);
    PromptService::SetAnswerer(nullptr);
    DcdtArraysFree();
  }

  std::string Write(const std::string& name, const VelocityRunShape& shape) {
    std::filesystem::create_directories((dir_ / "exp1").string());
    const std::string path = (dir_ / "exp1" / name).string();
    std::string error;
    EXPECT_TRUE(VelocityRunFileWrite(shape, path, error)) << error;
    return path;
  }

  // Chooses the file with Browse and waits until every worker has ended.
  void Browse(CdcdtDlg& dialog, const std::string& path) {
    answerer_.nextFileAnswer(path);
    Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->click();
  }

  // The screen in the mode asked for (the preferences open it in WDA mode).
  static void ModeChoose(CdcdtDlg& dialog, bool wide) {
    Child<QRadioButton>(dialog, wide ? CdcdtDlg::kWideDistributionRadio : CdcdtDlg::kDcdtRadio)->click();
  }

  // Waits until every worker has ended and its final callback has run, then
  // serves the events those callbacks posted.
  static bool WaitIdle(CdcdtDlg& dialog, int milliseconds = 300000) {
    const bool idle = SettleUntil([&dialog] { return !dialog.Busy(); }, milliseconds);
    Settle();
    return idle && !dialog.Busy();
  }

  // The screen at a working size in the mode asked for, with the file read:
  // whether the read ended with the run loaded.
  bool OpenedWithRun(CdcdtDlg& dialog, const std::string& path, bool wide, QSize size = {1200, 800}) {
    dialog.resize(size);
    dialog.show();
    ModeChoose(dialog, wide);
    Browse(dialog, path);
    return WaitIdle(dialog) && dialog.DataLoaded();
  }

  // The x of the largest y of a curve.
  static double PeakX(const std::vector<double>& x, const std::vector<double>& y) {
    const auto at = std::max_element(y.begin(), y.end());
    return at == y.end() ? NAN : x[static_cast<size_t>(at - y.begin())];
  }

  // Arms "Averages" and drags the band over data x0..x1 of the plot.
  static void AverageRangeDrag(CdcdtDlg& dialog, CPlotWindow* plot, double x0, double x1) {
    Child<QPushButton>(dialog, CdcdtDlg::kAveragesButton)->click();
    const int y = plot->height / 2;
    MouseDrag(plot, {plot->DataToScreenX(x0), y}, {plot->DataToScreenX(x1), y});
    SettleUntil([&dialog] { return Child<QListWidget>(dialog, CdcdtDlg::kWeightAverageList)->count() > 0; });
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const PromptRequest& r : answerer_.messages()) texts.push_back(r.text);
    return texts;
  }

  TempDir dir_;
  AppProfile profile_{(dir_ / "Brunvel.ini").string()};
  ScriptedAnswerer answerer_;
  ScopedCorePrompt corePrompt_{answerer_};
  const RecentFileSettings savedRecent_ = RecentFileSettingsGet();
};

}  // namespace brunvel::testing
