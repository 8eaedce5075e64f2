// The header lines with which every output file of a run begins, as the
// output-header service leaves them for the core's file writers.
#pragma once

#include <cstdint>

#include "core/data/arrays.h"
#include "core/data/fixed_text.h"

namespace OUTPUTHEADERDATA {
inline brunvel::FixedArray<brunvel::FixedText<296>, brunvel::Dim1(2)> OUTPUTHEADERLINES;  // blank-padded
inline int32_t NOUTPUTHEADERLINES = 0;  // valid lines: 0 before the first header is built, else 2
}  // namespace OUTPUTHEADERDATA
