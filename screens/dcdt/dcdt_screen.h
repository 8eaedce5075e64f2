// The dc/dt and WDA screen without its window: the loaded run and the
// analysis settings, the decisions made on a read (solvent, units, default
// scans), each computation's input built as one value and its result taken as
// one value, the averaging range with the weight averages over it, the
// report's inputs, and the curves the plots draw, read from the core's result
// arrays. The window (ui/dcdt/dcdt_dlg.h) owns one, draws and forwards.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/plot_options.h"
#include "core/data/numerics/physical_constants.h"
#include "core/data/values/core_capacities.h"
#include "core/dcdt/weight_averages.h"
#include "files/cell_scan_data.h"
#include "screens/dcdt/dcdt_averaging_range.h"
#include "screens/dcdt/dcdt_control_file.h"
#include "screens/dcdt/dcdt_job_values.h"
#include "screens/dcdt/dcdt_scan_choice.h"
#include "screens/dcdt/dcdt_solvent.h"
#include "screens/shell/wavelength_grid_model.h"

namespace brunvel {

struct ScanSelection;

// Why a read gave no run to analyse (besides the reader's own codes).
inline constexpr int kDcdtReadEquilibrium = -1;
inline constexpr int kDcdtReadCancelled = -4;  // the multi-speed question was cancelled

// What the screen shows once a dc/dt has ended.
struct DcdtDoneView {
  std::string sStarStep, maxSStar;  // the s* grid, Svedberg
  std::string firstScanSpan, lastScanSpan, maxMolarMass;
};

// A WDA the screen can start, or the message that says why not.
struct WdaJobPlan {
  struct Note {
    std::string text;
    bool warning = false;  // a warning icon; none otherwise
  };
  std::optional<WdaJobInput> input;
  std::vector<Note> notes;  // shown before the job starts (it starts all the same)
  std::string refusal;      // shown when there is no input
};

// The rows of the weight-average list and whether the list is enabled.
struct WtAvgListRows {
  std::vector<std::string> rows;
  bool enabled = false;
};

// One radial point's WDA curves of one wavelength on the log s* axis: x and
// the two curves s* gHat and s* g over indices first..last, cut into pieces
// by rotor speed (speed -1: the gap between two speeds).
struct WdaRadialCurves {
  struct Piece {
    int first = 0, last = -1;
    int speed = -1;
  };
  std::vector<double> x, sxGHat, sxG;
  int first = 0, last = -1;
  std::vector<Piece> pieces;
};

// The averages over the radii of one wavelength, from grid point 1: gHat and
// g with their standard deviations of the mean, the same times s*, and x on
// the log s* axis; the filled grid points are first..last (1-based).
struct WdaAverageCurves {
  std::vector<double> gHat, semGHat, g, semG;
  std::vector<double> x, sxGHat, semSxGHat, sxG, semSxG;
  int first = 1, last = 0;
};

class DcdtScreen {
 public:
  // The screen's copy of the dc/dt settings, taken when the screen opens.
  explicit DcdtScreen(const PlotOptionsBlock& options);

  // Frees the core's dc/dt and WDA result arrays (no job may run).
  static void ResultsRelease();

  // The loaded run and what it was read with.
  const std::shared_ptr<CellScanData2>& Run() const { return run_; }
  const std::vector<bool>& WavelengthMask() const { return wavelengthMask_; }
  // The wavelength panel ticks the columns analysed in place while it is open.
  std::vector<bool>& WavelengthMaskEdited() { return wavelengthMask_; }
  const std::string& ConcUnits() const { return concUnits_; }
  int WavelengthColumns() const;
  std::vector<int> SelectedColumns() const;
  std::string RunTitle() const;

  // The analysis settings.
  const PlotOptionsBlock& Options() const { return options_; }
  bool Wide() const { return doWide_ != 0; }  // WDA mode; dc/dt otherwise
  void ModeSet(bool wide) { doWide_ = wide ? 1 : 0; }
  bool Flotation() const { return flotation_ != 0; }
  // The user's Flotation tick, which the next run read takes in place of its own.
  void FlotationChoiceSet(bool flotation) { flotationChoice_ = flotation ? 1 : 0; }
  bool LogBase10() const { return logBase10_; }
  void LogBase10Set(bool base10) { logBase10_ = base10; }
  bool Interpolate() const { return interpolate_; }  // WDA curves on the log s* grid; per scan otherwise
  void InterpolateSet(bool onLogGrid) { interpolate_ = onLogGrid; }
  // The solvent the analysis assumes.
  double ViscosityRatio() const { return viscosityRatio_; }
  double Density() const { return density_; }
  double Vbar() const { return vbar_; }
  double Compressibility() const { return compressibility_; }
  // The advanced settings besides the solvent: the data points averaged below
  // and above each WDA radial point, the s* limits of g(s*) and the WDA table
  // file's debugging sections.
  void AveragingPointsSet(int minus, int plus);
  const std::array<double, 2>& SgLimits() const { return sgLimit_; }
  void SgLimitsSet(double minus, double plus) { sgLimit_ = {minus, plus}; }
  const WdaDumpChoice& WdaDump() const { return wdaDump_; }
  void WdaDumpSet(const WdaDumpChoice& dump) { wdaDump_ = dump; }
  // The s* step of the next dc/dt (s): typed by the user, or 0 for the automatic one.
  double SStarStep() const { return ds_; }
  void SStarStepSet(double seconds);
  // The WDA radial points computed and plotted, from the first: a point not
  // computed is not plotted.
  void RadialPointsSet(const std::vector<bool>& computed, const std::vector<bool>& plotted);

  // A read's run: 0 when it is taken, else why not (the reader's code,
  // kDcdtReadEquilibrium). keepWavelengths keeps the wavelength choice of the
  // run before. Returns with the solvent, units and flotation of the run.
  int RunTake(int code, std::shared_ptr<CellScanData2> read, bool keepWavelengths);
  // The solvent of the run as its file gives it, before any advanced setting:
  // its cell information's, which the reader took from the experiment
  // information. Water's without a run.
  DcdtSolvent RunSolventValues() const;
  // The solvent the advanced settings give, and the s* correction it makes.
  void SolventSet(double viscosity, double solventDensity, double partialSpecificVolume, double compressibilityValue);
  // Whether a dc/dt of the run asks which speed to analyse first.
  bool MultiSpeedQuestion() const;
  // The default scans (every good scan for a WDA; the middle scans of speed
  // stage `stage` for dc/dt), and the analysis reset for a new file: the s*
  // step, the averaging range and the dc/dt zero.
  void DefaultScansChoose(int stage);
  void AnalysisReset();
  // The speed stage a dc/dt of a run of several stages analyses (the one
  // chosen on the read); -1 for a run of one stage and in WDA mode.
  int AnalysedStage() const;
  // The scan choice's state over `words` (filled here with the run's
  // selection): every speed set can be chosen in WDA mode; in dc/dt mode only
  // the speed set of the stage analysed, as dc/dt pairs scans of one speed.
  void ScanChoiceOpen(ScanSelection& selection, std::vector<uint32_t>& words, int32_t speedTolerance);
  // What a confirmed scan choice did, and why it was not taken as made.
  struct ScanChoiceOutcome {
    bool rerun = true;    // the scans changed: dc/dt runs again
    std::string message;  // empty when the choice was taken as made
  };
  // Takes the scans a confirmed scan choice gives, with its bad marks (held
  // while the screen has the run). No good scan chosen: the default choice is
  // made again. In dc/dt mode a choice that holds a good scan of a speed
  // stage other than the one analysed is refused and nothing changes.
  ScanChoiceOutcome ScanChoiceApply(const ScanSelection& selection);
  // A scan choice kept with the run in a control file: the flags of `count`
  // scans in `text`. Taken, as a confirmed choice is, when `count` is the
  // run's scan count, the choice holds a good scan and, in dc/dt mode, no
  // scan of a stage other than the one analysed; otherwise the choice made
  // on the read stays. Returns whether it was taken.
  bool StoredScansApply(int count, const std::string& text);
  // The speed stage a stored scan choice (as StoredScansApply takes it) was
  // made in: its good scans all lie in that one stage of a run of several.
  // None when the choice does not fit the run or spans stages.
  std::optional<int> StoredScansStage(int count, const std::string& text) const;
  // A WDA radial point choice kept with the run in a control file: `count`
  // radii and which of them were plotted. Taken when the radii are the
  // screen's radial grid (each to 0.0001 cm) and a plotted one lies inside the
  // run's cell, as the WDA takes it: the plotted points are then computed and
  // plotted, the others keep whether they are computed. Otherwise the choice
  // stays. Returns whether it was taken.
  bool StoredRadiiApply(int count, std::span<const double> radii, const std::vector<bool>& plotted);
  // The smoothing window the percent gives: scans in dc/dt mode, points in WDA mode.
  int SmoothingApply(double percent);
  double SmoothPctDefault() const;
  // The smoothing back at the mode's default; returns its percent.
  double SmoothPctReset();

  // The dc/dt computation's input for the run of cellDataPath.
  DcdtJobInput DcdtJobInputOf(const std::string& cellDataPath);
  DcdtDoneView DcdtResultTake(const DcdtJobResult& result);
  // A dc/dt that failed or was stopped: its status and counts, nothing to draw.
  void DcdtFailureTake(const DcdtJobResult& result);
  // The WDA's input; speedTolerance groups the taken scans by speed.
  WdaJobPlan WdaJobInputOf(const std::string& cellDataPath, int32_t speedTolerance);
  // The rotor-speed groups of the scans the last dc/dt took.
  void SpeedGroupsSet(int32_t speedTolerance);

  // What the jobs handed back.
  const DcdtJobResult& DcdtResult() const { return dcdtResult_; }
  int ScansTaken() const { return numScansTaken_; }
  const std::vector<SpeedGroup>& SpeedGroups() const { return speedGroups_; }
  const std::vector<int16_t>& ScanNumbers() const { return scanNumbers_; }
  // Per radial point: outside the cell's margins at the last WDA.
  const std::vector<bool>& RadialInvalid() const { return radialInvalid_; }

  // What the screen's control file keeps of the analysis; smoothPct as typed
  // (NO_VALUE when the box is empty).
  DcdtControlValues ControlValuesOf(const std::string& experimentPath, const std::string& cellDataPath,
                                    double typedSmoothPct, bool logPlot) const;

  // The averaging range (plot units: Svedberg in dc/dt mode, the log axis in
  // WDA mode; NO_VALUE: none) and its grid indices.
  const std::array<double, 2>& AvgRange() const { return xAvgRange_; }
  const GridIndexRange& AvgGrid() const { return avgGrid_; }
  // Every road to the range ends here: dragged, typed, from a control file,
  // or emptied (NO_VALUE, NO_VALUE) for "Averages".
  void AvgRangeSet(double lo, double hi);
  void AvgRangeClear() { AvgRangeSet(NO_VALUE, NO_VALUE); }
  // One limit typed in its box (0 From, 1 To): a blank box is no limit. A
  // text that is not a number leaves the range as it was: the refusal that
  // names the box, empty when the limit was taken.
  std::string AvgLimitType(int limit, const std::string& text);
  // The dc/dt zero (plot units), taken off the curves.
  double Zero() const { return dcdt0_; }
  void ZeroSet(double zero) { dcdt0_ = zero; }
  // A limit emptied by the user: no averages are listed or reported until the
  // range is whole again, and the curves are coloured over the whole grid.
  void AveragesDrop();
  // dc/dt mode: the averaged curves again over the range with the zero taken off.
  void DcdtAveragesCompute();
  // The weight averages of every selected wavelength over the range, as
  // listed; over the range they were last computed over while the range is
  // empty ("Averages" waiting for a band), until a new file.
  WtAvgListRows WtAvgList();
  const DCDT::WeightAverageRecord& WtAvgCp(int w) const { return wtAvgCp_.at(static_cast<size_t>(w)); }
  const DCDT::WeightAverageRecord& WtAvgCo(int w) const { return wtAvgCo_.at(static_cast<size_t>(w)); }
  // The range (s) the listed averages were computed over; NO_VALUE before any.
  const std::array<double, 2>& AveragedRange() const { return averagedRange_; }
  // Writes the report (two files in WDA mode, the second at path2); the
  // writer's status (0 when written). chosenOnly: only the plotted radial points.
  int ReportWrite(const std::string& cellDataPath, const std::string& path1, const std::string& path2, bool chosenOnly);

  // The dc/dt s* grid (s) and its curves for wavelength column w.
  std::vector<double> DcdtGrid() const;
  std::vector<std::vector<double>> DcdtPairCurves(int w) const;  // the zero taken off
  std::vector<double> DcdtAverageCurve(int w) const;
  bool GCurves(int w, std::vector<double>& gHat, std::vector<double>& g) const;
  // The grid indices of the automatic plot range (wholeGrid: every point).
  GridIndexRange AutoGridWindow(bool wholeGrid) const;
  // The WDA's curves.
  int RadialPointCount() const;
  std::optional<WdaRadialCurves> WdaRadialCurvesOf(int w, int j) const;
  std::optional<WdaAverageCurves> WdaAveragesOf(int w) const;
  // The radial-point panel's cells of the first n points: computed and
  // plotted, and bit 1 for a point the last WDA found outside the cell's
  // margins (drawn in the light form of its colour).
  void RadialPanelCells(size_t n, RadiusFlags& compute, std::array<uint8_t, kMaxGridRadii>& plot) const;
  // The radial points the user plots, as the core's averages over the radii read them.
  void PlottedRadiiSet(const std::vector<bool>& plotted) const;

 private:
  // The weight averages of column w over the range (plot units): the grid
  // points the range holds.
  int WtAvgCompute(int w, const std::array<double, 2>& range);
  // Why a dc/dt of the stage analysed cannot take the chosen good scans
  // (chosen[i]: scan i): they include scans of other stages. Empty when it can.
  std::string OtherSpeedsRefusal(const std::vector<bool>& chosen) const;
  // bad[i]: scan i of the run is marked bad.
  std::vector<bool> BadScans() const;
  // The good scans of a stored choice, when it is a choice for this run.
  std::optional<std::vector<bool>> StoredGoodScans(int count, const std::string& text) const;

  std::shared_ptr<CellScanData2> run_;
  std::vector<bool> wavelengthMask_;  // wavelength columns analysed and plotted
  std::string concUnits_;
  PlotOptionsBlock options_;
  int doWide_ = 0;
  int flotation_ = 0;
  int flotationChoice_ = -1;  // the user's Flotation tick since the screen opened; -1 none
  bool logBase10_ = false;
  bool interpolate_ = true;
  double smoothPct_ = 2.0;  // the WDA's smoothing window, per cent of its grid
  int smoothScans_ = 0;     // the dc/dt's smoothing window, scans
  WdaDumpChoice wdaDump_;
  double viscosityRatio_ = 1.0, density_ = kWaterDensity, vbar_ = kReferencePartialSpecificVolume;
  double compressibility_ = kWaterCompressibility;
  double sStarFactor_ = 1.0;
  std::array<double, 2> sgLimit_ = {NO_VALUE, NO_VALUE};
  int nPoints_ = 1600;
  double ds_ = 0;  // s; typed by the user when userChoseDeltaS_
  bool userChoseDeltaS_ = false;
  DcdtJobResult dcdtResult_;
  int numScansTaken_ = 0;
  std::vector<SpeedGroup> speedGroups_;
  std::vector<int16_t> scanNumbers_;
  std::vector<bool> radialInvalid_;
  std::array<double, 2> xAvgRange_ = {NO_VALUE, NO_VALUE};
  GridIndexRange avgGrid_;
  double dcdt0_ = 0;
  std::shared_ptr<const RadialGridScans> gridScans_;
  std::vector<DCDT::WeightAverageRecord> wtAvgCp_, wtAvgCo_;
  std::array<double, 2> averagedRange_ = {NO_VALUE, NO_VALUE};
  int defaultStage_ = -1;  // the speed stage the default dc/dt scans were chosen in
};

}  // namespace brunvel
