// Three species over two data sets for the per-species grid tests.
#include "tests/support/files/grid_test_record.h"

namespace brunvel::testing {

std::unique_ptr<ControlFileRecord> GridTestRecord(int extCoeffRow) {
  auto record = std::make_unique<ControlFileRecord>();
  record->extCoeffPar = extCoeffRow;
  record->numDataSets = 2;
  record->speciesName[0] = "A";
  record->speciesName[1] = "B";
  record->speciesName[2] = "C";
  return record;
}

}  // namespace brunvel::testing
