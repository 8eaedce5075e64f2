// A run fed to the Quorbin driver through its run source, for the driver,
// file and plot tests: one scan of radii from the meniscus in 0.001 cm steps.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/analysis/quorbin_analyze.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"

namespace QUORBIN {

inline constexpr double kMeniscus = 6.90;
inline constexpr double kBase = 7.20;
inline constexpr int kPoints = 300;  // radii kMeniscus + 0.001 i
// The runs are fed, never read from files: the analyses' job carries no settings.
inline const brunvel::RunDataJob kFedRunJob{nullptr};

// Feeds one scan of `points` radii through the run source, the signal given
// as a function of x - x_meniscus; the range to fit leaves 5 points each end.
class QuorbinFedRun : public ::testing::Test {
 protected:
  void Feed(std::function<double(double)> signal, int points = kPoints) {
    QuorbinRunSource() = [signal, points] {
      SCANDATA::RADII.deallocate();
      SCANDATA::SCANSEQ.deallocate();
      SCANDATA::RADII.allocate(points, 1, 1);
      SCANDATA::SCANSEQ.allocate(points, 1, 1, 1);
      for (int j = 1; j <= points; ++j) {
        const double r = kMeniscus + 0.001 * j;
        SCANDATA::RADII(j, 1, 1) = r;
        SCANDATA::SCANSEQ(j, 1, 1, 1) = signal((r * r - kMeniscus * kMeniscus) / 2);
      }
      RUNINFO::NSTART(1, 1) = 6;
      RUNINFO::NCUTOFF(1, 1) = points - 5;
      RUNINFO::RM(1) = kMeniscus;
      RUNINFO::RB(1) = kBase;
      RUNINFO::RRANGE0(1) = kMeniscus + 0.006;
      RUNINFO::RRANGE1(1) = kMeniscus + 0.001 * (points - 5);
      RUNINFO::NWAVELENGTHS(1) = 1;
      DATAXFERCONTROL::XF_DATATYPE = 'A';
      RUNINFO::RUNDESCRIPTION(1) = "fed run";
      return std::string();
    };
  }
  void SetUp() override { saved_ = QuorbinRunSource(); }
  void TearDown() override { QuorbinRunSource() = saved_; }

  QuorbinAnalyzeArgs Args(bool offsetGiven, double offset = 0.0) {
    QuorbinAnalyzeArgs args;
    args.read = 1;
    args.path = "/nowhere/fed.abr";
    args.offsetGiven = offsetGiven ? 1 : 0;
    RUNINFO::YOFFSET(1) = offset;
    args.quadratics = 1;
    args.windowSize = 15;
    args.range = 0.6;
    return args;
  }

 private:
  QuorbinRunReader saved_;
};

}  // namespace QUORBIN
