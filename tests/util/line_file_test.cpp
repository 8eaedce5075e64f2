/*
 * Checks the reading and writing of text lines on real temporary streams. The readers share one
 * position in the stream, so successive calls walk through the prepared bytes and the order of the
 * expectations matters. The writers append to an empty stream, whose whole contents are compared
 * at the end.
 */
#include "util/line_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A stream over the given bytes, closed at the end of the test.
class MemoryStream {
 public:
  // The rewind brings the position back to the first byte, and C also requires it between writing
  // and reading the same stream.
  explicit MemoryStream(const std::string& bytes) : stream_(std::tmpfile()) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream_);
    std::rewind(stream_);
  }
  MemoryStream() : stream_(std::tmpfile()) {}
  // Closing a tmpfile stream also deletes the file.
  ~MemoryStream() { std::fclose(stream_); }
  FILE* get() const { return stream_; }
  // Reads from the start and leaves the position at the end. The int c keeps EOF apart from a byte
  // of value 0xFF.
  std::string contents() const {
    std::fflush(stream_);
    std::rewind(stream_);
    std::string out;
    for (int c; (c = std::fgetc(stream_)) != EOF;) out.push_back(static_cast<char>(c));
    return out;
  }

 private:
  FILE* stream_;
};

TEST(LineFileRead, CarriageReturnsBeforeTheLineFeedGo) {
  MemoryStream in("abc\r\nabc\r\r\nx\rb\r\n\r\nabc");
  char buffer[64];
  const char* expected[] = {"abc\n", "abc\n", "x\rb\n", "\n", "abc"};
  for (const char* line : expected) {
    ASSERT_NE(FileLineRead(buffer, sizeof buffer, in.get()), nullptr);
    EXPECT_STREQ(buffer, line);
  }
  EXPECT_EQ(FileLineRead(buffer, sizeof buffer, in.get()), nullptr);
}

TEST(LineFileRead, LongLinesArriveInPieces) {
  // A buffer of 4 holds three characters and the terminating zero, so the 8 bytes arrive as 3, 3
  // and 2; the line feed marks the last piece.
  MemoryStream in("abcdefg\n");
  char buffer[4];
  ASSERT_NE(FileLineRead(buffer, sizeof buffer, in.get()), nullptr);
  EXPECT_STREQ(buffer, "abc");
  ASSERT_NE(FileLineRead(buffer, sizeof buffer, in.get()), nullptr);
  EXPECT_STREQ(buffer, "def");
  ASSERT_NE(FileLineRead(buffer, sizeof buffer, in.get()), nullptr);
  EXPECT_STREQ(buffer, "g\n");
}

TEST(LineFileRead, Trimmed) {
  MemoryStream in("abc  \r\nabc  \r\n\n\tx \t \r");
  char buffer[64];
  EXPECT_EQ(FileLineReadTrimmed(in.get(), buffer, sizeof buffer, true), 3);
  EXPECT_STREQ(buffer, "abc");
  // Without trimming, the two blanks stay and only the line ending goes, hence 5.
  EXPECT_EQ(FileLineReadTrimmed(in.get(), buffer, sizeof buffer, false), 5);
  EXPECT_STREQ(buffer, "abc  ");
  EXPECT_EQ(FileLineReadTrimmed(in.get(), buffer, sizeof buffer, true), 0);
  EXPECT_STREQ(buffer, "");
  // Trimming stops at the tab: the final blank and carriage return go, the blank before the tab
  // stays. An empty line gives 0, so the end of the file needs -1.
  EXPECT_EQ(FileLineReadTrimmed(in.get(), buffer, sizeof buffer, true), 4);
  EXPECT_STREQ(buffer, "\tx \t");
  EXPECT_EQ(FileLineReadTrimmed(in.get(), buffer, sizeof buffer, true), -1);
}

TEST(LineFileRead, Uncommented) {
  // The // between quotes is data; the one after the closing quote starts the remark, and the
  // blanks before it go too.
  MemoryStream in("value   // remark\n\"a//b\" // c\r\nlast");
  char buffer[64];
  EXPECT_EQ(FileLineReadUncommented(in.get(), buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "value");
  EXPECT_EQ(FileLineReadUncommented(in.get(), buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "\"a//b\"");
  EXPECT_EQ(FileLineReadUncommented(in.get(), buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "last");
  EXPECT_NE(FileLineReadUncommented(in.get(), buffer, sizeof buffer), 0);
}

TEST(LineFileWrite, CommentsAlignAtTheColumn) {
  MemoryStream out;
  EXPECT_EQ(CommentedLineWrite("abc", "note", out.get(), 40), 0);
  const std::string forty(40, 'x');
  CommentedLineWrite(forty.c_str(), "c", out.get(), 40);
  CommentedLineWrite("abc", "", out.get(), 40);
  // "abc" is padded by 37 blanks to column 40. A text already 40 long gets a single blank, and
  // without a comment there is no padding.
  EXPECT_EQ(out.contents(), "abc" + std::string(37, ' ') + "// note\n" + forty + " // c\nabc\n");
}

TEST(LineFileWrite, QuotedWriters) {
  MemoryStream out;
  QuotedLineWrite("a b", "", out.get());
  QuotedTripleLineWrite("a", "b", "c", "", out.get());
  QuotedIntPairLineWrite("x", 3, 12, "", out.get());
  // Both numbers are right-aligned in 5 characters, so the text is 3 + 5 + 5 = 13 long and 27
  // blanks lead to the comment.
  const std::string pair = "\"x\"    3   12";
  QuotedIntPairLineWrite("x", 3, 12, "n", out.get());
  EXPECT_EQ(out.contents(),
            "\"a b\"\n\"a\" \"b\" \"c\"\n" + pair + "\n" + pair + std::string(40 - pair.size(), ' ') + "// n\n");
}

}  // namespace
