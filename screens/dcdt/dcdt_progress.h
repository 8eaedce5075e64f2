// What the dc/dt screen's progress bar shows while a file is read, dc/dt runs
// and the wide distribution analysis (WDA) runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brunvel {

struct DcdtProgressStep {
  int position = 0;     // 0..100
  std::string text;
  uint32_t colour = 0;  // 0x00BBGGRR
};

// The bar while the file is read.
DcdtProgressStep DcdtReadingStep();

// The bar after `count` of `total` progress messages of a phase (2: dc/dt,
// 20 to 64; 3: WDA, 64 to 100); nothing for another phase or no total.
std::optional<DcdtProgressStep> DcdtProgressStepOf(int phase, int count, int total);

}  // namespace brunvel
