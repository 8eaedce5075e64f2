// The routines through which the interface sizes and fills the run arrays of
// RUNINFO and the constraint texts of MODELINFO, and the conversion of the
// interface's NUL-separated text lists. Every argument is by reference.
//
// Each allocation and release is checked with ALLOCSTATUS_CHECK. A routine
// whose allocation fails, or that is given a column, entry or list outside the
// allocated extents, reports it there, writes nothing and returns the status
// (0 on success).
#pragma once

#include <cstdint>
#include <span>

#include "core/data/records/run_info.h"
#include "core/data/services/cell_data_source.h"
#include "core/data/text/fixed_text.h"

// With realloc non-zero, (re)allocates RUNRECORDS as (n, realloc); then copies
// the n records into column `column`.
int32_t RUNRECORDS_SET(const int32_t& realloc, const int32_t& n, const int32_t& column,
                       const RUNINFO::RUNRECORDTYPE* records);
void RUNRECORDS_FREE();
// Re-allocates WAVELENGTHFLAGS as (n, 1) and sets entry (i, 1) to the
// wavelength the cell's first scan holds in column i (0 when none), asking
// the run source the caller hands over.
int32_t WAVELENGTHFLAGS_SET(const brunvel::CellDataSource& cell, const int32_t& n);
// With n > 0 creates WLFITTEMP(1..n) with every list empty (the array must
// have been freed); otherwise gives the empty list i the count values.
int32_t WLFITTEMP_SET(const int32_t& i, const int32_t& n, const int32_t& count, const int16_t* values);
// Replaces MODELSTRINGS by n empty texts (n < 0 counts as 0).
int32_t MODELINFO_ALLOCATE(const int32_t& n);
// Entry i receives the text before the first NUL of a 1000-byte buffer (empty
// when the buffer holds no NUL).
int32_t MODELINFO_SET(const int32_t& i, const char* text);

namespace brunvel {
// Walks the first k NUL-separated texts of buffer[0..length), copying each
// into out (blank-padded, cut to its length). Returns 1 when all k were
// non-empty (out then holds text k), 0 as soon as an empty one is met. A text
// that runs to the end of the buffer ends there.
int32_t CstringListToFixed(const char* buffer, int32_t length, int32_t k, std::span<char> out);
}  // namespace brunvel

template <size_t N>
int32_t CSTRINGLIST_TO_FSTRINGS(const char* buffer, const int32_t& length, const int32_t& k,
                                brunvel::FixedText<N>& out) {
  return brunvel::CstringListToFixed(buffer, length, k, std::span<char>(out.data(), N));
}
