// The quantities of one objective evaluation that no older record declares:
// what the species step derives for the simulators (frictional ratio, RT over
// buoyant mass, equation-made extinction coefficients), the values of the
// model's equations, the solvent density profile of each run, the
// species-quantity code, the synthetic-boundary fractions of the current
// point and the evaluation's date and time texts for the log.
// Written on the fit thread before the parallel loop over runs (the density
// profile by the thread simulating its run); only read inside the loop.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace COMMON_SPECIES {

using brunvel::Dim1;
using brunvel::FixedArray;

struct SpeciesEvaluationRecords {
  FixedArray<double, Dim1(brunvel::kMaxSpecies)> FRICT;  // frictional ratio f/f0
  // R·T / (M · density increment) of each species in each run, D/s in cm²/s².
  FixedArray<double, Dim1(brunvel::kMaxSpecies), Dim1(brunvel::kMaxRuns)> DOVERS;
};
inline constinit SpeciesEvaluationRecords theSpeciesEvaluationRecords{};
inline const bool theSpeciesEvaluationRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theSpeciesEvaluationRecords); });
// The module's names, each a field of theSpeciesEvaluationRecords.
inline auto& FRICT = theSpeciesEvaluationRecords.FRICT;
inline auto& DOVERS = theSpeciesEvaluationRecords.DOVERS;

}  // namespace COMMON_SPECIES

namespace FITINFO {

inline constexpr int32_t kMaxEvaluatedEquations = 999;

struct EquationEvaluationRecords {
  // Which three of M, s, density increment, D and f/f0 are given (bits 1, 2, 4,
  // 8, 16); the other two are computed. Set by the model report's parameter check.
  int32_t MOLPARSETCODE;
  // Equations evaluated for the latest run prepared, and the value of each.
  int32_t NEQNEVAL;
  brunvel::FixedArray<double, brunvel::Dim1(kMaxEvaluatedEquations)> EQNVALUE;
  // Start of the current evaluation: "yyyy-mm-dd" and "hh:mm:ss.mmm".
  brunvel::FixedText<10> EVALUATIONDATE;
  brunvel::FixedText<12> EVALUATIONTIME;
};
inline constinit EquationEvaluationRecords theEquationEvaluationRecords{};
inline const bool theEquationEvaluationRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theEquationEvaluationRecords); });
// The module's names, each a field of theEquationEvaluationRecords.
inline auto& MOLPARSETCODE = theEquationEvaluationRecords.MOLPARSETCODE;
inline auto& NEQNEVAL = theEquationEvaluationRecords.NEQNEVAL;
inline auto& EQNVALUE = theEquationEvaluationRecords.EQNVALUE;
inline auto& EVALUATIONDATE = theEquationEvaluationRecords.EVALUATIONDATE;
inline auto& EVALUATIONTIME = theEquationEvaluationRecords.EVALUATIONTIME;

}  // namespace FITINFO

namespace RUNINFO {

struct SyntheticBoundaryFractionRecords {
  // Synthetic-boundary fraction of each component in each run at the current
  // point (component, run); the control data's own values stay in SYNBNDYFRAC.
  brunvel::FixedArray<double, brunvel::Dim1(brunvel::kMaxComponents), brunvel::Dim1(brunvel::kMaxRuns)>
      SBFRACTION;
};
inline constinit SyntheticBoundaryFractionRecords theSyntheticBoundaryFractionRecords{};
inline const bool theSyntheticBoundaryFractionRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theSyntheticBoundaryFractionRecords); });
// The module's names, each a field of theSyntheticBoundaryFractionRecords.
inline auto& SBFRACTION = theSyntheticBoundaryFractionRecords.SBFRACTION;

}  // namespace RUNINFO

namespace OBJECTIVE {

struct CompressibilityProfileRecords {
  // Solvent density at each grid point of each run (point, run), g/cm³;
  // allocated for each evaluation.
  brunvel::AllocatableArray<double, 2> COMPRESSPROFILE;
};
inline constinit CompressibilityProfileRecords theCompressibilityProfileRecords{};
inline const bool theCompressibilityProfileRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theCompressibilityProfileRecords); });
// The module's names, each a field of theCompressibilityProfileRecords.
inline auto& COMPRESSPROFILE = theCompressibilityProfileRecords.COMPRESSPROFILE;

}  // namespace OBJECTIVE
