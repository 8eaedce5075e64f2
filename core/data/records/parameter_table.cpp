// Sizing, copying, indexing and evaluation of the fit parameter table.
#include "core/data/records/parameter_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/data/numerics/physical_constants.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/model_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"
#include "core/data/services/alloc_status_check.h"

using namespace COMMON_PARAMETERS;

namespace {

constexpr int32_t kRatioCalcType = 3;

// Releases each allocated array, in the table's order, with its location code.
void FreeAll() {
  const auto free = [](auto& array, int32_t code) {
    if (!array.allocated()) return;
    const int32_t status = array.deallocate();
    ALLOCSTATUS_CHECK(status, code);
  };
  free(PARAMTABLE, 2313);
  free(PARAMLIMITS, 2312);
  free(PARAMNAME, 2311);
  free(PARAMS, 2310);
  free(FUNCVALUE, 2309);
  free(ITER, 2308);
}

// The record a conversion code refers to, or null when the table has none.
const PARAMETERDATATYPE* Record(int32_t k) {
  if (k < 1 || k > PARAMTABLE.size()) return nullptr;
  return &PARAMTABLE(k);
}

double CurrentValue(const PARAMETERDATATYPE& record, bool useinit) {
  if (useinit) return record.INITVALUE;
  return record.USELOG != 0 ? std::exp(record.VALUE) : record.VALUE;
}

double Find(int32_t type, int32_t id, bool& present) {
  int32_t found = 0;
  const double value = PARAMETER_FIND(type, id, found);
  present = found != 0;
  return value;
}

double Find(int32_t type, int32_t id) {
  bool present = false;
  return Find(type, id, present);
}

}  // namespace

int32_t PARAMETERS_ALLOCATE(const int32_t& n) {
  FreeAll();
  const int64_t count = std::max(n, 0);
  int32_t first = 0;
  const auto check = [&first](int32_t status, int32_t code) {
    ALLOCSTATUS_CHECK(status, code);
    if (first == 0) first = status;
  };
  check(PARAMTABLE.allocate(count), 111);
  check(PARAMLIMITS.allocate(count, 2), 112);
  check(PARAMNAME.allocate(count), 113);
  check(PARAMS.allocate(count, count + 1), 114);
  check(FUNCVALUE.allocate(count + 1), 115);
  check(ITER.allocate(count + 1), 116);
  return first;
}

// No program road calls this; its tests release the arrays between cases with it.
void PARAMETERS_DEALLOCATE() { FreeAll(); }

void PARAMETERS_COPY(const brunvel::AllocatableArray<PARAMETERDATATYPE, 1>& src, const int32_t& first,
                     const int32_t& last, brunvel::AllocatableArray<PARAMETERDATATYPE, 1>& dst,
                     const int32_t& dstfirst, const int32_t& dstlast) {
  if (first < 1 || last < first || dstfirst < 1) return;
  const int64_t count = int64_t{last} - first + 1;
  if (int64_t{dstlast} - dstfirst + 1 < count) return;
  if (last > src.size() || dstfirst + count - 1 > dst.size()) return;
  for (int64_t k = 0; k < count; ++k) dst(dstfirst + k) = src(first + k);
}

void PARAMID_SPLIT(const PARAMETERDATATYPE& record, int32_t& cell, int32_t& index) {
  cell = record.ID / 1000;
  index = record.ID % 1000;
}

int32_t PARAMID_INDEX(const PARAMETERDATATYPE& record) { return record.ID % 1000; }

int32_t PARAMID_CELL(const PARAMETERDATATYPE& record) { return record.ID / 1000; }

int32_t PARAMID_MAKE(const int32_t& cell, const int32_t& index) { return cell * 1000 + index; }

int32_t COMPONENT_SPECIES(const int32_t& i) {
  const int32_t components = std::min(COMMON_SPECIES::NCOMPONENTS, brunvel::kMaxComponents);
  return i >= 1 && i <= components ? COMMON_SPECIES::COMPONENTISSPECIES(i) : 0;
}

double PARAMETER_FIND(const int32_t& type, const int32_t& id, int32_t& found) {
  const int64_t records = std::min<int64_t>(NPARAMTABLE, PARAMTABLE.size());
  for (int64_t r = 1; r <= records; ++r) {
    const PARAMETERDATATYPE& record = PARAMTABLE(r);
    if (record.PTYPE == type && record.ID == id) {
      found = 1;
      return record.BESTVALUE0;
    }
  }
  found = 0;
  return 0.0;
}

double SPECIESMOLARMASS(const int32_t& run, const int32_t& species) {
  bool present = false;
  const double molarMass = Find(kParamMolarMass, species, present);
  if (present) return molarMass;
  const int32_t runId = PARAMID_MAKE(run, 1);
  const double s = Find(kParamSedimentation, species);
  const double d = Find(kParamDiffusion, species);
  const double t = Find(kParamTemperature, runId);
  double buoyancy = Find(kParamDensityIncrement, species, present);
  if (!present) buoyancy = 1 - Find(kParamPartialSpecificVolume, species) * Find(kParamDensity, runId);
  return s * brunvel::kGasConstant * t / (d * buoyancy);
}

// Every record is entered under its type, cell and index (a later record
// replaces an earlier one with the same key). Then, in a velocity job, each
// component whose loading concentration is given as a ratio (CALCTYPE 3) gets
// its species' loading concentration: the record's own value when it is
// fitted, otherwise the first component's concentration in the run times the
// ratio (taken from cell 1 for a constant ratio, else from the run).
void PARAMINDEX_BUILD() {
  PARAMINDEX.fill(0);
  const int64_t records = std::min<int64_t>(NPARAMTABLE, PARAMTABLE.size());
  for (int64_t r = 1; r <= records; ++r) {
    int32_t cell = 0;
    int32_t index = 0;
    PARAMID_SPLIT(PARAMTABLE(r), cell, index);
    const int32_t type = PARAMTABLE(r).PTYPE;
    if (type < 1 || type > brunvel::kParameterTypes || cell < 0 || cell > brunvel::kMaxRuns || index < 1 ||
        index > brunvel::kMaxSpecies) {
      continue;
    }
    PARAMINDEX(type, cell, index) = static_cast<int32_t>(r);
  }

  if (FITINFO::EQUILCALCULATOR != 0 || FITINFO::EQUILIBRIUMFIT != 0) return;
  const int32_t runs = std::clamp<int32_t>(RUNINFO::NRUNS, 0, brunvel::kMaxRuns);
  const int32_t components = std::min(COMMON_SPECIES::NCOMPONENTS, brunvel::kMaxComponents);
  for (int32_t run = 1; run <= runs; ++run) {
    for (int32_t k = 1; k <= components; ++k) {
      const int32_t species = COMPONENT_SPECIES(k);
      if (species < 1 || species > brunvel::kMaxSpecies) continue;
      const int32_t p = PARAMINDEX(kParamLoadingConcentration, run, species);
      if (p == 0 || PARAMTABLE(p).CALCTYPE != kRatioCalcType) continue;
      int32_t found = 0;
      const double first = PARAMETER_FIND(kParamLoadingConcentration, PARAMID_MAKE(run, COMPONENT_SPECIES(1)), found);
      const int32_t ratioCell = COMMON_SPECIES::LOADCONCCONSTANTRATIO(k) != 0 ? 1 : run;
      const double ratio = PARAMETER_FIND(kParamLoadingConcentration, PARAMID_MAKE(ratioCell, species), found);
      SPECIESLOADCONC(species, run) = PARAMTABLE(p).FIT != 0 ? PARAMTABLE(p).VALUE : first * ratio;
    }
  }
}

// Conversion codes q of a record:
//   q <= 0               none
//   1..4413              divide by parameter q of the vector (its initial value with useinit)
//   4414..8826           divide by the current value of record q - 4413
//   8827..8922           divide by the molar mass of species q - 8826 in the run
//   13240..17652         multiply by the current value of record q - 13239
//   17653..17748         multiply by the molar mass of species q - 17652
//   anything else        the result is 0
// A log-represented record contributes exp(VALUE) wherever its current value
// is used. A code that names a record outside the table gives 0.
double PARAMVECTOR_VALUE(const brunvel::ArrayView<const double, 1>& x, const int32_t& i, const int32_t& run,
                         const int32_t& logwanted, const int32_t& useinit) {
  const PARAMETERDATATYPE* self = Record(i);
  if (self == nullptr || i > x.ubound(1)) return 0.0;
  double v = logwanted != 0 && self->USELOG != 0 ? std::exp(x(i)) : x(i);

  const int32_t q = self->PARAMCONVERT;
  const bool init = useinit != 0;
  if (q >= 1 && q <= 4413) {
    const PARAMETERDATATYPE* divisor = Record(q);
    if (divisor == nullptr || q > x.ubound(1)) return 0.0;
    v /= init ? divisor->INITVALUE : (divisor->USELOG != 0 ? std::exp(x(q)) : x(q));
  } else if (q >= 4414 && q <= 8826) {
    const PARAMETERDATATYPE* divisor = Record(q - 4413);
    if (divisor == nullptr) return 0.0;
    v /= CurrentValue(*divisor, init);
  } else if (q >= 8827 && q <= 8922) {
    v /= SPECIESMOLARMASS(run, q - 8826);
  } else if (q >= 13240 && q <= 17652) {
    const PARAMETERDATATYPE* factor = Record(q - 13239);
    if (factor == nullptr) return 0.0;
    v *= CurrentValue(*factor, init);
  } else if (q >= 17653 && q <= 17748) {
    v *= SPECIESMOLARMASS(run, q - 17652);
  } else if (q > 0) {
    return 0.0;
  }

  const MODELINFO::MODELDATATYPE& model = MODELINFO::MODEL;
  const int32_t slots = std::clamp(model.PARPERSPECIES, 0, brunvel::kMaxSpeciesParameters);
  for (int32_t m = 1; m <= slots; ++m) {
    if (model.PTYPE(m) == self->PTYPE) return v / model.MOLPARSCALE(m);
  }
  return v;
}
