// Look-ups over the fit's parameters and the model that the report sections,
// the per-fit set-up and the parameter-list helpers share: the model slot of
// a type, the column order of the fit-progress list, the display label of a
// parameter, logarithms of limits, and the equations that define derived
// parameters.
#pragma once

#include <cstdint>

#include "core/data/records/parameter_table.h"
#include "core/data/text/fixed_text.h"

// The 1-based slot of the type code among the model's molecular parameters
// (MODEL.PTYPE(1..PARPERSPECIES), first match), 0 when the model has none of
// that type. The slot picks the model's unit scale MOLPARSCALE.
int32_t FITTEDPARAM_POSITION(const int32_t& ptype);

// Fills REPORTORDER for the NPARAMS fitted parameters: field 1 first, then
// the field after the parameters, then the parameters' fields sorted by the
// category of their type (M, s, density increment, D, f/fo, K, kf, kr, Ks,
// Ks2, BM1, CM1, theta, vbar, extinction, loading concentration, meniscus,
// base, y offset, others), then identifier, then parameter number.
void PARAMETERREPORTORDER();

// The display label of a parameter record: for y offset, meniscus and base
// the first 6 characters of the brief name and the two-digit cell; for rate
// and equilibrium constants of a reaction "brief(n)"; otherwise
// "brief(species)", where the brief name of an extinction coefficient, and of
// a per-cell loading concentration not held in a constant ratio
// (ratioFlag 0), carries the cell as well, and a concentration given as a
// ratio names "species/first species".
void PARAMETERLABEL(brunvel::FixedText<61>& label, const PARAMETERDATATYPE& record, const int32_t& ratioFlag);

// ln x for x > 0, else the most negative finite double.
double LIMITLOG(const double& x);

// Sets DERIVEDEQN of the derived parameters (records NPARAMS + 1 ..
// NPARAMTABLE) to the number of the equation of the hand-over's equation
// buffer whose left side (the text before "=") is the parameter's symbol
// name, blanks left out of both; each equation goes to the first such record.
void DERIVEDEQN_ASSIGN();
