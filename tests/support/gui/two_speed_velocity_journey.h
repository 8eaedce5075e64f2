// What the journeys of a velocity run made at two rotor speeds share: the
// instrument's scan files of one boundary sedimenting at 4.3 S, first at
// 40,000 rpm, then at 50,000 rpm, and the preprocessor's road that stores
// them as one run. A template over the journey's base, so that the journeys
// of the offscreen kit and those under a real window manager share it.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <utility>
#include <vector>

#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel::testing {

template <class Journey>
class TwoSpeedVelocityJourney : public Journey {
 protected:
  static constexpr int kScansPerSpeed = 12;
  static constexpr int kFirstSpeed = 40000;
  static constexpr int kSecondSpeed = 50000;

  // The two speeds' scans in one folder, numbered on from one speed to the
  // next, every 240 s from 900 s.
  static std::vector<std::filesystem::path> ScansWrite(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> scans;
    for (const int rpm : {kFirstSpeed, kSecondSpeed}) {
      InstrumentAbsorbanceRun run;
      run.description = "Lysozyme two speeds";
      run.rpm = rpm;
      MovingBoundary boundary;
      boundary.rpm = rpm;
      run.absorbance = boundary;
      const int first = static_cast<int>(scans.size());
      for (int k = 0; k < kScansPerSpeed; ++k) run.times.push_back(ScanTime(first + k));
      const std::vector<std::filesystem::path> written = InstrumentAbsorbanceScansWrite(folder, run, first + 1);
      scans.insert(scans.end(), written.begin(), written.end());
    }
    return scans;
  }

  // The time (s) of the run's scan k (0-based, over both speeds).
  static int ScanTime(int k) { return 900 + 240 * k; }

  // The preprocessor's road for a velocity run: the meniscus and base typed
  // at the first speed and, when bothSpeeds, at the second too; the run
  // stored under name. Returns the stored cell data file (empty when none).
  std::filesystem::path PreprocessVelocity(const std::vector<std::filesystem::path>& scans, bool bothSpeeds,
                                           const char* name) {
    WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
      this->ScansOpen(dialog, scans);
      ASSERT_FALSE(this->HasFatalFailure());
      ASSERT_EQ(dialog.Engine().SpeedStageCount(), 2);
      Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->click();
      Child<QPushButton>(dialog, CPreprocessDlg::kSkipButton)->click();
      this->PlacementsType(dialog, {false, "5.95", "7.2", "6.0", "7.1", name});
      if (bothSpeeds) {
        auto* higher = Child<QPushButton>(dialog, CPreprocessDlg::kSpeedHigherButton);
        MouseClick(higher, higher->rect().center());
        SettleUntil([&dialog] { return dialog.Engine().speedIndex == 1 && !dialog.PlotRunning(); }, 5000);
        ASSERT_EQ(dialog.Engine().speedIndex, 1);
        for (const auto& [box, text] :
             {std::pair{CPreprocessDlg::kMeniscusEdit, "5.95"}, std::pair{CPreprocessDlg::kCellBaseEdit, "7.2"}}) {
          this->Type(dialog, box, text);
          KeyClick(Child<QLineEdit>(dialog, box), Qt::Key_Return);
        }
        SettleUntil([&dialog] { return !dialog.PlotRunning(); });
      }
      this->RunFileStore(dialog, name);
      dialog.accept();
    });
    this->Press('P');
    for (const auto& entry : std::filesystem::directory_iterator(scans.front().parent_path()))
      if (entry.path().extension() == ".abr" && entry.path().stem().string().ends_with(name)) return entry.path();
    return {};
  }
};

}  // namespace brunvel::testing
