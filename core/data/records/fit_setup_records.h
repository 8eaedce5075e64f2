// The words of a fit's set-up that FITLOGWRITE fills from the hand-over block
// and no older record declares: the log and copy switches, the
// Levenberg-Marquardt controls, the description, the log-transform flags of the
// parameter table and the calculators' initial concentrations. Written on the
// fit thread before the fit's parallel work; read by the fit.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"
#include "core/data/text/fixed_text.h"

namespace FITINFO {

inline brunvel::Logical XMLLOG;            // write the XML fit log (unit 5)
inline brunvel::Logical CONTROLFILECOPY;   // a numbered copy of the control file is written
// ftol, xtol, gtol, epsfcn and factor of the Levenberg-Marquardt minimiser.
inline double LMFTOL, LMXTOL, LMGTOL, LMEPSFCN, LMFACTOR;
inline int32_t LMMODE;                     // its mode
inline int32_t LMNPRINT;                   // its nprint, always 0
inline brunvel::FixedText<80> FITDESCRIPTION;

}  // namespace FITINFO

namespace COMMON_PARAMETERS {

// Whether each parameter is fitted as its logarithm (LOGTRANSFORMLOADCONC is
// declared with the table).
inline brunvel::FixedArray<brunvel::Logical, brunvel::Dim1(brunvel::kMaxReactions)> LOGTRANSFORMKEQ,
    LOGTRANSFORMKF, LOGTRANSFORMKR;
inline brunvel::FixedArray<brunvel::Logical, brunvel::Dim1(brunvel::kMaxSpeciesParameters),
                           brunvel::Dim1(brunvel::kMaxSpecies), brunvel::Dim1(brunvel::kMaxRuns)>
    LOGTRANSFORMMOLPAR;
inline brunvel::FixedArray<brunvel::Logical, brunvel::Dim1(brunvel::kMaxRuns)> LOGTRANSFORMYOFFSET,
    LOGTRANSFORMMENISCUS, LOGTRANSFORMBASE;

}  // namespace COMMON_PARAMETERS

namespace COMMON_CONCENTRATIONL {

// Initial species concentrations of the equilibrium and kinetic calculators (species, run).
inline brunvel::FixedArray<double, brunvel::Dim1(brunvel::kMaxSpecies), brunvel::Dim1(brunvel::kMaxRuns)>
    CALCINITCONC;

}  // namespace COMMON_CONCENTRATIONL
