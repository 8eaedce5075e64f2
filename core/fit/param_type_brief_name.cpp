// Brief names of the fit-parameter types.
#include "core/fit/param_type_brief_name.h"

#include <array>
#include <string_view>
#include <utility>

namespace FITDATA {
namespace {

// Turns a parameter type code into its short label by searching a constant table. The codes have
// gaps, so each entry carries its own code and its position means nothing.
constexpr std::array<std::pair<int32_t, std::string_view>, 26> kNames{{
    {0, "unk"},   {1, "T"},     {2, "viscR"},  {3, "dens"},  {4, "M"},      {5, "PSV"},    {6, "ext"},
    {7, "loadC"}, {9, "yOff"},  {10, "kf"},    {11, "kr"},   {12, "Keq"},   {15, "denInc"}, {16, "men"},
    {17, "bas"},  {18, "userA"}, {20, "D"},    {21, "F"},    {30, "s"},     {40, "theta"}, {41, "compr"},
    {42, "SBfrac"}, {78, "Ks2"}, {79, "CM1"},  {80, "Ks"},   {81, "BM1"},
}};

}  // namespace

brunvel::FixedText<6> PARAMTYPE_BRIEFNAME(brunvel::FixedText<6>& text, int32_t code) {
  // Codes are unique in the table, so at most one entry overwrites this placeholder.
  text = "???";
  for (const auto& [known, name] : kNames) {
    if (known == code) text = name;
  }
  return text;
}

}  // namespace FITDATA
