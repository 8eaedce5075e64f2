// The control record that the per-species grid tests, on the data and on the
// windows, start from.
#pragma once

#include <memory>

#include "files/control/control_file_record.h"

namespace brunvel::testing {

// Species A, B and C over two data sets, the extinction coefficient on
// parameter row extCoeffRow; on the heap, the record being large.
std::unique_ptr<ControlFileRecord> GridTestRecord(int extCoeffRow);

}  // namespace brunvel::testing
