// Message texts of the integrators: fixed-length message texts, the SEULEX
// message buffer and the output streams of DOP853.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/data/text/fixed_text.h"

namespace brunvel {

// Writes a message into a text of `length` characters: blank-padded, cut
// when longer.
void AssignFixedText(char* text, int32_t length, std::string_view message);

// The SEULEX message buffer of the calling thread: every message of the
// driver, its core and CONTEX replaces its whole content; nothing reads it
// back in the program.
FixedText<200>& SeulexMessageBuffer();

// Writes one message line to output stream `unit`: 6 is the standard output,
// another number a unit of the unit table when it is open (else the standard
// output too).
inline constexpr int32_t kStandardOutputUnit = 6;
void WriteStreamLine(int32_t unit, std::string_view line);

}  // namespace brunvel
