// The simulation information file writer.
#include "core/claverie/writers/xli_info_write.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <string_view>

#include "core/claverie/writers/earlier_simulation_files.h"
#include "core/claverie/writers/simulated_job_files.h"
#include "core/claverie/writers/simulated_output_files.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/records/species_params_table.h"
#include "core/data/records/species_records.h"
#include "core/data/services/log_services.h"
#include "core/data/text/core_texts.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/record_text.h"
#include "core/output/output_names.h"

namespace brunvel {

namespace {

std::string ProgramTitle() {
  const auto& title = logServices().programTitleForCore;
  if (!title) return {};
  char buffer[1000];
  std::fill(std::begin(buffer), std::end(buffer), ' ');
  title(buffer, static_cast<int>(sizeof buffer));
  return RecordText(std::string_view(buffer, sizeof buffer));
}

// "XLIinfo." and the extension of the scan files beside it: binary
// multi-wavelength scan files are ".mws" files, and a reader of such a set
// looks for the information file by the set's extension.
std::string SimInfoFileName() {
  const std::string extension =
      SIMULATEDOUTPUT::MWLSCANFORMAT() == 4 ? std::string("mws") : std::string(SIMULATEDOUTPUT::SIMFILEEXT.view());
  return "XLIinfo." + extension;
}

}  // namespace

std::string SimInfoFileText(int32_t nScans) {
  using namespace KINETICS;
  const auto& model = MODELINFO::MODEL;
  std::string out = ProgramTitle() + "\n";
  out += "Simulation using control file " + RecordText(OUTPUTNAMES::CONTROLFILEPATH.view()) + "\n";
  if (NRXNS >= 1) {
    for (int32_t i = 1; i <= NRXNS; ++i) {
      out += FortranWrite("('Rxn ',I0,': kf = ',ES23.16,'  kr = ',ES23.16,'  kf/kr = K = ',ES23.16)", i, KF(i), KR(i),
                          KF(i) / KR(i)) +
             "\n";
    }
  } else {
    out += "[no rxns]\n";
  }
  out += FortranWrite("('Meniscus  = ',F6.3,'  Base  = ',F6.3,5X,'Simulated ',I0,' Output ',I0,' radii')",
                      RUNINFO::RM(1), RUNINFO::RB(1), CLAVERIEINFO::NRADII, DATAXFERCONTROL::XF_NOUTPUTGRIDPTS) +
         "\n";
  out += FortranWrite(
             "('dt adjustment in ClavSim: Fractional conc chg = ',ES11.4,'  Fraction of total to ignore = ',"
             "ES11.4,'  Initial dt adj = ',ES11.4,'  Subsequent dt adj = ',ES11.4,"
             "'  Max time step halvings = ',I0)",
             CLAVERIEINFO::CONCCHANGE, CLAVERIEINFO::CONCFRACLIMIT, CLAVERIEINFO::DTCHANGE0, CLAVERIEINFO::DTCHANGE1,
             CLAVERIEINFO::NTIMESTEPTRIES) +
         "\n";
  out += FortranWrite("(I5,' scans  Initial concentrations (g/l):')", nScans);
  for (int32_t c = 1; c <= model.NCOMP; ++c) {
    out += FortranWrite("(ES17.7)", COMMON_CONCENTRATIONL::CONCLOAD(COMMON_SPECIES::COMPONENTISSPECIES(c), 1));
  }
  out += "\n";
  // A single-wavelength run has its one wavelength, the one its scan files name.
  const bool single = SIMULATEDOUTPUT::MWLSCANFORMAT() == 0;
  const int32_t nWavelengths = single ? 1 : RUNINFO::NWAVELENGTHS(1);
  if (nWavelengths < 1) out += "Wavelength \n";
  for (int32_t k = 1; k <= nWavelengths; ++k) {
    const int32_t tenths = single ? SIMULATEDOUTPUT::SINGLEWAVELENGTHTENTHS() : SIMULATEDOUTPUT::WAVELENGTHTENTHS(k, 1);
    out += FortranWrite(
               "('Wavelength ',F6.1,' nm   Radius noise std dev = ',ES17.7,'   Signal noise std dev = ',"
               "ES17.7)",
               tenths / 10.0, SIMULATEDOUTPUT::RADIUSNOISESTDDEV(k), CLAVERIEINFO::NOISEYSTDDEV(k)) +
           "\n";
  }
  out += "Developer options: \n";
  bool anyOption = false;
  for (int32_t i = 1; i <= kDeveloperOptions; ++i) {
    if (FITINFO::DEVELOPEROPTIONS(i) == 0) continue;
    anyOption = true;
    std::string line = "   " + std::string(CORETEXTS::DEVELOPEROPTION_TEXT(i).view());
    line.resize(1000, ' ');
    out += line + "\n";
  }
  if (!anyOption) out += "[No developer options]\n";
  out += FortranWrite("('Model: ',4I4)", model.NRXNS, model.NSPECIES, model.PARPERSPECIES, model.NCOMP) + "     \"" +
         RecordText(model.MODELNAME.view()) + "\"     nRxns nSpecies parPerSpecies nComp modelName\n";
  for (int32_t i = 1; i <= NRXNS; ++i) out += FortranWrite("(3ES17.7)", KEQ(i), KF(i), KR(i)) + "\n";
  if (NRXNS < 1) out += "\n";
  SpeciesParamsTable table;
  SPECIESPARAMS_TABLE(table);
  for (int32_t k = 1; k <= model.PARPERSPECIES; ++k) {
    for (int32_t s = 1; s <= model.NSPECIES; ++s) out += FortranWrite("(ES17.7)", table(s, k));
    out +=
        FortranWrite("(I5)", model.PTYPE(k)) + " \"" + RecordText(model.SPECIESPARAMETERBRIEFNAME(k).view()) + "\"\n";
  }
  return out;
}

}  // namespace brunvel

void XLIINFOWRITE(const int32_t& deleteFlag, const int32_t& nScans) {
  using namespace brunvel;
  namespace fs = std::filesystem;
  std::lock_guard lock(SimulatedOutputLock());
  // The calling thread's run: with several runs each run folder gets its own.
  const int32_t run = COMMON_UNCLASSIFIED::CURRENTRUN;
  const std::string path = SimOutputPath(SimInfoFileName(), run);
  if (deleteFlag != 0) {
    SimOutputFileRemove(path);
    return;
  }
  // The information file opens the set: an earlier set in its folder goes first.
  if (!SimOutputEarlierSetsRemove(fs::path(path).parent_path().string())) return;
  SimOutputFileWrite(path, SimInfoFileText(nScans));
}
