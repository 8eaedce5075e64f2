// The concentrations-file reader: every fault with its status and message,
// the number forms it reads, and the arrays of a good file.
#include "core/claverie/sb_conc_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace CLAVSIM_SUBS {
namespace {

// Holds all outputs of one read. Both counts start at -7, which no column or line count can be, so
// a count the reader failed to set would show up in the checks.
struct Read {
  int32_t status = 0, m = -7, p = -7;
  std::string message;
  SbConcFile file;
};

// Reads from memory into a fresh Read, so no case can pass on arrays or counts left by the one
// before.
Read TextRead(const std::string& text) {
  Read r;
  r.status = SbConcTextRead(text, r.m, r.p, r.message, r.file);
  return r;
}

const std::string kHead = "Brunvel concentrations v1\n";

TEST(SbConcFile, FaultsGiveTheirStatusAndMessage) {
  const std::string identification =
      "Initial line must be \"Brunvel concentrations v1\", with optional \"// comment\" following";
  const std::string noData = "File must contain lines Radius CompConc1 CompConc2...";
  struct Case {
    std::string text;
    int32_t status;
    std::string message;
  };
  // The first data line fixes the number of concentrations: after "6 1 2" a line with one or with
  // three gives -4. The limit of 13 numbers is one radius and 12 concentrations. The text "nan"
  // does parse as a number, so its row gets past -4 and fails the order check with -5.
  const Case cases[] = {
      {"", -2, identification},
      {"brunvel concentrations v1\n6 1\n", -2, identification},
      {"Brunvel concentrations v2\n6 1\n", -2, identification},
      {"Brunvel concentrations v1 extra\n6 1\n", -2, identification},
      {kHead, -3, noData},
      {kHead + "\n6 1\n", -3, noData},
      {kHead + "6.0\n", -3, noData},
      {kHead + "6 1 2\n6.1 1\n", -4, "Lines should all have 2 component concentrations"},
      {kHead + "6 1 2\n6.1 1 2 3\n", -4, "Lines should all have 2 component concentrations"},
      {kHead + "6 1\n6.1 1.0.0\n", -4, "Line 3 of the concentrations file holds \"1.0.0\", which is not a number"},
      {kHead + "6 1\n6.1 abc\n", -4, "Line 3 of the concentrations file holds \"abc\", which is not a number"},
      {kHead + "6 1 2 3 4 5 6 7 8 9 10 11 12 13\n", -4, "Line 2 of the concentrations file holds more than 13 numbers"},
      {kHead + "6 1\n6.1 1\n6.1 1\n", -5, "Lines must be strictly increasing in radius"},
      {kHead + "6 1\n5.9 1\n", -5, "Lines must be strictly increasing in radius"},
      {kHead + "6 1\nnan 1\n", -5, "Lines must be strictly increasing in radius"},
  };
  // A hand-edited file may separate numbers by tabs and end in blank lines.
  const Read edited = TextRead(kHead + "6 1 2\n6.1\t1 2\n\n  \n");
  // Blank lines are accepted only after data: the same empty line directly below the heading is
  // the -3 case in the table.
  EXPECT_EQ(edited.status, 0) << edited.message;
  EXPECT_EQ(edited.file.SBFILERADII, (std::vector<double>{6.0, 6.1}));
  for (const Case& c : cases) {
    const Read r = TextRead(c.text);
    EXPECT_EQ(r.status, c.status) << c.text;
    EXPECT_EQ(r.message, c.message) << c.text;
    // This holds even where good lines came before the fault, as in "6 1" followed by "5.9 1": no
    // partial array is handed out.
    EXPECT_TRUE(r.file.SBFILERADII.empty()) << c.text;
  }
  // m is known from the first data line on; p counts the lines read.
  const Read r = TextRead(kHead + "6 1 2\n6.1 1 2\n6.2 1\n");
  // The third data line is short of one number. The two good lines before it are counted in p, the
  // faulty one is not.
  EXPECT_EQ(r.m, 2);
  EXPECT_EQ(r.p, 2);
}

TEST(SbConcFile, AGoodFileGivesItsArraysInFileOrder) {
  // The odd forms are deliberate: blanks before the heading, a comment after it, CR LF line ends,
  // a plus sign, a Fortran D exponent (2.5D-1 is 0.25) and a number starting with its point.
  const Read r = TextRead("  Brunvel concentrations v1   // two components, sample B\r\n"
                          "5.90 0.0 0.0\r\n"
                          "  6   +0.5   2.5D-1\r\n"
                          "6.1e0 1 .5\r\n");
  ASSERT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(r.m, 2);
  EXPECT_EQ(r.p, 3);
  EXPECT_EQ(r.file.SBFILERADII, (std::vector<double>{5.9, 6.0, 6.1}));
  // Conc takes the component first and the data line second, both from 1, so (1, 2) is the +0.5 of
  // the second line.
  EXPECT_EQ(r.file.Conc(1, 2), 0.5);
  EXPECT_EQ(r.file.Conc(2, 2), 0.25);
  EXPECT_EQ(r.file.Conc(2, 3), 0.5);
  EXPECT_EQ(TextRead(kHead + "6 1").status, 0);  // no line end after the last line
}

TEST(SbConcFile, ASecondReadReplacesTheArraysAndMissingFilesAreNamed) {
  const std::string path = ::testing::TempDir() + "sb_conc_file_test_" + std::to_string(getpid()) + ".txt";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // read below.
  std::ofstream(path) << kHead << "6 1 2 3\n6.5 4 5 6\n";
  SbConcFile file;
  int32_t m = 0, p = 0;
  std::string message;
  // Blanks after the path must be ignored, or this file would not be found.
  ASSERT_EQ(SBCONCFILEREAD(path + "   ", m, p, message, file), 0) << message;
  EXPECT_EQ(file.SBFILECONC.size(), 6u);
  std::ofstream(path) << kHead << "7 1\n7.1 2\n7.2 3\n";
  ASSERT_EQ(SBCONCFILEREAD(path, m, p, message, file), 0) << message;
  EXPECT_EQ(file.SBFILERADII, (std::vector<double>{7.0, 7.1, 7.2}));
  // The first file left 2 lines of 3 values, six in all; exactly three here shows that none of
  // them stayed behind.
  EXPECT_EQ(file.SBFILECONC, (std::vector<double>{1, 2, 3}));
  const std::string missing = ::testing::TempDir() + "no_such_conc_file_" + std::to_string(getpid()) + ".txt";
  EXPECT_EQ(SBCONCFILEREAD(missing, m, p, message, file), -1);
  EXPECT_EQ(message, "Error 2 opening concentrations file " + missing);
}

TEST(SbConcFile, LongLinesAreReadWhole) {
  std::string line = "6";
  for (int32_t k = 0; k < 12; ++k) line += std::string(300, ' ') + "1." + std::string(200, '0') + "1";
  const Read r = TextRead(kHead + line + "\n");
  ASSERT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(r.m, 12);
  // The last digit stands for 1e-201, far below the precision of a double, so the value is exactly
  // 1.
  EXPECT_EQ(r.file.Conc(12, 1), 1.0);
}

}  // namespace
}  // namespace CLAVSIM_SUBS
