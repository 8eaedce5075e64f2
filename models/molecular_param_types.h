// The catalogue of molecular-parameter types a model's parameter tables may
// hold: code, full name, brief name and symbol.
#pragma once

#include <array>
#include <cstdint>

namespace brunvel {

struct MolecularParamType {
  int32_t code;
  const char* name;
  const char* briefName;
  const char* symbol;
};

inline constexpr std::array<MolecularParamType, 17> MolecularParamTypes{{
    {4, "Molar mass (g/mole)", "MW", "M"},
    {30, "Sedimentation coeff. (S)", "s", "s"},
    {20, "Diffusion coeff. (F)", "D", "D"},
    {15, "Density increment", "DenInc", "d"},
    {5, "Partial spec. vol.", "PSV", "psv"},
    {21, "Frictional ratio", "f/fo", "F"},
    {6, "Mass extinction coeff.", "ex", "e"},
    {80, "Hydr. conc. dep., Ks (mL/mg)", "Ks", "Ks"},
    {78, "Hydr. conc. dep., Ks2 (mL/mg)", "Ks2", "Ks2"},
    {81, "2nd virial coeff., BM1 (mL/mg)", "BM1", "BM1"},
    {79, "3rd virial coeff., CM1 (mL/mg)", "CM1", "CM1"},
    {40, "Isoenthalpic l/r", "isenTh", "theta"},
    {18, "User 1: edit description", "user1", "u1"},
    {22, "User 2: edit description", "user2", "u2"},
    {23, "User 3: edit description", "user3", "u3"},
    {24, "User 4: edit description", "user4", "u4"},
    {25, "User 5: edit description", "user5", "u5"},
}};

// The catalogue index of a type code; -1 when the code is not in it.
int MolecularParamTypeIndex(int32_t code);

}  // namespace brunvel
