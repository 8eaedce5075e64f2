// The speeds of an equilibrium run without their meniscus or cell base.
#include "screens/preprocessor/unplaced_speeds.h"

#include <fmt/format.h>

#include "files/cell_info.h"

namespace brunvel {

namespace {

// Not chosen (-1), never set (0) and not-a-number are no radius.
bool Placed(float radius) { return radius > 0.0f; }

}  // namespace

// Looks only at the stages the run uses. With three stages, a second one with meniscus 0 and base
// 7.2 gives one entry: stage 1, meniscusMissing true, baseMissing false.
std::vector<UnplacedSpeed> UnplacedSpeedsFind(const CellInfo& info) {
  std::vector<UnplacedSpeed> speeds;
  const int stages = CellInfoStageCount(info);
  for (int s = 0; s < stages; ++s) {
    const UnplacedSpeed speed{s, info.speedForScans[s], !Placed(info.xMeniscus[s]), !Placed(info.xCellBase[s])};
    if (speed.meniscusMissing || speed.baseMissing) speeds.push_back(speed);
  }
  return speeds;
}

// Expects the list from UnplacedSpeedsFind, in which each entry lacks something; "cell base" is
// simply what remains once the other two cases are ruled out. Stages count from 0 and are shown
// from 1, so stage 1 of 3 reads "Speed 2 of 3".
std::string UnplacedSpeedsText(const std::vector<UnplacedSpeed>& speeds, int stageCount) {
  if (speeds.empty()) return {};
  std::string text =
      "The run was not stored: each speed of an equilibrium run keeps its own meniscus and cell base, and "
      "without them a speed cannot be analysed.\n";
  for (const UnplacedSpeed& speed : speeds) {
    const char* missing = speed.meniscusMissing && speed.baseMissing ? "meniscus and cell base"
                          : speed.meniscusMissing                    ? "meniscus"
                                                                     : "cell base";
    text += fmt::format("\nSpeed {} of {} ({} RPM) has no {}.", speed.stage + 1, stageCount, speed.rpm, missing);
  }
  // Only words: the caller must itself bring the screen to the first listed speed for this to be
  // true.
  text += fmt::format("\n\nThe screen now shows speed {}.", speeds.front().stage + 1);
  if (stageCount > 1) text += " The arrows beside the speed move from speed to speed.";
  text += " Place what is missing, then store again.";
  return text;
}

}  // namespace brunvel
