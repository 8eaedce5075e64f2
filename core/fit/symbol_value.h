// The value of one symbol of the user equations, by name and subscripts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// "name", "name(3)" or "name(2, 14)": the text the evaluator is given for a
// symbol with 0..3 subscripts, ended by its "@" mark.
std::string SymbolText(std::string_view name, int32_t nSubscripts, const std::array<int32_t, 3>& subscripts);

// The symbol's value when the evaluator gives a real, else NO_VALUE (an
// undefined symbol is not an error: the evaluator is asked for the value
// without the equation check, so a missing optional symbol shows no box).
void SYMBOLVALUE_GET(std::string_view name, const int32_t& nSubscripts, const std::array<int32_t, 3>& subscripts,
                     double& value);
