// KINETICS: the reactions of the model and the controls and counters of the
// reaction kinetics integration.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"

namespace KINETICS {

using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::kMaxReactions;
using brunvel::kMaxSpecies;

// The kinetics controls, handed over by the interface as one block.
struct AKINTYPE {
  int64_t MAXKINTSTEPS;   // largest number of integration steps
  double NRFCHGMIN;
  double NRCHGMIN;
  double KINTACCURACY;    // integration accuracy
  double MINKINTSTEP;     // smallest step
  double KREQUILIBRIUM;
  double EQUILMAXCHG;     // largest change in an equilibration
  double STEPCHGLIMIT;    // limit of the step change
  int32_t STEPSIZEHALVED;
  int32_t NUMSTEPSDOUBLED;
  FixedArray<int32_t, Dim1(2)> INITIALEQUILKINMETH;     // method of the initial equilibration
  FixedArray<int32_t, Dim1(2)> RUNEQUILKINMETH;         // method during a run
  FixedArray<int32_t, Dim1(2)> EQUILIBFITEQUILKINMETH;  // method in an equilibrium fit
};
static_assert(sizeof(AKINTYPE) == 8 * 8 + 4 * 8, "the block layout the interface writes");

inline int32_t NRXNS;                                                  // copied from MODEL
inline FixedArray<int32_t, Dim1(kMaxSpecies), Dim1(kMaxReactions)> STOICH;  // (species, reaction)
inline FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxReactions)> STOICHR8;  // STOICH as reals
inline int32_t NRXNGROUPS;
inline FixedArray<int32_t, Dim1(kMaxReactions)> KINETICMODEL;          // kinetics model of each reaction
inline FixedArray<int32_t, Dim1(kMaxSpecies)> SPECIESSUBSET;           // subset of each species
inline FixedArray<int32_t, Dim1(kMaxReactions)> RXNSUBSET;             // subset of each reaction
inline FixedArray<int32_t, Dim1(5)> KINETICANALYTICMODEL;              // analytic models in use
// The first analytic model is an infinite self-association (the isodesmic
// forms 8, 10 and 12).
inline bool InfiniteSelfAssociationModel() {
  const int32_t model = KINETICANALYTICMODEL(1);
  return model == 8 || model == 10 || model == 12;
}
inline FixedArray<int32_t, Dim1(5)> GROUPMETHSLOT;                     // method-pair element of each group: 1 no closed form, 2 closed form
inline FixedArray<double, Dim1(kMaxReactions)> KF;                     // forward rate constant
inline FixedArray<double, Dim1(kMaxReactions)> KR;                     // reverse rate constant
inline FixedArray<double, Dim1(kMaxReactions)> KEQ;                    // equilibrium constant
inline FixedArray<double, Dim1(kMaxReactions)> KEQMASS;                // KEQ for mass concentrations (g/L)
inline brunvel::Logical NOKINETICS;                                    // no reaction needs kinetics
// The model is an isodesmic self-association (species 1 the monomer, KEQ(1) its constant).
inline brunvel::Logical ISODESMICMODEL;
// The second form of the one-reaction isodesmic closed form (the model's
// analytic choice 8): the self-association's equilibrium and non-ideality come
// from the chain's total concentration. Set by each fit's model set-up.
inline brunvel::Logical ISODESMICTOTAL;
// Copy of developer option 30 (species as isodesmic n-mers) made before each fit.
inline brunvel::Logical ISODESMICSPECIES;
inline double CONCCHGFRACTION;
inline double CONCCHGTOLERANCE;
inline AKINTYPE AKIN;
inline double KINETICSTEPDIVISOR;
inline double KINETICSTEPMULTIPLIER;
inline FixedArray<int32_t, Dim1(3), Dim1(3)> KINTERRORCOUNT;           // integration failures by kind
// The kinetic calculator's time course: its number of points, the start and
// end of its range in percent of EQUILTIME, and the estimated time (s) the
// mixture needs to come to rest, which CONCT finds.
inline int32_t CONCTNPOINTS;
inline float CONCTPC0;
inline float CONCTPC1;
inline double EQUILTIME;

}  // namespace KINETICS
