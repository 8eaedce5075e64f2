// Control data as the reader, the writer and the hand-over use it: the model
// file read into the slots, the current model's parameter table and the rows
// with a known meaning, the limits the model gives, the reaction labels, the
// values a model derives for one species from others, and the wavelengths a
// simulated run gets from its extinction-coefficient files.
#include "files/control/control_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/data/services/prompt_services.h"
#include "core/data/services/regular_file_open.h"
#include "models/model_checks.h"
#include "models/model_file.h"
#include "models/model_record_io.h"
#include "util/tracked_files.h"

namespace brunvel {
namespace {

bool IsUnset(double x) { return x == NO_VALUE; }

// The parameter type of a species' extinction coefficient in a model's tables.
constexpr int32_t kExtinctionCoefficientType = 6;

}  // namespace

// Works in two passes over one open stream: the scan lists the entries with their start positions,
// then the records chosen for the slots are read from those positions. The stream must therefore
// stay open until the last slot is filled. Returns the number of slots filled.
int ControlData::ModelFileLoadAll(int& version, const std::string& wanted) {
  const std::string path = prefs_.actPathModel + "/" + prefs_.modelFileName;
  FILE* stream = nullptr;
  const int openError = FileOpen(stream, path.c_str(), "rb");
  if (!stream) {
    // A pipe or a device in the model file's place is refused unread: say what it is.
    const std::string refusal = RefusalSentence(openError);
    CoreMessageShow(PromptIcon::Error,
                    "Brunvel was unable to locate the model file, which is required to do any fitting.\nThe model "
                    "file must be in\n\n" +
                        path + (refusal.empty() ? "" : "\n\n" + refusal));
    // With no file the count is 0, while version, modelFileTotal and the slots keep what they held
    // before, so a caller has to look at the count first.
    modelCount = 0;
    return modelCount;
  }
  // Every model is listed, so that one past the slots can still be found by name.
  ModelFileScanResult scan;
  ModelFileScan(std::numeric_limits<int>::max(), stream, false, scan);
  version = scan.version;
  modelFileTotal = static_cast<int32_t>(std::min<size_t>(scan.list.size(), std::numeric_limits<int32_t>::max()));
  modelCount = std::min(modelFileTotal, kModelSlots);
  // Maps each slot to an entry of the scan list. It starts as slot d holding entry d, so the slots
  // follow the order of the file unless the wanted model is brought in below.
  std::vector<size_t> entries(static_cast<size_t>(modelCount));
  for (size_t d = 0; d < entries.size(); ++d) entries[d] = d;
  const auto named = [&wanted, &scan](size_t entry) { return ModelNamesMatch(wanted, scan.list[entry].names); };
  // The wanted name matters only when the file has more models than slots and none of those
  // already chosen matches it. The first match past the slots then displaces the model of the last
  // slot; with no match the choice stays as it was.
  if (!wanted.empty() && modelFileTotal > kModelSlots && std::none_of(entries.begin(), entries.end(), named))
    for (size_t entry = kModelSlots; entry < scan.list.size(); ++entry)
      if (named(entry)) {
        entries.back() = entry;
        break;
      }
  currentSlot = 0;
  std::string damaged;
  for (int d = 0; d < modelCount; ++d) {
    ModelRecord& model = (*slots_)[static_cast<size_t>(d)];
    const ModelListEntry& entry = scan.list[entries[static_cast<size_t>(d)]];
    std::vector<std::string> messages;
    // The message list is new for each model, so a fault found from it is put down to this model
    // alone.
    const int read = ModelRecordRead(model, entry.start, version, d + 1, stream, {&messages});
    // A damaged model stays listed, marked as having errors: a fit with it is refused when it is chosen.
    if (const std::string fault = ModelReadFault(model, read, messages); !fault.empty()) {
      damaged += "\n\nModel " + std::to_string(entry.modelNumber) + " \"" + model.name + "\": " + fault;
      // Both tables are flagged because the fit type, which decides the table in use, can change
      // after loading.
      model.velocityParams.errorFlag = model.equilibriumParams.errorFlag = true;
    }
    // Counts from 1 and ends equal to modelCount, which is also the slot that a model from past
    // the slots was put into.
    currentSlot = d + 1;
  }
  FileClose(stream);
  // The faults are gathered over the loop and shown in one message, after the stream is closed.
  if (!damaged.empty())
    CoreMessageShow(PromptIcon::Warning, "These models of the model file " + path +
                                             " are damaged; mend them in the model editor before you fit with "
                                             "them:" + damaged);
  return modelCount;
}

// Reloads all the slots, not just the last, so earlier contents of the slots are overwritten and
// currentSlot moves to the last one filled. The file's version is dropped.
void ControlData::ModelPastSlotsTake(const std::string& name) {
  int version = 0;
  ModelFileLoadAll(version, name);
}

bool ModelNamesMatch(const std::string& wanted, const std::array<std::string, 3>& names) {
  constexpr int kOptions = kLooseNoBlanksNearPunct;
  // One match among the three names is enough.
  return std::any_of(names.begin(), names.end(),
                     [&wanted](const std::string& name) { return StringCompareLoose(wanted, name, kOptions); });
}

const ModelParamTable& ControlData::CurrentRecordGet() const {
  const ModelRecord& model = currentModel();
  // A nonzero fitType selects the equilibrium table, zero the velocity table. Row numbers found in
  // one table need not hold for the other.
  return record_->fitType ? model.equilibriumParams : model.velocityParams;
}

int ControlData::ParamRowsFind(int rowCount, const ModelParamTable& table) {
  ControlFileRecord& c = *record_;
  int32_t* const rows[] = {&c.extCoeffPar, &c.paramRowM,   &c.paramRowS,   &c.paramRowD,
                           &c.paramRowDensInc, &c.paramRowPSV, &c.paramRowF, &c.paramRowKs,
                           &c.paramRowBM1, &c.paramRowKs2, &c.paramRowCM1, &c.paramRowTheta};
  // Rows are reset first so that a type missing from this table leaves -1 and not a row of the
  // table searched before; CellFieldsFromParamTable relies on this when it tests for a negative
  // row.
  for (int32_t* row : rows) *row = -1;
  // The clamp keeps the search inside the table, but the return value is the rowCount as given.
  // When a type occurs twice the later row wins, because the loop runs on.
  for (int i = 0; i < std::clamp(rowCount, 0, kControlParams); ++i) {
    switch (table.types[i]) {
      case kExtinctionCoefficientType: c.extCoeffPar = i; break;
      case 4: c.paramRowM = i; break;
      case 30: c.paramRowS = i; break;
      case 20: c.paramRowD = i; break;
      case 15: c.paramRowDensInc = i; break;
      case 5: c.paramRowPSV = i; break;
      case 21: c.paramRowF = i; break;
      case 80: c.paramRowKs = i; break;
      case 81: c.paramRowBM1 = i; break;
      case 78: c.paramRowKs2 = i; break;
      case 79: c.paramRowCM1 = i; break;
      case 40: c.paramRowTheta = i; break;
      default: break;
    }
  }
  return rowCount;
}

void ControlData::LimitsFromModel(bool onlyUnset) {
  ControlFileRecord& c = *record_;
  const ModelRecord& model = currentModel();
  // With onlyUnset a limit that already has a value is kept; without it the model's value replaces
  // whatever is there.
  const auto take = [onlyUnset](double& limit, double value) {
    if (!onlyUnset || IsUnset(limit)) limit = value;
  };
  for (int i = 0; i < kControlReactions; ++i) {
    // The first index chooses the constant (0 Keq, 1 kf, 2 kr), the second the low or high limit,
    // the third the reaction.
    take(c.KeqLo[i], model.kineticValues[0][0][i]);
    take(c.KeqHi[i], model.kineticValues[0][1][i]);
    take(c.kfLo[i], model.kineticValues[1][0][i]);
    take(c.kfHi[i], model.kineticValues[1][1][i]);
    take(c.krLo[i], model.kineticValues[2][0][i]);
    take(c.krHi[i], model.kineticValues[2][1][i]);
  }
  for (int d = 0; d < kControlDataSets; ++d) CellFieldsFromParamTable(d, onlyUnset);
  const ModelParamTable& table = CurrentRecordGet();
  for (int p = 0; p < kControlParams; ++p)
    for (int j = 0; j < kControlSpecies; ++j) {
      take(c.molParLo[p][j], table.rangeLow[p][j]);
      take(c.molParHi[p][j], table.rangeHigh[p][j]);
      // The extinction row of the table being read: after a switch between
      // velocity and equilibrium the record's row may still be the other table's.
      if (p >= table.paramCount || table.types[p] != kExtinctionCoefficientType) continue;
      // The model has one extinction range per species, so all data sets receive the same limits.
      for (int d = 0; d < kControlDataSets; ++d) {
        take(c.molParCellLo[j][d], table.rangeLow[p][j]);
        take(c.molParCellHi[j][d], table.rangeHigh[p][j]);
      }
    }
}

// The loading-concentration limits of one data set from the model's defaults,
// converted from the model's source and units to the data set's. A factor
// that needs an unset molar mass or limit is missing and leaves the limit alone.
void ControlData::CellFieldsFromParamTable(int d, bool keepSet) {
  if (d < 0 || d >= kControlDataSets) return;
  ControlFileRecord& c = *record_;
  const ModelRecord& model = currentModel();
  const ModelParamTable& table = CurrentRecordGet();
  // Goes from component to species to the molar-mass row, and gives NO_VALUE if a step is out of
  // range. ParamRowsFind must have run for the current table, or paramRowM points at the wrong
  // row.
  const auto molarMass = [&](int component) -> double {
    if (component < 0 || component >= kControlComponents) return NO_VALUE;
    const int species = c.component[component];
    const int p = c.paramRowM;
    if (p < 0 || p >= table.paramCount || species < 0 || species >= kControlSpecies) return NO_VALUE;
    const double value = p == c.extCoeffPar ? c.molParCell[species][0] : c.molPar[p][species];
    // The unset mark is tested before scaling, as a scaled mark might no longer compare equal to
    // NO_VALUE.
    return IsUnset(value) ? NO_VALUE : value * table.scales[p];
  };
  // Component 0 is the reference: a nonzero calcType is treated as a ratio to it, so its molar
  // mass and limits enter the factors of the other components.
  const double m1 = molarMass(0);
  const double l1 = model.loadConcentrations[0].rangeLow;
  const double h1 = model.loadConcentrations[0].rangeHigh;
  for (int k = 0; k < kControlComponents; ++k) {
    const double mk = molarMass(k);
    const int sd = c.loadConcType[d][k], ud = c.loadConcUnits[d][k];
    const int sm = model.loadConcentrations[k].calcType, um = model.loadConcentrations[k].units;
    const bool mkSet = !IsUnset(mk), m1Set = !IsUnset(m1), l1Set = !IsUnset(l1), h1Set = !IsUnset(h1);
    // Low and high have separate factors, since a change between amount and ratio uses the
    // matching limit of component 0; one can be missing while the other is applied.
    double fLo = NO_VALUE, fHi = NO_VALUE;
    if (sd == sm && ud == um) {
      fLo = fHi = 1.0;
    } else if (sd == sm) {
      // Type 0 is an amount of the component itself, and unit 1 is reached by dividing by the
      // molar mass: with mk = 50000 a limit of 2 becomes 0.00004.
      if (sd == 0 && mkSet) fLo = fHi = ud == 1 ? 1.0 / mk : mk;
      // A ratio changes by the quotient of the two molar masses: with m1 = 100000 and mk = 50000,
      // a ratio of 0.5 becomes 1 in unit 1.
      if (sd != 0 && mkSet && m1Set) fLo = fHi = ud == 1 ? m1 / mk : mk / m1;
    } else if (ud == um) {
      // Ratio to amount multiplies by component 0's limit, amount to ratio divides by it: with l1
      // = 3 a ratio of 2 becomes 6, and an amount of 6 becomes 2.
      if (l1Set) fLo = sd == 0 ? l1 : 1.0 / l1;
      if (h1Set) fHi = sd == 0 ? h1 : 1.0 / h1;
    } else if (ud == 1) {
      // Type and unit both change. For an amount turned into a ratio, both components are first
      // divided by their molar masses: limit 1, mk = 50000, l1 = 2 and m1 = 100000 give 0.00002 /
      // 0.00002 = 1.
      if (mkSet && l1Set && (sd == 0 || m1Set)) fLo = sd == 0 ? l1 / mk : (1.0 / mk) / (l1 / m1);
      if (mkSet && h1Set && (sd == 0 || m1Set)) fHi = sd == 0 ? h1 / mk : (1.0 / mk) / (h1 / m1);
    } else {
      if (mkSet && l1Set && (sd == 0 || m1Set)) fLo = sd == 0 ? l1 * mk * mk : mk / (l1 * m1);
      if (mkSet && h1Set && (sd == 0 || m1Set)) fHi = sd == 0 ? h1 * mk * mk : mk / (h1 * m1);
    }
    if (!IsUnset(fLo) && (IsUnset(c.loadConcLo[d][k]) || !keepSet))
      c.loadConcLo[d][k] = fLo * model.loadConcentrations[k].rangeLow;
    if (!IsUnset(fHi) && (IsUnset(c.loadConcHi[d][k]) || !keepSet))
      c.loadConcHi[d][k] = fHi * model.loadConcentrations[k].rangeHigh;
  }
}

// Replaces "#" and the letter after it by the name of that species, "#A" by that of species 0, and
// copies the other characters.
std::string ControlData::ControlTextItemGet(int reaction) const {
  const ModelRecord& model = currentModel();
  if (reaction < 0 || reaction >= kControlReactions) return {};
  const std::string& name = model.reactionNames[static_cast<size_t>(reaction)];
  std::string label;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '#') {
      label += name[i];
      continue;
    }
    // A "#" at the very end has no letter to read and is dropped.
    if (i + 1 >= name.size()) break;
    // The signed cast makes bytes above 127 negative whether or not char is signed, so they fail
    // the range test. A letter outside the species is dropped together with its "#".
    const int species = static_cast<signed char>(name[++i]) - 'A';
    if (species >= 0 && species < kControlSpecies) label += record_->speciesName[static_cast<size_t>(species)];
  }
  return label;
}

double DerivedSpeciesValue(const ModelRecord& model, int species, int code, const std::function<double(int)>& valueOf,
                           const std::function<double(int)>& weightOf) {
  // Codes 10 to 105 copy another species' value: 12 takes species 2. The index is not checked
  // against the model, so valueOf must accept 0 to 95.
  if (code >= 10 && code <= 105) return valueOf(code - 10);
  const int nSpecies = std::clamp(model.speciesCount, 0, kControlSpecies);
  const int nReactions = std::clamp(model.reactionCount, 0, kControlReactions);
  if (species < 0 || species >= nSpecies) return 0.0;
  for (int r = 0; r < nReactions; ++r) {
    const int e = model.stoichiometry[r][species];
    if (e == 0) continue;
    bool alone = true;
    for (int k = 0; k < nSpecies && alone; ++k)
      if (k != species && model.stoichiometry[r][k] * e > 0) alone = false;
    if (!alone) continue;
    double sum = 0.0, sumWeights = 0.0;
    for (int k = 0; k < nSpecies; ++k) {
      const int h = model.stoichiometry[r][k];
      // Passes over the species itself and those not taking part, leaving the opposite side.
      if (h * e >= 0) continue;
      const double value = valueOf(k);
      const double w = code == 2 ? weightOf(k) : std::abs(h);
      // One unset input makes the result unset; no later reaction is tried.
      if (IsUnset(value) || IsUnset(w)) return NO_VALUE;
      sum += w * value;
      sumWeights += w;
    }
    if (code == 2) {
      if (sumWeights == 0.0) return NO_VALUE;
      sum /= sumWeights;
    }
    // For a plain sum over 2 A = B, B at A = 50000 gives 2 * 50000 / 1 = 100000, and A from that B
    // gives 100000 / 2 = 50000.
    return sum / std::abs(e);
  }
  // A species that stands alone in no reaction gets 0, not NO_VALUE.
  return 0.0;
}

std::vector<uint16_t> SimulatedWavelengths(const std::vector<int32_t>& fileWavelengths) {
  std::vector<uint16_t> out;
  if (fileWavelengths.empty()) return out;
  const auto [lo, hi] = std::minmax_element(fileWavelengths.begin(), fileWavelengths.end());
  // Rounds inwards to whole tens: files from 253 to 301 nm give 260 to 300. Files from 251 to 258
  // give first 260 and last 250, so the result is empty.
  const int32_t first = static_cast<int32_t>(std::ceil(*lo / 10.0)) * 10;
  const int32_t last = static_cast<int32_t>(std::floor(*hi / 10.0)) * 10;
  // The bounds 0 and 0xFFFF keep the cast to 16 bits from changing a value.
  for (int32_t w = std::max(first, 0); w <= last && w <= 0xFFFF; w += 10) out.push_back(static_cast<uint16_t>(w));
  return out;
}

}  // namespace brunvel
