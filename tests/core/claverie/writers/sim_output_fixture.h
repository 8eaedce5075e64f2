// A simulated run for the tests of the simulated-data writers: a fresh output
// folder, a grid of run 1 from 6.0 cm and signals SCANSEQHAT by a formula.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/claverie/writers/simulated_job_files.h"
#include "core/claverie/writers/simulated_output_files.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/services/unit_table.h"

namespace brunvel {

// The run data's wavelengths of run 1, tenths of a nanometre: the list the
// writers name their wavelengths from.
inline void RunWavelengthsSet(std::initializer_list<int32_t> tenths) {
  SCANDATA::WAVELENGTHS.deallocate();
  ASSERT_EQ(SCANDATA::WAVELENGTHS.allocate(static_cast<int64_t>(tenths.size()), 1), 0);
  int32_t k = 1;
  for (const int32_t t : tenths) SCANDATA::WAVELENGTHS(k++, 1) = t;
}

class SimOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("brunvel_simout_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    SIMULATEDOUTPUT::SIMOUTPUTPREFIX = dir_.string();
    SIMULATEDOUTPUT::SIMDESCRIPTION = "";
    RUNINFO::NRUNS = 1;
    // A simulation without a fit's parameter table, whatever count an
    // earlier test in this process left with the table freed.
    COMMON_PARAMETERS::NPARAMTABLE = 0;
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    UNITTABLE::UNIT_OPENFAILURES_CLEAR();
    SCANDATA::WAVELENGTHS.deallocate();
    SimOutputCreatedFilesClear();
  }
  void TearDown() override {
    SCANDATA::WAVELENGTHS.deallocate();
    OBJECTIVE::SIMRADIUS.deallocate();
    CLAVERIEINFO::SCANSEQHAT.deallocate();
    SCANDATA::SIM.deallocate();
    SCANDATA::WAVELENGTHS.deallocate();
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    UNITTABLE::UNIT_OPENFAILURES_CLEAR();  // a failed write is the job's until its end
    SimOutputCreatedFilesClear();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // nRadii points from 6.0 cm by dr for nSpecies grids of nRuns runs;
  // the signal f(r, k, scan, run) at (i, k, scan, run) of both simulated-signal
  // arrays, SCANSEQHAT (equilibrium) and SIM (velocity).
  template <class F>
  void Grid(int32_t nRadii, double dr, int32_t nWavelengths, int32_t nScans, F f, int32_t nSpecies = 1,
            int32_t nRuns = 1) {
    OBJECTIVE::SIMRADIUS.deallocate();
    CLAVERIEINFO::SCANSEQHAT.deallocate();
    SCANDATA::SIM.deallocate();
    OBJECTIVE::SIMRADIUS.allocate(nRadii, nSpecies, nRuns);
    CLAVERIEINFO::SCANSEQHAT.allocate(nRadii, nWavelengths, nScans, nRuns);
    SCANDATA::SIM.allocate(nRadii, nWavelengths, nScans, nRuns);
    CLAVERIEINFO::NRADII = nRadii;
    for (int32_t run = 1; run <= nRuns; ++run) {
      for (int32_t i = 1; i <= nRadii; ++i) {
        const double r = 6.0 + (i - 1) * dr;
        for (int32_t s = 1; s <= nSpecies; ++s) OBJECTIVE::SIMRADIUS(i, s, run) = r;
        for (int32_t k = 1; k <= nWavelengths; ++k)
          for (int32_t scan = 1; scan <= nScans; ++scan)
            CLAVERIEINFO::SCANSEQHAT(i, k, scan, run) = SCANDATA::SIM(i, k, scan, run) = f(r, k, scan, run);
      }
    }
  }
  static std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::filesystem::path dir_;
};

}  // namespace brunvel
