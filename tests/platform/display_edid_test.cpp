#include "platform/display_edid.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "config/preference_set.h"
#include "tests/support/temp_dir.h"

namespace {

// A base block of a monitor made by "DEL" (the 5-bit letters 4, 5, 12), EDID
// 1.4, 53 x 30 cm, with its checksum byte set.
std::string GoodBlock() {
  std::string block(128, '\0');
  const unsigned char header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  for (int i = 0; i < 8; ++i) block[i] = static_cast<char>(header[i]);
  const unsigned word = (4u << 10) | (5u << 5) | 12u;
  block[8] = static_cast<char>(word >> 8);
  block[9] = static_cast<char>(word & 0xFF);
  block[18] = 1;
  block[19] = 4;
  block[21] = 53;
  block[22] = 30;
  unsigned sum = 0;
  for (int i = 0; i < 127; ++i) sum += static_cast<unsigned char>(block[i]);
  block[127] = static_cast<char>((256 - sum % 256) % 256);
  return block;
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST(DisplayEdid, OnlyAWellFormedBlockGivesARecord) {
  brunvel::testing::TempDir root;
  std::string badChecksum = GoodBlock();
  badChecksum[127] = static_cast<char>(badChecksum[127] + 1);
  Write(root / "card0-DP-1" / "edid", badChecksum);
  Write(root / "card0-HDMI-A-1" / "edid", GoodBlock());
  Write(root / "card0-eDP-1" / "edid", "");
  std::filesystem::create_directories(root / "card0");  // a card without a connector block

  std::vector<brunvel::DisplayEdidRecord> list(3);
  ASSERT_TRUE(brunvel::DisplayEdidRead(list, root.path()));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_STREQ(list[0].manufacturer, "DEL");
  EXPECT_EQ(list[0].version, 1);
  EXPECT_EQ(list[0].revision, 4);
  EXPECT_EQ(list[0].widthCm, 53);
  EXPECT_EQ(list[0].heightCm, 30);
}

TEST(DisplayEdid, ABlockWithoutTheHeaderOrTooShortIsRefused) {
  std::string noHeader = GoodBlock();
  noHeader[1] = 0x00;
  noHeader[127] = static_cast<char>(noHeader[127] - 1);  // checksum still right: only the header is wrong
  EXPECT_FALSE(brunvel::DisplayEdidParse(noHeader));
  EXPECT_FALSE(brunvel::DisplayEdidParse(GoodBlock().substr(0, 127)));
  EXPECT_TRUE(brunvel::DisplayEdidParse(GoodBlock()));
}

TEST(DisplayEdid, AMissingRootEmptiesTheListAndSaysSo) {
  std::vector<brunvel::DisplayEdidRecord> list(2);
  EXPECT_FALSE(brunvel::DisplayEdidRead(list, "/nonexistent/drm"));
  EXPECT_TRUE(list.empty());
}

}  // namespace
