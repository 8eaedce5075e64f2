// A user equation that sets a ratio the fit computes from the loading
// concentrations (a control file's relation "rw(1,2)=L(1,2)/L(1,1)") cannot
// hold: the equations are evaluated in order, so the user's value replaces
// the ratio after it was computed, while the loading concentrations it
// should have tied are fitted freely. Such an equation is refused with its
// reason wherever it enters a fit, typed or read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brunvel {

// The symbol an equation sets: the text before its first "=", blanks left
// out and letters in upper case; empty when there is no "=".
std::string EquationTarget(std::string_view equation);

// The refusal of the first of userEquations that sets a molar ratio r(..) or
// weight ratio rw(..) that one of computing sets, naming both equations;
// nothing when every one can hold.
std::optional<std::string> ComputedSymbolRefusal(const std::vector<std::string>& userEquations,
                                                 const std::vector<std::string>& computing);

}  // namespace brunvel
