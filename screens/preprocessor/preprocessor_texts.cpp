// Value-only texts of the preprocessor: change list, empty-scan question, plurals.
#include "screens/preprocessor/preprocessor_texts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include <fmt/printf.h>

namespace brunvel {

namespace {

// The index of a line is the number of its bit in the change mask, so the order is fixed: a new
// kind goes at the end. Each line starts with the newline that separates it from the one before.
constexpr std::array<std::string_view, 17> kChangeLines = {
    "\nData was changed for an unknown reason.",
    "\nJitter adjust was changed.",
    "\nFringe jumps were changed.",
    "\nPlot scaling was changed.",
    "\nDeleted points were changed.",
    "\nDescription was changed.",
    "\nScans to plot or bad scans were changed.",
    "\nExperiment information was changed.",
    "\nRun type was changed.",
    "\nMeniscus was changed.",
    "\nCell base was changed.",
    "\nRange to fit was changed.",
    "\nPlot display options were changed.",
    "\nInput file is an older format; output file will be the current version.",
    "\nDeconvolution parameters were changed.",
    "\nCell data converted from multi- to single-wavelength.",
    "\nCell data multi-wavelength format repair done.",
};

std::string Lower(std::string text) {
  // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF,
  // which a plain char above 127 can give.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool EndsWith(std::string_view text, std::string_view end) {
  // The size test must come first, since the unsigned subtraction would wrap for a text shorter
  // than its ending and substr would throw.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

// A mask of 0x6 has bits 1 and 2 set and gives the jitter line, then the fringe line, then a blank
// line. Bits from 17 up have no line, so a mask of only those gives an empty text.
std::string ChangeListText(uint32_t changes) {
  std::string text;
  for (size_t bit = 0; bit < kChangeLines.size(); ++bit) {
    if ((changes & (1u << bit)) != 0) text += kChangeLines[bit];
  }
  if (text.empty()) return text;
  // Drops the first line's leading newline.
  return text.substr(1) + "\n\n";
}

std::string EmptyScanQuestionText(int scanNumber, int pointCount) {
  std::string text = fmt::sprintf("Scan %d in this set has ", scanNumber);
  if (pointCount <= 0) {
    text += "no data";
  } else {
    text += fmt::sprintf("only %d point%s", pointCount, pointCount > 1 ? "s" : "");
  }
  text += "\n\nDo you want to mark it as unusable in the output run file?";
  return text.substr(0, 200);
}

std::string PluralOf(const std::string& noun, int count) {
  // A count of 0 takes the plural. The singular returns here, before the cut to 11 characters.
  if (count == 1 || noun.empty()) return noun;
  static constexpr std::array<std::string_view, 5> kInvariant = {"sheep", "fish", "deer", "species", "aircraft"};
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kIrregular = {{
      {"woman", "women"}, {"man", "men"}, {"child", "children"}, {"tooth", "teeth"}, {"foot", "feet"},
      {"person", "people"}, {"leaf", "leaves"}, {"mouse", "mice"}, {"goose", "geese"}, {"half", "halves"},
      {"knife", "knives"}, {"wife", "wives"}, {"life", "lives"}, {"elf", "elves"},
  }};
  // Only the comparisons use the lower-case copy; the regular endings are added to the noun as
  // given, so "Box" becomes "Boxes".
  const std::string lower = Lower(noun);
  std::string result;
  if (std::find(kInvariant.begin(), kInvariant.end(), lower) != kInvariant.end()) {
    result = noun;
  } else if (auto it = std::find_if(kIrregular.begin(), kIrregular.end(),
                                    [&](const auto& pair) { return pair.first == lower; });
             it != kIrregular.end()) {
    // The table's spelling replaces the noun, capitals included: "Man" becomes "men".
    result = std::string(it->second);
  } else if (EndsWith(lower, "s") || EndsWith(lower, "x") || EndsWith(lower, "z") || EndsWith(lower, "ch") ||
             EndsWith(lower, "sh")) {
    result = noun + "es";
  } else {
    result = noun + "s";
  }
  // The plural never grows past the 11 characters the lists leave for a noun.
  return result.substr(0, 11);
}

}  // namespace brunvel
