// The hand-over of a read fitting set-up to the numerical core: the working
// model, the settings, the data sets, the simulation settings and the equation
// texts copied from the read control data into the core's records.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/control/control_data.h"
#include "files/control/control_equations_handover.h"

namespace brunvel {

// What the hand-over needs beside the control data; filled on the interface
// thread when the job starts, read on the fit thread.
struct ControlHandOverContext {
  std::string controlFilePath;
  bool kineticCalculator = false;
  int32_t simulationAbrExists = 0;  // the preference: 2 overwrites an existing simulated file
  bool developerMode = false;       // the preference: the file's developer values reach the core
  // The wavelengths (0.1 nm) of data set 0's extinction-coefficient files.
  ExtCoeffWavelengthsReader extCoeffWavelengths;
  // The wavelengths (0.1 nm) of a cell data file's columns; empty: CellDataFileWavelengthsGet.
  std::function<std::vector<int16_t>(const std::string&)> cellFileWavelengths;
};

// Status 0, 1..3 when the equation texts overflow the core's buffer, 4 when
// the control file could not be read or names no model of the model file, 5
// when the data exceed the core's capacity or a constraint is malformed. A
// capacity refusal writes nothing; every other status leaves the hand-over
// complete, and the caller gives up the fit.
HandOverStatus ControlDataHandOver(const ControlData& screen, const ControlHandOverContext& context);

// Steps of the hand-over that deal with data sets and simulations.
namespace handover {

// Where the simulation of a set-up writes its cell data file: the folder
// (ending in a separator) and the name the core is handed, and the path whose
// existence the hand-over warns about. The prototype fitting control file
// names its data set by the same rule, so the two always agree.
struct SimulatedCellFilePlace {
  std::string directory;
  std::string fileName;
  std::string testedPath;
};
SimulatedCellFilePlace SimulatedCellFilePlaceGet(const ControlFileRecord& c, const std::string& controlFilePath);

// Refuses (status 5) data beyond the core's fixed capacities.
void CapacityCheck(const ControlData& screen, const ControlHandOverContext& context, HandOverStatus& status);
// The header of the simulated run's output (SIMOUTPUTHEADER) and its
// schedule: the stored one, or one entry per wavelength.
void SimOutputHeaderSet(const ControlData& screen, const ControlHandOverContext& context);
// The simulation settings and the name of the simulated cell data file.
void SimulationSettingsSet(const ControlData& screen, const ControlHandOverContext& context);
// The molecular parameters, global or per data set.
void MolecularParametersSet(const ControlData& screen);
// The kinetic calculator shows no molecular parameters: a molar mass the
// control data leaves unset is the model's value for an omitted parameter;
// for a species whose mass the model derives from others (sum, weighted
// average, copy), the value derived from theirs; and for a species that is
// no component (reactions form it), the sum over its reaction.
void KineticCalculatorMolarMassesSet(const ControlData& screen, const ModelParamTable& table);
// Everything stored per data set, the ratio limits and the dc/dt entries.
void DataSetsSet(const ControlData& screen, const ControlHandOverContext& context);
// The two addendum tables.
void AddendumTablesSet(const ControlData& screen);

// Blank-fills field and copies text into it when it fits, else leaves it blank.
template <size_t N>
void FixedFieldSet(FixedText<N>& field, std::string_view text) {
  field.clear();
  if (text.size() <= N) field.assign(text);
}
// Blank-fills field and copies text with its NUL (the capacity check keeps it shorter than N).
template <size_t N>
void FixedFieldSetWithEnd(FixedText<N>& field, std::string_view text) {
  field.clear();
  if (text.size() >= N) return;
  field.assign(text);
  field[text.size()] = '\0';
}

}  // namespace handover

}  // namespace brunvel
