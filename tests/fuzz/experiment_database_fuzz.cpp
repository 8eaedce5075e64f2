// The fuzz entry of the experiment-database readers, of the XML form and of
// the older text form. Built with BRUNVEL_FUZZ_TARGET it is also libFuzzer's
// entry point.
#include <memory>
#include <string>

#include "files/experiment_database.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {

int ExperimentDatabaseFuzzOne(const uint8_t* data, size_t size) {
  const std::string contents(reinterpret_cast<const char*>(data), size);
  for (const bool xml : {true, false}) {
    auto database = std::make_unique<ExperimentDatabase>();
    if (xml)
      ExperimentDatabaseXmlRead(contents, *database);
    else
      ExperimentDatabaseTextRead(contents, *database);
    if (database->nFields > ExperimentDatabase::kMaxFields) return FuzzFinding();
    for (uint32_t f = 0; f < database->nFields; ++f)
      if (database->experimentFields[f].nChoices > ExperimentField::kMaxChoices) return FuzzFinding();
  }
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::ExperimentDatabaseFuzzOne(data, size);
}
#endif
