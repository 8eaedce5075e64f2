// The preference set copies by value and its file-name patterns.
#include "config/preference_set.h"
#include "config/registered_messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

namespace brunvel {
namespace {

bool Finds(const std::regex& pattern, const char* name) { return std::regex_search(name, pattern); }

TEST(PreferenceSet, CopyLeavesTheOriginalValid) {
  PreferenceSet original;
  original.owner = "Svedberg";
  original.plotOptions.dcdtReportDir = "/reports";
  original.debugOutputFiles[3].description = "mine";
  {
    auto copy = std::make_unique<PreferenceSet>();
    *copy = original;
    EXPECT_EQ(copy->owner, "Svedberg");
    copy->owner = "changed";
    copy->plotOptions.computeBits[0][5] = true;
    copy->debugOutputFiles[3].description = "theirs";
  }
  EXPECT_EQ(original.owner, "Svedberg");
  EXPECT_EQ(original.plotOptions.dcdtReportDir, "/reports");
  EXPECT_FALSE(original.plotOptions.computeBits[0][5]);
  EXPECT_EQ(original.debugOutputFiles[3].description, "mine");
  EXPECT_TRUE(Finds(original.abrFileNamePattern, "run.ABR"));
  EXPECT_TRUE(Finds(original.scanFileNamePattern, "00001.RA1"));

  PreferenceSet& alias = original;
  original = alias;
  EXPECT_EQ(original.owner, "Svedberg");
  EXPECT_STREQ(original.paramFmt, "%15.8E");
}

TEST(PreferenceSet, ScanFileNamePattern) {
  const PreferenceSet set;
  for (const char* good : {"00001.RA1", "A00001_260.0nm.IP2", "RunID1234-s1-c2-s3-n45.ip1",
                           "RunID123-s1-c2-s3-w260-r_-n1.RA1", "12345.fi5", "00123456.mwrs", "A12345.xml"}) {
    EXPECT_TRUE(Finds(set.scanFileNamePattern, good)) << good;
  }
  for (const char* bad : {"RunID123-s1-c2-s3-n1.RA1", "0001.RA1", "00001.RA", "notes.txt"}) {
    EXPECT_FALSE(Finds(set.scanFileNamePattern, bad)) << bad;
  }
}

TEST(PreferenceSet, CellDataAndFolderNamePatterns) {
  const PreferenceSet set;
  EXPECT_TRUE(Finds(set.abrFileNamePattern, "Cell 1.abr"));
  EXPECT_FALSE(Finds(set.abrFileNamePattern, "cell.abr.bak"));
  EXPECT_FALSE(Finds(set.validNamePattern, "."));
  EXPECT_FALSE(Finds(set.validNamePattern, ".."));
  for (const char* name : {"...", ".hidden", "a", "061524", "x.."})
    EXPECT_TRUE(Finds(set.validNamePattern, name)) << name;
}

TEST(PlotOptionsBlock, CopyFromGivesTheDestinationItsOwnCopies) {
  PlotOptionsBlock source;
  source.plotBits[0].assign(131, false);
  source.plotBits[0][130] = true;
  source.dcdtReportDir = "/lib";
  source.avgPointsMinus = 9;
  PlotOptionsBlock destination;
  EXPECT_EQ(&PlotOptionsBlock::CopyFrom(destination, source), &destination);
  EXPECT_EQ(destination.plotBits[0].size(), 131u);
  EXPECT_TRUE(destination.plotBits[0][130]);
  EXPECT_EQ(destination.avgPointsMinus, 9);
  source.plotBits[0][130] = false;
  source.dcdtReportDir.clear();
  EXPECT_TRUE(destination.plotBits[0][130]);
  EXPECT_EQ(destination.dcdtReportDir, "/lib");
  EXPECT_EQ(&PlotOptionsBlock::CopyFrom(destination, destination), &destination);
  EXPECT_EQ(destination.dcdtReportDir, "/lib");
}

TEST(ZoomHistory, StartsWithTheComputeMarkerEverywhere) {
  const ZoomHistory history;
  for (const auto& entry : history.entries) {
    EXPECT_TRUE(entry.linear.IsComputeMarker());
    EXPECT_TRUE(entry.log.IsComputeMarker());
  }
  PlotRange range;
  range.xMaxPositive = 1.0;
  EXPECT_FALSE(range.IsComputeMarker());
}

}  // namespace
}  // namespace brunvel

namespace brunvel {
namespace {

TEST(PreferenceSet, RegisteredMessagesKeepTheirNumbersAcrossSets) {
  const PreferenceSet first;
  const PreferenceSet second;
  EXPECT_NE(first.listEditChangedMessage, first.listCheckboxClickedMessage);
  for (uint32_t number : {first.listEditChangedMessage, first.listCheckboxClickedMessage}) {
    EXPECT_GE(number, kRegisteredMessageLimit);
    EXPECT_LE(number, kRegisteredMessageTop);
  }
  EXPECT_EQ(second.listEditChangedMessage, first.listEditChangedMessage);
  EXPECT_EQ(RegisteredMessageNumber("WM_XLISTCTRL_CHECKBOX_CLICKED"), first.listCheckboxClickedMessage);
  // Names are told apart byte for byte, as the window system does.
  EXPECT_NE(RegisteredMessageNumber("wm_xlistctrl_editchanged"), first.listEditChangedMessage);
}

TEST(PreferenceSet, RecordsCopyWithTheSetAndHostFactsStayShared) {
  PreferenceSet original;
  original.defaultCellInfo.badScanSet = {3, 7};
  original.defaultCellInfo.xFitRange0 = 6.1f;
  MonitorRecord monitor;
  monitor.flags = MonitorRecord::kPrimary;
  original.monitors.push_back(monitor);
  original.monitorEdid.push_back(DisplayEdidRecord{{'D', 'E', 'L', 0}, 1, 4, 53, 30});
  {
    auto copy = std::make_unique<PreferenceSet>();
    *copy = original;
    EXPECT_EQ(copy->defaultCellInfo.badScanSet, (std::set<int16_t>{3, 7}));
    EXPECT_EQ(copy->monitorEdid.at(0).widthCm, 53);
    copy->defaultCellInfo.badScanSet.clear();
    copy->monitors.clear();
  }
  EXPECT_EQ(original.defaultCellInfo.badScanSet.size(), 2u);
  EXPECT_FLOAT_EQ(original.defaultCellInfo.xFitRange0, 6.1f);
  EXPECT_EQ(original.monitors.size(), 1u);
  EXPECT_EQ(sizeof(DisplayEdidRecord), 8u);

  const PreferenceSet fresh;
  EXPECT_EQ(fresh.defaultCellInfo.vn, CellInfo().vn);
  EXPECT_EQ(fresh.defaultCellInfo.dataType, ' ');

  const HostInfoRecord saved = HostInfo;
  HostInfo.osText = "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0)";
  HostInfo.archText = "x64";
  HostInfo.platformText = "unk platform";
  HostInfo.cpu.family = 6;
  EXPECT_EQ(PreferenceSet::osDescription(0), HostInfo.osText);
  EXPECT_EQ(fresh.osDescription(1), "x64");
  EXPECT_EQ(fresh.osDescription(2), "unk platform");
  EXPECT_EQ(fresh.osDescription(3), "");
  EXPECT_EQ(fresh.cpuInformation().family, 6);
  HostInfo = saved;
}

}  // namespace
}  // namespace brunvel
