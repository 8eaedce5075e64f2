// The check that follows every allocation and release of a core array: a
// failure is shown to the user, copied to the general fit log and recorded in
// a process-wide set of location codes that the fit driver asks after a fit.
// Location codes 1..999 mark allocations, 1000..2999 releases.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/text/fixed_text.h"

namespace brunvel {

// Words of the failure set: code k is bit k % 32 of word k / 32 (from 0).
inline constexpr int kAllocFailureWords = 94;
// A status the core's own checks pass when an index or column lies outside
// the allocated extents of an array (arrays.h uses 1..3 for allocation).
inline constexpr int32_t kAllocStatusOutsideExtent = 4;

}  // namespace brunvel

// status: what the allocation or release returned; code: its location code.
// Nothing happens for status 0. Otherwise the failure is logged when GNLOG is
// on and recorded for codes 1..2999, and the first failure at a location code
// is posted as a notice (later ones at the same code, from whatever thread,
// are recorded without another box). The caller never waits for the user: it
// returns its error status and the job ends with an error. Never ends the
// process.
void ALLOCSTATUS_CHECK(const int32_t& status, const int32_t& code);
// The same, naming the array in the message.
void ALLOCSTATUS_CHECK_NAMED(const int32_t& status, const int32_t& code, std::string_view name);
// Releases `array` when it is allocated and checks the release at `code`.
template <class Array>
void DEALLOCATE_CHECKED(Array& array, int32_t code) {
  if (array.allocated()) ALLOCSTATUS_CHECK_NAMED(array.deallocate(), code, "");
}
// 1 when any failure is recorded, else 0.
int32_t ALLOCFAILURE_ANY();
// The kAllocFailureWords words of the failure set as signed decimals, each
// after one blank.
void ALLOCFAILURE_LIST(brunvel::FixedText<846>& text);
// Empties the failure set (and lets the next failure at a code show its box).
void ALLOCFAILURE_CLEAR();

namespace brunvel {

// The failure set as ALLOCFAILURE_LIST writes it, without trailing blanks.
std::string AllocFailureListText();
// Every word of the failure set as "index:word" and two blanks, index 0 to
// kAllocFailureWords - 1.
std::string AllocFailureIndexedText();

}  // namespace brunvel
