// Minimum-file names through the one naming of a run's outputs.
#include "core/fit/report/minimum_file_name.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/data/records/data_transfer_control.h"
#include "core/output/output_names.h"

// Makes the name of a run's minimum file and recognises such names again. MINFILENAME pads the run
// to two digits in the tag and lets NUMBERSEQ choose between the two forms that OUTPUTFILEPATH
// completes. MinimumFileNameIs tests only the end of a name, so a change to either form has to be
// made in both.
std::string MINFILENAME(int32_t run) {
  char tag[16];
  std::snprintf(tag, sizeof tag, "_%02d", static_cast<int>(run));
  if (DATAXFERCONTROL::XF_OPARMIN.NUMBERSEQ) return OUTPUTFILEPATH(std::string(tag) + "Min", true, ".txt");
  return OUTPUTFILEPATH(tag, false, ".min");
}

namespace {

bool Digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// "_" and the run's two digits at the end of stem.
bool EndsWithRunTag(std::string_view stem) {
  return stem.size() >= 3 && stem[stem.size() - 3] == '_' && Digits(stem.substr(stem.size() - 2));
}

}  // namespace

bool MinimumFileNameIs(std::string_view fileName) {
  if (fileName.ends_with(".min")) return EndsWithRunTag(fileName.substr(0, fileName.size() - 4));
  if (!fileName.ends_with(".txt")) return false;
  const std::string_view stem = fileName.substr(0, fileName.size() - 4);
  const size_t min = stem.rfind("Min");
  // The search from the right passes over a "Min" in the base; "x_02Min012" leaves 10 - 4 - 3 = 3
  // characters.
  if (min == std::string_view::npos || stem.size() - min - 3 < 3 || !Digits(stem.substr(min + 3))) return false;
  return EndsWithRunTag(stem.substr(0, min));
}
