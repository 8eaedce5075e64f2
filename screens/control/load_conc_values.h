// The loading concentrations of a data set as values: read from the shown
// field or the control data, converted to their mass form (g/L or mass
// ratio), the molar mass of a species (the model's parameter, or derived from
// s, D, density increment and f/f0), and the reduced molar mass line of the
// run description.
#pragma once

#include <string>

#include "files/experiment_database.h"
#include "screens/control/control_screen_model.h"

namespace brunvel {

inline constexpr int kLoadConcEditBase = 2800;  // edit of visible row r, column k: 2800 + 4r + k
inline constexpr int kSimulationSpeedEdit = 1405;

// A loading concentration of component comp in data set cell: the given edit
// text parsed (empty or "[none]": NO_VALUE) when there is one, else the
// stored value; in mass form when asked. NO_VALUE for a component the model
// does not have.
double CellFieldValueGet(const ControlScreenModel& screen, const std::string* editText, int comp, int cell,
                         bool massForm, const ExperimentDatabase& database = theExperimentDatabase);

// The same, reading the analysis page's edit when the field is shown there.
double AnalysisFieldValueGet(const ControlScreenModel& screen, int comp, int cell, bool massForm,
                             const ExperimentDatabase& database = theExperimentDatabase);

// The simulation page's twin: its one row of four components.
double SimulateFieldValueGet(const ControlScreenModel& screen, int comp, int row, bool massForm,
                             const ExperimentDatabase& database = theExperimentDatabase);

// The mass form of a value given in the data set's units and type: a molar
// value times M of its species, a molar ratio also divided by M of component
// A's species (both at the conditions of data set 0). Weight values pass
// unchanged; NO_VALUE when a needed molar mass is unknown.
double CellFieldScale(const ControlScreenModel& screen, int comp, int cell, double x,
                      const ExperimentDatabase& database = theExperimentDatabase);

// The molar mass of a species: the model's molar-mass parameter (scaled to
// stored units) when it has one, else HydroQuantityCompute. The note is
// emptied first and holds the temperature sentence when M was derived.
double DerivedQuantityGet(const ControlScreenModel& screen, int cell, int species, std::string& note,
                          const ExperimentDatabase& database = theExperimentDatabase);

// M from the species' s, density increment, D and f/f0 through the Svedberg
// relations at the data set's temperature and solvent (water at 20 C where
// the data carry none): M = RT s / (D (1 - vbar rho)) for s, increment and D,
// and the f/f0 forms for the other three-of-four sets. Only exactly three
// known quantities give M; no loaded data gives NO_VALUE. The note becomes
// "\nTemperature of <T> C from scans." (or "assumed." without a data file);
// in simulation mode the simulation's temperature is used and the note kept.
double HydroQuantityCompute(const ControlScreenModel& screen, int cell, int species, std::string& note,
                            const ExperimentDatabase& database = theExperimentDatabase);

// Appends "   <species> = <sigma>" to text, sigma = omega^2 M (1 - vbar rho)
// / RT at the run's speed, temperature and solvent density, when M, the
// buoyancy factor, a positive speed and temperature are known. With a table
// the species' values are the table's; without one the control data's.
void ParamTipTextBuild(const ControlScreenModel& screen, const ModelParamTable* table, int cell, int species,
                       std::string& text);

}  // namespace brunvel
