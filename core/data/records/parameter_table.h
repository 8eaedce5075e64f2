// The fit parameter table: one record per quantity a fit can adjust or hold,
// the module COMMON_PARAMETERS that holds it with the minimisers' working
// arrays, and the routines that size, copy, index and evaluate it.
//
// A parameter's identifier is cell x 1000 + index: cell 0 for a parameter of
// all runs, 1..32 for one run; index the species, reaction or run it belongs
// to. Splitting truncates (cell = ID / 1000, index = ID % 1000).
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

// Parameter type codes the fit's set-up and evaluation name.
inline constexpr int32_t kParamTemperature = 1;
inline constexpr int32_t kParamDensity = 3;
inline constexpr int32_t kParamMolarMass = 4;
inline constexpr int32_t kParamPartialSpecificVolume = 5;
inline constexpr int32_t kParamLoadingConcentration = 7;
inline constexpr int32_t kParamYOffset = 9;
inline constexpr int32_t kParamDensityIncrement = 15;
inline constexpr int32_t kParamMeniscus = 16;
inline constexpr int32_t kParamBase = 17;
inline constexpr int32_t kParamDiffusion = 20;
inline constexpr int32_t kParamSedimentation = 30;

// The initial step of a parameter's F-statistics search.
struct FINITIALGUESSTYPE {
  brunvel::Logical1 ABSOLUTE;                          // an absolute step rather than a relative one
  brunvel::FixedArray<brunvel::Logical1, brunvel::Dim1(7)> PAD3;
  double VALUE;
};
static_assert(sizeof(FINITIALGUESSTYPE) == 16, "one flag byte, seven filler bytes, one real");

struct PARAMETERDATATYPE {
  int32_t PTYPE;                // type code 1..81 (7: loading concentration of a species)
  int32_t ID;                   // cell x 1000 + index
  brunvel::Logical FIT;         // fitted (true) or held
  int32_t CONCUNITS;            // concentration units of a concentration parameter
  double USERVALUE;             // entered by the user
  double VALUE;                 // current value
  double PARAMLIMITLO;
  double PARAMLIMITHI;
  double INITVALUE;             // initial value of the current fit
  double BESTVALUE;             // best value found so far
  double BESTVALUE0;            // the value PARAMETER_FIND returns
  double SUM;                   // running sum over repeated fits
  double SUM2;                  // running sum of squares over repeated fits
  int32_t CALCTYPE;             // how the value is obtained (3: loading concentration as a ratio)
  int32_t PARAMCONVERT;         // conversion code of PARAMVECTOR_VALUE (0: none)
  int32_t PERTURBTYPE;          // how the parameter is perturbed in perturbation refits
  brunvel::Logical USELOG;      // the minimiser works on the natural logarithm
  float FPROB;                  // confidence level of the F-statistics limits (0: none)
  float FPRECISION;             // precision of the F-statistics search
  FINITIALGUESSTYPE FINITIALGUESS;
  brunvel::FixedText<6> BRIEFNAME;
  brunvel::FixedText<8> SYMBOL;
  int32_t DERIVEDEQN;           // user equation that derives the parameter (0: none)
};

namespace COMMON_PARAMETERS {

using brunvel::AllocatableArray;
using brunvel::Dim;
using brunvel::Dim1;
using brunvel::FixedArray;

struct ParameterTableRecords {
  AllocatableArray<double, 2> PARAMS;         // (n, n+1): the minimisers' working points
  AllocatableArray<double, 1> FUNCVALUE;      // (n+1): objective value at each point
  double RELSTDDEVTOEXIT;                     // simplex stops at this relative std dev
  int32_t NPARAMS;                            // fitted parameters
  FixedArray<brunvel::Logical, Dim1(brunvel::kMaxRuns), Dim1(brunvel::kMaxComponents)> LOGTRANSFORMLOADCONC;
  FixedArray<int32_t, Dim1(brunvel::kMaxFitParameters)> PARAMPERTURBTYPE;
  AllocatableArray<int32_t, 1> ITER;          // (n+1): one integer per working point
  int32_t SIMPLEXINITMETHOD;                  // how the initial simplex is built
  // Record number of the parameter of type t, cell c, index i; 0 when none.
  FixedArray<int32_t, Dim1(brunvel::kParameterTypes), Dim{0, brunvel::kMaxRuns}, Dim1(brunvel::kMaxSpecies)>
      PARAMINDEX;
  AllocatableArray<brunvel::FixedText<10>, 1> PARAMNAME;  // display names
  AllocatableArray<PARAMETERDATATYPE, 1> PARAMTABLE;      // the records
  int32_t NPARAMTABLE;                                    // records in use
  // Column order of the main window's fit-progress list: column k shows field
  // REPORTORDER(k) of a status row (in a fit: field 1, one per fitted parameter,
  // one after; the equilibrium calculator lists its own fields). An entry of 0
  // shows field k.
  FixedArray<int16_t, Dim1(brunvel::kMaxFitParameters + 2)> REPORTORDER;
  AllocatableArray<double, 2> PARAMLIMITS;    // (n, 2): limits in the minimiser's space, low then high
  // Loading concentration of each species in each run, as the kinetics and the
  // equilibrium calculations use it.
  FixedArray<double, Dim1(brunvel::kMaxSpecies), Dim1(brunvel::kMaxRuns)> SPECIESLOADCONC;
};
inline constinit ParameterTableRecords theParameterTableRecords{};
inline const bool theParameterTableRecordsJoined = brunvel::RecordFamilyJoin(
    brunvel::kFitJob | brunvel::kQuorbinJob, [] { brunvel::RecordsToInitial(theParameterTableRecords); });
// The module's names, each a field of theParameterTableRecords.
inline auto& PARAMS = theParameterTableRecords.PARAMS;
inline auto& FUNCVALUE = theParameterTableRecords.FUNCVALUE;
inline auto& RELSTDDEVTOEXIT = theParameterTableRecords.RELSTDDEVTOEXIT;
inline auto& NPARAMS = theParameterTableRecords.NPARAMS;
inline auto& LOGTRANSFORMLOADCONC = theParameterTableRecords.LOGTRANSFORMLOADCONC;
inline auto& PARAMPERTURBTYPE = theParameterTableRecords.PARAMPERTURBTYPE;
inline auto& ITER = theParameterTableRecords.ITER;
inline auto& SIMPLEXINITMETHOD = theParameterTableRecords.SIMPLEXINITMETHOD;
inline auto& PARAMINDEX = theParameterTableRecords.PARAMINDEX;
inline auto& PARAMNAME = theParameterTableRecords.PARAMNAME;
inline auto& PARAMTABLE = theParameterTableRecords.PARAMTABLE;
inline auto& NPARAMTABLE = theParameterTableRecords.NPARAMTABLE;
inline auto& REPORTORDER = theParameterTableRecords.REPORTORDER;
inline auto& PARAMLIMITS = theParameterTableRecords.PARAMLIMITS;
inline auto& SPECIESLOADCONC = theParameterTableRecords.SPECIESLOADCONC;

}  // namespace COMMON_PARAMETERS

// Frees and re-allocates the table and its companions for n records (n < 0
// counts as 0); the new contents are zero with blank texts. Returns 0, or the
// status of the first allocation that failed (the failure is reported, and
// that array stays unallocated).
int32_t PARAMETERS_ALLOCATE(const int32_t& n);
// Frees the table and its companions.
void PARAMETERS_DEALLOCATE();
// Copies records first..last of src into dst from dstfirst on. Nothing is
// copied when first < 1, last < first, dstfirst < 1, dstfirst..dstlast holds
// fewer records, or either range lies outside its array.
void PARAMETERS_COPY(const brunvel::AllocatableArray<PARAMETERDATATYPE, 1>& src, const int32_t& first,
                     const int32_t& last, brunvel::AllocatableArray<PARAMETERDATATYPE, 1>& dst,
                     const int32_t& dstfirst, const int32_t& dstlast);

void PARAMID_SPLIT(const PARAMETERDATATYPE& record, int32_t& cell, int32_t& index);
int32_t PARAMID_INDEX(const PARAMETERDATATYPE& record);
int32_t PARAMID_CELL(const PARAMETERDATATYPE& record);
int32_t PARAMID_MAKE(const int32_t& cell, const int32_t& index);
// Species of component i (1..NCOMPONENTS), 0 otherwise.
int32_t COMPONENT_SPECIES(const int32_t& i);
// BESTVALUE0 of the first record of the given type and identifier (found 1),
// or 0 with found 0.
double PARAMETER_FIND(const int32_t& type, const int32_t& id, int32_t& found);
// The molar mass of a species in a run from the parameters' BESTVALUE0: the
// species' molar-mass parameter when there is one, else the Svedberg relation
// s R T / (D b) with the run's temperature and b the species' density
// increment, or 1 - vbar rho with the run's density when it has none. A
// missing parameter counts as 0.
double SPECIESMOLARMASS(const int32_t& run, const int32_t& species);
// Rebuilds PARAMINDEX and the ratio entries of SPECIESLOADCONC.
void PARAMINDEX_BUILD();
// The physical value of parameter i from the minimiser's vector x (indexed
// like the table): its exponential when logwanted and the record is log-
// represented, converted by the record's PARAMCONVERT code and divided by the
// scale of its molecular-parameter slot.
double PARAMVECTOR_VALUE(const brunvel::ArrayView<const double, 1>& x, const int32_t& i, const int32_t& run,
                         const int32_t& logwanted, const int32_t& useinit);
