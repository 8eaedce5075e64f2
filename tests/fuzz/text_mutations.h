// Mutated copies of a reader's seed text for the fuzz tests: bytes replaced
// from an alphabet or at random, the text cut short or a piece of it doubled,
// from a fixed random seed so a failure repeats.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace brunvel::testing {

inline void ForEachTextMutation(const std::string& seed, const std::string& alphabet, uint32_t randomSeed,
                                int32_t trials, const std::function<void(const std::string&)>& read) {
  std::mt19937 random(randomSeed);
  for (int32_t trial = 0; trial < trials; ++trial) {
    std::string text = seed;
    const int32_t edits = 1 + static_cast<int32_t>(random() % 6);
    for (int32_t e = 0; e < edits && !text.empty(); ++e) {
      const size_t at = random() % text.size();
      switch (random() % 4) {
        case 0: text[at] = alphabet[random() % alphabet.size()]; break;
        case 1: text[at] = static_cast<char>(random() % 256); break;
        case 2: text.resize(at); break;
        default: text.insert(at, text.substr(at, random() % 40)); break;
      }
    }
    read(text);
  }
}

}  // namespace brunvel::testing
