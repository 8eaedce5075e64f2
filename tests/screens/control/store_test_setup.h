// A fitting set-up that passes every check before storing, in a folder of
// its own, with an answerer for its questions: the store tests change one
// thing and look at what the check says.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/data/values/core_capacities.h"
#include "files/recent_file_list.h"
#include "screens/control/control_screen_model.h"
#include "screens/control/store_checks.h"
#include "tests/files/control/control_test_support.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel::testing {

// A velocity run of five scans as the cell data file gave it.
inline std::shared_ptr<CellScanData2> StoredRun(bool equilibrium = false) {
  CellInfo info;
  info.xMeniscus[0] = 6.0f;
  info.xCellBase[0] = 7.2f;
  info.numScansTaken = 5;
  info.dataType = 'R';
  info.flags = equilibrium ? kCellEquilibrium : 0;
  return std::make_shared<CellScanData2>(info);
}

inline ControlBitSet Bits(int n, int selected) {
  ControlBitSet bits;
  bits.bitCount = n;
  bits.words.assign(static_cast<size_t>((n + 31) / 32), 0u);
  for (int i = 0; i < selected; ++i) bits.words[static_cast<size_t>(i / 32)] |= 1u << (i % 32);
  return bits;
}

// A velocity fit of one run that passes every check, with its answerer.
class StoreSetup {
 public:
  StoreSetup() : prefs_(ControlTestPreferences()), screen_(prefs_) {
    RecentFileSettings settings;
    settings.folder = (dir_ / "config").string();
    std::filesystem::create_directories(settings.folder);
    RecentFileSettingsSet(settings);
    prefs_.actPathModel = (dir_ / "models").string();
    std::filesystem::create_directories(dir_ / "data" / "exp");
    promptServices().choice = [this](const ChoiceRequest& request) { return answerer_.answerChoice(request); };
    // 2A <-> B, one component (A); velocity rows molar mass and s.
    ModelRecord model = ControlTestModel("Dimer", {"A", "B"}, {{{0, -2}, {1, 1}}}, {0}, {{4, "M"}, {30, "s"}});
    model.velocityParams.names = {"Molar mass", "Sed coeff"};
    screen_.slots()[0] = model;
    screen_.ControlDataReset();
    screen_.currentSlot = 0;
    ControlFileRecord& c = screen_.record();
    c.speciesName[0] = "A", c.speciesName[1] = "B";
    c.rxnName[0] = "A + A = B";
    c.componentOfSpecies[0] = 0;
    c.paramRowM = 0;
    c.Keq[0] = 1e4, c.KeqLo[0] = 0, c.KeqHi[0] = 1e20, c.KeqHeld[0] = false;
    c.kf[0] = c.kr[0] = NO_VALUE;
    c.kfLo[0] = c.krLo[0] = 0, c.kfHi[0] = c.krHi[0] = 1e20;
    c.ErrEstMeth = 0, c.FStatistics = false;
    FStatConfLevelsSet(c, 0.0);
    for (auto& row : c.synBndyFracFStatCL) row.fill(0.0);
    // Only Keq is fitted.
    c.meniscusHeld.fill(true), c.baseHeld.fill(true), c.yOffsetHeld.fill(true);
    for (auto& row : c.loadConcHeld) row.fill(true);
    for (int s = 0; s < 2; ++s) {
      c.molPar[0][s] = 25000.0 * (s + 1), c.molPar[1][s] = 2.0 + s;
      for (int p = 0; p < 2; ++p) c.molParLo[p][s] = 0, c.molParHi[p][s] = 1e6, c.molParHeld[p][s] = true;
    }
    c.numDataSets = 1;
    c.cellFile[0].DirAndNameSet(Path("data/exp"), "run.abr");
    c.cellRun[0] = StoredRun();
    c.scansToFit[0] = Bits(5, 5);
    c.fitRangeStart[0] = 6.05, c.fitRangeEnd[0] = 7.1;
    c.loadConc[0][0] = 0.5, c.loadConcLo[0][0] = 0.01, c.loadConcHi[0][0] = 50;
    c.loadConcUnits[0][0] = 0, c.loadConcType[0][0] = 0;
    c.ptsMenToBase = 500, c.maxIter = 50, c.minimize = 1, c.fitMethod = 1;
    c.controlFilePath = Path("data/exp/fit.abc");
    c.exitAction = 1;
    request_.controlFileName = c.controlFilePath;
    request_.actualPathData = Path("data");
    request_.defPathData = Path("default");
    request_.now = 1700000000;
  }

  // Turns the set-up into a velocity simulation of 20 scans that writes its
  // prototype fitting file (equilibrium: an equilibrium simulation).
  void Simulation(bool equilibrium = false) {
    ControlFileRecord& c = C();
    c.simulation = true;
    c.fitType = equilibrium;
    c.analysisLetter = equilibrium ? 'R' : 'S';
    c.simulationWritesControl = true;
    c.simulationAbrPath.clear();
    SimSettings& sim = c.simSettings;
    sim.meniscus = 6.0, sim.base = 7.2, sim.speed = 40000, sim.totalScans = 20, sim.timeInterval = 60;
    sim.nOutputGridPts = 500, sim.density = 1.0, sim.viscRatio = 1.0, sim.pH = 7, sim.compressibility = 0;
    sim.psv = 0.73, sim.signalLimit0 = sim.signalLimit1 = NO_VALUE, sim.multiWavelength = false;
    c.ptsMenToBase = 1000;
    c.cellRun[0] = screen_.SimulatedRunBuild(nullptr);
    c.yOffset[0] = 0.02;
    c.yOffsetHeld[0] = true;
  }

  std::string Path(const std::string& relative) const { return (dir_ / relative).string(); }
  ControlFileRecord& C() { return screen_.record(); }
  int Check(bool storeOnly = false) {
    request_.storeOnly = request_.forceWrite = storeOnly;
    return CheckBeforeStore(screen_, request_, &outcome_);
  }
  // The text of the last box shown.
  std::string LastText() const {
    const auto messages = answerer_.messages();
    return messages.empty() ? std::string() : messages.back().text;
  }

  TempDir dir_;
  PreferenceValues prefs_;
  ControlScreenModel screen_;
  StoreRequest request_;
  StoreOutcome outcome_;
  ScriptedAnswerer answerer_;
  ScopedCorePrompt prompt_{answerer_};
  ScopedTable<PromptServices> table_{promptServices()};
};

}  // namespace brunvel::testing
