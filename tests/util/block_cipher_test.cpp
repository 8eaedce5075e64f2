/*
 * Checks AES-256 in ECB mode by a known vector, by round trips and by refused input. Enciphering
 * returns the number of bytes written, rounded up to whole 16-byte blocks, while deciphering
 * returns 0 on success; both report failure as a negative number. DecipheredText then turns the
 * zero-completed bytes back into a string.
 */
#include "util/block_cipher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 64 hex digits make the 32 bytes of the key. The letters are in both cases, so both must be
// accepted for the known answer to match.
const char kKey[] = "000102030405060708090a0b0c0d0e0f101112131415161718191A1B1C1D1E1F";

// Two hex digits give one byte; an odd digit at the end is ignored.
std::vector<unsigned char> Bytes(const std::string& hex) {
  std::vector<unsigned char> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

TEST(BlockCipher, MatchesTheAes256KnownAnswer) {
  // The AES-256 example vector of the AES standard (FIPS-197, appendix C.3).
  const auto plain = Bytes("00112233445566778899aabbccddeeff");
  const auto expected = Bytes("8ea2b7ca516745bfeafc49904b496089");
  std::vector<unsigned char> cipher(16);
  ASSERT_EQ(BlockEncipher(kKey, plain.data(), 16, cipher.data()), 16);
  EXPECT_EQ(cipher, expected);
  std::vector<unsigned char> back(16);
  ASSERT_EQ(BlockDecipher(kKey, cipher.data(), 16, back.data()), 0);
  EXPECT_EQ(back, plain);
}

TEST(BlockCipher, BlocksAreIndependentAndTheLastIsZeroCompleted) {
  const std::string text = "twenty bytes of text";  // 20 bytes
  std::vector<unsigned char> cipher(32, 0xAA);
  // 20 bytes fill one block and 4 bytes of a second, so 32 are written and the buffer must have
  // room for them.
  ASSERT_EQ(BlockEncipher(kKey, reinterpret_cast<const unsigned char*>(text.data()), 20, cipher.data()), 32);
  std::vector<unsigned char> back(32, 0xAA);
  ASSERT_EQ(BlockDecipher(kKey, cipher.data(), 32, back.data()), 0);
  EXPECT_EQ(std::string(back.begin(), back.begin() + 20), text);
  // The 0xAA fill makes sure that these 12 zeros were written by the deciphering.
  EXPECT_EQ(std::vector<unsigned char>(back.begin() + 20, back.end()), std::vector<unsigned char>(12, 0));
  EXPECT_EQ(DecipheredText(back.data(), 32), text);

  // ECB: the second block deciphers on its own.
  std::vector<unsigned char> second(16);
  ASSERT_EQ(BlockDecipher(kKey, cipher.data() + 16, 16, second.data()), 0);
  EXPECT_EQ(std::string(second.begin(), second.begin() + 4), "text");
}

TEST(BlockCipher, LengthsAndErrors) {
  std::vector<unsigned char> in(32, 'x');
  std::vector<unsigned char> out(32, 0x55);
  EXPECT_EQ(BlockEncipher(kKey, in.data(), 0, out.data()), 0);
  EXPECT_EQ(out, std::vector<unsigned char>(32, 0x55));
  // 20 is not a multiple of 16: deciphering refuses it and leaves the output as it was.
  EXPECT_EQ(BlockDecipher(kKey, in.data(), 20, out.data()), -15);
  EXPECT_EQ(out, std::vector<unsigned char>(32, 0x55));

  std::string badKey = kKey;
  // Index 63 is the last digit that counts, so a check stopping short of it would miss the 'g'.
  badKey[63] = 'g';
  EXPECT_EQ(BlockEncipher(badKey.c_str(), in.data(), 16, out.data()), -2);
  EXPECT_EQ(BlockDecipher(badKey.c_str(), in.data(), 16, out.data()), -2);
  EXPECT_EQ(BlockEncipher("0011", in.data(), 16, out.data()), -2);
  // Only the first 64 characters are read.
  EXPECT_EQ(BlockEncipher((std::string(kKey) + "zz").c_str(), in.data(), 16, out.data()), 16);
}

TEST(BlockCipher, DecipheredTextNeverReadsPastTheLength) {
  // There is no terminating zero, so the length alone must end the text.
  const unsigned char full[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(DecipheredText(full, 3), "abc");
  const unsigned char early[4] = {'a', 0, 'c', 'd'};
  EXPECT_EQ(DecipheredText(early, 4), "a");
  EXPECT_EQ(DecipheredText(full, 0), "");
}

}  // namespace
