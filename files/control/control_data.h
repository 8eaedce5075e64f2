// The control data of a fitting set-up without a screen: the control record,
// the model slots with the current one, and what follows from these alone
// (the defaults, the model's limits, the rows of the parameter table with a
// known meaning, the best-fit marks). The reader fills it, the writer and the
// core's hand-over read it; the control screen's engine builds on it, and the
// fit thread reads a control file into one of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/preference_set.h"
#include "files/control/control_file_record.h"
#include "models/model_record.h"

namespace brunvel {

inline constexpr int kModelSlots = 500;       // slots 0-499: the models of the model file
inline constexpr int kWorkingSlot = 500;      // slot 500: the working copy of the model
inline constexpr int kModelFileVersionNeeded = 12;

// The model slots, shared by a screen and its stored copy.
using ModelSlots = std::vector<ModelRecord>;

// Wavelengths (0.1 nm) found in the extinction-coefficient files of data set 0
// for every species, ascending; supplied by the caller.
using ExtCoeffWavelengthsReader = std::function<std::vector<int32_t>(const ControlFileRecord&)>;

class ControlData {
 public:
  // Control data with its own slot table (501 working models), reset to the
  // defaults. The preferences are read by every reset and outlive the data;
  // data made off the interface thread (the core's hand-over) is given the
  // job's snapshot.
  explicit ControlData(const PreferenceValues& preferences = thePreferences);
  // Control data sharing the slot table of another (a screen's stored copy).
  ControlData(const PreferenceValues& preferences, std::shared_ptr<ModelSlots> slots);
  virtual ~ControlData();
  ControlData(const ControlData&) = delete;
  ControlData& operator=(const ControlData&) = delete;

  ControlFileRecord& record() { return *record_; }
  const ControlFileRecord& record() const { return *record_; }
  ModelSlots& slots() { return *slots_; }
  const ModelSlots& slots() const { return *slots_; }
  const ModelRecord& currentModel() const { return (*slots_)[static_cast<size_t>(currentSlot)]; }
  ModelRecord& currentModel() { return (*slots_)[static_cast<size_t>(currentSlot)]; }
  const PreferenceValues& preferences() const { return prefs_; }

  int32_t currentSlot = kWorkingSlot;
  int32_t modelCount = 0;
  // The models the model file holds; more than modelCount when the slots
  // could not take them all.
  int32_t modelFileTotal = 0;

  // Every value back to its default; a screen also renumbers its data rows.
  virtual void ControlDataReset();
  void ControlDataClear(double level);
  void CellRowsReset(int dataSet);
  // The level every quantity gets by default: the preference level when F-statistics are on.
  double DefaultConfidenceLevel() const;
  // Clears every best-fit mark.
  void FlagTablesClear();

  // Reads the models of the preferences' model file into the slots, the
  // first kModelSlots of a longer file; the number read (0, after a message,
  // when the file cannot be opened). version: the model file's version. A
  // model named wanted that lies past those the slots take is read into the
  // last slot in place of the model there.
  int ModelFileLoadAll(int& version, const std::string& wanted = {});
  // A model of the model file named name that the slots could not take made
  // one of them (ModelFileLoadAll with it wanted); a screen lists its models
  // again. Called only when the file holds more models than the slots.
  virtual void ModelPastSlotsTake(const std::string& name);
  // The current model's parameter table for the analysis type.
  const ModelParamTable& CurrentRecordGet() const;
  int ParamRowsFind(int rowCount, const ModelParamTable& table);
  void LimitsFromModel(bool onlyUnset);
  void CellFieldsFromParamTable(int dataSet, bool keepSet);
  // The label of reaction k: the model's reaction name with each '#' and the
  // letter after it replaced by the user's name of that species.
  std::string ControlTextItemGet(int reaction) const;

 protected:
  const PreferenceValues& prefs_;
  std::shared_ptr<ModelSlots> slots_;
  std::unique_ptr<ControlFileRecord> record_;
};

// Whether wanted names a model of these names (its name, then its two
// alternates): compared loosely, case and blanks next to punctuation aside.
bool ModelNamesMatch(const std::string& wanted, const std::array<std::string, 3>& names);

// Sets every F-statistics level of the record (kinetic constants, molecular
// parameters, loading concentrations, meniscus, base, y offset) to level.
void FStatConfLevelsSet(ControlFileRecord& record, double level);

// The value of a species' molecular parameter that the model derives from
// other species (code: 1 stoichiometric sum, 2 stoichiometric weighted
// average, 10 + k copy of species k) out of the other species' values
// (valueOf) and, for the average, their weights (weightOf); NO_VALUE when an
// input is missing, 0 when no reaction forms the species from others.
double DerivedSpeciesValue(const ModelRecord& model, int species, int code, const std::function<double(int)>& valueOf,
                           const std::function<double(int)>& weightOf);

// The whole nanometres (in 0.1 nm) from the first at or above the lowest file
// wavelength to the last at or below the highest; empty when none.
std::vector<uint16_t> SimulatedWavelengths(const std::vector<int32_t>& fileWavelengths);

}  // namespace brunvel
