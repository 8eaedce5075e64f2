// Extinction-coefficient file names checked and resolved, and wavelength flags
// carried between the control data and a run.
#include "screens/control/ext_coeff_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

// Passes file names through the check, which classifies each row, counts the kinds and rewrites
// the texts in place. A relative name is joined to the given folder, while bracketed text stays as
// it is and is usable without a file. Here the two spellings of a.txt and the bracketed text make
// 3 usable.
TEST(ExtCoeffFilesTest, NamesResolveAgainstTheControlFilesFolderAndMissingOnesAreReported) {
  testing::TempDir dir;
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // check.
  std::ofstream(dir / "a.txt") << "200 1\n";
  std::vector<std::string> texts = {"", "a.txt", kCalculatedSpectrum, (dir / "a.txt").string(), "gone.txt"};
  const ExtCoeffFilesChecked checked = ExtCoeffFilesCheck(texts, "Extinction coefficient", dir.path().string());
  EXPECT_EQ(checked.rowStatus, (std::vector<int>{kRowEmpty, kRowFound, kRowBracketed, kRowFound, kRowMissing}));
  EXPECT_EQ(checked.empty, 1);
  EXPECT_EQ(checked.missing, 1);
  EXPECT_EQ(checked.usable, 3);
  EXPECT_FALSE(checked.allUsable);
  EXPECT_EQ(texts[1], (dir / "a.txt").string());
  EXPECT_EQ(texts[2], kCalculatedSpectrum);
  const std::string full = (dir / "gone.txt").string();
  EXPECT_EQ(texts[4], full) << "the full path is kept even when missing";
  // Only the missing name warns; the empty row is counted without a message.
  ASSERT_EQ(checked.warnings.size(), 1u);
  EXPECT_EQ(checked.warnings[0], "WARNING: Extinction coefficient filename \"gone.txt\" was not found,\nor filename is "
                                 "illegal.\nComplete path was \"" + full + "\" (length=" + std::to_string(full.size()) + ")");

  std::vector<std::string> usable = {"a.txt", "[from a spectrum]"};
  EXPECT_TRUE(ExtCoeffFilesCheck(usable, "Noise spectrum", dir.path().string()).allUsable);
}

TEST(ExtCoeffFilesTest, FolderOfAPath) {
  EXPECT_EQ(ExtCoeffFolderOf("/data/spectra/a.txt"), "/data/spectra");
  EXPECT_EQ(ExtCoeffFolderOf("a.txt"), "");
}

}  // namespace
}  // namespace brunvel
