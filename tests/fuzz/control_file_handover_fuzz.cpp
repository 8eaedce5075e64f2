// The fuzz entry of the fit thread's road through a fitting control file: a
// model file and a control file that names one of its models, read as the
// fit reads them (the model file scanned, every model read, the control
// file's statements, the model chosen, the derivations with the model) and
// handed over to the core with its equation texts. The cell data files and
// spectra the control file names are never read. Built with
// BRUNVEL_FUZZ_TARGET it is also libFuzzer's entry point.
#include <string>
#include <string_view>
#include <vector>

#include "config/preference_set.h"
#include "files/control/control_file_read_core.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {

int ControlFileHandOverFuzzOne(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t mark = bytes.find(kFuzzControlFileMark);
  const std::string_view modelFile = bytes.substr(0, mark);
  const std::string_view controlFile = mark == std::string_view::npos
                                           ? std::string_view()
                                           : bytes.substr(mark + std::string_view(kFuzzControlFileMark).size());
  FuzzInputFile(reinterpret_cast<const uint8_t*>(modelFile.data()), modelFile.size(), "ModelInfo.txt");
  const std::string path =
      FuzzInputFile(reinterpret_cast<const uint8_t*>(controlFile.data()), controlFile.size(), "fit.abc");
  static const PreferenceValues preferences = [] {
    PreferenceValues values;
    values.actPathModel = FuzzScratch::Folder().string();
    values.modelFileName = "ModelInfo.txt";
    return values;
  }();
  ControlHandOverContext context;
  context.extCoeffWavelengths = [](const ControlFileRecord&) { return std::vector<int32_t>{}; };
  context.cellFileWavelengths = [](const std::string&) { return std::vector<int16_t>{}; };
  std::string message;
  ControlFileRead_Core(path, false, message, preferences, context);
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::ControlFileHandOverFuzzOne(data, size);
}
#endif
