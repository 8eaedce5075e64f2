// The fuzz entry of the cell data file reader. Built with
// BRUNVEL_FUZZ_TARGET it is also libFuzzer's entry point.
#include "tests/fuzz/reader_fuzz_entries.h"

#include <span>

#include "files/cell_data_file_reader.h"

namespace brunvel {

int CellDataFileFuzzOne(const uint8_t* data, size_t size) {
  static const ExperimentDatabase database;
  const std::span<const uint8_t> bytes(data, size);
  for (const bool preprocessor : {false, true}) {
    CellDataReadOptions options;
    options.doTransform = preprocessor;
    options.removeDeletedPoints = preprocessor;
    options.fetchExperimentInfo = true;
    options.warnExperimentInfo = true;
    options.database = &database;
    const CellDataLoadResult result = CellDataFileLoadBytes("fuzz.abr", bytes, options);
    if (result.run != nullptr && result.singleWavelengthQuestion) CellDataRunToSingleWavelength(*result.run);
  }
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::CellDataFileFuzzOne(data, size);
}
#endif
