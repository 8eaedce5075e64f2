// SELFASSOCINFO: the model's infinite self-associations (at most two, n-mers
// 1..1000) and their n-mer concentrations and coefficients in each run.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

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

struct SelfAssociationRecords {
  int32_t NSELFASSN;                                    // self-associations of the model
  PerAssociation<int32_t> SELFASSNRXN;                  // reaction of each
  PerAssociation<int32_t> SELFASSNSPECIES;              // monomer species of each
  FixedArray<int32_t, Dim1(kMaxSpecies)> SPECIESSELFASSN;  // self-association a species belongs to
  PerAssociation<int32_t> SELFASSNNCONS;                // constituent species of each
  FixedArray<int32_t, Dim1(kMaxSpecies), Dim1(kMaxSelfAssociations)> SELFASSNCONS;
  // Coefficients 0..3 of the n-mer sedimentation relation of each.
  PerAssociation<double> SEDA0, SEDA1, SEDA2, SEDA3;
  PerAssociation<int32_t> MAXNMERS;                     // largest n-mer
  PerAssociation<int32_t> SIGNMERS;                     // n-mers carried in the calculation
  PerAssociation<int32_t> POLYMETH;                     // method of each
  PerAssociation<double> EPSNMER;                       // tolerance that cuts the n-mer series
  PerNmer CONCNMER;                                     // (n-mer, association, run)
  PerAssociationAndRun CONCTOTALNMER;                   // total of each association in each run
  PerAssociationAndRun CONCTOTALNMERIN;
  PerNmer SNMER;                                        // sedimentation coefficient of each n-mer
  PerAssociationAndRun SMONOMER;                        // of the monomer
  PerNmer DNMER;                                        // diffusion coefficient of each n-mer
  PerAssociationAndRun DMONOMER;                        // of the monomer
  PerAssociationAndRun SWEIGHTED, DWEIGHTED;            // weight averages
  FixedArray<double, Dim1(kMaxSpecies)> THETA;          // per species, for the species set-up
  FixedArray<double, Dim1(kMaxNmers), Dim1(kMaxSelfAssociations)> KRATIO;  // successive constant ratios
};
inline constinit SelfAssociationRecords theSelfAssociationRecords{};
inline const bool theSelfAssociationRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theSelfAssociationRecords); });
// The module's names, each a field of theSelfAssociationRecords.
inline auto& NSELFASSN = theSelfAssociationRecords.NSELFASSN;
inline auto& SELFASSNRXN = theSelfAssociationRecords.SELFASSNRXN;
inline auto& SELFASSNSPECIES = theSelfAssociationRecords.SELFASSNSPECIES;
inline auto& SPECIESSELFASSN = theSelfAssociationRecords.SPECIESSELFASSN;
inline auto& SELFASSNNCONS = theSelfAssociationRecords.SELFASSNNCONS;
inline auto& SELFASSNCONS = theSelfAssociationRecords.SELFASSNCONS;
inline auto& SEDA0 = theSelfAssociationRecords.SEDA0;
inline auto& SEDA1 = theSelfAssociationRecords.SEDA1;
inline auto& SEDA2 = theSelfAssociationRecords.SEDA2;
inline auto& SEDA3 = theSelfAssociationRecords.SEDA3;
inline auto& MAXNMERS = theSelfAssociationRecords.MAXNMERS;
inline auto& SIGNMERS = theSelfAssociationRecords.SIGNMERS;
inline auto& POLYMETH = theSelfAssociationRecords.POLYMETH;
inline auto& EPSNMER = theSelfAssociationRecords.EPSNMER;
inline auto& CONCNMER = theSelfAssociationRecords.CONCNMER;
inline auto& CONCTOTALNMER = theSelfAssociationRecords.CONCTOTALNMER;
inline auto& CONCTOTALNMERIN = theSelfAssociationRecords.CONCTOTALNMERIN;
inline auto& SNMER = theSelfAssociationRecords.SNMER;
inline auto& SMONOMER = theSelfAssociationRecords.SMONOMER;
inline auto& DNMER = theSelfAssociationRecords.DNMER;
inline auto& DMONOMER = theSelfAssociationRecords.DMONOMER;
inline auto& SWEIGHTED = theSelfAssociationRecords.SWEIGHTED;
inline auto& DWEIGHTED = theSelfAssociationRecords.DWEIGHTED;
inline auto& THETA = theSelfAssociationRecords.THETA;
inline auto& KRATIO = theSelfAssociationRecords.KRATIO;

}  // namespace SELFASSOCINFO
