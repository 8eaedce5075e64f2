// Centrifuge text scan files as real instruments and editors leave them: line
// ends, byte-order marks, blanks and tabs, number spellings, a missing third
// column, 8-bit descriptions; and the files that are truly broken (empty, cut
// short, a short parameter line), each refused with a message naming the file.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "files/centrifuge_scan_file.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

// The lines joined by end, the last one ended too when finalEnd.
std::string Joined(const std::vector<std::string>& lines, const std::string& end, bool finalEnd = true) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || finalEnd) text += end;
  }
  return text;
}

struct Outcome {
  int32_t code = -99;
  CellScanData2 run;
  std::string description;
  std::vector<PromptRequest> messages;
};

Outcome ReadText(const std::string& text, const std::string& name = "00001.RA2") {
  testing::TempDir dir;
  const std::string path = (dir / name).string();
  std::ofstream(path, std::ios::binary) << text;
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  ScanFileReadRequest request;
  request.path = path;
  request.wavelengthColumn = -1;
  WindowlessScanFileScreen screen;
  Outcome out;
  int32_t interference = 0;
  float w2t = 0.0f;
  out.code = CentrifugeScanFileRead(screen, request, out.run, interference, w2t);
  out.description = screen.description;
  out.messages = answerer.messages();
  return out;
}

const std::vector<ScanPoint>& Points(const Outcome& out) { return out.run.scans.at(0).columns.at(0).points; }

const std::string kParams = "R 2 20.0 42000 1234 1.5E+10 280 1";

// Every form below holds the same scan: three points with standard deviations.
TEST(CentrifugeScanFileVariants, EveryFormOfTheSameScanReadsTheSame) {
  const std::vector<std::string> plain = {"Sample A", kParams, "6.0 0.5 0.01", "6.1 0.6 0.02", "6.2 0.7 0.03"};
  // The change applied to the lines from first on (the description is line 0).
  auto each = [&](auto change, size_t first = 0) {
    std::vector<std::string> lines = plain;
    for (size_t i = first; i < lines.size(); ++i) lines[i] = change(lines[i]);
    return lines;
  };
  auto columns = [](const std::string& gap) {
    return [gap](std::string line) {
      for (size_t at = line.find(' '); at != std::string::npos; at = line.find(' ', at + gap.size()))
        line.replace(at, 1, gap);
      return line;
    };
  };
  const struct {
    const char* name;
    std::string text;
  } forms[] = {
      {"LF", Joined(plain, "\n")},
      {"CR LF", Joined(plain, "\r\n")},
      {"CR alone", Joined(plain, "\r")},
      {"CR CR LF", Joined(plain, "\r\r\n")},
      {"LF CR", Joined(plain, "\n\r")},
      {"LF, no final line end", Joined(plain, "\n", false)},
      {"CR LF, no final line end", Joined(plain, "\r\n", false)},
      {"CR alone, no final line end", Joined(plain, "\r", false)},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + Joined(plain, "\r\n")},
      {"tabs between columns", Joined(each(columns("\t"), 1), "\n")},
      {"several blanks between columns", Joined(each(columns("   "), 1), "\r\n")},
      {"leading blanks", Joined(each([](const std::string& l) { return "   " + l; }), "\n")},
      {"leading tab", Joined(each([](const std::string& l) { return "\t" + l; }), "\n")},
      {"trailing blanks", Joined(each([](const std::string& l) { return l + "  \t "; }), "\r\n")},
      {"blank lines at the end", Joined(plain, "\r\n") + "\r\n\r\n\r\n"},
      {"lines of blanks at the end", Joined(plain, "\n") + "   \n\t\n"},
      {"end-of-file character", Joined(plain, "\r\n") + "\x1A"},
      {"exponent notation",
       Joined({"Sample A", "R 2 2.0E+01 42000 1234 1.5e10 2.8E+02 1", "6.0000E+00 5.0000E-01 1.0000e-2",
               "+6.1 6.0E-1 2E-2", "6.2000 .7 3.0E-02"},
              "\n")},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    const Outcome out = ReadText(form.text);
    ASSERT_EQ(out.code, kScanFileRead);
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(out.description, "Sample A");
    const CentrifugeParams& p = out.run.scans.at(0).params;
    EXPECT_EQ(out.run.cellInfo.dataType, 'R');
    EXPECT_EQ(out.run.cellInfo.cellNum, 2);
    EXPECT_FLOAT_EQ(p.tempDegC, 20.0f);
    EXPECT_EQ(p.speedRpm, 42000);
    EXPECT_EQ(p.elapsedSec, 1234);
    EXPECT_FLOAT_EQ(p.w2t, 1.5e10f);
    EXPECT_FLOAT_EQ(p.waveLengthNm, 280.0f);
    EXPECT_EQ(p.waveLengthNum, 1);
    ASSERT_EQ(Points(out).size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(Points(out)[i].radius, 6.0f + 0.1f * static_cast<float>(i));
      EXPECT_FLOAT_EQ(Points(out)[i].signal, 0.5f + 0.1f * static_cast<float>(i));
      EXPECT_FLOAT_EQ(Points(out)[i].stdDev, 0.01f * static_cast<float>(i + 1));
    }
    EXPECT_NE(out.run.cellInfo.flags & kCellStdDev, 0);
  }
}

// How one point line is read: spellings of numbers, a missing third column,
// and lines that are not numbers at all.
TEST(CentrifugeScanFileVariants, PointLineSpellings) {
  const struct {
    const char* line;
    bool point;
    float radius, signal, stdDev;
  } cases[] = {
      {"6.5000 1.234E+00 1.234e-3", true, 6.5f, 1.234f, 0.001234f},
      {"6.5 -.5", true, 6.5f, -0.5f, 0.0f},  // no third column: no deviation
      {"+6.5 +7.25 +0.5", true, 6.5f, 7.25f, 0.5f},
      {"6.5E+0 25E-1", true, 6.5f, 2.5f, 0.0f},
      {"6.5 0.25 0.01 1", true, 6.5f, 0.25f, 0.01f},  // the fourth, integer column
      {"6.5 +-0.25", false, 0, 0, 0},                  // two signs: not a number
      {"6.5 --0.25", false, 0, 0, 0},
      {"6,5 0,25", false, 0, 0, 0},  // decimal commas give only a radius of 6
      {"radius absorbance", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Outcome out = ReadText(Joined({"d", kParams, c.line, "6.9 0.9"}, "\n"));
    ASSERT_EQ(out.code, kScanFileRead);
    EXPECT_TRUE(out.messages.empty());
    ASSERT_EQ(Points(out).size(), c.point ? 2u : 1u);
    if (!c.point) continue;
    EXPECT_FLOAT_EQ(Points(out)[0].radius, c.radius);
    EXPECT_FLOAT_EQ(Points(out)[0].signal, c.signal);
    EXPECT_FLOAT_EQ(Points(out)[0].stdDev, c.stdDev);
  }
}

// Descriptions are 8-bit texts kept byte for byte: Windows-1252 letters stay
// as they are, and the cut at 85 characters counts bytes.
TEST(CentrifugeScanFileVariants, EightBitDescriptionKeptAsStored) {
  const std::string description = "BSA 1 mg/ml \xB5M, 20 \xB0" "C \x96 lot \xC4\xD6\xDC";
  Outcome out = ReadText(Joined({description + "  ", kParams, "6.0 0.5"}, "\r\n"));
  ASSERT_EQ(out.code, kScanFileRead);
  EXPECT_EQ(out.description, description);
  EXPECT_EQ(std::string(out.run.title.descr), description);

  const std::string wide(84, 'a');
  out = ReadText(Joined({wide + "\xE9\xE9", kParams, "6.0 0.5"}, "\n"));
  EXPECT_EQ(std::string(out.run.title.descr), wide + "\xE9");
}

// Files that are truly broken: what is kept, the code, and a message that
// names the file and the line.
TEST(CentrifugeScanFileVariants, BrokenFilesAreRefusedWhereTheyBreak) {
  const std::string twoPoints = Joined({"d", kParams, "6.0 0.5 0.01", "6.1 0.6 0.02"}, "\r\n");
  const struct {
    const char* name;
    std::string text;
    int32_t code;
    size_t points;
    const char* message;  // the whole message, or null for none
  } cases[] = {
      {"empty", "", kScanFileEmpty, 0, nullptr},
      {"only a byte-order mark", "\xEF\xBB\xBF", kScanFileEmpty, 0, nullptr},
      {"cut inside the signal", twoPoints + "6.2 0.7", kScanFileRead, 2,
       "Line 5 of file cut.RA2 is cut short: the file ends inside it (2 of the 3 values of the line before).\nIt is "
       "not read:\n\"6.2 0.7\""},
      {"cut inside the radius", twoPoints + "6.", kScanFileRead, 2,
       "Line 5 of file cut.RA2 is cut short: the file ends inside it (1 of the 3 values of the line before).\nIt is "
       "not read:\n\"6.\""},
      {"cut in the CR-alone form", Joined({"d", kParams, "6.0 0.5 0.01", "6.1 0.6 0.02", "6.2 0.7"}, "\r", false),
       kScanFileRead, 2, "Line 5 of file cut.RA2 is cut short"},
      // A cut that leaves the line as long as the others cannot be told.
      {"cut after the last column", twoPoints + "6.2 0.7 0.0", kScanFileRead, 3, nullptr},
      {"parameter line with five fields", Joined({"d", "R 2 20.0 42000 1234", "6.0 0.5"}, "\n"), kScanFileBadParameters,
       1, "Unexpected centrifuge parameter format in file cut.RA2\nR 2 20.0 42000 1234"},
      {"cut inside the parameter line", "d\r\nR 2 20.0 420", kScanFileBadParameters, 0,
       "Unexpected centrifuge parameter format in file cut.RA2\nR 2 20.0 420"},
      {"only the description line", "d\r\n", kScanFileBadParameters, 0,
       "Unexpected centrifuge parameter format in file cut.RA2\n"},
      {"an empty line before the parameters", Joined({"d", "", kParams, "6.0 0.5"}, "\n"), kScanFileBadParameters, 0,
       "Unexpected centrifuge parameter format in file cut.RA2\n"},
      // Control bytes, a zero byte and 8-bit bytes of the line are shown escaped.
      {"binary bytes in the parameter line", std::string("d\nR 2 \x01\x00\xFE 42000\n6.0 0.5\n", 24),
       kScanFileBadParameters, 1, "Unexpected centrifuge parameter format in file cut.RA2\nR 2 \\x01\\x00\\xFE 42000"},
      {"a radius out of range", Joined({"d", kParams, "6.0 0.5", "6.1 0.6", "5800 0.7"}, "\n"), kScanFileBadRadius, 2,
       "Bad radius 5800 seen in file cut.RA2 at line 5:\n\"5800 0.7\"\nRemaining points in this scan will be ignored"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome out = ReadText(c.text, "cut.RA2");
    EXPECT_EQ(out.code, c.code);
    ASSERT_EQ(out.run.ScanCount(), 1);
    const auto& columns = out.run.scans[0].columns;
    EXPECT_EQ(columns.empty() ? 0u : columns[0].points.size(), c.points);
    if (c.message == nullptr) {
      EXPECT_TRUE(out.messages.empty());
      continue;
    }
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].text.rfind(c.message, 0), 0u) << out.messages[0].text;
  }
}

// Random bytes under a scan file's name: one message that names the file and
// quotes its second line in printable characters, cut short.
TEST(CentrifugeScanFileVariants, RandomBytesGiveOneReadableMessage) {
  std::mt19937 bytes(85);
  std::string text;
  for (int i = 0; i < 20000; ++i) text += static_cast<char>(bytes() & 0xFF);
  const Outcome out = ReadText(text, "00003.RA1");
  EXPECT_NE(out.code, kScanFileRead);
  ASSERT_EQ(out.messages.size(), 1u);
  const std::string& message = out.messages[0].text;
  const std::string opening = "Unexpected centrifuge parameter format in file 00003.RA1\n";
  ASSERT_EQ(message.rfind(opening, 0), 0u) << message;
  const std::string quoted = message.substr(opening.size());
  EXPECT_LE(quoted.size(), 103u) << "at most 100 characters and \"...\"";
  for (const char c : quoted) EXPECT_TRUE((c >= 0x20 && c < 0x7F) || c == '\t') << "byte " << int(c) << " in " << quoted;
}

}  // namespace
}  // namespace brunvel
