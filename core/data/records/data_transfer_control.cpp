// The scans-to-fit bit sets of the hand-over.
#include "core/data/records/data_transfer_control.h"

namespace brunvel {

namespace {
uint32_t Bit(int32_t scan) { return uint32_t{1} << ((scan - 1) % 32); }
int32_t Word(int32_t scan) { return (scan - 1) / 32 + 1; }
}  // namespace

// No program road calls this; it is kept for tests/core/data/records/data_transfer_control_test.cpp.
bool ScanSelectedToFit(int32_t scan, int32_t run) {
  return (static_cast<uint32_t>(DATAXFERCONTROL::XF_SCANSTOFIT(Word(scan), run)) & Bit(scan)) != 0;
}

// No program road calls this; it is kept for tests/core/data/records/data_transfer_control_test.cpp.
void ScanToFitSet(int32_t scan, int32_t run, bool selected) {
  int32_t& word = DATAXFERCONTROL::XF_SCANSTOFIT(Word(scan), run);
  const uint32_t bits = static_cast<uint32_t>(word);
  word = static_cast<int32_t>(selected ? bits | Bit(scan) : bits & ~Bit(scan));
}

}  // namespace brunvel
