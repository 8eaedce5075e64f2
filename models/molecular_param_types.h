// The catalogue of molecular-parameter types a model's parameter tables may
// hold: code, names and symbol, which analyses offer the type and check it in
// a fresh table, and its default value, scale and range.
#pragma once

#include <array>
#include <cstdint>

namespace brunvel {

struct MolecularParamType {
  int32_t code;
  const char* name;
  const char* briefName;
  const char* symbol;
  bool velocityOffered;
  bool velocityDefault;
  bool equilibriumOffered;
  bool equilibriumDefault;
  double defaultValue;
  double scale;
  double rangeLow;
  double rangeHigh;
};

// clang-format off
inline constexpr std::array<MolecularParamType, 17> MolecularParamTypes{{
    {4, "Molar mass (g/mole)", "MW", "M", true, true, true, true, 10000, 1, 100, 1e8},
    {30, "Sedimentation coeff. (S)", "s", "s", true, true, false, false, 2, 1e-13, 0.1, 50000},
    {20, "Diffusion coeff. (F)", "D", "D", true, false, false, false, 17.72, 1e-7, 0.01, 1000},
    {15, "Density increment", "DenInc", "d", true, true, true, true, 0.275, 1, 0.2, 0.5},
    {5, "Partial spec. vol.", "PSV", "psv", true, false, true, false, 0.725, 1, 0.5, 0.8},
    {21, "Frictional ratio", "f/fo", "F", true, false, false, false, 1, 1, 1, 5},
    {6, "Mass extinction coeff.", "ex", "e", true, true, true, true, 3.29, 1, 0.01, 20},
    {80, "Hydr. conc. dep., Ks (mL/mg)", "Ks", "Ks", true, false, false, false, 0, 1, 0, 100},
    {78, "Hydr. conc. dep., Ks2 (mL/mg)", "Ks2", "Ks2", true, false, false, false, 0, 1, 0, 100},
    {81, "2nd virial coeff., BM1 (mL/mg)", "BM1", "BM1", true, false, true, false, 0, 1, 0, 100},
    {79, "3rd virial coeff., CM1 (mL/mg)", "CM1", "CM1", true, false, true, false, 0, 1, 0, 100},
    {40, "Isoenthalpic l/r", "isenTh", "theta", true, false, true, false, 1, 1, 0, 1e6},
    {18, "User 1: edit description", "user1", "u1", true, false, true, false, 0, 1, 0, 0},
    {22, "User 2: edit description", "user2", "u2", true, false, true, false, 0, 1, 0, 0},
    {23, "User 3: edit description", "user3", "u3", true, false, true, false, 0, 1, 0, 0},
    {24, "User 4: edit description", "user4", "u4", true, false, true, false, 0, 1, 0, 0},
    {25, "User 5: edit description", "user5", "u5", true, false, true, false, 0, 1, 0, 0},
}};
// clang-format on

// The catalogue index of a type code; -1 when the code is not in it.
int MolecularParamTypeIndex(int32_t code);

}  // namespace brunvel
