// The header-line entry for callers that hold their texts as characters and
// lengths (the dc/dt screen's reports): a thin form of OUTPUTHEADER.
#pragma once

#include <cstdint>

// OUTPUTHEADER(path(1:pathLength), kind(1:min(kindLength, 10))); a negative
// length counts as 0.
void OUTPUTHEADER_C(const char* path, const int32_t& pathLength, const char* kind, const int32_t& kindLength);
