// The kinetics' error counts and their reports: fit-status line 4 (kinetics
// progress and error texts, an error text written after the line's first 65
// characters), its copy in the fit's text log, and the atomic counters that
// threads of several runs update at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace KINETICSTEPMODULE {

inline constexpr int32_t kKineticsStatusLine = 4;
inline constexpr int32_t kStatusKeep = 65;

// The column of KINTERRORCOUNT for a caller code: codes of 100 and above are
// divided by 100, the result clipped to 1..3.
int32_t KineticCallerColumn(int32_t caller);

// Adds 1 to KINTERRORCOUNT(errorClass, column) atomically.
void KineticErrorCount(int32_t errorClass, int32_t column);
// The current value of KINTERRORCOUNT(errorClass, column).
int32_t KineticErrorCountOf(int32_t errorClass, int32_t column);

// Counts class errorClass in column, then writes the text that text() makes
// (after the count, so it may show it) on status line 4 after the line's
// first 65 characters, one status update at a time; with the fit's text log
// open, the whole line is appended to it too.
void KineticErrorReport(int32_t errorClass, int32_t column, const std::function<std::string()>& text);

// Replaces status line 4 by text.
void KineticProgressPost(std::string_view text);

// Adds accepted and rejected integrator steps to the Good and Bad counters of
// the run's statistics record (atomically; nothing for a run outside 1..32).
void RunStepCountsAdd(int32_t run, int32_t accepted, int32_t rejected);

// Fixed-width pieces of the status texts.
std::string IntegerText(int64_t value, int width);  // right-aligned in width, or minimal width for 0
std::string PaddedText(std::string_view text, size_t width);

}  // namespace KINETICSTEPMODULE
