// Helpers of the fit's parameter table: filling or appending a parameter with its
// default limits and F-statistics settings, the default limits of a type, the
// switch of a loading concentration between g/L and mol/L, and the names of
// concentration units.
#pragma once

#include <cstdint>

#include "core/data/records/parameter_table.h"
#include "core/data/text/fixed_text.h"

// Location code of the allocation check when PARAMETERADD finds the table full.
inline constexpr int32_t kParameterTableFullCode = 117;

// Appends a record to the parameter table: type, identifier, fit flag and
// units code as given; value and given limits scaled by the model's unit
// scale of the type's molecular-parameter slot (1 when none); an absent limit
// (NO_VALUE) takes the type's default, unscaled. A confidence level above 0
// sets the F-statistics settings of the record (FPROB, FPRECISION from the
// hand-over's tolerance, the type's initial step) and FSTATISTICSWANTED (1
// when FITREPEAT is 3); otherwise FPRECISION and the step are 0. A table that
// is full or not allocated takes nothing: the failure is recorded with the
// allocation check.
void PARAMETERADD(const int32_t& type, const int32_t& id, const int32_t& fit, const int32_t& units, const double& value,
                  const double& low, const double& high, const double& confidence);

// Fills record n of the parameter table: type, identifier, fit flag, units,
// the value scaled by its molecular-parameter slot's scale (1 for other
// types) as user, current, initial and best values, the limits scaled the same
// way or the type's defaults where NO_VALUE, and the F-statistics settings. A
// record beyond the allocated table is refused and recorded as an allocation
// failure.
void PARAMETERADD_INDEXED(const int32_t& n, const int32_t& ptype, const int32_t& index, const int32_t& fit,
                          const int32_t& units, const double& value, const double& lo, const double& hi,
                          const double& fstatconf);

// The F-statistics settings of a record for its type and confidence level.
void FSTATSETTINGS_SET(const int32_t& ptype, const double& conflevel, PARAMETERDATATYPE& record);

// 7: 1e-20 and 200; 9: -10 and 10; 16: 5 and 7; 17: 6 and 8; others 0 and 1e50.
void PARAMETERLIMITS_DEFAULT(const int32_t& type, double& low, double& high);

// Switches loading-concentration record k (CALCTYPE 0 absolute or 3 a ratio
// to the first component) to target units (0 g/L, 1 mol/L), converting its
// user value and limits into VALUE, INITVALUE, BESTVALUE, BESTVALUE0 and the
// limits, and naming it; `ratioToAbsolute` multiplies a mol/L ratio by the
// reference's loading concentration. Other records and units are untouched.
void LOADCONCUNITS_SWITCH(const int32_t& k, const int32_t& targetUnits, const bool& ratioToAbsolute);

// "g/L", "mol/L", "scanUn", "unk" (99), else "???".
brunvel::FixedText<6> CONCUNITSTEXT(const int32_t& units);
