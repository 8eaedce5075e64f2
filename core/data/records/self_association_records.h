// SELFASSOCINFO: the model's infinite self-associations (at most two, n-mers
// 1..1000) and their n-mer concentrations and coefficients in each run.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"

namespace SELFASSOCINFO {

using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::kMaxNmers;
using brunvel::kMaxRuns;
using brunvel::kMaxSelfAssociations;
using brunvel::kMaxSpecies;

template <class T>
using PerAssociation = FixedArray<T, Dim1(kMaxSelfAssociations)>;
using PerAssociationAndRun = FixedArray<double, Dim1(kMaxSelfAssociations), Dim1(kMaxRuns)>;
using PerNmer = FixedArray<double, Dim1(kMaxNmers), Dim1(kMaxSelfAssociations), Dim1(kMaxRuns)>;

inline int32_t NSELFASSN;                                    // self-associations of the model
inline PerAssociation<int32_t> SELFASSNRXN;                  // reaction of each
inline PerAssociation<int32_t> SELFASSNSPECIES;              // monomer species of each
inline FixedArray<int32_t, Dim1(kMaxSpecies)> SPECIESSELFASSN;  // self-association a species belongs to
inline PerAssociation<int32_t> SELFASSNNCONS;                // constituent species of each
inline FixedArray<int32_t, Dim1(kMaxSpecies), Dim1(kMaxSelfAssociations)> SELFASSNCONS;
// Coefficients 0..3 of the n-mer sedimentation relation of each.
inline PerAssociation<double> SEDA0, SEDA1, SEDA2, SEDA3;
inline PerAssociation<int32_t> MAXNMERS;                     // largest n-mer
inline PerAssociation<int32_t> SIGNMERS;                     // n-mers carried in the calculation
inline PerAssociation<int32_t> POLYMETH;                     // method of each
inline PerAssociation<double> EPSNMER;                       // tolerance that cuts the n-mer series
inline PerNmer CONCNMER;                                     // (n-mer, association, run)
inline PerAssociationAndRun CONCTOTALNMER;                   // total of each association in each run
inline PerAssociationAndRun CONCTOTALNMERIN;
inline PerNmer SNMER;                                        // sedimentation coefficient of each n-mer
inline PerAssociationAndRun SMONOMER;                        // of the monomer
inline PerNmer DNMER;                                        // diffusion coefficient of each n-mer
inline PerAssociationAndRun DMONOMER;                        // of the monomer
inline PerAssociationAndRun SWEIGHTED, DWEIGHTED;            // weight averages
inline FixedArray<double, Dim1(kMaxSpecies)> THETA;          // per species, for the species set-up
inline FixedArray<double, Dim1(kMaxNmers), Dim1(kMaxSelfAssociations)> KRATIO;  // successive constant ratios

}  // namespace SELFASSOCINFO
