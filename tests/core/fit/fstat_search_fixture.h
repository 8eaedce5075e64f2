// A parameter table for the F-statistics search, with the refit answered by a
// model of F against the held value, the plot posts captured and no pause.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fstat_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/progress_services.h"
#include "core/fit/fstat_refit.h"
#include "core/fit/fstatistics.h"
#include "core/fit/fstatistics_module.h"
#include "tests/support/scoped_table.h"

namespace fstat_test {

namespace M = FSTATISTICSMODULE;

class FStatSearchTest : public ::testing::Test {
 protected:
  // The model gives the refit's criterion (and fills the free values) for the
  // held record, whose VALUE is the trial value.
  using Model = std::function<double(const PARAMETERDATATYPE& held, std::span<double> free)>;

  void Build(const std::vector<double>& best, int32_t points) {
    const auto p = static_cast<int32_t>(best.size());
    ASSERT_EQ(PARAMETERS_ALLOCATE(p), 0);
    COMMON_PARAMETERS::NPARAMTABLE = p;
    COMMON_PARAMETERS::NPARAMS = p;
    for (int32_t i = 1; i <= p; ++i) {
      PARAMETERDATATYPE& r = COMMON_PARAMETERS::PARAMTABLE(i);
      r.PTYPE = 30;
      r.ID = i;
      r.FIT = true;
      r.BESTVALUE = r.VALUE = best[static_cast<size_t>(i - 1)];
      r.INITVALUE = r.VALUE + 0.5;
      r.USERVALUE = r.VALUE + 0.25;
      r.PARAMLIMITLO = -1e6;
      r.PARAMLIMITHI = 1e6;
      r.FPROB = 0.95f;
      r.FPRECISION = 1e-4f;
      r.FINITIALGUESS.VALUE = 0.1;
      COMMON_PARAMETERS::PARAMNAME(i) = "P" + std::to_string(i);
    }
    N = points;
    FITINFO::FITTYPE = 1;  // the standard deviation: CriterionOfF's sum of squares is criterion² N
    FITINFO::FITMETHOD = 1;
    FITINFO::FSLOG = false;
    FITINFO::GNLOG = false;
    FITINFO::DEVELOPEROPTIONS.fill(false);
    DATAXFERCONTROL::XF_TRIESMAX = 16;
    M::fFormula = 5;
    M::fUserValue = 2.0;
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    targets.assign(kTable, -7.0);
    lower.assign(kTable, -7.0);
    upper.assign(kTable, -7.0);
    lowerFailed.assign(kTable, -7);
    upperFailed.assign(kTable, -7);
  }

  void InstallModel(Model model) {
    auto& table = brunvel::FStatRefitTable();
    table.setUp = [](int32_t, int32_t) { return 0; };
    table.simplex = [this, model](int32_t, std::span<double> end, double& criterion, int32_t& evaluations,
                                  int32_t& iterations, int32_t& status) {
      ++refits;
      criterion = model(COMMON_PARAMETERS::PARAMTABLE(M::nParamsActual), end);
      evaluations = iterations = 1;
      status = 1;
    };
  }

  // The criterion whose refit has F ratio f (the inverse of the refit's rule).
  double CriterionOfF(double f) const {
    const int32_t n = COMMON_PARAMETERS::NPARAMS;
    return std::sqrt(f * M::bestFitChi2 * (N - n) / N);
  }

  void Run(double rmsd) {
    brunvel::FSTATISTICS(N, rmsd, targets, lower, upper, lowerFailed, upperFailed);
  }

  std::vector<unsigned char> RecordBytes() const {
    const auto& t = COMMON_PARAMETERS::PARAMTABLE;
    std::vector<unsigned char> bytes;
    for (int32_t i = 1; i <= COMMON_PARAMETERS::NPARAMTABLE; ++i) {
      const auto* b = reinterpret_cast<const unsigned char*>(&t(i));
      bytes.insert(bytes.end(), b, b + sizeof(PARAMETERDATATYPE));
      const auto name = COMMON_PARAMETERS::PARAMNAME(i).str();
      bytes.insert(bytes.end(), name.begin(), name.end());
    }
    return bytes;
  }

  static constexpr size_t kTable = 4413;
  int32_t N = 0;
  int refits = 0;
  std::vector<double> targets, lower, upper;
  std::vector<int32_t> lowerFailed, upperFailed;
  std::vector<brunvel::FStatPointsRecord> marks;
  std::vector<brunvel::FStatLineRecord> lines;

  brunvel::testing::ScopedTable<brunvel::FStatRefitRoutines> routines_{brunvel::FStatRefitTable()};
  brunvel::testing::ScopedTable<std::function<void()>> pause_{brunvel::FStatPause()};
  brunvel::testing::ScopedTable<brunvel::ProgressServices> progress_{brunvel::progressServices()};

  void SetUp() override {
    ALLOCFAILURE_CLEAR();  // as a fit starts: a failure provoked by an earlier test is not this search's
    brunvel::FStatPause() = [] {};
    auto& progress = brunvel::progressServices();
    progress.fstatCurvePost = [this](std::unique_ptr<brunvel::FStatCurveRecord>) { marks.clear(), lines.clear(); };
    progress.fstatPointsPost = [this](std::unique_ptr<brunvel::FStatPointsRecord> r) { marks.push_back(*r); };
    progress.fstatLinePost = [this](std::unique_ptr<brunvel::FStatLineRecord> r) { lines.push_back(*r); };
  }
  void TearDown() override {
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    M::fFormula = 0;
    M::fUserValue = 0.0;
  }
};

}  // namespace fstat_test
