// The speeds of an equilibrium run whose meniscus or cell base was never
// placed. Each speed keeps its own pair, and an equilibrium analysis of a
// speed without them has no cell to work in, so the store names them first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brunvel {

struct CellInfo;

struct UnplacedSpeed {
  int stage = 0;  // 0-based
  int32_t rpm = 0;
  bool meniscusMissing = false;
  bool baseMissing = false;
};

// Every speed stage of the run whose meniscus or cell base is not a radius
// above 0, in stage order.
std::vector<UnplacedSpeed> UnplacedSpeedsFind(const CellInfo& info);

// Why the store is refused: the speeds listed with what each lacks, and how
// to place them (stageCount: the run's speed stages).
std::string UnplacedSpeedsText(const std::vector<UnplacedSpeed>& speeds, int stageCount);

}  // namespace brunvel
