// Installation of the simulated-data writers into the dispatcher's table.
#include "core/claverie/writers/simulated_output_writers_install.h"

#include "core/claverie/simulation_output.h"
#include "core/claverie/writers/conc_profile_write.h"
#include "core/claverie/writers/mwl_sim_write.h"
#include "core/claverie/writers/scan_files_write.h"
#include "core/claverie/writers/sim_plot_update.h"
#include "core/claverie/writers/xli_info_write.h"

namespace brunvel {

void InstallSimulatedOutputWriters() {
  SimulatedOutputWriters& w = simulatedOutputWriters();
  w.scanFileWrite = [](int32_t remove, int32_t scan, double temperature, double omegaSqT, int32_t speedStep, double rpm,
                       double t, int32_t run, int32_t wavelengthIndex) {
    SCANFILESWRITE(remove, scan, temperature, omegaSqT, speedStep, rpm, t, run, wavelengthIndex);
  };
  w.scanFilePath = [](int32_t scan, int32_t run) { return SimScanFilePath(scan, run); };
  w.infoFileWrite = [](int32_t remove, int32_t nScans) { XLIINFOWRITE(remove, nScans); };
  w.multiWavelengthWrite = [](int32_t run, std::string_view mode, int32_t scan, double t, double temperature,
                              double omegaSq, const double* scanTimes, int32_t nRadii, int32_t nOutputPoints) {
    MWLSIMWRITE(run, mode, scan, t, temperature, omegaSq, scanTimes, nRadii, nOutputPoints);
  };
  w.plotUpdate = [](int32_t scan) { SIMPLOTUPDATE(scan); };
  w.concentrationFileWrite = [](int32_t velocity, int32_t run, int32_t scan, double scanTime) {
    CONCPROFILEWRITE(velocity, run, scan, scanTime);
  };
}

}  // namespace brunvel
