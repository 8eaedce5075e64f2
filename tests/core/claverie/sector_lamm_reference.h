// An independent solution of the Lamm equation for one ideal species in a
// sector cell, to test the run simulation against: cell-centred finite
// volumes with central fluxes (no numerical diffusion of the sedimentation
// term at first order) and Crank-Nicolson steps after a few damping
// backward-Euler steps at the start. The amount ∫ r·c dr is conserved to
// rounding; grid and step are chosen fine enough that halving them changes
// nothing a test looks at.
#pragma once

#include <vector>

namespace brunvel::testing {

class SectorLammReference {
 public:
  SectorLammReference(int cells, double rm, double rb, double s, double D, double omegaSq, double c0);

  // Advances from the present time to t with steps of at most dt.
  void advanceTo(double t, double dt);

  double amount() const;  // ∫ r·c dr
  const std::vector<double>& radii() const { return centres_; }
  const std::vector<double>& conc() const { return c_; }

 private:
  void step(double dt, double theta);

  double h_, s_, D_, omegaSq_, t_ = 0.0;
  std::vector<double> centres_, faces_, c_;
};

}  // namespace brunvel::testing
