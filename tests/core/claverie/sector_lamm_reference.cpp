#include "tests/core/claverie/sector_lamm_reference.h"

#include <algorithm>

namespace brunvel::testing {

SectorLammReference::SectorLammReference(int cells, double rm, double rb, double s, double D, double omegaSq, double c0)
    : h_((rb - rm) / cells), s_(s), D_(D), omegaSq_(omegaSq), c_(static_cast<size_t>(cells), c0) {
  for (int i = 0; i < cells; ++i) centres_.push_back(rm + (i + 0.5) * h_);
  for (int i = 0; i <= cells; ++i) faces_.push_back(rm + i * h_);
}

// Cell i holds r_i·h·c_i; the flux r·(−D·∂c/∂r + s·ω²·r·c) through an inner
// face is taken centrally, none passes the meniscus or the base. The step is
// (M − θ·dt·L)·c_new = (M + (1 − θ)·dt·L)·c_old.
void SectorLammReference::step(double dt, double theta) {
  const size_t n = c_.size();
  std::vector<double> lower(n, 0.0), diag(n, 0.0), upper(n, 0.0);
  for (size_t f = 1; f < n; ++f) {
    const double r = faces_[f];
    const double fromLeft = r * (D_ / h_ + s_ * omegaSq_ * r / 2.0);
    const double fromRight = r * (-D_ / h_ + s_ * omegaSq_ * r / 2.0);
    diag[f - 1] -= fromLeft;
    upper[f - 1] -= fromRight;
    lower[f] += fromLeft;
    diag[f] += fromRight;
  }
  std::vector<double> a(n), b(n), c(n), rhs(n);
  for (size_t i = 0; i < n; ++i) {
    const double mass = centres_[i] * h_;
    double Lc = diag[i] * c_[i];
    if (i > 0) Lc += lower[i] * c_[i - 1];
    if (i + 1 < n) Lc += upper[i] * c_[i + 1];
    rhs[i] = mass * c_[i] + (1.0 - theta) * dt * Lc;
    a[i] = -theta * dt * lower[i];
    b[i] = mass - theta * dt * diag[i];
    c[i] = -theta * dt * upper[i];
  }
  for (size_t i = 1; i < n; ++i) {
    const double q = a[i] / b[i - 1];
    b[i] -= q * c[i - 1];
    rhs[i] -= q * rhs[i - 1];
  }
  c_[n - 1] = rhs[n - 1] / b[n - 1];
  for (size_t i = n - 1; i-- > 0;) c_[i] = (rhs[i] - c[i] * c_[i + 1]) / b[i];
}

void SectorLammReference::advanceTo(double t, double dt) {
  // The loaded cell starts with a flux jump at the meniscus: damped steps
  // first, so that Crank-Nicolson does not carry its oscillation along.
  constexpr int kStartSteps = 20;
  constexpr double kStartStep = 0.005;
  if (t_ == 0.0) {
    for (int k = 0; k < kStartSteps; ++k) step(kStartStep, 1.0);
    t_ = kStartSteps * kStartStep;
  }
  while (t_ < t) {
    const double d = std::min(dt, t - t_);
    step(d, 0.5);
    t_ = d == t - t_ ? t : t_ + d;
  }
}

double SectorLammReference::amount() const {
  double total = 0.0;
  for (size_t i = 0; i < c_.size(); ++i) total += centres_[i] * h_ * c_[i];
  return total;
}

}  // namespace brunvel::testing
