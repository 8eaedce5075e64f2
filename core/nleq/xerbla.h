// Our handler of illegal arguments in the LAPACK and BLAS routines: the text
// it shows and the hook that tests put in place of ending the program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace NLEQ {

// The message for routine name (blank-padded to six characters) and the
// argument number (in two columns; asterisks from 100 on).
std::string XerblaMessage(std::string_view routine, int32_t parameter);

// The caption of the box: a fatal error of the numerical core.
inline constexpr std::string_view kXerblaCaption = "Brunvel: fatal error in the numerical core";

// Called after the box in place of ending the program when set (tests only;
// the handler then returns to the LAPACK routine). Set while no job runs.
std::function<void()>& XerblaEndHook();

}  // namespace NLEQ
