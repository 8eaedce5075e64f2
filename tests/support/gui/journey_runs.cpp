// The instrument runs journeys preprocess.
#include "tests/support/gui/journey_runs.h"

namespace brunvel::testing {

// Fills in run descriptions for the scan writer: each scan's time comes from its index, and the
// boundary or gradient given becomes the absorbance the run draws.
InstrumentAbsorbanceRun LysozymeVelocityRun(const MovingBoundary& boundary, int cell) {
  InstrumentAbsorbanceRun run;
  run.description = "Lysozyme velocity";
  run.cell = cell;
  // k runs from 0 to 11, so the last scan is at 900 + 240 * 11 = 3540 s.
  for (int k = 0; k < 12; ++k) run.times.push_back(900 + 240 * k);
  run.absorbance = boundary;
  return run;
}

InstrumentAbsorbanceRun EquilibriumRun(const EquilibriumGradient& gradient, const std::string& description, int scans) {
  InstrumentAbsorbanceRun run;
  run.description = description;
  // Taken from the gradient, so that the run and the curve it draws agree on the speed.
  run.rpm = gradient.rpm;
  run.firstRadius = 6.80;
  run.lastRadius = 7.25;
  for (int k = 0; k < scans; ++k) run.times.push_back(72000 + 7200 * k);
  run.absorbance = gradient;
  return run;
}

}  // namespace brunvel::testing
