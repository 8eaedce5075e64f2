// The six-flags-per-character selection text: packing, padding and decoding.
#include "files/control/bit_set_text.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

// Each index in set must be below n, because operator[] on the vector does no bounds check.
std::vector<bool> Flags(size_t n, std::initializer_list<size_t> set) {
  std::vector<bool> bits(n, false);
  for (size_t i : set) bits[i] = true;
  return bits;
}

TEST(BitSetText, PacksSixFlagsPerCharacterFromFlagZero) {
  struct Case {
    std::vector<bool> bits;
    int32_t n;
    std::string text;
  };
  // A character is '#' (35) plus a six-bit value whose lowest bit is the first flag of its group.
  // Six set flags give 35 + 63 = 98, which is 'b'; flags 0 and 2 give 35 + 5 = 40, which is '('.
  const Case cases[] = {
      {{}, 0, ""},
      {Flags(6, {0, 1, 2, 3, 4, 5}), 6, "b"},
      {Flags(7, {6}), 7, "#$"},
      {Flags(13, {12}), 13, "##$"},
      {Flags(3, {0, 2}), 9, "(#"},   // n past the vector pads with clear flags
      {Flags(12, {0, 7}), 6, "$"},   // n short of the vector ignores the rest
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BitVectorToText(c.n, c.bits), c.text) << c.n;
  }
}

TEST(BitSetText, WordArrayAndVectorGiveTheSameText) {
  // Flag i is bit i % 32 of word i / 32, so these words hold flags 0, 31, 32 and 34.
  std::vector<uint32_t> words = {0x80000001U, 0x5U};
  std::vector<bool> bits(40, false);
  bits[0] = bits[31] = bits[32] = bits[34] = true;
  EXPECT_EQ(BitSetToText(40, words), BitVectorToText(40, bits));
  EXPECT_EQ(BitSetToText(70, words), BitVectorToText(70, bits));  // words the array lacks are clear
}

TEST(BitSetText, DecodingInvertsPackingAndClearsEveryWord) {
  std::vector<bool> bits(100, false);
  for (size_t i : {0, 5, 31, 32, 63, 64, 99}) bits[i] = true;
  // The words start all ones, and there is one more than 100 flags need, so a decoder that only
  // sets bits or leaves the fifth word alone fails. Flag 99 is bit 3 of word 3, hence 0x8 below.
  std::vector<uint32_t> words = {~0U, ~0U, ~0U, ~0U, ~0U};
  EXPECT_EQ(BitFlagsDecode(100, BitVectorToText(100, bits), 5, words), 0);
  EXPECT_EQ(words, (std::vector<uint32_t>{0x80000021U, 0x80000001U, 0x1U, 0x8U, 0U}));

  EXPECT_EQ(BitVectorDecode(100, BitVectorToText(100, bits)), bits);

  std::vector<uint32_t> cleared = {7U, 7U};
  BitFlagsDecode(10, "", 2, cleared);
  EXPECT_EQ(cleared, (std::vector<uint32_t>{0U, 0U}));
}

TEST(BitSetText, ShortTextsAndForeignCharactersGiveClearFlags) {
  std::vector<uint32_t> words;
  BitFlagsDecode(18, "b", 1, words);  // flags 6..17 lie past the text
  EXPECT_EQ(words, (std::vector<uint32_t>{0x3FU}));
  // The foreign '~' still takes up its six places, so 'b' fills flags 6 to 11, which is 0xFC0.
  BitFlagsDecode(12, "~b", 1, words);
  EXPECT_EQ(words, (std::vector<uint32_t>{0xFC0U}));
  EXPECT_EQ(BitVectorDecode(8, "~$"), Flags(8, {6}));
  // Valid characters run from '#' to 'b'; 'c' and the double quote lie just outside either end.
  EXPECT_TRUE(BitTextIsValid("#$b"));
  EXPECT_FALSE(BitTextIsValid("#c"));
  EXPECT_FALSE(BitTextIsValid("\""));
}

}  // namespace
}  // namespace brunvel
