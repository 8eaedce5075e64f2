// What the dc/dt screen's two computations take and give back, each as one
// value: the input holds everything the job reads (the run, the analysis
// settings and the values its set-up writes into the core's records), and
// the job's worker writes those records itself once the job gate has granted
// the job and reset them. The result holds everything the screen reads of
// the job besides the core's result arrays, which it reads after the job's
// end through the screen class.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "files/cell_scan_data.h"
#include "screens/dcdt/dcdt_job_setup.h"
#include "screens/dcdt/radial_grid_scans.h"
#include "screens/dcdt/wda_job_setup.h"

namespace brunvel {

// The tables the dc/dt computation fills, on the heap and sized by the run.
struct DcdtTables {
  DcdtTables(int32_t wavelengthColumns, int32_t radialGridPoints);
  std::vector<int32_t> pointCounts;  // rows of scans per wavelength column
  std::vector<double> temperatures, omegaSqTs;
  std::vector<int32_t> rpms;
  std::vector<double> rGrid;  // cm
};

struct DcdtJobInput {
  // Written into the core's dc/dt records by the worker; its mode, flotation
  // and s* factor are the computation's too.
  DcdtRunState records;
  std::shared_ptr<const CellScanData2> run;  // unchanged while the job runs
  std::vector<bool> wavelengths;             // wavelength columns analysed
  int32_t nPoints = 0;  // radial grid points
  double ds = 0;        // s* grid spacing (s), 0: automatic
  std::shared_ptr<DcdtTables> tables;
};

struct DcdtJobResult {
  int32_t status = 0;
  double omSqTMean = 0;
  int32_t scansUsed = 0;
  int32_t secondHalf = 0;
  double sedTimeHarmonic = 0;  // s
  double gridStep = 0;
  double sStarGridStep = 0;  // s, of the s* grid the computation used
  int32_t sGridPoints = 0;   // its points
  std::shared_ptr<DcdtTables> tables;
  // In WDA mode: the scans placed on the radial grid, which every WDA of the run averages.
  std::shared_ptr<const RadialGridScans> gridScans;
};

struct WdaJobInput {
  WdaRunState records;  // its `run` is set by the worker, over `run` below
  std::shared_ptr<const CellScanData2> run;
  std::vector<bool> wavelengths;
  std::vector<double> menisci, bases;  // cm, per speed group
  std::vector<int16_t> scanNumbers;    // the user's number of each taken scan
};

struct WdaJobResult {
  int32_t radialPoints = 0;  // points of the radial grid analysed
};

// The work of each job, run on its worker while it holds the job gate.
DcdtJobResult DcdtJobExecute(const DcdtJobInput& input);
WdaJobResult WdaJobExecute(const WdaJobInput& input);

}  // namespace brunvel
