// Writes a simulation's prototype fitting control file from the screen's
// stored copy and restores the copy afterwards.
#include "screens/control/companion_file.h"

#include <memory>
#include <utility>

#include "core/claverie/simulation_output.h"
#include "core/claverie/writers/simulated_file_ledger.h"
#include "core/data/services/prompt_services.h"
#include "files/control/control_file_writer.h"
#include "files/control/control_handover.h"
#include "screens/control/control_screen_model.h"

namespace brunvel {

namespace {

// Bits 0..n-1 set.
ControlBitSet AllBits(int32_t n) {
  ControlBitSet bits;
  bits.Reset(n);
  for (int32_t i = 0; i < bits.bitCount; ++i) bits.Set(i);
  return bits;
}

// The run that stands in for the simulated one in the fitting set-up: one
// empty scan per simulated scan and the wavelengths chosen for simulation.
std::shared_ptr<CellScanData2> StandInRun(const ControlScreenModel& working, ControlBitSet& chosenWavelengths) {
  const ControlFileRecord& c = working.record();
  auto run = std::make_shared<CellScanData2>(working.cellInfo);
  const CellScanData2* simulated = c.cellRun[0].get();
  if (simulated) run->cellInfo.dataType = simulated->cellInfo.dataType;
  for (int32_t s = 0; s < c.scansToFit[0].bitCount; ++s) run->ScanAppend();
  std::vector<uint16_t> wavelengths;
  if (simulated) {
    std::vector<ColumnPair> pairs;
    simulated->WavelengthPairsGet(pairs);
    for (size_t i = 0; i < pairs.size(); ++i)
      if (c.wavelengthsToFit[0].Test(static_cast<int>(i))) wavelengths.push_back(static_cast<uint16_t>(pairs[i].wavelength));
  }
  if (!wavelengths.empty()) {
    run->WavelengthsSetFromVector(wavelengths);
    run->wavelengthsToFit.assign(wavelengths.size(), true);
    if (c.simSettings.multiWavelength) run->MwlFormatSet(c.simSettings.mwlScanFormat);
  }
  chosenWavelengths = AllBits(static_cast<int32_t>(wavelengths.size()));
  run->cellInfo.flags |= kCellMultiWavelength;
  return run;
}

// Whether the companion may be written at path: without a question where no
// file stands or the one standing is a simulation's own, unchanged since;
// otherwise the user is asked, naming the file.
bool CompanionWriteAllowed(const std::string& path) {
  if (SimulationMayWriteAt(path)) return true;
  ChoiceRequest request;
  request.caption = "Writing the fitting control file";
  request.texts = {"The fitting control file for the simulated data\n" + path +
                       "\nwould be written over a file that no simulation wrote (a file of yours, or one changed "
                       "since a simulation wrote it). What do you want to do?",
                   "\"Overwrite\" will replace that file with the fitting control file.",
                   "\n\"Go back\" will return to the control screen; that file stays as it is, and the simulation "
                   "does not start."};
  request.buttons = {"Overwrite", "Go back"};
  return CoreChoice(request).button == 0;
}

}  // namespace

std::string CompanionFilePath(const std::string& controlFilePath) {
  return SimCompanionControlFilePath(controlFilePath);  // one rule with the simulation that may remove it
}

std::string CompanionFileWrite(ControlScreenModel& working) {
  const ControlFileRecord& w = working.record();
  const std::string path = CompanionFilePath(w.controlFilePath);
  if (!CompanionWriteAllowed(path)) return std::string();
  ControlScreenModel& copy = working.StoredCopy();
  ControlScreenModel::CopyControlData(working, copy);
  ControlFileRecord& c = copy.record();
  const PreferenceValues& prefs = working.preferences();
  FStatConfLevelsSet(c, prefs.FStatistics ? prefs.confidenceLevel : 0.0);

  // What the fitting set-up changes, put back after the write. The model needs
  // no swap: the copy shares the working screen's model slots.
  const ControlFileRecord saved = c;
  c.maxIter = prefs.maxIterations;
  c.analysisLetter = w.analysisLetter == 'S' || (w.simulation && !w.fitType && !w.kineticCalculator) ? 'F' : 'E';
  c.simulation = false;
  c.simSettings.multiWavelength = false;
  c.kineticCalculator = false;
  c.equilibriumCalculator = false;

  // Data set 1 is the file the simulation writes, named by the hand-over's rule.
  const handover::SimulatedCellFilePlace place = handover::SimulatedCellFilePlaceGet(w, w.controlFilePath);
  std::string directory = place.directory;
  while (directory.size() > 1 && (directory.back() == '/' || directory.back() == '\\')) directory.pop_back();
  c.cellFile[0].DirAndNameSet(directory, place.fileName);
  if (c.fitType) {
    c.yOffset[0] = 0.0;
    c.yOffsetHeld[0] = false;
    c.yOffsetLo[0] = -100.0;
    c.yOffsetHi[0] = 100.0;
  }
  ControlBitSet chosen;
  c.cellRun[0] = StandInRun(working, chosen);
  c.wavelengthsToFit[0] = chosen;
  c.scansToFit[0] = AllBits(w.scansToFit[0].bitCount);

  const bool written = ControlFileWrite(copy, path);
  // Noted as the simulation's own: a later store replaces it and a stopped
  // run removes it only while it is still this file.
  if (written) SimulatedFileLedgerAdd(path);

  // The stored copy is the working data again, every field the companion changed included.
  c = saved;
  return written ? path : std::string();
}

}  // namespace brunvel
