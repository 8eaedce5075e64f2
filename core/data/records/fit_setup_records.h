// The words of a fit's set-up that FITLOGWRITE fills from the hand-over block
// and no older record declares: the log and copy switches, the
// Levenberg-Marquardt controls, the description, the log-transform flags of the
// parameter table and the calculators' initial concentrations. Written on the
// fit thread before the fit's parallel work; read by the fit.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace FITINFO {

struct FitSetupRecords {
  brunvel::Logical XMLLOG;            // write the XML fit log (unit 5)
  brunvel::Logical CONTROLFILECOPY;   // a numbered copy of the control file is written
  // ftol, xtol, gtol, epsfcn and factor of the Levenberg-Marquardt minimiser.
  double LMFTOL, LMXTOL, LMGTOL, LMEPSFCN, LMFACTOR;
  int32_t LMMODE;                     // its mode
  int32_t LMNPRINT;                   // its nprint, always 0
  brunvel::FixedText<80> FITDESCRIPTION;
};
inline constinit FitSetupRecords theFitSetupRecords{};
inline const bool theFitSetupRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theFitSetupRecords); });
// The module's names, each a field of theFitSetupRecords.
inline auto& XMLLOG = theFitSetupRecords.XMLLOG;
inline auto& CONTROLFILECOPY = theFitSetupRecords.CONTROLFILECOPY;
inline auto& LMFTOL = theFitSetupRecords.LMFTOL;
inline auto& LMXTOL = theFitSetupRecords.LMXTOL;
inline auto& LMGTOL = theFitSetupRecords.LMGTOL;
inline auto& LMEPSFCN = theFitSetupRecords.LMEPSFCN;
inline auto& LMFACTOR = theFitSetupRecords.LMFACTOR;
inline auto& LMMODE = theFitSetupRecords.LMMODE;
inline auto& LMNPRINT = theFitSetupRecords.LMNPRINT;
inline auto& FITDESCRIPTION = theFitSetupRecords.FITDESCRIPTION;

}  // namespace FITINFO

namespace COMMON_PARAMETERS {

struct LogTransformRecords {
  // Whether each parameter is fitted as its logarithm (LOGTRANSFORMLOADCONC is
  // declared with the table).
  brunvel::FixedArray<brunvel::Logical, brunvel::Dim1(brunvel::kMaxReactions)> LOGTRANSFORMKEQ,
      LOGTRANSFORMKF, LOGTRANSFORMKR;
  brunvel::FixedArray<brunvel::Logical, brunvel::Dim1(brunvel::kMaxSpeciesParameters),
                             brunvel::Dim1(brunvel::kMaxSpecies), brunvel::Dim1(brunvel::kMaxRuns)>
      LOGTRANSFORMMOLPAR;
  brunvel::FixedArray<brunvel::Logical, brunvel::Dim1(brunvel::kMaxRuns)> LOGTRANSFORMYOFFSET,
      LOGTRANSFORMMENISCUS, LOGTRANSFORMBASE;
};
inline constinit LogTransformRecords theLogTransformRecords{};
inline const bool theLogTransformRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theLogTransformRecords); });
// The module's names, each a field of theLogTransformRecords.
inline auto& LOGTRANSFORMKEQ = theLogTransformRecords.LOGTRANSFORMKEQ;
inline auto& LOGTRANSFORMKF = theLogTransformRecords.LOGTRANSFORMKF;
inline auto& LOGTRANSFORMKR = theLogTransformRecords.LOGTRANSFORMKR;
inline auto& LOGTRANSFORMMOLPAR = theLogTransformRecords.LOGTRANSFORMMOLPAR;
inline auto& LOGTRANSFORMYOFFSET = theLogTransformRecords.LOGTRANSFORMYOFFSET;
inline auto& LOGTRANSFORMMENISCUS = theLogTransformRecords.LOGTRANSFORMMENISCUS;
inline auto& LOGTRANSFORMBASE = theLogTransformRecords.LOGTRANSFORMBASE;

}  // namespace COMMON_PARAMETERS

namespace COMMON_CONCENTRATIONL {

struct InitialConcentrationRecords {
  // Initial species concentrations of the equilibrium and kinetic calculators (species, run).
  brunvel::FixedArray<double, brunvel::Dim1(brunvel::kMaxSpecies), brunvel::Dim1(brunvel::kMaxRuns)>
      CALCINITCONC;
};
inline constinit InitialConcentrationRecords theInitialConcentrationRecords{};
inline const bool theInitialConcentrationRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theInitialConcentrationRecords); });
// The module's names, each a field of theInitialConcentrationRecords.
inline auto& CALCINITCONC = theInitialConcentrationRecords.CALCINITCONC;

}  // namespace COMMON_CONCENTRATIONL
