// The fit thread's read and hand-over of a fitting control file.
#include "files/control/control_file_read_core.h"

#include <fmt/printf.h>

#include <memory>
#include <vector>

#include "config/preference_set.h"
#include "core/data/services/log_services.h"
#include "files/control/control_data.h"
#include "files/control/control_file_reader.h"
#include "files/control/ext_coeff_wavelengths.h"

namespace brunvel {

int32_t ControlFileRead_Core(const std::string& path, bool kineticCalculator, std::string& message,
                             const PreferenceValues& preferences, ControlHandOverContext context) {
  CoreTrace(fmt::sprintf("\nControlFileRead_Core: %s calling ControlFileRead", path));
  // The data hold the model file's 501 records: on the heap, never on a worker's stack.
  auto data = std::make_unique<ControlData>(preferences);
  data->record().kineticCalculator = kineticCalculator;
  int version = 0;
  if (data->ModelFileLoadAll(version) == 0) {
    message = "The model file holds no model, so the control file " + path + " was not read.";
    return 4;
  }
  if (version >= 0 && version < kModelFileVersionNeeded) {
    message = "The model file must be updated (by the control screen) before " + path + " can be used.";
    return 4;
  }
  // The reader chooses the model; until it does, no model of the file is current.
  data->currentSlot = kWorkingSlot;
  std::vector<std::string> warnings;
  const bool read = ControlFileRead(*data, path, true, &warnings);
  // The control screen showed these when the file was stored; here they only go to the trace.
  for (const std::string& warning : warnings) CoreTrace(warning);
  if (!read) {
    message = "The control file " + path + " could not be read, or it names no model of the model file.";
    return 4;
  }
  context.controlFilePath = path;
  // The simulated run's wavelengths come from the species' extinction-coefficient files, as on the screen.
  if (!context.extCoeffWavelengths) context.extCoeffWavelengths = ExtCoeffWavelengthsReaderFor(*data);
  context.kineticCalculator = kineticCalculator;
  context.simulationAbrExists = preferences.simulationAbrExists;
  context.developerMode = preferences.developerMode;
  const HandOverStatus status = ControlDataHandOver(*data, context);
  message = status.message;
  return status.code;
}

}  // namespace brunvel
