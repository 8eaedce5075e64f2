// KINETICS: the reactions of the model and the controls and counters of the
// reaction kinetics integration.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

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

struct KineticsRecords {
  int32_t NRXNS;                                                  // copied from MODEL
  FixedArray<int32_t, Dim1(kMaxSpecies), Dim1(kMaxReactions)> STOICH;  // (species, reaction)
  FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxReactions)> STOICHR8;  // STOICH as reals
  int32_t NRXNGROUPS;
  FixedArray<int32_t, Dim1(kMaxReactions)> KINETICMODEL;          // kinetics model of each reaction
  FixedArray<int32_t, Dim1(kMaxSpecies)> SPECIESSUBSET;           // subset of each species
  FixedArray<int32_t, Dim1(kMaxReactions)> RXNSUBSET;             // subset of each reaction
  FixedArray<int32_t, Dim1(5)> KINETICANALYTICMODEL;              // analytic models in use
  FixedArray<int32_t, Dim1(5)> GROUPMETHSLOT;                     // method-pair element of each group: 1 no closed form, 2 closed form
  FixedArray<double, Dim1(kMaxReactions)> KF;                     // forward rate constant
  FixedArray<double, Dim1(kMaxReactions)> KR;                     // reverse rate constant
  FixedArray<double, Dim1(kMaxReactions)> KEQ;                    // equilibrium constant
  FixedArray<double, Dim1(kMaxReactions)> KEQMASS;                // KEQ for mass concentrations (g/L)
  brunvel::Logical NOKINETICS;                                    // no reaction needs kinetics
  // The model is an isodesmic self-association (species 1 the monomer, KEQ(1) its constant).
  brunvel::Logical ISODESMICMODEL;
  // The second form of the one-reaction isodesmic closed form (the model's
  // analytic choice 8): the self-association's equilibrium and non-ideality come
  // from the chain's total concentration. Set by each fit's model set-up.
  brunvel::Logical ISODESMICTOTAL;
  // Copy of developer option 30 (species as isodesmic n-mers) made before each fit.
  brunvel::Logical ISODESMICSPECIES;
  double CONCCHGFRACTION;
  double CONCCHGTOLERANCE;
  AKINTYPE AKIN;
  double KINETICSTEPDIVISOR;
  double KINETICSTEPMULTIPLIER;
  FixedArray<int32_t, Dim1(3), Dim1(3)> KINTERRORCOUNT;           // integration failures by kind
  // The kinetic calculator's time course: its number of points, the start and
  // end of its range in percent of EQUILTIME, and the estimated time (s) the
  // mixture needs to come to rest, which CONCT finds.
  int32_t CONCTNPOINTS;
  float CONCTPC0;
  float CONCTPC1;
  double EQUILTIME;
};
inline constinit KineticsRecords theKineticsRecords{};
inline const bool theKineticsRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theKineticsRecords); });
// The module's names, each a field of theKineticsRecords.
inline auto& NRXNS = theKineticsRecords.NRXNS;
inline auto& STOICH = theKineticsRecords.STOICH;
inline auto& STOICHR8 = theKineticsRecords.STOICHR8;
inline auto& NRXNGROUPS = theKineticsRecords.NRXNGROUPS;
inline auto& KINETICMODEL = theKineticsRecords.KINETICMODEL;
inline auto& SPECIESSUBSET = theKineticsRecords.SPECIESSUBSET;
inline auto& RXNSUBSET = theKineticsRecords.RXNSUBSET;
inline auto& KINETICANALYTICMODEL = theKineticsRecords.KINETICANALYTICMODEL;
inline auto& GROUPMETHSLOT = theKineticsRecords.GROUPMETHSLOT;
inline auto& KF = theKineticsRecords.KF;
inline auto& KR = theKineticsRecords.KR;
inline auto& KEQ = theKineticsRecords.KEQ;
inline auto& KEQMASS = theKineticsRecords.KEQMASS;
inline auto& NOKINETICS = theKineticsRecords.NOKINETICS;
inline auto& ISODESMICMODEL = theKineticsRecords.ISODESMICMODEL;
inline auto& ISODESMICTOTAL = theKineticsRecords.ISODESMICTOTAL;
inline auto& ISODESMICSPECIES = theKineticsRecords.ISODESMICSPECIES;
inline auto& CONCCHGFRACTION = theKineticsRecords.CONCCHGFRACTION;
inline auto& CONCCHGTOLERANCE = theKineticsRecords.CONCCHGTOLERANCE;
inline auto& AKIN = theKineticsRecords.AKIN;
inline auto& KINETICSTEPDIVISOR = theKineticsRecords.KINETICSTEPDIVISOR;
inline auto& KINETICSTEPMULTIPLIER = theKineticsRecords.KINETICSTEPMULTIPLIER;
inline auto& KINTERRORCOUNT = theKineticsRecords.KINTERRORCOUNT;
inline auto& CONCTNPOINTS = theKineticsRecords.CONCTNPOINTS;
inline auto& CONCTPC0 = theKineticsRecords.CONCTPC0;
inline auto& CONCTPC1 = theKineticsRecords.CONCTPC1;
inline auto& EQUILTIME = theKineticsRecords.EQUILTIME;

// The first analytic model is an infinite self-association (the isodesmic
// forms 8, 10 and 12).
inline bool InfiniteSelfAssociationModel() {
  const int32_t model = KINETICANALYTICMODEL(1);
  return model == 8 || model == 10 || model == 12;
}

}  // namespace KINETICS
