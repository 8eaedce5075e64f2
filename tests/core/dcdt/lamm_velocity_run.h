// A velocity run of known species for the dc/dt tests: the Lamm equation of
// each species solved with Crank-Nicolson steps, sampled as a run's scans.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/lamm/crank_nicolson.h"
#include "tests/core/dcdt/synthetic_run.h"

namespace brunvel::testing {

inline constexpr int32_t kLammRpm = 50000;
inline constexpr double kLammMeniscus = 6.0, kLammBase = 7.2;

inline double Omega2(int32_t rpm) { return std::pow(2 * 3.141592653589793 * rpm / 60, 2); }

struct LammSpecies {
  double s, d, c0;  // s, cm^2/s, loading concentration
};

// The Lamm equation of one species from a uniform start, solved with
// Crank-Nicolson steps on a fine uniform grid: profiles at the given times.
inline std::vector<std::vector<double>> LammProfiles(const LammSpecies& sp, const std::vector<double>& times,
                                                     int32_t intervals) {
  const double h = (kLammBase - kLammMeniscus) / intervals, omega2 = Omega2(kLammRpm);
  std::vector<double> c(static_cast<size_t>(intervals) + 1, sp.c0), next(c.size());
  std::vector<std::vector<double>> profiles;
  double t = 0;
  for (double until : times) {
    while (t < until - 1e-9) {
      const double dt = std::min(t < 200 ? 0.25 : 1.0, until - t);
      int32_t status = 0;
      CLAVSIM_LAMMSOLNS::CLAVSIM_CNUNIFORMSTEP(intervals, c.data(), t, dt, h, sp.s, sp.d, omega2, kLammMeniscus,
                                               kLammBase, next.data(), status);
      EXPECT_EQ(status, 0);
      c.swap(next);
      t += dt;
    }
    profiles.push_back(c);
  }
  return profiles;
}

// A run of one speed in the cell of these runs, without scans, on `columns`
// wavelength columns (2300, 2400, ... in tenths of nm).
inline SyntheticRun LammCellRun(int32_t columns) {
  SyntheticRun run;
  run.columns = columns;
  run.wavelengths.clear();
  run.dcdtColumns.clear();
  for (int32_t c = 0; c < columns; ++c) {
    run.wavelengths.push_back(2300 + 100 * c);
    run.dcdtColumns.push_back(c);
  }
  run.header.nSpeeds = 1;
  run.header.meniscus[0] = static_cast<float>(kLammMeniscus);
  run.header.base[0] = static_cast<float>(kLammBase);
  return run;
}

// A velocity run of the species, scans at the given times, each with points
// every 0.002 cm from the meniscus to the base, on `columns` wavelength
// columns (column c scaled by c + 1).
inline SyntheticRun VelocityRun(const std::vector<LammSpecies>& species, const std::vector<double>& times,
                                int32_t columns = 1) {
  SyntheticRun run = LammCellRun(columns);
  run.header.speedRpm = kLammRpm;
  const int32_t intervals = 2400, points = 600;
  std::vector<double> total(times.size() * (intervals + 1), 0.0);
  for (const LammSpecies& sp : species) {
    const auto profiles = LammProfiles(sp, times, intervals);
    for (size_t k = 0; k < times.size(); ++k)
      for (int32_t i = 0; i <= intervals; ++i) total[k * (intervals + 1) + i] += profiles[k][static_cast<size_t>(i)];
  }
  for (size_t k = 0; k < times.size(); ++k) {
    SyntheticScan scan;
    scan.values.rpm = kLammRpm;
    scan.values.omegaSqT = Omega2(kLammRpm) * times[k];
    scan.values.scanNumber = static_cast<int32_t>(k) + 1;
    scan.values.temperature = 20;
    scan.r.resize(static_cast<size_t>(columns));
    scan.y.resize(scan.r.size());
    scan.w.resize(scan.r.size());
    for (int32_t c = 0; c < columns; ++c)
      for (int32_t p = 0; p <= points; ++p) {
        const double r = kLammMeniscus + (kLammBase - kLammMeniscus) * p / points;
        const double x = (r - kLammMeniscus) / (kLammBase - kLammMeniscus) * intervals;
        const int32_t i = std::min(static_cast<int32_t>(x), intervals - 1);
        const double f = x - i;
        const double v = total[k * (intervals + 1) + i] * (1 - f) + total[k * (intervals + 1) + i + 1] * f;
        scan.r[static_cast<size_t>(c)].push_back(static_cast<float>(r));
        scan.y[static_cast<size_t>(c)].push_back(static_cast<float>(v * (c + 1)));
        scan.w[static_cast<size_t>(c)].push_back(1.0f);
      }
    run.scans.push_back(scan);
  }
  return run;
}

inline std::vector<double> EvenTimes(int32_t n, double first, double step) {
  std::vector<double> times;
  for (int32_t k = 0; k < n; ++k) times.push_back(first + step * k);
  return times;
}

}  // namespace brunvel::testing
