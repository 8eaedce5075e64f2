// The fuzz entry of the simulation information file ("XLIinfo.<extension>"),
// read as the preprocessor reads it beside a simulated set. Built with
// BRUNVEL_FUZZ_TARGET it is also libFuzzer's entry point.
#include <string>

#include "files/simulation/sim_info_file.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {

int SimInfoFileFuzzOne(const uint8_t* data, size_t size) {
  const std::string path = FuzzInputFile(data, size, "XLIinfo.RAS");
  SimInfoRecord record;
  record.temperatureDegC = 20.0;
  std::string controlFile, modelName;
  SimInfoFileRead(FuzzScratch::Folder().string(), "RAS", record, controlFile, modelName);
  // The record keeps the temperature it was given, and its counts and codes
  // stay within the capacities the cell data file stores.
  using Rec = SimInfoRecord;
  const bool within = record.nRxns >= 0 && record.nRxns <= Rec::kMaxRxns && record.nSpecies >= 0 &&
                      record.nSpecies <= Rec::kMaxSpecies && record.parPerSpecies >= 0 &&
                      record.parPerSpecies <= Rec::kMaxParPerSpecies && record.nComp >= 0 &&
                      record.nComp <= Rec::kMaxComp && record.nRadii >= 0 && record.nRadii <= 10000 &&
                      record.nGrid >= 0 && record.nGrid <= 10000;
  if (record.temperatureDegC != 20.0 || !within) return FuzzFinding();
  for (const int type : record.PTYPE)
    if (type < 0 || type > 81) return FuzzFinding();
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::SimInfoFileFuzzOne(data, size);
}
#endif
