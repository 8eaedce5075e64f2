// The single road from the run simulations to the files of a simulation:
// which writer runs at which moment of a run ("INIT" before the first scan,
// "SCAN" after each scan, "RUN " after the last), decided from the output
// settings of the control file. The writers fill a table of entries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brunvel {

// The writers of simulated data. An empty entry writes nothing (and traces
// that it is missing); no entry reports a status.
struct SimulatedOutputWriters {
  // remove 0 writes, 1 deletes the scan file of a single-wavelength scan.
  std::function<void(int32_t remove, int32_t scan, double temperature, double omegaSqT, int32_t runIdNumber, double rpm,
                     double t, int32_t run, int32_t wavelengthIndex)>
      scanFileWrite;
  // The full path of the scan file of scan `scan` of run `run`.
  std::function<std::string(int32_t scan, int32_t run)> scanFilePath;
  // remove 0 writes, 1 deletes the simulation information file.
  std::function<void(int32_t remove, int32_t nScans)> infoFileWrite;
  // Multi-wavelength output in mode "INIT", "SCAN" or "RUN ".
  std::function<void(int32_t run, std::string_view mode, int32_t scan, double t, double temperature, double omegaSq,
                     const double* scanTimes, int32_t nRadii, int32_t nOutputPoints)>
      multiWavelengthWrite;
  // Refreshes the plots of the running simulation.
  std::function<void(int32_t scan)> plotUpdate;
  // The concentration-versus-radius file of a scan; velocity 1, equilibrium 0.
  std::function<void(int32_t velocity, int32_t run, int32_t scan, double scanTime)> concentrationFileWrite;
};

// The process-wide table; written only while no job runs (start-up, tests).
SimulatedOutputWriters& simulatedOutputWriters();

}  // namespace brunvel

// Hands the simulated run to the writers. mode "INIT", "SCAN" or "RUN "
// (trailing blanks ignored); scan from 1; t its time, s; temperature °C;
// omegaSq (rad/s)²; scanTimes(1..nScans) in scanTimes[0..]; R the grid array
// SIMRADIUS, of which R(1, 1, run) and R(nRadii, 1, run) are read.
//   multi-wavelength output (ISMULTIWL(1) ≠ 0): its writer alone, every mode;
//   "SCAN": plots; the information file before scan 1's file and the scan file
//           when scans or a cell data file are wanted; scan 1's path kept for
//           the run; the concentration-versus-radius file when wanted;
//   "RUN ": with a cell data file wanted, the store reads the run back from its
//           first scan file; unless scans are wanted, the scan files and the
//           information file are then deleted.
void SIMOUTPUT(std::string_view mode, const int32_t& scan, const double& t, const double& temperature,
               const double& omegaSq, const double& rpm, const int32_t& nScans, const double* scanTimes,
               const int32_t& run, const int32_t& nRadii);

// The path of run `run`'s first scan file as kept at its scan 1.
std::string SimFirstScanFileName(int32_t run);

// How far the outputs of run `run` got in this job: the last scan handed to
// the writers (0 none) and whether its end was written (the cell data file,
// when one is wanted, stored). A stop leaves a run not ended.
struct SimulatedRunOutputs {
  int32_t lastScan = 0;
  bool ended = false;
};
SimulatedRunOutputs SimRunOutputs(int32_t run);

// The fitting control file a simulation's store writes beside its control
// file for fitting the simulated data: "dir/Sim3.abc" gives "dir/Sim3_FIT.abc".
std::string SimCompanionControlFilePath(const std::string& controlFilePath);

// At the end of a simulation job: a fitting control file written for run 1's
// cell data file that the simulation never wrote (stopped, or the store
// failed) is removed, so that no file names data that does not exist; only
// while it is still the file the store wrote (its folder's list of the
// simulation's files, by identity). True when one was removed.
bool SIMOUTPUTCOMPANIONSETTLE();
