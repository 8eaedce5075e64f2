// The wavelength choice texts: the choices offered and the notes on further
// wavelengths and on the tolerance, for two to ten wavelengths.
#include "screens/preprocessor/wavelength_choice_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brunvel {
namespace {

// n wavelengths 280.0, 290.5, 300.0, ... nm with 10, 11, 12, ... scans, and
// `further` scans at wavelengths beyond the list.
ScanWavelengthTally Tally(int n, int further = 0) {
  ScanWavelengthTally tally;
  tally.count = n;
  for (int i = 0; i < n; ++i) {
    // The extra half makes the second wavelength 290.5, so the texts must show a decimal that is
    // not zero.
    tally.wavelengths[static_cast<size_t>(i)] = 280.0f + 10.0f * static_cast<float>(i) + (i == 1 ? 0.5f : 0.0f);
    tally.scanCounts[static_cast<size_t>(i)] = 10 + i;
  }
  // Slot 10 follows the ten wavelength slots and counts the scans at other wavelengths. More than
  // ten wavelengths would make the loop write into it.
  tally.scanCounts[10] = further;
  return tally;
}

const char* const kTolerance =
    "You may want to increase the wavelength tolerance from its present value of 4.0 nm to include these. To change "
    "the tolerance, use Preferences/Preprocessor.";

TEST(WavelengthChoiceTexts, ChoicesForTheFirstThreeWavelengths) {
  // Up to three wavelengths are covered by the choices themselves, so the note on further scans
  // stays empty.
  const WavelengthChoiceTexts two = WavelengthChoiceTextsBuild(Tally(2), 4.0);
  EXPECT_EQ(two.choices, (std::vector<std::string>{"Preprocess only scans at 280.0 nm (10 scans)",
                                                   "Preprocess only scans at 290.5 nm (11 scans)"}));
  EXPECT_EQ(two.furtherNote, "");
  EXPECT_EQ(two.toleranceNote, "");

  const WavelengthChoiceTexts three = WavelengthChoiceTextsBuild(Tally(3), 4.0);
  EXPECT_EQ(three.choices.size(), 3u);
  EXPECT_EQ(three.choices[2], "Preprocess only scans at 300.0 nm (12 scans)");
  EXPECT_EQ(three.furtherNote, "");
}

TEST(WavelengthChoiceTexts, TheFurtherNoteNamesExactlyTheWavelengthsBeyondThree) {
  struct Case {
    int n, further;
    const char* note;
  };
  // The 33 scans are those of the three choices, 10 + 11 + 12. The fourth to sixth wavelengths are
  // named singly. From the seventh on, scans are added up without a wavelength: 16 for seven
  // wavelengths, and 16 + 17 + 18 + 19 + 5 = 75 for ten.
  const Case cases[] = {
      {4, 0, "In addition to the 33 scans listed, there are 13 scans at wavelengths 310.0 nm."},
      {5, 0, "In addition to the 33 scans listed, there are 13 scans at wavelengths 310.0 nm; 14 at 320.0 nm."},
      {6, 0,
       "In addition to the 33 scans listed, there are 13 scans at wavelengths 310.0 nm; 14 at 320.0 nm; 15 at 330.0 "
       "nm."},
      {7, 0,
       "In addition to the 33 scans listed, there are 13 scans at wavelengths 310.0 nm; 14 at 320.0 nm; 15 at 330.0 "
       "nm; and 16 other scans."},
      // 16 + 17 + 18 + 19 at the seventh to tenth wavelengths, 5 further.
      {10, 5,
       "In addition to the 33 scans listed, there are 13 scans at wavelengths 310.0 nm; 14 at 320.0 nm; 15 at 330.0 "
       "nm; and 75 other scans."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const WavelengthChoiceTexts texts = WavelengthChoiceTextsBuild(Tally(c.n, c.further), 4.0);
    // The choices stop at three, however many wavelengths the tally holds.
    EXPECT_EQ(texts.choices.size(), 3u);
    EXPECT_EQ(texts.furtherNote, c.note);
    EXPECT_EQ(texts.toleranceNote, kTolerance);
  }
  // The tolerance is shown with one decimal. 2.25 is exact in binary and lies midway between 2.2
  // and 2.3; the tie goes to the even digit, so 2.2 is expected.
  EXPECT_NE(WavelengthChoiceTextsBuild(Tally(4), 2.25).toleranceNote.find("present value of 2.2 nm"),
            std::string::npos);
}

}  // namespace
}  // namespace brunvel
