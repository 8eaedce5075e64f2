// The fuzz entry of the dc/dt control-file reader. Built with
// BRUNVEL_FUZZ_TARGET it is also libFuzzer's entry point.
#include <sstream>
#include <string>

#include "screens/dcdt/dcdt_control_file.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {

int DcdtControlFileFuzzOne(const uint8_t* data, size_t size) {
  std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
  DcdtControlValues values;
  DcdtControlFileRead(file, "/fuzz/dcdt control file.dbc", values);
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::DcdtControlFileFuzzOne(data, size);
}
#endif
