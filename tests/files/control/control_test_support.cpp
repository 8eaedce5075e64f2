// Models and preferences for the control-data tests.
#include "tests/files/control/control_test_support.h"

namespace brunvel::testing {

ModelRecord ControlTestModel(const std::string& name, const std::vector<std::string>& species,
                             const std::vector<std::vector<std::pair<int, int>>>& reactions,
                             const std::vector<int>& componentSpecies,
                             const std::vector<std::pair<int, std::string>>& velocityParams) {
  ModelRecord model;
  // The defaults come first so that they cannot overwrite what is filled in below.
  model.SetDefaults();
  model.name = name;
  model.speciesCount = static_cast<int32_t>(species.size());
  model.reactionCount = static_cast<int32_t>(reactions.size());
  for (size_t i = 0; i < species.size(); ++i) model.speciesNames[i] = species[i];
  // Rows are reactions and columns are zero-based species. An entry {{0, -2}, {1, 1}} puts -2 in
  // column 0 and 1 in column 1 of its row; species it does not list keep the default. Coefficients
  // must fit into eight bits.
  for (size_t r = 0; r < reactions.size(); ++r)
    for (const auto& [s, coefficient] : reactions[r]) model.stoichiometry[r][static_cast<size_t>(s)] =
        static_cast<int8_t>(coefficient);
  model.componentCount = static_cast<int32_t>(componentSpecies.size());
  // Slots past componentCount hold -1, because 0 would name the first species.
  model.componentSpecies.fill(-1);
  for (size_t k = 0; k < componentSpecies.size(); ++k) model.componentSpecies[k] = componentSpecies[k];
  ModelParamTable& table = model.velocityParams;
  table.paramCount = static_cast<int32_t>(velocityParams.size());
  // The pair's text serves as symbol, name and brief name alike, so {4, "M"} gives a parameter of
  // type 4 called M in all three. The vector must not be longer than the table's arrays, as
  // nothing here checks it.
  for (size_t p = 0; p < velocityParams.size(); ++p) {
    table.types[p] = velocityParams[p].first;
    table.symbols[p] = velocityParams[p].second;
    table.names[p] = velocityParams[p].second;
    table.briefNames[p] = velocityParams[p].second;
    table.scales[p] = 1.0;
  }
  // Models made here have velocity parameters only.
  model.equilibriumParams.paramCount = 0;
  return model;
}

ControlFileRecord& CurrentModelSet(ControlScreenModel& screen, const ModelRecord& model) {
  screen.slots()[0] = model;
  // The slot has to be filled and made current before CurrentRecordGet, whose table the row search
  // below works on.
  screen.currentSlot = 0;
  const ModelParamTable& table = screen.CurrentRecordGet();
  screen.ParamRowsFind(table.paramCount, table);
  ControlFileRecord& c = screen.record();
  // Only the model's own components are written; further entries of the record keep what they held
  // before.
  for (int k = 0; k < model.componentCount; ++k)
    c.component[static_cast<size_t>(k)] = model.componentSpecies[static_cast<size_t>(k)];
  // The record belongs to the screen, so the reference is good only as long as the screen lives.
  return c;
}

// Members not named here keep the defaults of PreferenceValues. A test that expects one of these
// numbers in a record depends on it, so a change here must be followed there.
PreferenceValues ControlTestPreferences() {
  PreferenceValues p;
  p.maxIterations = 321;
  p.FStatistics = true;
  p.confidenceLevel = 0.68;
  p.FFormula = 2;
  p.FS_maxAddlFits = 17;
  p.minimize = 3;
  p.claverie.clavDtInitial = 0.05;
  p.claverie.clavConcChange = 0.03;
  p.claverie.clavConcFracLimit = 2e-6;
  p.claverie.clavDtChange0 = 1.05;
  p.claverie.clavDtChange1 = 1.04;
  // The two fractions below go with this count and add up to 1: 0.25 + 0.75.
  p.claverie.nSpacings = 2;
  p.claverie.fractDist[0] = 0.25;
  p.claverie.fractDist[1] = 0.75;
  p.claverie.gridDens[0] = 3;
  p.claverie.gridDens[1] = 1;
  p.claverie.nTimeStepTries = 7;
  // The four point counts all differ, so a value taken from the wrong method or from fit instead
  // of simulation shows up.
  p.claverie.nPointsDefFitSE = 600;
  p.claverie.nPointsDefFitSV = 700;
  p.claverie.nPointsDefSimSE = 800;
  p.claverie.nPointsDefSimSV = 1600;
  p.loadConcInputType = 3;
  p.concUnitsControl = 1;
  p.controlFileCopy = true;
  p.simulationWritesAbr = true;
  p.simulationWritesScans = true;
  p.simulationWritesControl = false;
  p.simDefaults.type = 'V';
  p.simDefaults.meniscus = 6.05;
  p.simDefaults.base = 7.15;
  p.simDefaults.totalScans = 60;
  p.simDefaults.timeInterval = 120.0;
  p.simDefaults.speed = 45000.0;
  p.simDefaults.nOutputGridPts = 1200;
  // Both signal limits are explicitly without a value.
  p.simDefaults.signalLimit0 = NO_VALUE;
  p.simDefaults.signalLimit1 = NO_VALUE;
  p.ComprChoiceSV = 2;
  p.ComprValueSV = 3.3e-11;
  p.maxNMers = 77;
  p.polyMeth = 2;
  p.expCoeffsS[1] = {2, 3};
  p.sRatioDefaultLimit = 4.5;
  p.DRatioDefaultLimit = 5.5;
  p.maxKIntSteps = 12345;
  p.kIntAccuracy = 1e-7;
  p.stepSizeHalved = 8;
  p.initialEquilKinMeth[0] = 3;
  p.initialEquilKinMeth[1] = 1;
  p.fitMethod = 2;
  p.maxRunsToPlot = 9;
  p.obsColor = 0x112233;
  p.ticksColor = 0x445566;
  p.fitStatPos = 4;
  p.perturbMin = 2;
  p.perturbMax = 5;
  p.perturbAll = true;
  p.relStdDevToExit = 1e-9;
  p.relParToExit = 1e-5;
  p.relParToExitEq = 1e-3;
  p.weightingChoice = 3;
  p.weightingValue = 0.004;
  p.nSubsets = 25;
  p.errEstMethod = 2;
  p.FStatErrInConf = 0.01;
  p.FIncM.value = 0.02;
  p.FIncUserAux2 = {0.3, true};
  p.reportOutput = OutputFileSpecMake(0, 1, 1, true, false, 0.0, 0.0, 0);
  p.logsOutput = OutputFileSpecMake(4, 0, 4, false, false, 0.0, 0.0, 0);
  // One element is set and its neighbours keep their defaults, which tells a copy of the array
  // from a copy of a single value.
  p.minScanPairPrint[5] = 11;
  return p;
}

}  // namespace brunvel::testing
