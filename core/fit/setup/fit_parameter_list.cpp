// Appending parameters, default limits, loading-concentration units and unit
// names.
#include "core/fit/setup/fit_parameter_list.h"

#include "core/data/values/core_capacities.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/text/conc_unit_label.h"
#include "core/fit/setup/parameter_lookup.h"

using COMMON_PARAMETERS::NPARAMTABLE;
using COMMON_PARAMETERS::PARAMTABLE;

namespace {

// Position of a type's initial F-statistics step in the hand-over's list
// (M, s, density increment, D, f/fo, extinction, K, loading concentration,
// meniscus and base, y offset, Ks, BM1, Ks2, CM1, theta, temperature,
// density, viscosity ratio), 0 for a type without one.
int32_t InitialStepSlot(int32_t type) {
  // Types may share a step: 10, 11 and 12 all use slot 7, and 16 and 17 both use slot 9. A type
  // without a case here gets 0, for which FSTATSETTINGS_SET falls back to a fixed step.
  switch (type) {
    case 4:
      return 1;
    case 30:
      return 2;
    case 15:
      return 3;
    case 20:
      return 4;
    case 21:
      return 5;
    case 6:
      return 6;
    case 10:
    case 11:
    case 12:
      return 7;
    case 7:
      return 8;
    case 16:
    case 17:
      return 9;
    case 9:
      return 10;
    case 80:
      return 11;
    case 81:
      return 12;
    case 78:
      return 13;
    case 79:
      return 14;
    case 40:
      return 15;
    case 1:
      return 16;
    case 3:
      return 17;
    case 2:
      return 18;
    default:
      return 0;
  }
}

}  // namespace

// Both outputs are set for every type. The bounds are used as they stand, without the model's unit
// scale.
void PARAMETERLIMITS_DEFAULT(const int32_t& type, double& low, double& high) {
  switch (type) {
    case kParamLoadingConcentration:
      low = 1e-20;
      high = 200;
      break;
    case kParamYOffset:
      low = -10;
      high = 10;
      break;
    case kParamMeniscus:
      low = 5;
      high = 7;
      break;
    case kParamBase:
      low = 6;
      high = 8;
      break;
    default:
      low = 0;
      high = 1e50;
      break;
  }
}

void PARAMETERADD_INDEXED(const int32_t& n, const int32_t& ptype, const int32_t& index, const int32_t& fit,
                          const int32_t& units, const double& value, const double& lo, const double& hi,
                          const double& fstatconf) {
  // The allocation is tested before the size is asked for. NPARAMTABLE is not touched here:
  // PARAMETERADD raises it beforehand, and FITLOGWRITE sets it after its filling pass.
  if (!PARAMTABLE.allocated() || n < 1 || n > PARAMTABLE.size()) {
    ALLOCSTATUS_CHECK_NAMED(brunvel::kAllocStatusOutsideExtent, kParameterTableFullCode, "PARAMTABLE");
    return;
  }
  PARAMETERDATATYPE& record = PARAMTABLE(n);
  record.PTYPE = ptype;
  record.ID = index;
  record.FIT = fit;
  record.CONCUNITS = units;
  const int32_t slot = FITTEDPARAM_POSITION(ptype);
  // With a scale of 1000 a given value of 50 is stored as 50000, and a given limit is scaled
  // likewise.
  const double scale = slot > 0 ? MODELINFO::MODEL.MOLPARSCALE(slot) : 1.0;
  // All five values start equal. USERVALUE matters later, because LOADCONCUNITS_SWITCH converts
  // from it and leaves it unchanged.
  record.USERVALUE = record.VALUE = record.INITVALUE = record.BESTVALUE = record.BESTVALUE0 = scale * value;
  double defaultLow = 0, defaultHigh = 0;
  PARAMETERLIMITS_DEFAULT(ptype, defaultLow, defaultHigh);
  // The marker is compared before scaling, since a scaled NO_VALUE would no longer be recognised.
  record.PARAMLIMITLO = lo != NO_VALUE ? scale * lo : defaultLow;
  record.PARAMLIMITHI = hi != NO_VALUE ? scale * hi : defaultHigh;
  FSTATSETTINGS_SET(ptype, fstatconf, record);
}

void FSTATSETTINGS_SET(const int32_t& ptype, const double& conflevel, PARAMETERDATATYPE& record) {
  // Cleared first, so that a record without a confidence level keeps no step from an earlier
  // setting.
  record.FINITIALGUESS = FINITIALGUESSTYPE{};
  // Written as a negation so that NaN counts as no level, along with zero and negative numbers.
  if (!(conflevel > 0)) {
    record.FPRECISION = 0;
    return;
  }
  // This is one switch for the whole fit, set again by each record with a level. FITREPEAT must
  // hold its final value before records are added.
  FITINFO::FSTATISTICSWANTED = FITINFO::FITREPEAT == 3 ? 1 : 0;
  record.FPRECISION = static_cast<float>(DATAXFERCONTROL::XF_FSTATERRINCONF);
  record.FPROB = static_cast<float>(conflevel);
  const int32_t step = InitialStepSlot(ptype);
  if (step > 0) {
    record.FINITIALGUESS = DATAXFERCONTROL::XF_FINITIALGUESS(step);
  } else {
    record.FINITIALGUESS.VALUE = 0.01;
  }
}

void PARAMETERADD(const int32_t& type, const int32_t& id, const int32_t& fit, const int32_t& units, const double& value,
                  const double& low, const double& high, const double& confidence) {
  // The count must be below the size, so the raised number is a valid record: in a table of 10, a
  // count of 9 fills record 10 and a count of 10 is refused with the count unchanged.
  if (!PARAMTABLE.allocated() || NPARAMTABLE < 0 || NPARAMTABLE >= PARAMTABLE.size()) {
    ALLOCSTATUS_CHECK_NAMED(brunvel::kAllocStatusOutsideExtent, kParameterTableFullCode, "PARAMTABLE");
    return;
  }
  PARAMETERADD_INDEXED(++NPARAMTABLE, type, id, fit, units, value, low, high, confidence);
}

void LOADCONCUNITS_SWITCH(const int32_t& k, const int32_t& targetUnits, const bool& ratioToAbsolute) {
  if (!PARAMTABLE.allocated() || k < 1 || k > PARAMTABLE.size()) return;
  PARAMETERDATATYPE& record = PARAMTABLE(k);
  const int32_t type = record.CALCTYPE;
  const int32_t units = record.CONCUNITS;
  const auto unitsKnown = [](int32_t u) { return u == 0 || u == 1; };
  // Records that are neither absolute nor a ratio, and units other than g/L and mol/L, leave
  // before any field changes.
  if ((type != 0 && type != 3) || !unitsKnown(units) || !unitsKnown(targetUnits)) return;

  const int32_t run = PARAMID_CELL(record);
  const int32_t species = PARAMID_INDEX(record);
  double factor = 1;
  double divisor = 1;
  if (type == 0) {
    record.BRIEFNAME = units == 1 ? "Lc" : "Ld";
    record.SYMBOL = "L";
    if (units != targetUnits) {
      const double molarMass = SPECIESMOLARMASS(run, species);
      // From g/L to mol/L the value is divided by the molar mass: 0.5 g/L at 50000 g/mol becomes
      // 1e-5 mol/L. The other direction multiplies. PARAMCONVERT keeps the species with an offset
      // that depends on the direction.
      if (units == 0) {
        divisor = molarMass;
        record.PARAMCONVERT = species + 17652;
      } else {
        factor = molarMass;
        record.PARAMCONVERT = species + 8826;
      }
    }
  } else {
    record.BRIEFNAME = units == 1 ? "r" : "rw";
    record.SYMBOL = units == 1 ? "r" : "rw";
    // Ratios refer to the first component of the same run, so both its species and its loading
    // concentration are needed.
    const int32_t reference = COMPONENT_SPECIES(1);
    int32_t found = 0;
    const double referenceConc = PARAMETER_FIND(kParamLoadingConcentration, PARAMID_MAKE(run, reference), found);
    if (units == 1 && targetUnits == 1) {
      if (ratioToAbsolute) factor = referenceConc;
    } else if (units == 0 && targetUnits == 1) {
      // A weight ratio becomes a molar one through the inverse masses, then an absolute
      // concentration: ratio 2, reference mass 50000, own mass 100000 and reference 1e-5 mol/L
      // give 2 * 0.5 * 1e-5 = 1e-5 mol/L.
      factor = SPECIESMOLARMASS(run, reference) / SPECIESMOLARMASS(run, species) * referenceConc;
    } else if (units == 1 && targetUnits == 0) {
      // This stays a ratio: a molar ratio of 1 with masses 100000 and 50000 gives a weight ratio
      // of 2.
      factor = SPECIESMOLARMASS(run, species) / SPECIESMOLARMASS(run, reference);
    }
  }
  const double value = record.USERVALUE * factor / divisor;
  const double low = record.PARAMLIMITLO * factor / divisor;
  const double high = record.PARAMLIMITHI * factor / divisor;
  record.VALUE = record.INITVALUE = record.BESTVALUE = record.BESTVALUE0 = value;
  record.PARAMLIMITLO = low;
  record.PARAMLIMITHI = high;
}

brunvel::FixedText<6> CONCUNITSTEXT(const int32_t& units) {
  return brunvel::FixedText<6>(units == 99 ? std::string_view("unk") : brunvel::ConcUnitLabel(units));
}
