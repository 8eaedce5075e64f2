// The byte writer and reader: both byte orders, patching, and reads past the
// end that fail without overrunning.
#include "files/byte_codec.h"

#include <gtest/gtest.h>

#include <cstring>

namespace brunvel {
namespace {

TEST(ByteCodec, LittleEndianFieldsRoundTrip) {
  ByteWriter out;
  out.field(uint32_t{0xABCD9876u});
  out.field(int16_t{-2});
  out.field(1.0f);
  out.field(int64_t{-1});
  const int8_t small[2] = {-1, 5};
  out.field(small);
  out.pad(3);
  const std::vector<uint8_t> expected = {0x76, 0x98, 0xCD, 0xAB, 0xFE, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0xFF, 0xFF, 0xFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x00, 0x00};
  ASSERT_EQ(out.bytes(), expected);

  ByteReader in(out.bytes());
  EXPECT_EQ(in.get<uint32_t>(), 0xABCD9876u);
  EXPECT_EQ(in.get<int16_t>(), -2);
  EXPECT_EQ(in.get<float>(), 1.0f);
  EXPECT_EQ(in.get<int64_t>(), -1);
  int8_t back[2] = {};
  in.field(back);
  EXPECT_EQ(back[0], -1);
  EXPECT_EQ(back[1], 5);
  in.pad(3);
  EXPECT_TRUE(in.ok());
  EXPECT_EQ(in.remaining(), 0u);

  const double pi = 3.141592653589793;
  ByteWriter doubles;
  doubles.field(pi);
  ByteReader doubleIn(doubles.bytes());
  EXPECT_EQ(doubleIn.get<double>(), pi);  // bit for bit
}

// The detectors' files are big-endian: the first byte in the file is the most significant.
TEST(ByteCodec, BigEndianFieldsRoundTrip) {
  ByteWriter out(ByteOrder::Big);
  out.field(uint32_t{0xABCD9876u});
  out.field(int16_t{-2});
  out.field(1.0f);
  out.field(uint8_t{7});
  ASSERT_TRUE(out.patch(4, uint16_t{0x0102}));
  const std::vector<uint8_t> expected = {0xAB, 0xCD, 0x98, 0x76, 0x01, 0x02, 0x3F, 0x80, 0x00, 0x00, 0x07};
  ASSERT_EQ(out.bytes(), expected);

  ByteReader in(out.bytes(), ByteOrder::Big);
  EXPECT_EQ(in.get<uint32_t>(), 0xABCD9876u);
  EXPECT_EQ(in.get<int16_t>(), 0x0102);
  EXPECT_EQ(in.get<float>(), 1.0f);
  EXPECT_EQ(in.get<uint8_t>(), 7);
  EXPECT_EQ(in.get<uint8_t>(), 0);  // past the end
  EXPECT_FALSE(in.ok());

  ByteReader little(out.bytes());
  EXPECT_EQ(little.get<uint32_t>(), 0x7698CDABu);
}

// A run of fields is stored exactly as the same fields one by one, in both orders.
TEST(ByteCodec, FieldRunsMatchSingleFields) {
  const std::vector<float> values = {1.0f, -2.5f, 3e-7f};
  const std::vector<uint16_t> offsets = {0x0102, 0xFFFE};
  for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    ByteWriter single(order), run(order);
    for (const float v : values) single.field(v);
    for (const uint16_t v : offsets) single.field(v);
    run.fields(std::span<const float>(values));
    run.fields(std::span<const uint16_t>(offsets));
    run.fields(std::span<const float>());
    ASSERT_EQ(run.bytes(), single.bytes());

    ByteReader in(run.bytes(), order);
    std::vector<float> backValues(values.size());
    std::vector<uint16_t> backOffsets(offsets.size());
    in.fields(std::span<float>(backValues));
    in.fields(std::span<uint16_t>(backOffsets));
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(backValues, values);
    EXPECT_EQ(backOffsets, offsets);
    std::vector<uint16_t> pastEnd = {7, 7};
    in.fields(std::span<uint16_t>(pastEnd));  // nothing left: zeros, and failed
    EXPECT_FALSE(in.ok());
    EXPECT_EQ(pastEnd, (std::vector<uint16_t>{0, 0}));
  }
}

TEST(ByteCodec, PatchOverwritesInPlaceOnly) {
  ByteWriter out;
  out.field(int32_t{0});
  out.field(int16_t{7});
  EXPECT_TRUE(out.patch(0, int32_t{0x01020304}));
  EXPECT_FALSE(out.patch(4, int32_t{1}));  // would run past the end
  EXPECT_FALSE(out.patch(100, int8_t{1}));
  const std::vector<uint8_t> expected = {4, 3, 2, 1, 7, 0};
  EXPECT_EQ(out.bytes(), expected);
}

TEST(ByteCodec, ReadsPastTheEndFailAndStayFailed) {
  const std::vector<uint8_t> bytes = {1, 2, 3};
  {
    ByteReader in(bytes);
    EXPECT_EQ(in.get<uint16_t>(), 0x0201);
    EXPECT_EQ(in.get<int32_t>(), 0);  // only one byte left
    EXPECT_FALSE(in.ok());
    EXPECT_EQ(in.get<uint8_t>(), 0);  // the remaining byte is not handed out after a failure
    EXPECT_EQ(in.remaining(), 0u);
  }
  {
    ByteReader in(bytes);
    EXPECT_TRUE(in.raw(4).empty());
    EXPECT_FALSE(in.ok());
  }
  {
    ByteReader in(bytes);
    in.pad(SIZE_MAX);  // a huge count cannot wrap the position around
    EXPECT_FALSE(in.ok());
  }
  {
    ByteReader in(bytes);
    in.seek(3);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.remaining(), 0u);
    in.seek(4);
    EXPECT_FALSE(in.ok());
  }
  {
    ByteReader in(bytes);
    in.seek(1);
    const auto part = in.raw(2);
    ASSERT_EQ(part.size(), 2u);
    EXPECT_EQ(part[0], 2);
    EXPECT_TRUE(in.ok());
  }
}

}  // namespace
}  // namespace brunvel
