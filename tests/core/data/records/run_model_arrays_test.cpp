// The interface-set run arrays and constraint texts: sizes, copies, refusals
// reported through the allocation check, and the NUL-separated list reader.
#include "core/data/records/run_model_arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/data/records/model_records.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/cell_data_source.h"
#include "tests/support/scripted_answerer.h"

namespace brunvel {
namespace {

// Calls the setters that copy caller-owned buffers into global run and model arrays, then checks
// the stored copies and returned statuses. Status 0 means stored; any other is a refusal, reported
// through the allocation check as a message box carrying a location code. The fixture routes those
// boxes to a scripted answerer, whose messages Reported() returns. Arrays and the failure state
// are global, so the fixture releases and clears them around each test. The list reader at the end
// works on plain buffers and needs no fixture.
constexpr int32_t kAlreadyAllocated = AllocatableArray<int, 1>::kStatusAlreadyAllocated;

class RunModelArrays : public ::testing::Test {
 protected:
  void SetUp() override { ALLOCFAILURE_CLEAR(); }
  void TearDown() override {
    RUNRECORDS_FREE();
    RUNINFO::WLFITTEMP_FREE(0);
    MODELINFO_ALLOCATE(0);
    // Clearing comes last, so a failure raised while releasing the arrays does not carry over
    // either.
    ALLOCFAILURE_CLEAR();
  }
  // The failure messages shown so far, in order.
  std::vector<std::string> Reported() const {
    std::vector<std::string> texts;
    for (const PromptRequest& request : answerer_.messages()) texts.push_back(request.text);
    return texts;
  }

  testing::ScriptedAnswerer answerer_;
  // Declared after answerer_, so the route is destroyed before the answerer it refers to.
  testing::ScopedCorePrompt route_{answerer_};
};

TEST_F(RunModelArrays, RunRecordsAreSizedAndFilledByColumn) {
  const std::vector<RUNINFO::RUNRECORDTYPE> first{{1, 2800, 0.5f, 1.5f}, {2, 2600, 2.0f, 3.0f}};
  const std::vector<RUNINFO::RUNRECORDTYPE> second{{3, 4500, 4.0f, 5.0f}, {4, 4400, 6.0f, 7.0f}};
  // The first argument allocates that many columns; 0, as in the next call, fills a column of the
  // existing array. The other two are the row count and the column to fill.
  ASSERT_EQ(RUNRECORDS_SET(2, 2, 1, first.data()), 0);
  ASSERT_EQ(RUNRECORDS_SET(0, 2, 2, second.data()), 0);
  EXPECT_EQ(RUNINFO::RUNRECORDS.extent(1), 2);
  EXPECT_EQ(RUNINFO::RUNRECORDS.extent(2), 2);
  EXPECT_EQ(RUNINFO::RUNRECORDS(2, 1).WAVELENGTH, 2600);
  // Row 1 of column 2 is the first record of the second list, which shows that the list goes down
  // a column.
  EXPECT_EQ(RUNINFO::RUNRECORDS(1, 2).DELAY1, 5.0f);
  EXPECT_TRUE(Reported().empty());
}

TEST_F(RunModelArrays, RunRecordsRefuseColumnsAndRowsOutsideTheArray) {
  const std::vector<RUNINFO::RUNRECORDTYPE> records(3, {9, 9, 9.0f, 9.0f});
  EXPECT_EQ(RUNRECORDS_SET(0, 1, 1, records.data()), 3) << "nothing allocated";
  // One column of two rows, so the refusals below are for column 2, column 0 and a third row.
  ASSERT_EQ(RUNRECORDS_SET(1, 2, 1, records.data()), 0);
  EXPECT_EQ(RUNRECORDS_SET(0, 2, 2, records.data()), kAllocStatusOutsideExtent);
  EXPECT_EQ(RUNRECORDS_SET(0, 2, 0, records.data()), kAllocStatusOutsideExtent);
  EXPECT_EQ(RUNRECORDS_SET(0, 3, 1, records.data()), kAllocStatusOutsideExtent);
  // All four refusals share location 125, but only the first, with status 3, produced a box.
  EXPECT_EQ(Reported(), std::vector<std::string>{"*** Failed to allocate memory: error = 3  loc = 125"})
      << "one box for the location code";
  EXPECT_EQ(ALLOCFAILURE_ANY(), 1);
  RUNRECORDS_FREE();
  EXPECT_FALSE(RUNINFO::RUNRECORDS.allocated());
}

// A run source that answers only the wavelength query and records its calls.
class WavelengthSource : public CellDataSource {
 public:
  int32_t WavelengthColumns() const override { return 3; }
  int32_t MaxPoints() const override { return 0; }
  int32_t SelectedScanCount() const override { return 0; }
  int32_t NextSelectedWavelength(int32_t) const override { return -1; }
  int32_t NextSelectedScan(int32_t) const override { return -1; }
  int32_t ScanHasWavelength(int32_t scan, int32_t column) const override {
    asked.emplace_back(scan, column);
    // Answers for scan 0 only, and gives 0 for column 2, so a query with another scan number or a
    // shifted column changes the flags.
    return scan == 0 && column != 2 ? 2800 + column : 0;
  }
  DcdtCellHeader Header() const override { return {}; }
  int32_t ScanPoints(int32_t, int32_t, int32_t, float*, float*, float*) const override { return -1; }
  bool ScanValues(int32_t, DcdtScanValues&) const override { return false; }

  mutable std::vector<std::pair<int32_t, int32_t>> asked;
};

TEST_F(RunModelArrays, WavelengthFlagsAskTheRunSourceForEachColumn) {
  const WavelengthSource cell;
  ASSERT_EQ(WAVELENGTHFLAGS_SET(cell, 3), 0);
  EXPECT_EQ(RUNINFO::NWAVELENGTHFLAGS, 3);
  EXPECT_EQ(RUNINFO::WAVELENGTHFLAGS.extent(2), 1);
  EXPECT_EQ(RUNINFO::WAVELENGTHFLAGS(1, 1), 2801);
  EXPECT_EQ(RUNINFO::WAVELENGTHFLAGS(2, 1), 0);
  EXPECT_EQ(RUNINFO::WAVELENGTHFLAGS(3, 1), 2803);
  // Scans count from 0 here, while columns count from 1.
  EXPECT_EQ(cell.asked, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {0, 2}, {0, 3}})) << "the first scan";
  // A second call replaces the flags without a release in between, unlike the wavelength lists
  // below.
  ASSERT_EQ(WAVELENGTHFLAGS_SET(cell, 0), 0);
  EXPECT_EQ(RUNINFO::WAVELENGTHFLAGS.size(), 0);
}

TEST_F(RunModelArrays, WavelengthListsArePerRunAndRefuseSecondAllocations) {
  const std::vector<int16_t> values{2800, 2600, 2300};
  // Run 0 sizes the outer list, here for two runs; a positive run number then fills that run's own
  // list, in any order.
  ASSERT_EQ(WLFITTEMP_SET(0, 2, 0, nullptr), 0);
  EXPECT_EQ(RUNINFO::WLFITTEMP.size(), 2);
  EXPECT_FALSE(RUNINFO::WLFITTEMP(1).WAVELENGTHS.allocated());
  ASSERT_EQ(WLFITTEMP_SET(2, 0, 3, values.data()), 0);
  // A count of 0 gives the run an empty list and is accepted.
  ASSERT_EQ(WLFITTEMP_SET(1, -1, 0, values.data()), 0);
  EXPECT_EQ(RUNINFO::WLFITTEMP(2).WAVELENGTHS(3), 2300);
  EXPECT_EQ(RUNINFO::WLFITTEMP(1).WAVELENGTHS.size(), 0);

  // Sizing the outer list again, or refilling run 2, is refused until it is freed; run 3 is past
  // the two runs allocated.
  EXPECT_EQ(WLFITTEMP_SET(0, 4, 0, nullptr), kAlreadyAllocated);
  EXPECT_EQ(WLFITTEMP_SET(2, 0, 1, values.data()), kAlreadyAllocated);
  EXPECT_EQ(WLFITTEMP_SET(3, 0, 1, values.data()), kAllocStatusOutsideExtent);
  EXPECT_EQ(RUNINFO::WLFITTEMP(2).WAVELENGTHS.size(), 3) << "a refused call changes nothing";
  // Three refusals give two boxes, because two of them share a location code.
  EXPECT_EQ(Reported().size(), 2u) << "codes 126 and 127";

  // Freeing with a run number keeps the outer list; 0 releases it.
  RUNINFO::WLFITTEMP_FREE(1);
  EXPECT_TRUE(RUNINFO::WLFITTEMP.allocated());
  RUNINFO::WLFITTEMP_FREE(0);
  EXPECT_FALSE(RUNINFO::WLFITTEMP.allocated());
}

TEST_F(RunModelArrays, ConstraintTextsEndAtTheirNul) {
  ASSERT_EQ(MODELINFO_ALLOCATE(3), 0);
  using MODELINFO::MODELSTRINGS;
  std::vector<char> buffer(1000, 'k');
  // A NUL in the last of the 1000 bytes gives the longest text, 999 characters.
  buffer[999] = '\0';
  ASSERT_EQ(MODELINFO_SET(1, buffer.data()), 0);
  EXPECT_EQ(MODELSTRINGS(1).length(), 999);
  // Without a NUL the text counts as empty instead of being read past the buffer.
  buffer[999] = 'k';
  ASSERT_EQ(MODELINFO_SET(2, buffer.data()), 0);
  EXPECT_EQ(MODELSTRINGS(2).length(), 0) << "no NUL in the buffer";

  std::vector<char> text(1000, '\0');
  ASSERT_EQ(MODELINFO_SET(1, text.data()), 0);
  EXPECT_EQ(MODELSTRINGS(1).length(), 0) << "NUL in the first byte";

  std::string constraint = "K1 = K2";
  constraint.resize(1000, '\0');
  ASSERT_EQ(MODELINFO_SET(3, constraint.data()), 0);
  const char* storage = MODELSTRINGS(3).TEXT.data();
  // Both constraints are 7 characters long, so the second must overwrite the first in place and
  // keep the pointer valid.
  constraint.replace(0, 7, "K3 = K4");
  ASSERT_EQ(MODELINFO_SET(3, constraint.data()), 0);
  EXPECT_EQ(MODELSTRINGS(3).TEXT.data(), storage) << "same length: storage reused";
  EXPECT_EQ(std::string(storage, 7), "K3 = K4");

  EXPECT_EQ(MODELINFO_SET(4, constraint.data()), kAllocStatusOutsideExtent);
  EXPECT_EQ(MODELINFO_SET(0, constraint.data()), kAllocStatusOutsideExtent);
  // A negative count gives an empty array, as 0 does.
  ASSERT_EQ(MODELINFO_ALLOCATE(-2), 0);
  EXPECT_EQ(MODELSTRINGS.size(), 0);
}

TEST(CstringList, WalksTextsUntilAnEmptyOne) {
  // The length is passed explicitly because the literal contains NULs, which would otherwise end
  // the string at "abc".
  const std::string list("abc\0de\0\0x", 9);
  FixedText<5> out("keep");
  // Text 0 returns 1 and leaves the output as it was; "keep " is just the padded initial value.
  EXPECT_EQ(CSTRINGLIST_TO_FSTRINGS(list.data(), 9, 0, out), 1);
  EXPECT_EQ(out.str(), "keep ");
  EXPECT_EQ(CSTRINGLIST_TO_FSTRINGS(list.data(), 9, 2, out), 1);
  EXPECT_EQ(out.str(), "de   ");
  // Text 3 is the empty one that ends the list, so the x behind it is not reached.
  EXPECT_EQ(CSTRINGLIST_TO_FSTRINGS(list.data(), 9, 3, out), 0);

  const std::string tail("a\0\0", 3);
  EXPECT_EQ(CSTRINGLIST_TO_FSTRINGS(tail.data(), 3, 2, out), 0);

  // A text running to the end of the buffer ends there; beyond it all is empty.
  const std::string open("ab\0longer", 9);
  FixedText<3> cut;
  // Text 2 is "longer", cut to the three characters the output holds.
  EXPECT_EQ(CSTRINGLIST_TO_FSTRINGS(open.data(), 9, 2, cut), 1);
  EXPECT_EQ(cut.str(), "lon");
  EXPECT_EQ(CSTRINGLIST_TO_FSTRINGS(open.data(), 9, 3, cut), 0);
  // With only 4 bytes given, text 2 is the single "l" before the end of the buffer, padded with
  // blanks.
  EXPECT_EQ(CSTRINGLIST_TO_FSTRINGS(open.data(), 4, 2, cut), 1);
  EXPECT_EQ(cut.str(), "l  ");
}

}  // namespace
}  // namespace brunvel
