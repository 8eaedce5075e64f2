// Scans, points and deleted points of a run.
#include <gtest/gtest.h>

#include <cmath>

#include "files/cell_scan_data.h"

namespace brunvel {
namespace {

// A single-wavelength run of one scan with one column of n points:
// radius 6 + 0.01 i, signal i + 1, standard deviation 0.1.
CellScanData2 OneColumnRun(int n) {
  CellScanData2 run;
  ScanRecord& scan = run.ScanAppend();
  scan.params.nPoints = static_cast<int16_t>(n);
  ScanColumn& column = scan.columns.emplace_back();
  for (int i = 0; i < n; ++i) column.points.push_back({6.0f + 0.01f * i, i + 1.0f, 0.0f, 0.1f});
  return run;
}

TEST(CellScanPoints, AppendDeleteAndFind) {
  CellScanData2 run;
  for (int s = 0; s < 3; ++s) run.ScanAppend().params.scanNum = static_cast<int16_t>(s == 2 ? 7 : 7 + s);
  EXPECT_EQ(run.ScanAppend().scanIndex, 3);
  EXPECT_EQ(run.ScanDelete(0), 0);
  EXPECT_EQ(run.scans[0].scanIndex, 1);
  EXPECT_EQ(run.scans[2].scanIndex, 3);
  EXPECT_EQ(run.cellInfo.numScansTaken, 3);
  EXPECT_EQ(run.ScanDelete(3), 1);
  EXPECT_EQ(run.ScanDelete(-1), 1);

  EXPECT_EQ(run.ScanParams(-5), &run.scans[0].params);
  EXPECT_EQ(run.ScanParams(3), nullptr);
  EXPECT_EQ(CellScanData2().ScanParams(-1), nullptr);
  EXPECT_EQ(run.ScanAt(3), nullptr);

  CellScanData2 numbered;
  for (int16_t n : {5, 7, 7}) numbered.ScanAppend().params.scanNum = n;
  EXPECT_EQ(numbered.ScanIndexOfNumber(7), 1);
  EXPECT_EQ(numbered.ScanIndexOfNumber(8), -1);
  EXPECT_EQ(numbered.ScanNumber(2), 7);
  EXPECT_EQ(numbered.ScanNumber(3), -1);
  int first = 0, last = 0;
  numbered.ScanNumberBounds(first, last);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 7);
  CellScanData2().ScanNumberBounds(first, last);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
}

TEST(CellScanPoints, WavelengthRecordAdd) {
  CellScanData2 run;
  run.ScanAppend();
  CentrifugeParams params;
  params.speedRpm = 60000;
  const float t0 = 1.0e9f;
  params.w2t = t0;
  const std::vector<PointTriple> triples{{6.0f, 0.5f, 0.01f}, {6.1f, 0.6f, 0.02f}};
  EXPECT_EQ(run.WavelengthRecordAdd(0, 0, t0, params, triples), 0);
  EXPECT_EQ(run.scans[0].columns[0].timeOffset, 0.0f);
  EXPECT_EQ(run.scans[0].columns[0].points[1].stdDev, 0.02f);

  // omega^2 at 60,000 rpm is 3.948e7 s^-2: a w2t larger by 3.95e7 is about one second later.
  params.w2t = t0 + 3.95e7f;
  EXPECT_EQ(run.WavelengthRecordAdd(0, 2, t0, params, triples), 0);
  EXPECT_NEAR(run.scans[0].columns[1].timeOffset, 1.0, 0.01);
  EXPECT_EQ(run.WavelengthRecordAdd(0, 1, t0, params, triples), -3);
  EXPECT_EQ(run.scans[0].columns.size(), 2u);
  EXPECT_EQ(run.WavelengthRecordAdd(1, 3, t0, params, triples), -1);
}

TEST(CellScanPoints, RadiiCompute) {
  std::vector<float> radii;
  EXPECT_EQ(RadiiCompute(3, 6000, 0, 50, radii), 0);
  EXPECT_EQ(radii, (std::vector<float>{6.0f, 6.005f, 6.01f}));
  EXPECT_EQ(RadiiCompute(3, 6000, 7000, 0, radii), 0);
  EXPECT_EQ(radii, (std::vector<float>{6.0f, 6.5f, 7.0f}));
  EXPECT_EQ(RadiiCompute(1, 6000, 7000, 0, radii), 0);
  EXPECT_EQ(radii, (std::vector<float>{6.0f}));
  EXPECT_EQ(RadiiCompute(0, 6000, 7000, 0, radii), -2);
  EXPECT_EQ(RadiiCompute(10001, 6000, 7000, 0, radii), -2);
}

TEST(CellScanPoints, RadiiAndSignalsSet) {
  CellScanData2 run = OneColumnRun(3);
  EXPECT_EQ(run.RadiiSetEquispaced(0, 6000, 7000, 0), 0);
  EXPECT_EQ(run.scans[0].columns[0].points[1].radius, 6.5f);
  EXPECT_EQ(run.scans[0].radiusLast, 7000);
  run.scans[0].columns.emplace_back();  // a column without points
  EXPECT_EQ(run.RadiiSetEquispaced(0, 5000, 7000, 0), -2);
  EXPECT_EQ(run.scans[0].columns[0].points[1].radius, 6.0f);  // the column before kept its new radii
  EXPECT_EQ(run.RadiiSetEquispaced(1, 5000, 7000, 0), -1);

  CellScanData2 grow = OneColumnRun(2);
  EXPECT_EQ(grow.ScanPointsSet(0, 2, {7.0f, 7.1f}), 0);
  ASSERT_EQ(grow.scans[0].columns.size(), 3u);
  EXPECT_EQ(grow.scans[0].columns[1].column, 1);
  EXPECT_EQ(grow.scans[0].columns[2].column, 2);
  EXPECT_TRUE(grow.scans[0].columns[1].points.empty());
  EXPECT_EQ(grow.scans[0].columns[2].points[1].radius, 7.1f);
  grow.scans[0].params.nPoints = 0;
  EXPECT_EQ(grow.ScanPointsSet(0, 0, {1.0f}), -2);

  EXPECT_EQ(grow.ScanSignalsSet(0, 2, {0.3f}, {0.03f}), 0);
  EXPECT_EQ(grow.scans[0].columns[2].points[0].signal, 0.3f);
  EXPECT_EQ(grow.scans[0].columns[2].points[1].signal, 0.0f);
  EXPECT_EQ(grow.ScanSignalsSet(0, 3, {0.3f}, {0.03f}), -3);

  EXPECT_EQ(grow.ScanColumnAppend(0, 4, {0, 1.5f}), 0);
  EXPECT_EQ(grow.scans[0].columns[3].points.size(), 4u);
  EXPECT_EQ(grow.scans[0].columns[3].timeOffset, 1.5f);
  CellScanData2 noColumns;
  noColumns.MwlFormatSet(3);
  noColumns.ScanAppend();
  EXPECT_EQ(noColumns.ScanColumnAppend(0, 4, {0, 0.0f}), -2);

  ScanRecord scan;
  const std::vector<ScanPoint> points(5);
  EXPECT_EQ(scan.ColumnAdd(4, points, 3, {0, 2.0f}), 1);
  EXPECT_EQ(scan.columns[0].column, 4);
  EXPECT_EQ(scan.PointCount(0), 3);
  EXPECT_EQ(scan.ColumnAdd(5, points, 9, {0, 2.0f}), 2);
  EXPECT_EQ(scan.PointCount(1), 5);
}

TEST(CellScanPoints, PointGetResults) {
  CellScanData2 run = OneColumnRun(4);
  float r = 9, s = 9, d = 9;
  EXPECT_EQ(run.PointGet(0, 0, 2, r, s, d), 4);
  EXPECT_EQ(r, 6.02f);
  EXPECT_EQ(s, 3.0f);
  EXPECT_EQ(d, 0.1f);
  struct Case {
    int scan, col, point, result;
  };
  for (const Case& c : {Case{1, 0, 0, -1}, Case{-1, 0, 0, -1}, Case{0, 1, 0, -2}, Case{0, -1, 0, -2}, Case{0, 0, 4, -3},
                        Case{0, 0, -2, -3}, Case{0, 0, -1, -4}}) {
    r = s = d = 9;
    EXPECT_EQ(run.PointGet(c.scan, c.col, c.point, r, s, d), c.result) << c.scan << c.col << c.point;
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(d, 0.0f);
  }
  EXPECT_EQ(run.PointRadiusGet(0, 0, 3, r), 4);
  EXPECT_EQ(r, 6.03f);

  std::vector<float> radii;
  EXPECT_EQ(run.PointsCopy(0, 0, -1, r, true, radii), 4);
  EXPECT_EQ(radii.size(), 4u);
  EXPECT_EQ(run.PointsCopy(0, 0, -1, r, false, radii), -4);
  EXPECT_EQ(run.PointsCopy(0, 0, 1, r, false, radii), 4);
  EXPECT_EQ(r, 6.01f);

  run.scans[0].columns[0].jitterAdjust = 0.25f;
  run.scans[0].columns[0].fringeShift = -2;
  float jitter = 0;
  int8_t fringe = 0;
  EXPECT_EQ(run.PointAndAdjustmentGet(0, 0, 0, s, jitter, fringe), 4);
  EXPECT_EQ(s, 1.0f);
  EXPECT_EQ(jitter, 0.25f);
  EXPECT_EQ(fringe, -2);
  EXPECT_EQ(run.PointAndAdjustmentGet(0, 1, 0, s, jitter, fringe), -2);
  EXPECT_EQ(run.PointAndAdjustmentGet(0, 0, 4, s, jitter, fringe), -3);
}

TEST(CellScanPoints, IntensityCountsAndAbsorbance) {
  // A multi-wavelength intensity run with integer counts: read as reals, then as absorbance.
  CellScanData2 run;
  run.MwlFormatSet(3);
  run.WavelengthColumnGetOrAdd(2800);
  run.cellInfo.flags = kCellIntensity;
  run.fileIndex.fileFormatFlags |= kIndexRawSignalInteger;
  ScanColumn& column = run.ScanAppend().columns.emplace_back();
  for (int32_t count : {1000, -1, 0x7FC00001}) {  // the last one's bytes are a NaN as a float
    ScanPoint point;
    point.SignalCountSet(count);
    column.points.push_back(point);
  }
  EXPECT_EQ(run.scans[0].columns[0].points[2].SignalCount(), 0x7FC00001);  // kept bit for bit
  float r = 0, s = 0, d = 0;
  run.PointGet(0, 0, 0, r, s, d);
  EXPECT_FLOAT_EQ(s, -3.0f);
  run.PointGet(0, 0, 1, r, s, d);
  EXPECT_EQ(s, 0.0f);  // no absorbance of a count at or below zero

  std::vector<ScanPoint> points;
  std::vector<int32_t> indices;
  int marks = 0;
  run.ScanPointsGet(0, 0, false, false, false, points, indices, marks);
  EXPECT_EQ(points[0].signal, 1000.0f);
  EXPECT_EQ(points[2].signal, static_cast<float>(0x7FC00001));
  run.ScanPointsGet(0, 0, false, false, true, points, indices, marks);
  EXPECT_FLOAT_EQ(points[0].signal, -3.0f);

  run.ScanMarkAdd(0, 0, 1);  // leaving a deleted point out still gives reals
  run.ScanPointsGet(0, 0, false, true, false, points, indices, marks);
  EXPECT_EQ(points[0].signal, 1000.0f);
  EXPECT_EQ(points[1].signal, static_cast<float>(0x7FC00001));
}

TEST(CellScanPoints, ScanPointsGetSkipsOrMasksDeletedPoints) {
  CellScanData2 run = OneColumnRun(10);
  for (int p : {9, 0, 4}) run.ScanMarkAdd(0, 0, p);
  run.ScanMarkAdd(0, 1, 5);  // another column's mark
  std::vector<ScanPoint> points;
  std::vector<int32_t> indices;
  int marks = -1;
  EXPECT_EQ(run.ScanPointsGet(0, 0, false, true, false, points, indices, marks), 7);
  EXPECT_EQ(indices, (std::vector<int32_t>{1, 2, 3, 5, 6, 7, 8}));
  EXPECT_EQ(points[3].signal, 6.0f);
  EXPECT_EQ(marks, 3);

  std::vector<uint32_t> mask{0xFFFFFFFFu};
  EXPECT_EQ(run.ScanPointsGet(0, 0, false, false, false, points, indices, marks, &mask), 10);
  EXPECT_EQ(mask[0], (1u << 0) | (1u << 4) | (1u << 9));
  EXPECT_EQ(indices.back(), 9);

  run.scans[0].columns[0].jitterAdjust = 0.5f;
  run.scans[0].columns[0].fringeShift = 1;
  run.ScanPointsGet(0, 0, true, true, false, points, indices, marks);
  EXPECT_EQ(points[0].signal, 2.0f - 1.5f);

  EXPECT_EQ(run.ScanPointsGet(1, 0, false, false, false, points, indices, marks), 0);
  EXPECT_EQ(marks, 0);
  EXPECT_TRUE(points.empty());

  std::vector<ScanMark> list;
  EXPECT_EQ(run.ScanColumnPointsGet(0, 0, false, false, points, indices, list), 10);
  EXPECT_EQ(list.size(), 3u);
}

TEST(CellScanPoints, TriplesAndPositiveRange) {
  CellScanData2 run = OneColumnRun(5);
  run.scans[0].columns[0].points[4].radius = 0.0f;
  run.scans[0].columns[0].points[3].radius = 0.0f;
  run.scans[0].columns[0].jitterAdjust = 0.5f;
  std::vector<PointTriple> triples;
  EXPECT_EQ(run.PointTriplesGet(0, 0, true, true, triples), 5);
  ASSERT_EQ(triples.size(), 3u);
  EXPECT_EQ(triples[0].signal, 0.5f);
  EXPECT_EQ(triples[0].stdDev, 0.0f);  // the run has no standard deviations
  run.cellInfo.flags |= kCellStdDev;
  run.PointTriplesGet(0, 0, false, false, triples);
  EXPECT_EQ(triples.size(), 5u);
  EXPECT_EQ(triples[0].stdDev, 0.1f);
  EXPECT_EQ(run.PointTriplesGet(2, 0, false, false, triples), -1);

  CellScanData2 intensity = OneColumnRun(10);
  intensity.cellInfo.flags = kCellIntensity;
  intensity.scans[0].columns[0].points[2].signal = 0.0f;
  intensity.scans[0].columns[0].points[8].signal = -1.0f;
  int first = -1, last = -1;
  intensity.PositiveRangeGet(intensity.scans[0], 0, first, last);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 8);
  CellScanData2 absorbance = OneColumnRun(10);
  absorbance.scans[0].columns[0].points[2].signal = 0.0f;
  absorbance.PositiveRangeGet(absorbance.scans[0], 0, first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 10);
}

TEST(CellScanPoints, Marks) {
  CellScanData2 run = OneColumnRun(10);
  run.scans[0].columns.emplace_back().column = 1;
  run.ScanAppend();
  EXPECT_EQ(run.ScanMarkAdd(0, 0, 3), 1);
  EXPECT_EQ(run.ScanMarkAdd(0, 0, 3), 1);
  EXPECT_EQ(run.ScanMarkAdd(0, 1, 3), 2);
  EXPECT_EQ(run.ScanMarkAdd(0, 0, 1), 3);
  EXPECT_EQ(run.ScanMarkAdd(1, 0, 2), 1);
  EXPECT_EQ(run.ScanMarkAdd(1, 0, 4), 2);
  EXPECT_EQ(run.ScanMarkAdd(2, 0, 4), 0);

  std::vector<ScanMark> list;
  EXPECT_EQ(run.scans[0].BadPointsList(0, list), 2);
  EXPECT_EQ(list[0].point, 1);
  EXPECT_EQ(run.scans[0].BadPointsList(5, list), 3);  // beyond the entries: every mark
  EXPECT_EQ(list[1].point, 3);
  EXPECT_EQ(list[1].column, 0);
  EXPECT_EQ(list[2].column, 1);
  EXPECT_EQ(run.BadPointsGet(-1, list), 4);
  EXPECT_EQ(list[2].scanIndex, 1);
  EXPECT_EQ(run.BadPointsGet(1, list), 2);
  EXPECT_EQ(run.BadPointsGet(2, list), -1);

  std::vector<DeletedPointEntry> entries;
  run.scans[0].columns[0].jitterAdjust = 0.5f;
  EXPECT_EQ(run.BadPointsCollect(entries), 5);
  EXPECT_EQ(entries[0].point, 1);
  EXPECT_EQ(entries[0].radius, 6.01f);
  EXPECT_EQ(entries[0].signal, 1.5f);
  EXPECT_EQ(entries[2].column, 1);
  EXPECT_EQ(entries[2].radius, 0.0f);  // column 1 has no point 3

  EXPECT_EQ(run.scans[0].BadPointMarkRemove(1, 3), 2);
  run.cellInfo.nDeletedScanPoints = 5;
  EXPECT_EQ(run.DeletedPointsClear(5, -1), -1);
  EXPECT_EQ(run.DeletedPointsClear(0, 0), 2);
  EXPECT_EQ(run.cellInfo.nDeletedScanPoints, 3);
  run.ScanMarkAdd(0, 1, 1);
  EXPECT_EQ(run.DeletedPointsClear(-1, -1), 3);
  EXPECT_EQ(run.cellInfo.nDeletedScanPoints, 0);
  EXPECT_TRUE(run.scans[0].deletedMarks.empty() && run.scans[1].deletedMarks.empty());
}

TEST(CellScanPoints, BadPointsApply) {
  CellScanData2 run = OneColumnRun(10);
  run.ScanMarkAdd(0, 0, 5);
  run.ScanMarkAdd(0, 0, 2);
  EXPECT_EQ(run.scans[0].BadPointsApply(), 2);
  const auto& points = run.scans[0].columns[0].points;
  ASSERT_EQ(points.size(), 8u);
  EXPECT_EQ(points[2].signal, 4.0f);  // the point that stood at 3
  EXPECT_EQ(points[4].signal, 7.0f);  // the point that stood at 6
  EXPECT_EQ(run.scans[0].params.nPoints, 8);
  EXPECT_EQ(run.scans[0].deletedMarks.size(), 2u);  // the caller removes the marks

  // Several wavelength columns: each mark removes a point of its own column only.
  CellScanData2 multi = OneColumnRun(4);
  ScanColumn second = multi.scans[0].columns[0];
  second.column = 1;
  multi.scans[0].columns.push_back(second);
  multi.ScanMarkAdd(0, 1, 0);
  multi.ScanMarkAdd(0, 1, 3);
  EXPECT_EQ(multi.scans[0].BadPointsApply(), 2);
  EXPECT_EQ(multi.scans[0].columns[0].points.size(), 4u);
  ASSERT_EQ(multi.scans[0].columns[1].points.size(), 2u);
  EXPECT_EQ(multi.scans[0].columns[1].points[0].signal, 2.0f);
  EXPECT_EQ(multi.scans[0].params.nPoints, 4);
}

TEST(CellScanPoints, BadScanFlags) {
  CellScanData2 run;
  for (int s = 0; s < 3; ++s) run.ScanAppend();
  run.cellInfo.badScanSet = {1, 7};
  run.BadScanFlagsUpdate();
  EXPECT_EQ(run.cellInfo.nBadScans, 2);
  EXPECT_FALSE(run.scans[0].badScan);
  EXPECT_TRUE(run.scans[1].badScan);
}

}  // namespace
}  // namespace brunvel
