// The scans-to-fit bit sets of the hand-over block.
#include "core/data/records/data_transfer_control.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

// Fills and clears selection bits for run 2, with runs 1 and 3 as untouched neighbours.
TEST(DataTransferControl, AllScansOfARunFillTheirBits) {
  using DATAXFERCONTROL::XF_SCANSTOFIT;
  XF_SCANSTOFIT.fill(0);
  for (int32_t scan = 1; scan <= kMaxScans; ++scan) ScanToFitSet(scan, 2, true);
  // 9801 scans are 306 full words of 32 bits plus 9 bits; a full signed word reads -1.
  for (int32_t word = 1; word <= 306; ++word) EXPECT_EQ(XF_SCANSTOFIT(word, 2), -1) << word;
  EXPECT_EQ(XF_SCANSTOFIT(307, 2), 0x1FF) << "bits 0..8 of the last word";
  EXPECT_EQ(XF_SCANSTOFIT(1, 1), 0);
  EXPECT_EQ(XF_SCANSTOFIT(1, 3), 0);

  ScanToFitSet(33, 2, false);
  // Clearing bit 0 of -1 leaves -2.
  EXPECT_EQ(XF_SCANSTOFIT(2, 2), -2) << "scan 33 is bit 0 of word 2";
  EXPECT_FALSE(ScanSelectedToFit(33, 2));
  EXPECT_TRUE(ScanSelectedToFit(32, 2));
  EXPECT_TRUE(ScanSelectedToFit(kMaxScans, 2));
  EXPECT_FALSE(ScanSelectedToFit(kMaxScans, 1));
}

}  // namespace
}  // namespace brunvel
