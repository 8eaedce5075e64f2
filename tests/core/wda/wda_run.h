// A synthetic velocity run handed to the WDA as the dc/dt screen hands it
// over: the signal of every scan at every radial point (cAvg), the scans'
// omega^2 t, the scan counts and the speed groups.
#pragma once

#include <omp.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/dcdt/dcdt_arrays.h"
#include "core/wda/wda_driver.h"
#include "core/wda/wda_settings.h"

namespace brunvel::testing {

inline constexpr double kPi = 3.14159265358979323846;

// omega^2 of a rotor speed in rpm.
inline double OmegaSquared(double rpm) { return std::pow(2 * kPi * rpm / 60, 2); }

// One ideal species in the Faxen approximation: the plateau thins by radial
// dilution exp(-2 omega^2 s t) and the boundary at reference x exp(omega^2 s
// t) is spread by diffusion over sqrt(D t). For flotation (s < 0) the
// reference is the cell base and the species clears the base side.
inline double FaxenSignal(double r, double omegaSqT, double omegaSq, double s, double d, double c0, double reference) {
  const double t = omegaSqT / omegaSq;
  const double boundary = reference * std::exp(omegaSqT * s);
  const double width = 2 * std::sqrt(d * t);
  const double side = s >= 0 ? (boundary - r) / width : (r - boundary) / width;
  return c0 * std::exp(-2 * omegaSqT * s) * 0.5 * std::erfc(side);
}

struct WdaRun {
  std::vector<int32_t> scansAtSpeed;   // scans of each speed group
  std::vector<double> menisci, bases;  // per speed, cm
  std::vector<double> omegaSqT;        // per scan
  std::vector<double> radii;           // per radial point, cm (negative: skipped)
  int32_t nWL = 1;
  // Signal of scan i (1-based) at radius r for wavelength w.
  std::function<double(int32_t i, double r, int32_t w)> signal;

  // Stores the run in the dc/dt arrays and the WDA settings.
  void Load() const {
    const auto nScansRun = static_cast<int32_t>(omegaSqT.size());
    const auto nRadial = static_cast<int32_t>(radii.size());
    DCDT::nRadialPoints = nRadial;
    int32_t* counts = nullptr;
    NScansAllocate(nRadial, counts);
    for (int32_t j = 0; j < nRadial; ++j) counts[j] = nScansRun;
    int32_t* perSpeed = nullptr;
    NScansAtSpeedAllocate(static_cast<int32_t>(scansAtSpeed.size()), perSpeed);
    for (size_t k = 0; k < scansAtSpeed.size(); ++k) perSpeed[k] = scansAtSpeed[k];
    double* omSqT = nullptr;
    OmSqTAllocate(nScansRun, omSqT);
    OmSqTSet(nScansRun, omegaSqT.data());
    CAvgAllocate(nScansRun, nRadial, nWL);
    for (int32_t w = 1; w <= nWL; ++w)
      for (int32_t j = 1; j <= nRadial; ++j)
        for (int32_t i = 1; i <= nScansRun; ++i)
          DCDT::cAvg(i, j, w) =
              radii[static_cast<size_t>(j - 1)] < 0 ? 0 : signal(i, radii[static_cast<size_t>(j - 1)], w);
    WDA_ANALYSIS::nSpeeds = static_cast<int32_t>(scansAtSpeed.size());
    for (int32_t j = 1; j <= nRadial; ++j) WDA_ANALYSIS::radialPoints(j) = radii[static_cast<size_t>(j - 1)];
  }

  // Runs the WDA on the given number of threads (0: the default team).
  void Analyse(int threads = 0) const {
    WDA_ANALYSIS::RadiusOfSpeed meniscus, base;
    for (size_t k = 0; k < menisci.size(); ++k) meniscus(static_cast<int32_t>(k + 1)) = menisci[k];
    for (size_t k = 0; k < bases.size(); ++k) base(static_cast<int32_t>(k + 1)) = bases[k];
    std::vector<int16_t> numbers(omegaSqT.size());
    for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<int16_t>(i + 1);
    const int before = omp_get_max_threads();
    if (threads > 0) omp_set_num_threads(threads);
    DCDT_WIDEDISTRIBUTION(nWL, meniscus, base, numbers.data());
    omp_set_num_threads(before);
  }
};

// The WDA settings as the dc/dt screen sets them by default.
inline void WdaSettingsReset() {
  using namespace WDA_ANALYSIS;
  sCorr = 1;
  flotation = false;
  speedChangeSplit = false;
  nPlateauIterations = 1;
  smoothPct = 2;
  nPasses = 3;
  wdaSemUnsmoothed = true;
  wdaDumpFlags = 0;
  wdaDumpWavelength = 0;
  wdaDumpRadius = 0;
  wdaDumpSelectedOnly = false;
  wdaRadiusSelected = {};
  radialPoints = {};
  rpmOfSpeed = {};
  nSpeeds = 0;
}

}  // namespace brunvel::testing
