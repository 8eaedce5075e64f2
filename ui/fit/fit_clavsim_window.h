// The "Claverie simulation" running-fit window: what the core is doing now
// (iteration, step, time step, species, evaluations), four gradient bars for
// the run, its scans and its time, a row per run simulated, the thread counts,
// and for the kinetic calculator a legend of the species' curves instead of
// the run list.
#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <vector>

#include "screens/fit/fit_progress_texts.h"

class CSwatch;
class QLineEdit;
class QTreeWidget;

namespace brunvel {

class CGradientProgressCtrl;

class CFitClavsimWindow final : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by their template identifiers.
  enum ControlId : int {
    kRunBar = 3572,
    kScansBar = 3570,
    kTimeBar = 3571,
    kTimeToScanBar = 3573,
    kIterationBox = 3409,
    kPartBox = 3410,
    kTimeIncrementBox = 3411,
    kStepsBox = 3412,
    kSpeciesBox = 3413,
    kFuncEvalBox = 3414,
    kClaverieModeBox = 3704,
    kKineticModeBox = 3707,
    kProcessorsBox = 3709,
    kMaxThreadsBox = 3708,
    kClaverieThreadsAvailableBox = 3711,
    kKineticThreadsAvailableBox = 3713,
    kClaverieThreadsUsedBox = 3710,
    kKineticThreadsUsedBox = 3712,
    kLegend = 3566,
    kRunList = 2965,
  };

  static constexpr const char* kKineticCaption = "Kinetic calculator: molar concentrations as a function of time";
  static constexpr int kLegendRoom = 30;
  static constexpr int kLegendNameLength = 20;

  explicit CFitClavsimWindow(QWidget* owner);

  // The fit screen's set-up: mode not chosen, hidden, each bar at 0 of
  // 0..1,000,000 in its own colours with black text.
  void SetUp();
  // Prepares the window for one kinetic-calculator run (a legend entry per
  // species: the curve's colour and pen, the name without trailing blanks cut
  // to 20 characters) or for a fit or simulation (boxes and bars emptied, the
  // run list's columns made anew); marks the mode chosen.
  void ModeSet(bool kinetic, const std::vector<std::string>& speciesNames);
  bool modeChosen() const { return modeChosen_; }

  // The texts of the fit screen's timer.
  void ProgressShow(const FitProgressTexts& texts);
  // A row of the run list for a run simulated.
  void StepAppend(const std::array<std::string, 7>& row);

  CSwatch* legend() const { return legend_; }
  QTreeWidget* runList() const { return runList_; }
  CGradientProgressCtrl* bar(int index) const { return bars_[static_cast<size_t>(index)]; }

 private:
  CSwatch* legend_ = nullptr;
  // "Iteration", "Part", "Claverie time increment", "Steps at this increment", "Species", "Func eval".
  std::array<QLineEdit*, 6> boxes_{};
  // "Run", "Scans in run", "Time in run", "Time to scan".
  std::array<CGradientProgressCtrl*, 4> bars_{};
  QTreeWidget* runList_ = nullptr;
  // Mode of the Claverie simulation and of the kinetic integrator, processors,
  // max threads, threads available and used by each.
  std::array<QLineEdit*, 8> counts_{};
  bool modeChosen_ = false;
};

}  // namespace brunvel
