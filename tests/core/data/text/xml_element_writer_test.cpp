// The XML element writer: indentation, empty elements, attribute kinds,
// escaping and the limits of lines and nesting.
#include "core/data/text/xml_element_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace XMLWRITER {
namespace {

class XmlWriter : public ::testing::Test {
 protected:
  void SetUp() override { XMLDEPTH = 0; }
  void TearDown() override { XMLDEPTH = 0; }

  std::string Write(std::string_view tag, std::span<const XMLATTRIBUTE> attributes = {}) {
    brunvel::FixedText<1000> line;
    XML_ELEMENT_WRITE(line, tag, attributes);
    return line.trimmed();
  }
};

XMLATTRIBUTE Attribute(std::string_view name, char kind) {
  XMLATTRIBUTE a;
  a.NAME = name;
  a.KIND = kind;
  return a;
}

TEST_F(XmlWriter, NestingIndentsAndEndTagsMatchTheirStartTags) {
  EXPECT_EQ(Write("GeneralLog"), "<GeneralLog>");
  EXPECT_EQ(Write("Equations"), "    <Equations>");
  std::vector<XMLATTRIBUTE> attributes = {Attribute("n", 'I')};
  for (int i = 1; i <= 3; ++i) {
    attributes[0].IVALUE = i;
    EXPECT_EQ(Write("Equation/", attributes), "        <Equation n=\"" + std::to_string(i) + "\"/>");
  }
  EXPECT_EQ(XMLDEPTH, 2);
  EXPECT_EQ(Write("/"), "    </Equations>");
  EXPECT_EQ(Write("/"), "</GeneralLog>");
  EXPECT_EQ(XMLDEPTH, 0);

  brunvel::FixedText<1000> line("leftover");
  XML_ELEMENT_WRITE(line, "/  ");  // nothing open: a blank line, depth stays 0
  EXPECT_TRUE(line.blank());
  EXPECT_EQ(XMLDEPTH, 0);
}

TEST_F(XmlWriter, AttributeKinds) {
  std::vector<XMLATTRIBUTE> a = {Attribute("r", 'R'), Attribute("t", 'T'), Attribute("ok", 'B'),
                                 Attribute("no", 'B'), Attribute("i", 'I'),  Attribute("s", 'S'),
                                 Attribute("skip", ' '), Attribute("also", 'X'), Attribute("late", 'T')};
  a[0].RVALUE = 0.5;
  a[1].TVALUE = 3725;
  a[2].LVALUE = 1;
  a[4].IVALUE = -42;
  a[5].SVALUE = "a<b & \"c\"   ";
  a[8].TVALUE = 100 * 3600 + 61;
  EXPECT_EQ(Write("Param/", a),
            "<Param r=\"5.0000000000000000E-01\" t=\"01:02:05\" ok=\"T\" no=\"F\" i=\"-42\" "
            "s=\"a&lt;b &amp; &quot;c&quot;\" late=\"100:01:01\"/>");
  a[0].RVALUE = -1.0e-300;
  EXPECT_EQ(Write("X/", std::span(a).first(1)), "<X r=\"-1.0000000000000000-300\"/>");
  EXPECT_EQ(XMLDEPTH, 0);
}

TEST(XmlEscape, EntitiesAndCuts) {
  brunvel::FixedText<260> out;
  XML_ESCAPE(out, "plain text   ");
  EXPECT_EQ(out.trimmed(), "plain text");
  const struct {
    const char* in;
    const char* out;
  } singles[] = {{"<", "&lt;"}, {">", "&gt;"}, {"&", "&amp;"}, {"'", "&apos;"}, {"\"", "&quot;"}};
  for (const auto& s : singles) {
    XML_ESCAPE(out, s.in);
    EXPECT_EQ(out.trimmed(), s.out);
  }
  const std::string fifty = std::string(10, '<') + std::string(10, '>') + std::string(10, '&') +
                            std::string(10, '\'') + std::string(10, '"');
  XML_ESCAPE(out, fifty);
  EXPECT_EQ(out.trimmed().size(), 250u);
  // 52 ampersands would need 260 + 5: the cut falls before the entity that does not fit.
  XML_ESCAPE(out, "x" + std::string(52, '&'));
  EXPECT_EQ(out.trimmed(), "x" + [] {
    std::string s;
    for (int i = 0; i < 51; ++i) s += "&amp;";
    return s;
  }());
}

TEST_F(XmlWriter, LongLinesKeepWholeEntitiesAndTheirClosing) {
  std::vector<XMLATTRIBUTE> a(5, Attribute("v", 'S'));
  for (auto& x : a) x.SVALUE = std::string(259, '&');  // each escapes to 255 characters
  const std::string line = Write("Big/", a);
  EXPECT_LE(line.size(), 1000u);
  EXPECT_TRUE(line.ends_with("\"/>"));
  // Every value is whole entities between its quotes.
  size_t at = 0;
  int values = 0;
  while ((at = line.find("v=\"", at)) != std::string::npos) {
    const size_t end = line.find('"', at + 3);
    ASSERT_NE(end, std::string::npos);
    const std::string value = line.substr(at + 3, end - at - 3);
    EXPECT_EQ(value.size() % 5, 0u);
    EXPECT_EQ(value.find("&amp;&amp;"), value.empty() ? std::string::npos : 0u);
    at = end;
    ++values;
  }
  EXPECT_EQ(values, 5);
}

TEST_F(XmlWriter, OpeningsBeyondSixteenAreNotStacked) {
  for (int i = 1; i <= 16; ++i) Write("E" + std::to_string(i));
  EXPECT_EQ(XMLDEPTH, 16);
  EXPECT_EQ(Write("Deep"), std::string(64, ' ') + "<Deep>");
  EXPECT_EQ(XMLDEPTH, 16);
  EXPECT_EQ(Write("Leaf/"), std::string(64, ' ') + "<Leaf/>");
  EXPECT_EQ(XMLDEPTH, 16);
  EXPECT_EQ(Write("/"), std::string(60, ' ') + "</E16>");
  EXPECT_EQ(XMLELEMENTS(1).trimmed(), "E1");
}

}  // namespace
}  // namespace XMLWRITER
