// Concentration profile files of a simulated scan (CONCPROFILEWRITE): the
// concentration of every species against radius, with a total and one
// column per n-mer for each indefinite self-association.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// The file's text for run `run` at time t (negative: an equilibrium profile).
std::string ConcProfileText(bool velocity, int32_t run, double time);

// The monomer concentration c1 of an indefinite self-association with
// constant K whose n-mers 1..maxNmers hold the total Σ n·K^(n−1)·c1^n; the
// total itself when it is not positive or K is not.
double SelfAssociationMonomer(double total, double K, int32_t maxNmers);

}  // namespace brunvel

// Writes OUTPUTSTEM + "_" + five-digit scan + ".TXT" beside the simulated
// files: rows of the run's grid (every FREQ-th point from R0 to R1 of the
// conc(r) output; an R1 of NO_VALUE is the grid's end) with CM of each plain species in the conc(r) unit, then
// each self-association's total and n-mer columns. velocityFlag 1: CM of the
// self-associating species is its total; 0 (equilibrium): its monomer, and the
// constant is KEQ of the association's own reaction.
void CONCPROFILEWRITE(const int32_t& velocityFlag, const int32_t& run, const int32_t& scan, const double& time);
