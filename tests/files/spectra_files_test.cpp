// Spectra files of integrated dc/dt peaks: proposed names, the ranges shown,
// the file bytes, and writing with names that are refused or a folder that
// cannot take them.
#include "files/spectra_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/file_text.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileText;

namespace brunvel {
namespace {

// Peak limits are stored in seconds and shown in units of 1e-13 s, so 4.5e-13 reads 4.5.
// Wavelengths are in tenths of a nanometre: 2805 prints as 280.5. The outer index of areas is the
// wavelength and the inner one the peak, both from 0, while the functions under test take peak
// numbers from 1. So areas[1][0], "0.2", belongs to peak 1 at 280.5 nm. inputFolder stays empty,
// and a test that writes files must set it first.
SpectraOutput TwoPeaks() {
  SpectraOutput output;
  output.peakCount = 2;
  output.peakLimits[0] = {4.5e-13f, 5.2e-13f};
  output.peakLimits[1] = {1.1e-12f, 2.05e-12f};
  output.wavelengths = {2800, 2805};
  output.areas = {{"0.1234", "7.5e-3"}, {"0.2", "0.0081"}};
  output.inputPath = "/data/Exp1/cell1.abr";
  output.runTitle = "BSA 1 mg/ml";
  output.fileNames = {SpectrumProposedName(1), SpectrumProposedName(2)};
  return output;
}

// The letter comes from (n - 1) % 26 and is repeated (n - 1) / 26 + 1 times. Peak 53 thus gives
// AAA, not the BA that spreadsheet columns would have.
TEST(SpectraFiles, ProposedNamesRunThroughTheAlphabetAndThenDouble) {
  EXPECT_EQ(SpectrumProposedName(1), "A_spectrum.txt");
  EXPECT_EQ(SpectrumProposedName(10), "J_spectrum.txt");
  EXPECT_EQ(SpectrumProposedName(26), "Z_spectrum.txt");
  EXPECT_EQ(SpectrumProposedName(27), "AA_spectrum.txt");
  EXPECT_EQ(SpectrumProposedName(53), "AAA_spectrum.txt");
}

TEST(SpectraFiles, FilesOnLinearAndLogarithmicAxes) {
  SpectraOutput output = TwoPeaks();
  const auto range = SpectrumRange(output, 1);
  // The limits are floats, and 4.5e-13f scaled by 1e13 is not exactly 4.5, hence the tolerance.
  EXPECT_NEAR(range[0], 4.5, 1e-6);
  EXPECT_NEAR(range[1], 5.2, 1e-6);
  EXPECT_EQ(SpectrumFileText(output, 1),
            "Spectra output from dc/dt   File version 1\r\n"
            "Peak 1 (  4.5-  5.2)\r\n"
            "Input file: /data/Exp1/cell1.abr\r\n"
            "Descr: BSA 1 mg/ml\r\n"
            "WL,nm    Area\r\n"
            "280.0 0.1234\r\n"
            "280.5 0.2\r\n");
  // The first line has 42 characters plus CR LF, so the peak line starts at offset 44, and it is
  // 22 long with its own line end. Limits are padded to five places without trailing zeros:
  // 1.1e-12 becomes "   11".
  EXPECT_EQ(SpectrumFileText(output, 2).substr(44, 22), "Peak 2 (   11- 20.5)\r\n");

  output.logarithmic = true;  // limits as stored: here log10 s*
  // -12.28125 is exact in a float, which lets the range be compared with EXPECT_EQ below. In the
  // text it shortens to -12.28, and the first of the two dashes there is the separator.
  output.peakLimits[0] = {-12.35f, -12.28125f};
  // An area text longer than 29 characters is cut to 29 in the file.
  output.areas[1][0] = std::string(40, '9');
  EXPECT_EQ(SpectrumRange(output, 1)[1], -12.28125);
  EXPECT_EQ(SpectrumFileText(output, 1),
            "Spectra output from dc/dt   File version 1\r\n"
            "Peak 1 (-12.35--12.28)\r\n"
            "Input file: /data/Exp1/cell1.abr\r\n"
            "Descr: BSA 1 mg/ml\r\n"
            "WL,nm    Area\r\n"
            "280.0 0.1234\r\n"
            "280.5 " +
                std::string(29, '9') + "\r\n");

  // The rows follow wavelengths, not areas: areas still holds two entries, yet the file ends after
  // its column header.
  output.wavelengths.clear();
  output.logarithmic = false;
  EXPECT_EQ(SpectrumFileText(output, 2),
            "Spectra output from dc/dt   File version 1\r\n"
            "Peak 2 (   11- 20.5)\r\n"
            "Input file: /data/Exp1/cell1.abr\r\n"
            "Descr: BSA 1 mg/ml\r\n"
            "WL,nm    Area\r\n");
}

TEST(SpectraFiles, ARefusedNameSkipsOnlyItsPeak) {
  testing::TempDir dir;
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  SpectraOutput output = TwoPeaks();
  // Peaks 1 and 3 carry refused names, and 2 and 4 are written, so the return value 2 counts files
  // written, not peaks. A refusal in the middle must not stop the peaks after it.
  output.peakCount = 4;
  output.inputFolder = dir.path().string();
  output.fileNames = {"../A_spectrum.txt", "peak two.txt", "..", "D_spectrum.txt"};
  std::ofstream(dir / "D_spectrum.txt") << "an older spectrum";

  EXPECT_EQ(SpectraFilesWrite(output), 2);
  EXPECT_EQ(FileText(dir / "peak two.txt"), SpectrumFileText(output, 2));
  EXPECT_EQ(FileText(dir / "D_spectrum.txt"), SpectrumFileText(output, 4)) << "replaced without a question";
  // Joined to the folder, "../A_spectrum.txt" would land in the parent of the temporary directory,
  // so that is where a leak would show.
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "A_spectrum.txt"));
  // Refusals are gathered into one message box, not one per peak.
  ASSERT_EQ(answerer.messages().size(), 1u);
  EXPECT_EQ(answerer.messages()[0].text,
            "These spectra were not written:\n"
            "\nPeak 1: \"../A_spectrum.txt\" is not an allowed file name."
            "\nPeak 3: \"..\" is not an allowed file name.");
}

TEST(SpectraFiles, AFolderThatCannotTakeFilesIsReported) {
  testing::TempDir dir;
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  std::ofstream(dir / "plain file") << "x";
  SpectraOutput output = TwoPeaks();
  // The input folder is a regular file, so no path below it can be opened and both writes fail,
  // whatever rights the test runs with.
  output.inputFolder = (dir / "plain file").string();
  EXPECT_EQ(SpectraFilesWrite(output), 0);
  ASSERT_EQ(answerer.messages().size(), 1u);
  const std::string text = answerer.messages()[0].text;
  EXPECT_NE(text.find("Peak 1: " + (dir / "plain file" / "A_spectrum.txt").string() + " could not be written"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Peak 2: "), std::string::npos);

  // An empty folder also writes nothing and raises a box of its own. The answerer keeps its
  // earlier messages, so the count goes from 1 to 2.
  output.inputFolder.clear();
  EXPECT_EQ(SpectraFilesWrite(output), 0);
  EXPECT_EQ(answerer.messages().size(), 2u);
}

}  // namespace
}  // namespace brunvel
