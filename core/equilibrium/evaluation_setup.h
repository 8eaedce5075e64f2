// The set-up that every equilibrium run of one objective evaluation shares,
// run once before the runs are simulated in parallel.
#pragma once

#include <cstdint>

namespace EQUILIBRIUMRUNSIMULATE {

// Writes the molar non-ideality coefficients of the point solve (BMTERM,
// CMTERM, BMCROSSTERM when the pair matrix is used, VOLFRACMOLAR), the caps
// of ln γ from the "Max D/Do" limits (LNGAMMALIMITON, LNGAMMALIMIT), the
// meniscus switch USEUPSILON (off under developer option 33), the monomer's
// own content CONREAL(1, 1) = 1 of a model with one self-association, and,
// when the model has a self-association, sizes the isodesmic work arrays for
// nPoints points (the largest run) of nRuns runs.
void EQRUNSIM_EVALUATIONSETUP(const int32_t& nPoints, const int32_t& nRuns);

}  // namespace EQUILIBRIUMRUNSIMULATE
