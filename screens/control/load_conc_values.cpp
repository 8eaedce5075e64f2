// Loading concentrations as values and the molar masses behind them.
//
// Mass form: a molar concentration c (mol/L) of a species of molar mass M is
// c M g/L; a molar ratio r of B to A is r M_B / M_A as a mass ratio.
// Derived molar mass (Svedberg): M = R T s / (D (1 - vbar rho)), with
// R = 8.314472e7 erg/(mol K), T in kelvin, s in seconds and D in cm2/s.
// Reduced molar mass: sigma = omega^2 M (1 - vbar rho) / (R T), omega = 2 pi rpm / 60.
#include "screens/control/load_conc_values.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/data/numerics/physical_constants.h"
#include "core/data/numerics/quantity_convert.h"
#include "files/experiment_database.h"
#include "util/value_text_formats.h"

namespace brunvel {
namespace {

// Supplies loading concentrations as entered or in mass form, together with the molar masses the
// mass form needs. The two page readers choose between an edit's text and the record and hand over
// to CellFieldValueGet, which has CellFieldScale apply the mass. That mass comes from
// DerivedQuantityGet: the model's own mass parameter if there is one, else HydroQuantityCompute's
// result from the transport parameters. ParamTipTextBuild stands apart and computes sigma for a
// tip. NO_VALUE marks a missing number throughout, so a result needs HasValue before it is used.
bool DataSetInRange(int cell) { return cell >= 0 && cell < kControlDataSets; }

bool HasFile(const ControlFileRecord& c, int cell) {
  return DataSetInRange(cell) && !c.cellFile[static_cast<size_t>(cell)].baseName.empty();
}

// The pointer is borrowed from the record, which keeps its hold on the run; null means an index
// out of range or no run loaded.
const CellScanData2* LoadedRun(const ControlFileRecord& c, int cell) {
  return DataSetInRange(cell) ? c.cellRun[static_cast<size_t>(cell)].get() : nullptr;
}

// A molecular parameter of the current table by its row; NO_VALUE for an absent row.
double MolPar(const ControlScreenModel& screen, int row, int species, int cell, bool scaled) {
  return row < 0 ? NO_VALUE : screen.MolParValueGet(row, species, cell, 0, scaled);
}

int ComponentSpecies(const ControlFileRecord& c, int comp) {
  // The -1 for a component out of range is turned into NO_VALUE by the species check of
  // DerivedQuantityGet.
  return comp >= 0 && comp < kControlComponents ? c.component[static_cast<size_t>(comp)] : -1;
}

int ComponentCount(const ControlScreenModel& screen) {
  return std::clamp(screen.currentModel().componentCount, 0, kControlComponents);
}

// The value of the first parameter of the given type in a model table; NO_VALUE when none.
double TableValue(const ModelParamTable& table, int type, int species) {
  // The species is not checked here; ParamTipTextBuild refuses one out of range before it calls.
  const int n = std::clamp(table.paramCount, 0, kModelParamsPerSpecies);
  for (int p = 0; p < n; ++p)
    if (table.types[static_cast<size_t>(p)] == type) return table.defaultValue[static_cast<size_t>(p)][static_cast<size_t>(species)];
  return NO_VALUE;
}

}  // namespace

double CellFieldValueGet(const ControlScreenModel& screen, const std::string* editText, int comp, int cell,
                         bool massForm, const ExperimentDatabase& database) {
  // The limit is the current model's component count, not the array size: a component the model
  // lacks has no value even if the record still holds a number for it.
  if (comp < 0 || comp >= ComponentCount(screen) || !DataSetInRange(cell)) return NO_VALUE;
  const double x = editText ? TextToDouble(*editText)
                            : screen.record().loadConc[static_cast<size_t>(cell)][static_cast<size_t>(comp)];
  return massForm ? CellFieldScale(screen, comp, cell, x, database) : x;
}

double AnalysisFieldValueGet(const ControlScreenModel& screen, int comp, int cell, bool massForm,
                             const ExperimentDatabase& database) {
  const ControlFileRecord& c = screen.record();
  const int row = cell - c.firstRow, column = comp - c.firstComponent;
  // Only the ten rows and four columns scrolled into view have edits. With firstRow 10, data sets
  // 10 to 19 are read as typed, while data set 9 comes from the record.
  if (screen.HasView() && row >= 0 && row < 10 && column >= 0 && column < 4) {
    const std::string text = screen.ViewText(ControlPage::kAnalysis, kLoadConcEditBase + 4 * row + column);
    return CellFieldValueGet(screen, &text, comp, cell, massForm, database);
  }
  return CellFieldValueGet(screen, nullptr, comp, cell, massForm, database);
}

double SimulateFieldValueGet(const ControlScreenModel& screen, int comp, int row, bool massForm,
                             const ExperimentDatabase& database) {
  const int column = comp - screen.record().firstComponent;
  // The simulation page has edits for row 0 alone; other rows come from the record.
  if (screen.HasView() && row == 0 && column >= 0 && column < 4) {
    const std::string text = screen.ViewText(ControlPage::kSimulation, kLoadConcEditBase + column);
    return CellFieldValueGet(screen, &text, comp, row, massForm, database);
  }
  return CellFieldValueGet(screen, nullptr, comp, row, massForm, database);
}

double CellFieldScale(const ControlScreenModel& screen, int comp, int cell, double x, const ExperimentDatabase& database) {
  const ControlFileRecord& c = screen.record();
  // An absent value or an index out of range comes back unchanged, so NO_VALUE stays NO_VALUE.
  if (!HasValue(x) || !DataSetInRange(cell) || comp < 0 || comp >= kControlComponents) return x;
  const size_t d = static_cast<size_t>(cell), k = static_cast<size_t>(comp);
  // Only units 1 are molar; a number in other units already is in mass form and needs no molar
  // mass.
  if (c.loadConcUnits[d][k] != 1) return x;
  std::string note;
  // The mass is asked for data set 0 whatever the cell, so one molar mass scales a component in
  // all data sets.
  const double m = DerivedQuantityGet(screen, 0, ComponentSpecies(c, comp), note, database);
  if (!HasValue(m)) return NO_VALUE;
  x *= m;
  // For a ratio the product is divided by A's mass: a molar ratio of 2 with masses 50,000 for B
  // and 100,000 for A is a mass ratio of 1. A plain concentration of 0.00001 mol/L at mass 50,000
  // stops before this step at 0.5 g/L.
  if (c.loadConcType[d][k] == 3) {
    const double mA = DerivedQuantityGet(screen, 0, ComponentSpecies(c, 0), note, database);
    // A zero molar mass of A has no ratio to give.
    if (!HasValue(mA) || mA == 0.0) return NO_VALUE;
    x /= mA;
  }
  return x;
}

double DerivedQuantityGet(const ControlScreenModel& screen, int cell, int species, std::string& note,
                          const ExperimentDatabase& database) {
  note.clear();
  if (species < 0 || species >= kControlSpecies) return NO_VALUE;
  const ControlFileRecord& c = screen.record();
  // A model with a mass parameter gets that parameter's value even when it is NO_VALUE; the
  // transport parameters are not tried in its place, and the note stays empty.
  if (c.paramRowM >= 0) return MolPar(screen, c.paramRowM, species, 0, true);
  return HydroQuantityCompute(screen, cell, species, note, database);
}

double HydroQuantityCompute(const ControlScreenModel& screen, int cell, int species, std::string& note,
                            const ExperimentDatabase& database) {
  const ControlFileRecord& c = screen.record();
  if (species < 0 || species >= kControlSpecies) return NO_VALUE;
  double m = NO_VALUE, s = NO_VALUE, diffusion = NO_VALUE, increment = NO_VALUE, friction = NO_VALUE;
  int32_t code = 0;
  // Only a known value counts as given: a parameter without a value would
  // enter the formulas as the no-value mark itself.
  const auto take = [&](int row, int32_t bit, double& value) {
    value = MolPar(screen, row, species, cell, true);
    // Each quantity adds its own bit once, so the sum tells exactly which ones are known: s,
    // increment and D give 2 + 4 + 8 = 14.
    if (HasValue(value)) code += bit;
  };
  take(c.paramRowS, 2, s);
  take(c.paramRowDensInc, 4, increment);
  take(c.paramRowD, 8, diffusion);
  take(c.paramRowF, 16, friction);

  double temperature = 20.0;
  if (c.simulation) {
    temperature = c.simSettings.temperature;
  } else {
    // The scans' mean temperature needs a named file for the cell; without one the 20 C set above
    // stays and the note says "assumed".
    const bool fromScans = c.numDataSets >= 1 && HasFile(c, cell);
    if (fromScans) temperature = c.avgTemperature[static_cast<size_t>(cell)];
    // Written before the returns below, so the caller has the note even when no mass follows. A
    // simulation leaves the note as it came in.
    note = "\nTemperature of " + DoubleTextCompact(temperature, 6) + " C " + (fromScans ? "from scans" : "assumed") + ".";
  }

  // Water's viscosity and density fill in only for fields that a loaded run lacks; with no run at
  // all there is no mass.
  const CellScanData2* run = LoadedRun(c, cell);
  if (!run) return NO_VALUE;
  double viscosity = kWaterViscosity, density = kWaterDensity;
  const std::vector<int32_t> kinds = ExperimentDatabaseKinds(database);
  const double viscosityRatio = run->ExperimentFieldValue(2, kinds);
  const double solventDensity = run->ExperimentFieldValue(3, kinds);
  // The viscosity field is a factor on water's, so 1.1 means a tenth more viscous, whereas the
  // density field replaces water's value outright.
  if (HasValue(viscosityRatio)) viscosity = kWaterViscosity * viscosityRatio;
  if (HasValue(solventDensity)) density = solventDensity;

  // These sums are the four ways to know exactly three of the four quantities: 14 lacks friction,
  // 22 diffusion, 26 the increment and 28 s. Two or fewer, or all four (30), give no mass.
  if (code != 14 && code != 22 && code != 26 && code != 28) return NO_VALUE;
  const double rt = (temperature + kKelvinAtZeroCelsius) * kGasConstant;
  int32_t status = 0;
  QUANTITYCONVERT(code, rt, viscosity, density, m, s, diffusion, increment, friction, status);
  // The finite check keeps an infinite or undefined mass out of the products in CellFieldScale.
  return status == 0 && std::isfinite(m) ? m : NO_VALUE;
}

// Appends one species' sigma to the text, so calls for several species build up one line. With any
// input missing it returns early and leaves the text as it was. A table, when given, supplies the
// parameters in place of the screen's own.
void ParamTipTextBuild(const ControlScreenModel& screen, const ModelParamTable* table, int cell, int species,
                       std::string& text) {
  const ControlFileRecord& c = screen.record();
  if (species < 0 || species >= kControlSpecies) return;
  double rpm = 0.0, temperature = 0.0, density = 0.0;
  if (c.simulation) {
    temperature = c.simSettings.temperature;
    density = c.simSettings.density;
    // With a view the speed is the one typed at the moment, which may differ from the stored
    // setting.
    rpm = screen.HasView() ? TextToDouble(screen.ViewText(ControlPage::kSimulation, kSimulationSpeedEdit))
                           : c.simSettings.speed;
  } else {
    const CellScanData2* run = LoadedRun(c, cell);
    if (!run) return;
    rpm = run->cellInfo.speedRpm;
    temperature = run->cellInfo.tempDegC;
    density = run->cellInfo.density;
  }

  double buoyancy = NO_VALUE, m = NO_VALUE;
  if (table) {
    buoyancy = TableValue(*table, 15, species);
    const double vbar = TableValue(*table, 5, species);
    // Whether the table has a type 15 row decides, not whether that row has a value: vbar is used
    // only when the row is absent. With density 1.0 and vbar 0.73 the buoyancy is 0.27.
    const bool hasIncrement = std::any_of(table->types.begin(), table->types.begin() + std::clamp(table->paramCount, 0, 8),
                                          [](int32_t type) { return type == 15; });
    if (!hasIncrement && HasValue(vbar)) buoyancy = 1.0 - density * vbar;
    m = TableValue(*table, 4, species);
  } else {
    // The same rule as for a table: an increment row, even one without a value, rules out the way
    // through vbar.
    if (c.paramRowDensInc >= 0) {
      buoyancy = MolPar(screen, c.paramRowDensInc, species, cell, false);
    } else {
      const double vbar = MolPar(screen, c.paramRowPSV, species, cell, false);
      if (HasValue(vbar)) buoyancy = 1.0 - density * vbar;
    }
    m = MolPar(screen, c.paramRowM, species, cell, false);
  }

  const double omega = AngularVelocityFromRpm(rpm);
  const double kelvin = temperature + 273.15;
  // A speed of 0 has no sigma to show, and the kelvin check guards the division below.
  if (!HasValue(m) || !HasValue(buoyancy) || !HasValue(rpm) || omega * omega <= 0.0 || kelvin <= 0.0) return;
  // At 20,000 rpm omega is about 2094 per second; a mass of 50,000 with buoyancy 0.27 at 20 C then
  // gives a sigma of about 2.43.
  const double sigma = omega * omega * m * buoyancy / (kelvin * kGasConstant);
  text += "   " + c.speciesName[static_cast<size_t>(species)] + " = " + DoubleTextCompact(sigma, 6);
}

}  // namespace brunvel
