// The kinetic calculator's concentration time course at one point: an
// estimate of the time the mixture needs to come to rest, a logarithmic time
// grid up to a share of it, the course along the grid for the interface's
// plot, and the course's table, final constants, constraints and rates in
// the equilibration report.
#pragma once

#include <cstdint>

namespace EQUILIBRATEMODULE {

// Time course of the loading mixture CONCINIT(·, iRun) over nPoints times:
// 0, 1e-5 s, then growing by a constant factor up to pc1 percent of the
// EQUILTIME it finds (pc0 only appears in the entry trace). Requires the
// report open on unit 2 with its column header written, CONCUNITFACTOR and
// the conservation table set; closes unit 2. KINETICANALYTICMODEL is as on
// entry when it returns, on every path. The caller holds
// CalculatorDataMutex().
//
// EQUILTIME: after a first 1 s step (equilibrium forms promoted), steps that
// double in length run until one changes nothing (relative 1e-8); when the
// groups ended at equilibrium, single kinetic steps from the loading state,
// halved from ten days, find the shortest that still lands on that state.
// Both searches are bounded: 100 doublings, a step above 1e20 s or a
// non-finite concentration end the first (EQUILTIME = time elapsed); a step
// below 1e-9 s ends the second (EQUILTIME = that step). The grid ends at 2e-5
// s at least and the course has two points at least.
void CONCT(const int32_t& iRun, const int32_t& nPoints, const float& pc0, const float& pc1);

// The interface's request for another range of the calculator's course: the
// range becomes the calculator's setting (CONCTNPOINTS, CONCTPC0, CONCTPC1)
// for its later runs, the report is written again and CONCT runs for run 1.
// Refused at once (false) while a calculation holds the calculator data.
bool CONCTRANGEREQUEST(int32_t nPoints, float pc0, float pc1);

}  // namespace EQUILIBRATEMODULE
