// Number format of a fit and the core/interface text conversions.
#include "core/data/text/text_formats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/data/text/fortran_format.h"

namespace TEXTFORMATS {
namespace {

void SetDisplayFormat(std::string_view text) {
  std::memset(PARAMFMT, 0, sizeof PARAMFMT);
  std::memcpy(PARAMFMT, text.data(), std::min(text.size(), sizeof PARAMFMT));
}

TEST(NumberFormat, DisplayFormatsBecomeDescriptors) {
  const struct {
    const char* display;
    const char* descriptor;
  } cases[] = {
      {"%15.8e", "eS15.8"},  {"%12.4f", "f12.4"},   {"%10.3G", "G10.3"},  {"%15.8E", "ES15.8"},
      {"%+9.2g", "g9.2"},    {"%7.4F", "F7.4"},     {"%000015.8e", "eS15.8"},  // ten characters, no NUL
      {"%6.2f", "ES15.8"},   {"%8.6E", "ES15.8"},   {"%15.8", "ES15.8"},   {"%15.8lf", "ES15.8"},
      {"15.8E", "ES15.8"},   {"%", "ES15.8"},       {"", "ES15.8"},        {"%.8e", "ES15.8"},
      {"%15e", "ES15.8"},    {"%-15.8e", "ES15.8"}, {"%15.8x", "ES15.8"},  {"%1.2.3e", "ES15.8"},
      {"%15.8ee", "ES15.8"}, {"%15.-8e", "ES15.8"},
  };
  for (const auto& c : cases) {
    SetDisplayFormat(c.display);
    NUMBERFORMAT_SET();
    EXPECT_EQ(NUMBERFORMAT.trimmed(), c.descriptor) << c.display;
  }
}

TEST(NumberFormat, CharactersBeyondTheTenthAreNeverRead) {
  // "%0000012.4" fills all ten characters; an eleventh "f" is not part of it.
  SetDisplayFormat("%0000012.4f");
  NUMBERFORMAT_SET();
  EXPECT_EQ(NUMBERFORMAT.trimmed(), "ES15.8");
}

TEST(NumberFormat, TemplatesReceiveTheDescriptor) {
  SetDisplayFormat("%12.4f");
  NUMBERFORMAT_SET();
  EXPECT_EQ(NUMBERFORMAT_APPLY("(I0, *(A, %))").trimmed(), "(I0, *(A, f12.4))");
  EXPECT_EQ(NUMBERFORMAT_APPLY("(%,%)").trimmed(), "(f12.4,f12.4)");
  EXPECT_EQ(NUMBERFORMAT_APPLY("('init  ', *(A, %))").trimmed(), "('init  ', *(A, f12.4))");
  const std::string plain(60, 'x');
  EXPECT_EQ(NUMBERFORMAT_APPLY(plain).str(), std::string(50, 'x'));
  // Each replacement is cut to 50 again: 49 characters and "%" keep one letter.
  EXPECT_EQ(NUMBERFORMAT_APPLY(std::string(49, 'y') + "%%").str(), std::string(49, 'y') + "f");

  // The applied template drives the formatter.
  SetDisplayFormat("%15.8e");
  NUMBERFORMAT_SET();
  EXPECT_EQ(brunvel::FortranWrite(NUMBERFORMAT_APPLY("(I0, *(A, %))").trimmed(), 3, "  ", 0.5, "  ", -2.0),
            "3   5.00000000E-01  -2.00000000E+00");
}

TEST(TextConversion, CoreTextToInterfaceText) {
  char buffer[8];
  FSTRING_TO_CSTRING(buffer, "abc     ", sizeof buffer);
  EXPECT_STREQ(buffer, "abc");
  FSTRING_TO_CSTRING(buffer, "        ", sizeof buffer);
  EXPECT_STREQ(buffer, "");
  FSTRING_TO_CSTRING(buffer, "abcdefghij", sizeof buffer);
  EXPECT_STREQ(buffer, "abcdefg");  // capacity - 1 characters
  FSTRING_TO_CSTRING(buffer, "abc", 1);
  EXPECT_STREQ(buffer, "");
  FSTRING_TO_CSTRING(buffer, " a b  ", sizeof buffer);
  EXPECT_STREQ(buffer, " a b");

  char text[6] = {'a', 'b', ' ', ' ', ' ', ' '};
  FSTRING_TERMINATE(text, 6);
  EXPECT_EQ(std::string(text, 6), std::string("ab\0   ", 6));
  char full[4] = {'a', 'b', 'c', 'd'};
  FSTRING_TERMINATE(full, 4);  // trimmed length reaches the size: the last character goes
  EXPECT_EQ(std::string(full, 4), std::string("abc\0", 4));
  char blank[3] = {' ', ' ', ' '};
  FSTRING_TERMINATE(blank, 3);
  EXPECT_EQ(blank[0], '\0');
}

TEST(TextConversion, InterfaceTextToCoreText) {
  char text[10];
  int32_t length = -1;
  std::memset(text, 'z', sizeof text);
  CSTRING_TO_FSTRING(text, "", 6, length, true);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(std::string(text, 10), std::string("\0     zzzz", 10));

  std::memset(text, 'z', sizeof text);
  CSTRING_TO_FSTRING(text, "abc", 6, length, false);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(std::string(text, 10), "abc   zzzz");  // only the n characters of the field change

  std::memset(text, 'z', sizeof text);
  CSTRING_TO_FSTRING(text, "abcdefgh", 6, length, true);
  EXPECT_EQ(length, 6);
  EXPECT_EQ(std::string(text, 10), "abcdefzzzz");  // cut, no NUL inside a full field

  CSTRING_TO_FSTRING(text, std::string_view("ab\0cd", 5), 10, length, false);
  EXPECT_EQ(length, 2);
  CSTRING_TO_FSTRING(text, "0123456789ABC", 50, length, false);  // held to the text's own length
  EXPECT_EQ(length, 10);
  EXPECT_EQ(std::string(text, 10), "0123456789");
}

TEST(TextConversion, InterfaceBufferToCoreText) {
  char text[5];
  int32_t length = -1;
  const char longer[] = "abcdefg";  // first NUL beyond the text's length
  CBUFFER_TO_FSTRING(text, longer, length, true);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(std::string(text, 5), "abcde");

  const char shorter[] = "ab";
  CBUFFER_TO_FSTRING(text, shorter, length, true);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(std::string(text, 5), std::string("ab\0  ", 5));
  CBUFFER_TO_FSTRING(text, shorter, length, false);
  EXPECT_EQ(std::string(text, 5), "ab   ");

  const char unterminated[3] = {'x', 'y', 'z'};  // no NUL at all: its own length bounds it
  CBUFFER_TO_FSTRING(text, unterminated, length, false);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(std::string(text, 5), "xyz  ");
}

}  // namespace
}  // namespace TEXTFORMATS
