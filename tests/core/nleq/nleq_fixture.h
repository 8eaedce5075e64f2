// A caller of NLEQSOLVE for tests: arrays sized for n, settings as the
// equilibrium callers give them unless a test changes them, and a trace unit.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/services/unit_table.h"
#include "core/nleq/nleq_solve.h"
#include "core/nleq/nleq_trace.h"

namespace NLEQ::testing {

struct NleqCall {
  explicit NleqCall(int32_t size) : n(size), x0(size), scales(size, 1.0), xp(size), fp(size), gp(size) {
    work.resize(static_cast<size_t>(size) * (2 * size + 9));
    lwork = static_cast<int32_t>(work.size());
    rcdwrk.resize(3 * static_cast<size_t>(size));
    icdwrk.resize(size);
    qrwork.resize(1000);
  }

  void Solve(const NleqResidual& residual, const NleqJacobian& jacobian = {}) {
    NLEQSOLVE(x0.data(), n, scales.data(), itnlim, jacflg, xtol, ftol, btol, method, global, scalingMode, stepmax,
              delta, sigma, work.data(), lwork, rcdwrk.data(), icdwrk.data(), qrwork.data(), qrwsiz, jacobian, residual,
              outopt, xp.data(), fp.data(), gp.data(), njcnt, nfcnt, termcd, iter);
  }

  int32_t n;
  std::vector<double> x0, scales, xp, fp, gp;
  int32_t itnlim = 500, jacflg = 1;
  double xtol = 1e-12, ftol = 1e-12, btol = -1.0;
  int32_t method = 0, global = 2, scalingMode = 1;
  double stepmax = -1.0, delta = -1.0, sigma = -1.0;
  std::vector<double> work, rcdwrk, qrwork;
  std::vector<int32_t> icdwrk;
  int32_t lwork = 0, qrwsiz = 1000;
  int32_t outopt[2] = {0, 0};
  int32_t njcnt = -1, nfcnt = -1, termcd = -99, iter = -1;
};

// Captures the solver's trace on a unit for the lifetime of the object.
class TraceCapture {
 public:
  explicit TraceCapture(const std::string& name) : path_(::testing::TempDir() + name) {
    UNITTABLE::UNIT_OPEN(kUnit, path_, "solver trace");
    NLEQTRACEUNIT = kUnit;
  }
  ~TraceCapture() {
    NLEQTRACEUNIT = 0;
    UNITTABLE::UNIT_CLOSE(kUnit);
  }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  std::vector<std::string> Lines() {
    UNITTABLE::UNIT_CLOSE(kUnit);
    NLEQTRACEUNIT = 0;
    std::ifstream in(path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  static constexpr int32_t kUnit = 47;

 private:
  std::string path_;
};

// Rosenbrock pair: f = (10(x2 − x1²), 1 − x1), root (1, 1).
inline void Rosenbrock(double* x, double* f, int32_t, int32_t) {
  f[0] = 10.0 * (x[1] - x[0] * x[0]);
  f[1] = 1.0 - x[0];
}

}  // namespace NLEQ::testing
