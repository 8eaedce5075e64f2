// The fuzz entry of the fitting control-file reader, without the control
// screen's engine (building one costs far more than reading a file): the
// identification line, then every statement through the key table into the
// control data and the derivations that need no model. Built with
// BRUNVEL_FUZZ_TARGET it is also libFuzzer's entry point.
#include <memory>
#include <string>
#include <vector>

#include "config/preference_set.h"
#include "files/control/control_file_format.h"
#include "files/control/control_file_keys.h"
#include "files/control/control_file_record.h"
#include "files/control/control_file_statements.h"
#include "files/control/control_reader_derivations.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {

int ControlFileFuzzOne(const uint8_t* data, size_t size) {
  std::vector<std::string> lines = FuzzLines(data, size);
  for (std::string& line : lines)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  auto record = std::make_unique<ControlFileRecord>();
  int32_t format = 0, programVersion = 0;
  if (lines.empty() || !ControlFileHeaderParse(lines[0], format, programVersion, record->analysisLetter)) return 0;
  static const PreferenceValues preferences;
  auto staging = std::make_unique<ControlReadStaging>();
  ControlKeyTable table;
  ControlKeyTableBuild(*record, *staging, preferences, table);
  ControlReadPrefill(*record, *staging, preferences);
  lines.erase(lines.begin());
  std::vector<std::string> warnings;
  ControlStatementsApply(std::move(lines), table, *staging, *record, "/fuzz/fit.abc", warnings);
  ControlReadDeriveBeforeModel(*record, *staging);
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::ControlFileFuzzOne(data, size);
}
#endif
