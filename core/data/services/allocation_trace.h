// The allocation trace of the core's arrays, kept beside the allocation check
// that follows every allocation and release.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

// Writes one allocation trace line and keeps the process-wide trace table:
// kind "x" records a release, "D", "F", "I" an allocation of that many
// bytes per element. extents holds the extents present (up to five).
void AllocationTrace(std::string_view name, char kind, int32_t status, std::initializer_list<int64_t> extents);
// Sum of the bytes of all traced allocations that are still allocated.
int64_t AllocationTraceTotal();
