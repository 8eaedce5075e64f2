// Texts that belong with the model record: self-association schemes, kinetic
// constraints and the loose comparison of model names.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "models/model_record.h"
#include "util/text_helpers.h"

namespace brunvel {

// A name of one character stands bare, a longer one goes in parentheses before its count, so that
// the number applies to the whole name: "A" gives "A + A = A2 / ...", "AB" gives "AB + AB = (AB)2
// / ...".
std::string SelfAssociationText(const std::string& speciesName) {
  const std::string a = speciesName.size() == 1 ? speciesName : "(" + speciesName + ")";
  return speciesName + " + " + speciesName + " = " + a + "2 / " + a + "2 + " + speciesName + " = " + a + "3 / ...";
}

// Writes each reaction's factor as often as its exponent says, with the opposite constant in the
// denominator. Exponents {1, -2} give "(kf(0)*kr(1)*kr(1))/(kr(0)*kf(1)*kf(1))"; exponents that
// are all zero give "()/()".
std::string ConstraintTextBuild(int reactionCount, const int32_t* exponents) {
  std::string numerator;
  std::string denominator;
  for (int i = 0; i < reactionCount; ++i) {
    const std::string kf = "kf(" + std::to_string(i) + ")*";
    const std::string kr = "kr(" + std::to_string(i) + ")*";
    const int32_t e = exponents[i];
    for (int32_t k = 0; k < (e < 0 ? -static_cast<int64_t>(e) : e); ++k) {
      numerator += e > 0 ? kf : kr;
      denominator += e > 0 ? kr : kf;
    }
  }
  // Each factor brought its own trailing '*', so the last one is cut; pop_back needs a string that
  // is not empty.
  if (!numerator.empty()) numerator.pop_back();
  if (!denominator.empty()) denominator.pop_back();
  return "(" + numerator + ")/(" + denominator + ")";
}

// Reads the numerator alone, since the denominator built above only mirrors it. Repeated factors
// add up, so the example above gives 1 and -2 again. On false, exponents may already hold part of
// the counts.
bool ConstraintTextParse(const std::string& text, int reactionCount, int32_t* exponents) {
  std::fill(exponents, exponents + reactionCount, 0);
  const std::string left = text.substr(0, text.find('/'));
  size_t at = 0;
  while ((at = left.find('k', at)) != std::string::npos) {
    const char kind = at + 1 < left.size() ? left[at + 1] : '\0';
    // Skips the 'k', the letter after it and the parenthesis, so in "kf(12)" the digits start at
    // offset 3.
    size_t digits = at + 3;
    int64_t index = 0;
    size_t end = digits;
    while (end < left.size() && std::isdigit(static_cast<unsigned char>(left[end])) && index < kMaxReactions) {
      index = index * 10 + (left[end] - '0');
      ++end;
    }
    if (end == digits || index >= reactionCount) return false;
    exponents[index] += kind == 'f' ? 1 : -1;
    at = end;
  }
  return true;
}

namespace {

void DoubleBlanksReplace(std::string& text) {
  size_t at = 0;
  while ((at = text.find("  ", at)) != std::string::npos) {
    text.replace(at, 2, " ");
    ++at;
  }
}

void BlanksNearPunctStrip(std::string& text) {
  auto punct = [](char c) { return std::ispunct(static_cast<unsigned char>(c)) != 0; };
  size_t at = 0;
  while ((at = text.find_first_of(" \t", at)) != std::string::npos) {
    // The tests for the two ends come first, because they keep at - 1 and at + 1 inside the text.
    const bool strip = at == 0 || at + 1 == text.size() || punct(text[at - 1]) || punct(text[at + 1]);
    if (strip) text.erase(at, 1);
    ++at;
  }
}

}  // namespace

bool StringCompareLoose(const std::string& a, const std::string& b) {
  return StringCompareLoose(a, b, LooseCompareOptions);
}

bool StringCompareLoose(const std::string& a, const std::string& b, int options) {
  if (options == 0) return a == b;
  std::string x = a;
  std::string y = b;
  for (std::string* text : {&x, &y}) {
    if (options & kLooseIgnoreCase) {
      StringToUpper(*text);
    }
    if (options & kLooseSingleBlanks) {
      // Tabs become blanks first, so that a tab beside a blank is found as a pair.
      for (char& c : *text) c = c == '\t' ? ' ' : c;
      DoubleBlanksReplace(*text);
    }
    if (options & kLooseNoBlanksNearPunct) BlanksNearPunctStrip(*text);
  }
  return x == y;
}

}  // namespace brunvel
