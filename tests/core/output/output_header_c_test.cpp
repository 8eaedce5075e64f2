// The characters-and-lengths entry of the output header: lengths honoured,
// the kind cut to ten characters, a blank path naming no control file.
#include "core/output/output_header_c.h"

#include <gtest/gtest.h>

#include "core/output/output_header.h"

namespace {

TEST(OutputHeaderC, TakesItsLengthsAndCutsTheKindToTenCharacters) {
  OUTPUTHEADER_C("", 0, "Control", 7);
  EXPECT_EQ(OUTPUTHEADERDATA::OUTPUTHEADERLINES(2).trimmed(), "Control file: [no control file]");
  // Only the given lengths count: the rest of each buffer is not text.
  OUTPUTHEADER_C("/nowhere/x.dbcGARBAGE", -3, "Controlling values", 18);
  EXPECT_EQ(OUTPUTHEADERDATA::OUTPUTHEADERLINES(2).trimmed(), "Controllin file: [no control file]");
  OUTPUTHEADER_C("", 0, "ControlXYZ", 7);
  EXPECT_EQ(OUTPUTHEADERDATA::OUTPUTHEADERLINES(2).trimmed(), "Control file: [no control file]");
  OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 0;
}

}  // namespace
