// Scan-file name tests, the name filter and the extension checks.
#include "config/scan_file_names.h"

#include <gtest/gtest.h>

#include "config/preference_set.h"
#include "config/run_file_kinds.h"

namespace brunvel {
namespace {

TEST(ScanFileNames, ScanFileNameTestByForm) {
  struct Case {
    const char* name;
    int kind;
  };
  const Case cases[] = {
      {"00012.RA1", 1},         {"A00012.RAS", 1},     {"00012_280.0nm.IP1", 1}, {"a00012.ip2", 1},
      {"RunId151-x.abc", 1},    // "RunId" in exact case passes whatever follows
      {"RUNID151-x.abc", 0},    // other case: judged by the extension
      {"12345678.mwrs", 2},     {"12345678.MWRS", 2},  {"0012.RA1", 0},          {"00012.RA0", 0},
      {"000123.RA1", 0},        {"00012.XY1", 0},      {"00012RA1x", 0},         {"00012.RA12", 0},
      {"AB0012.FI3", 0},        {"00012.MWS", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ScanFileNameTest(c.name), c.kind) << c.name;
}

TEST(ScanFileNames, FilterTagOneAcceptsRunIdInAnyCase) {
  // The expression ^never$ finds nothing in these names, so a 1 can come only from the RunId rule
  // of tag 1. With tag 0 the same RUNID name is refused.
  const RunFileFilter runIds(1, std::regex("^never$"));
  EXPECT_EQ(runIds.Matches("RUNID0001.ip1"), 1);
  EXPECT_EQ(runIds.Matches("00012.RA1"), 0);
  const RunFileFilter plain(0, std::regex("^never$"));
  EXPECT_EQ(plain.Matches("RUNID0001.ip1"), 0);

  // The expression is searched, not matched whole; copies share it.
  const RunFileFilter scans(1, thePreferences.scanFileNamePattern);
  const RunFileFilter copy = scans;
  // Equal pointers show that copying a filter does not compile the expression again.
  EXPECT_EQ(copy.expression.get(), scans.expression.get());
  for (const char* name : {"00012.RA1", "a00012.ip2", "A00012_280.0nm.RA1", "12345678.mwrs", "00001.xml",
                           "RunID493-s0001-c2-s0001-w265-r_-n1.ra2", "RunID493-s0001-c2-s0001-n1.ip2"})
    EXPECT_EQ(scans.Matches(name), 1) << name;
  for (const char* name : {"00012.RA1.bak", "notes.txt", "run.abr", "x.xml"}) EXPECT_EQ(scans.Matches(name), 0) << name;

  const RunFileFilter cells(2, thePreferences.abrFileNamePattern);
  EXPECT_EQ(cells.Matches("Cell1.ABR"), 1);
  const RunFileFilter folders(4, thePreferences.validNamePattern);
  EXPECT_EQ(folders.Matches("Exp1"), 1);
  EXPECT_EQ(folders.Matches("."), 0);
  EXPECT_EQ(folders.Matches(".."), 0);
}

TEST(ScanFileNames, RunIdNamesNeedTwentyFourCharacters) {
  EXPECT_FALSE(RunIdNameTest("runid123456789012345678"));  // 23
  EXPECT_TRUE(RunIdNameTest("runid1234567890123456789"));
  EXPECT_TRUE(IsRunIdName("RUNID1234567890123456789"));
  // This name has 24 characters, so its length would do; it fails because runid does not stand at
  // the start.
  EXPECT_FALSE(RunIdNameTest("xrunid123456789012345678"));
}

TEST(ScanFileNames, ExtensionCodes) {
  // Here 0 answers both an fi extension and a missing one, so a caller cannot tell them apart.
  // ScanTypeCode numbers the kinds differently: fi is 4 there and 0 means unknown.
  EXPECT_EQ(ScanFileTypeFromExtension("name.fi1"), 0);
  EXPECT_EQ(ScanFileTypeFromExtension("name.ra1"), 1);
  // The dot in the folder name must not be taken for the start of the extension.
  EXPECT_EQ(ScanFileTypeFromExtension("a.b/name.IP1"), 2);
  EXPECT_EQ(ScanFileTypeFromExtension("name.Ri2"), 3);
  EXPECT_EQ(ScanFileTypeFromExtension("name"), 0);
  EXPECT_EQ(ScanTypeCode("ra1"), 1);
  EXPECT_EQ(ScanTypeCode("ip2"), 2);
  EXPECT_EQ(ScanTypeCode("ri3"), 3);
  EXPECT_EQ(ScanTypeCode("fis"), 4);
  EXPECT_EQ(ScanTypeCode("mw1"), 0);
}

TEST(ScanFileNames, ExtensionValidAgainstThePreferenceList) {
  const std::set<std::string> accepted = {"RA1", "RAS", "IP2", "mwrs"};
  std::string extension;
  EXPECT_TRUE(ScanFileExtensionValid("00001.ra1", extension, accepted));
  // The extension comes back as the file spells it, although the comparison with the list ignores
  // case.
  EXPECT_EQ(extension, "ra1");
  EXPECT_TRUE(ScanFileExtensionValid("run.001.MWRS", extension, accepted));
  EXPECT_FALSE(ScanFileExtensionValid("00001.RA2", extension, accepted));
  EXPECT_FALSE(ScanFileExtensionValid("00001", extension, accepted));
  // RA1 is in the list, but a name with nothing before its dot is refused.
  EXPECT_FALSE(ScanFileExtensionValid(".RA1", extension, accepted));
}

TEST(ScanFileNames, LettersAndDataKinds) {
  // Case matters here: a capital B makes a reference and a small b a sample. ChannelLetterGet
  // below takes either case and answers with a capital.
  EXPECT_EQ(SampleReferenceLetter("B00012.MW2"), "R");
  EXPECT_EQ(SampleReferenceLetter("b00012.MW2"), "S");
  EXPECT_EQ(SampleReferenceLetter("00012.mws"), "S");
  EXPECT_EQ(SampleReferenceLetter("run.2.A.280.001.mwrs"), "S");
  EXPECT_EQ(SampleReferenceLetter("00012.RA1"), " ");
  EXPECT_EQ(SampleReferenceLetter("00012.MWA"), " ");

  EXPECT_EQ(ChannelLetterGet("b00012.MW2", "mw2"), 'B');
  EXPECT_EQ(ChannelLetterGet("00012.MW2", "mw2"), ' ');
  EXPECT_EQ(ChannelLetterGet("run.2.a.280.001.mwrs", "mwrs"), 'A');
  EXPECT_EQ(ChannelLetterGet("A00012.RA1", "ra1"), ' ');

  struct Case {
    const char* extension;
    const char* letter;
    int32_t nameClass;
    char channel;
    int32_t scanType;
    int32_t kind;
  };
  // The same extension changes kind with the other arguments: mw1 of name class 1 gives 2 for
  // channel A with S, 3 for B with R, and 4 when the channel is blank. For ra1 of class 0 the
  // letter alone decides: blank 1, S 2, R 3, I 4.
  const Case cases[] = {
      {"xml", " ", 0, ' ', 0, 0}, {"ra1", "I", 0, ' ', 1, 4}, {"ri1", " ", 3, ' ', 3, 4}, {"fi1", " ", 3, ' ', 4, 4},
      {"mw1", "S", 1, 'A', 3, 2}, {"mw1", "R", 1, 'B', 3, 3}, {"mw1", "S", 1, ' ', 3, 4}, {"ri1", " ", 0, ' ', 3, 4},
      {"ra1", " ", 0, ' ', 1, 1}, {"ra1", "S", 0, ' ', 1, 2}, {"ra1", "R", 0, ' ', 1, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunFileDataKind(c.extension, c.letter, c.nameClass, c.channel, c.scanType), c.kind)
        << c.extension << " '" << c.letter << "' " << c.nameClass << " '" << c.channel << "'";
}

}  // namespace
}  // namespace brunvel
