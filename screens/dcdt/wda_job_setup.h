// The core's inputs of one wide distribution analysis (WDA), written from the
// job's input (WdaJobInput::records, taken from the dc/dt screen when the job
// starts). The job's worker calls the set-up first (WdaJobExecute) while the
// WDA holds the job gate: the gate has put every record the WDA reads back to
// its initial value (the core's copy of the last dc/dt's scans among them),
// and the set-up writes all of them again from the input's own copies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/services/cell_data_source.h"
#include "screens/dcdt/dcdt_scan_choice.h"
#include "screens/dcdt/radial_grid_scans.h"

namespace brunvel {

// The WDA table file's debugging sections, as the advanced settings chose them.
struct WdaDumpChoice {
  int32_t flags = 0;          // bits of the sections written (0: no table file)
  int32_t wavelength = 0;     // 0 every wavelength; negative: minus a wavelength in tenths of a nm
  int32_t radius = 0;         // radial point (1-based) whose sections are always written; 0 none
  bool selectedOnly = false;  // per-radius sections only for the plotted radial points
};

// What the dc/dt window holds that the WDA reads.
struct WdaRunState {
  std::string cellDataPath;    // the cell data file: names the outputs and the table file
  std::string runDescription;  // the run's description, printed by the report
  const CellDataSource* run = nullptr;  // the loaded run with the window's wavelength choice
  int32_t wavelengthColumns = 1;        // wavelength columns analysed
  bool flotation = false;
  bool interpolate = true;     // the report says the scans were interpolated onto the log grid
  double sStarFactor = 1;      // s* to corrected s
  double viscosityRatio = 0, density = 0, vbar = 0;  // the solvent, for the table file's header
  bool semUnsmoothed = true;   // standard deviations of the mean from the unsmoothed curves
  int32_t plateauIterations = 1;
  double smoothPct = 0;        // smoothing window, per cent of the grid
  WdaDumpChoice dump;
  std::vector<double> radialGrid;   // every point of the window's radial grid, cm
  std::vector<double> validRadii;   // per point: its radius when inside the cell, -1 when skipped
  std::vector<bool> plotted;        // per point: the user plots it
  std::vector<SpeedGroup> speeds;   // rotor-speed groups of the taken scans
  std::vector<double> omegaSqTs;    // omega^2 t of each selected scan, selection order
  int32_t scansTaken = 0;           // scans the last dc/dt placed on its radial grid
  std::vector<double> rGrid;        // the last dc/dt's radial grid, cm
  std::shared_ptr<const RadialGridScans> gridScans;  // its scans on that grid
  int32_t avgPointsMinus = 0, avgPointsPlus = 0;  // data points averaged below and above each radial point
};

// Writes the WDA's inputs; returns the data radius averaged at each radial
// point (empty when there is none or the averages could not be stored).
std::vector<double> WdaJobSetUp(const WdaRunState& state);

// The radial points the user plots, as the averages over the radii and the
// WDA report read them; non-zero for plotted[j] at point j + 1.
void WdaPlottedRadiiWrite(const std::vector<bool>& plotted);

}  // namespace brunvel
