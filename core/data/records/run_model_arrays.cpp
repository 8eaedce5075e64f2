// Sizing and filling of the interface-set run arrays and constraint texts.
#include "core/data/records/run_model_arrays.h"

#include <algorithm>
#include <cstring>

#include "core/data/records/model_records.h"
#include "core/data/services/alloc_status_check.h"

namespace {

// Location codes of the checks.
constexpr int32_t kLocRunRecords = 125;
constexpr int32_t kLocRunRecordsFree = 2322;
constexpr int32_t kLocWavelengthFlags = 63;
constexpr int32_t kLocWavelengthFlagsFree = 1201;
constexpr int32_t kLocWlFitTemp = 126;
// Reported both for a list number outside WLFITTEMP and for a failed allocation of the list
// itself.
constexpr int32_t kLocWlFitTempList = 127;
constexpr int32_t kLocWlFitTempFree = 2323;
constexpr int32_t kLocModelStrings = 128;
constexpr int32_t kLocModelString = 129;
constexpr int32_t kLocModelStringsFree = 2325;
constexpr int32_t kLocModelStringFree = 2326;

// The search for the closing NUL stops after this many bytes, so the longest text kept has 999
// characters.
constexpr size_t kModelTextBuffer = 1000;

// An unallocated array is passed over without a check, so the callers can release before a first
// allocation and report nothing.
template <class Array>
void FreeChecked(Array& array, int32_t code) {
  if (!array.allocated()) return;
  const int32_t status = array.deallocate();
  ALLOCSTATUS_CHECK(status, code);
}

// Hands the status back after the check, so a caller can report it and leave early in one
// expression.
int32_t Checked(int32_t status, int32_t code) {
  ALLOCSTATUS_CHECK(status, code);
  return status;
}

// The status of a write at `index` of a one-dimensional array of `extent`
// entries (0 when it lies inside).
int32_t OutsideStatus(bool allocated, int64_t index, int64_t extent) {
  // Entries count from 1: with an extent of 3, index 3 passes while 0 and 4 are outside.
  if (!allocated) return brunvel::AllocatableArray<int, 1>::kStatusNotAllocated;
  return index >= 1 && index <= extent ? 0 : brunvel::kAllocStatusOutsideExtent;
}

}  // namespace

// realloc is both the switch and the number of columns: realloc 3 with n 5 makes a 5 by 3 array,
// and later calls with realloc 0 fill further columns without losing the earlier ones.
int32_t RUNRECORDS_SET(const int32_t& realloc, const int32_t& n, const int32_t& column,
                       const RUNINFO::RUNRECORDTYPE* records) {
  using RUNINFO::RUNRECORDS;
  const int32_t rows = std::max(n, 0);
  if (realloc != 0) {
    FreeChecked(RUNRECORDS, kLocRunRecordsFree);
    if (const int32_t status = Checked(RUNRECORDS.allocate(rows, std::max(realloc, 0)), kLocRunRecords)) {
      return status;
    }
  }
  int32_t status = OutsideStatus(RUNRECORDS.allocated(), column, RUNRECORDS.allocated() ? RUNRECORDS.extent(2) : 0);
  // Fewer records than rows are accepted; the rest of the column keeps its contents.
  if (status == 0 && rows > RUNRECORDS.extent(1)) status = brunvel::kAllocStatusOutsideExtent;
  if (status != 0) return Checked(status, kLocRunRecords);
  // The first index runs fastest, so a column is one contiguous stretch. With no rows there is no
  // element (1, column) to point at.
  if (rows > 0) std::copy_n(records, rows, &RUNRECORDS(1, column));
  return 0;
}

// No program road calls this; its tests release the arrays between cases with it.
void RUNRECORDS_FREE() { FreeChecked(RUNINFO::RUNRECORDS, kLocRunRecordsFree); }

int32_t WAVELENGTHFLAGS_SET(const brunvel::CellDataSource& cell, const int32_t& n) {
  using RUNINFO::WAVELENGTHFLAGS;
  const int32_t entries = std::max(n, 0);
  FreeChecked(WAVELENGTHFLAGS, kLocWavelengthFlagsFree);
  if (const int32_t status = Checked(WAVELENGTHFLAGS.allocate(entries, 1), kLocWavelengthFlags)) return status;
  RUNINFO::NWAVELENGTHFLAGS = entries;
  for (int32_t i = 1; i <= entries; ++i) WAVELENGTHFLAGS(i, 1) = cell.ScanHasWavelength(0, static_cast<int16_t>(i));
  return 0;
}

// A positive n selects creation, and i, count and values are then not read; the lists are filled
// afterwards by calls with n at 0 or below.
int32_t WLFITTEMP_SET(const int32_t& i, const int32_t& n, const int32_t& count, const int16_t* values) {
  using RUNINFO::WLFITTEMP;
  if (n > 0) return Checked(WLFITTEMP.allocate(n), kLocWlFitTemp);
  if (const int32_t status = OutsideStatus(WLFITTEMP.allocated(), i, WLFITTEMP.size())) {
    return Checked(status, kLocWlFitTempList);
  }
  auto& list = WLFITTEMP(i).WAVELENGTHS;
  const int32_t entries = std::max(count, 0);
  if (const int32_t status = Checked(list.allocate(entries), kLocWlFitTempList)) return status;
  std::copy_n(values, entries, list.data());
  return 0;
}

namespace RUNINFO {

void WLFITTEMP_FREE(const int32_t& keep) {
  if (keep == 0) FreeChecked(WLFITTEMP, kLocWlFitTempFree);
}

}  // namespace RUNINFO

int32_t MODELINFO_ALLOCATE(const int32_t& n) {
  using MODELINFO::MODELSTRINGS;
  FreeChecked(MODELSTRINGS, kLocModelStringsFree);
  return Checked(MODELSTRINGS.allocate(std::max(n, 0)), kLocModelStrings);
}

int32_t MODELINFO_SET(const int32_t& i, const char* text) {
  using MODELINFO::MODELSTRINGS;
  if (const int32_t status = OutsideStatus(MODELSTRINGS.allocated(), i, MODELSTRINGS.size())) {
    return Checked(status, kLocModelString);
  }
  const char* end = static_cast<const char*>(std::memchr(text, '\0', kModelTextBuffer));
  const int64_t length = end == nullptr ? 0 : end - text;
  auto& entry = MODELSTRINGS(i).TEXT;
  // Storage is kept when the new text has the same length and is simply overwritten; an empty text
  // leaves the entry unallocated, and the copy below then moves nothing.
  if (entry.size() != length) FreeChecked(entry, kLocModelStringFree);
  if (length > 0 && !entry.allocated()) {
    if (const int32_t status = Checked(entry.allocate(length), kLocModelString)) return status;
  }
  std::copy_n(text, length, entry.data());
  return 0;
}

namespace brunvel {

// For "ab", NUL, "cde", NUL (length 7), k = 2 leaves "cde" in out and returns 1; k = 3 starts at
// 7, finds nothing, blanks out and returns 0. With k below 1 out is untouched and the result is 1.
int32_t CstringListToFixed(const char* buffer, int32_t length, int32_t k, std::span<char> out) {
  const size_t size = static_cast<size_t>(std::max(length, 0));
  size_t start = 0;
  for (int32_t text = 1; text <= k; ++text) {
    // After a text without a closing NUL, start is size + 1; unclamped, size - from would wrap
    // round to a huge count.
    const size_t from = std::min(start, size);
    const char* nul = static_cast<const char*>(std::memchr(buffer + from, '\0', size - from));
    const size_t end = nul == nullptr ? size : static_cast<size_t>(nul - buffer);
    const size_t kept = std::min(end - from, out.size());
    std::copy_n(buffer + from, kept, out.begin());
    // Padding on each round also wipes the tail of a longer text copied before.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(kept), out.end(), ' ');
    if (end == from) return 0;
    start = end + 1;
  }
  return 1;
}

}  // namespace brunvel
