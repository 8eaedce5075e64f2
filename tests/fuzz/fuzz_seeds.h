// Runs a reader's fuzz entry over its seeds, files made by the program's own
// writers, and over mutated copies of each (the shared mutation maker). The
// seeds are also kept as the reader's libFuzzer corpus under the build
// folder (fuzz-corpus/<reader>), so a fuzzing run starts from them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fuzz/text_mutations.h"

namespace brunvel::testing {

using FuzzEntry = int (*)(const uint8_t* data, size_t size);

// Bytes that mutations of text files are drawn from besides random ones.
inline constexpr char kFuzzTextAlphabet[] = " \t\r\n\"\\/.,:;=()+-eE0123456789aAzZ#*@";

// Keeps the seeds as the reader's libFuzzer corpus.
inline void FuzzCorpusKeep(const std::string& reader, const std::vector<std::string>& seeds) {
  const std::filesystem::path corpus = std::filesystem::path(BRUNVEL_FUZZ_CORPUS) / reader;
  std::filesystem::create_directories(corpus);
  for (size_t s = 0; s < seeds.size(); ++s)
    std::ofstream(corpus / ("seed" + std::to_string(s)), std::ios::binary | std::ios::trunc) << seeds[s];
}

inline void FuzzOverSeeds(const std::string& reader, const std::vector<std::string>& seeds, FuzzEntry entry,
                          int32_t trials = 500, const std::string& alphabet = kFuzzTextAlphabet,
                          uint32_t randomSeed = 20261215) {
  ASSERT_FALSE(seeds.empty());
  FuzzCorpusKeep(reader, seeds);
  const auto run = [entry](const std::string& text) {
    ASSERT_EQ(entry(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0);
  };
  for (size_t s = 0; s < seeds.size(); ++s) {
    SCOPED_TRACE(reader + " seed " + std::to_string(s));
    run(seeds[s]);
    ForEachTextMutation(seeds[s], alphabet, randomSeed++, trials, run);
  }
}

}  // namespace brunvel::testing
