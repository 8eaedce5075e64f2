// Rows of the cell data file header viewer.
#include "screens/preprocessor/header_info_rows.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/data/text/fixed_text.h"
#include "files/cell_scan_data.h"
#include "files/control/control_file_format.h"
#include "screens/preprocessor/header_info_pages.h"
#include "util/program_texts.h"

namespace brunvel {

namespace {

using V = PropertyValue;

// Turns a cell run held in memory into the groups and rows of a property list, with values as
// text, integers, reals or booleans. HeaderFieldsBuild drives it: it empties the list, then calls
// the group functions in the order the viewer shows them, and ends with the scans. The run is read
// through const references and pointers and stays unchanged. RowAdd names no group, so its rows
// depend on the GroupAdd call made before them; the order of these calls is therefore part of the
// layout. Small formatting helpers turn dates, hex positions, flag bits and number lists into
// text.
template <class T>
std::string IntegerListText(const T* values, int n) {
  std::string text;
  // A space follows each number, the last one too, so {0, 40} gives "0 40 ", and n of 0 gives an
  // empty string. fmt takes the width from the argument's type, so %d prints the full 64-bit
  // value.
  for (int i = 0; i < n; ++i) text += fmt::sprintf("%d ", static_cast<int64_t>(values[i]));
  return text;
}

// Prints six decimals and a space per value. The function cannot see the array's size, so n must
// not exceed it; the callers pass a count cut to kMaxSpeeds or the fixed size 6.
std::string RealListText(const float* values, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += fmt::sprintf("%f ", values[i]);
  return text;
}

// Builds one line from the flag bits: the compression word always comes first, the optional words
// follow just when their bit is set, and the scan file format closes the line.
std::string FileFormatFlagsText(uint64_t flags) {
  std::string text = flags & kIndexCompressed ? "Compressed" : "Uncompressed";
  if (flags & kIndexRawRadiiEquispaced) text += " RawRadiiEquispaced";
  if (flags & kIndexRadiiEveryWavelength) text += " RadiiEveryWavelength";
  if (flags & kIndexRawSignalInteger) text += " RawSignalInteger";
  // The format is a number of several bits inside the flags, not a single bit. It is masked first
  // and then shifted down, so that neighbouring flags do not leak into the number handed to
  // ScanFileFormatName.
  text += " MWLFormat=" + ScanFileFormatName(static_cast<int>((flags & kIndexMwlFormatMask) >> kIndexMwlFormatShift));
  return text;
}

// Keeps the order and any duplicates of the pairs, because WavelengthRowsAdd names its rows by
// position in this list.
std::vector<int32_t> WavelengthsOf(const std::vector<ColumnPair>& pairs) {
  std::vector<int32_t> wavelengths;
  for (const ColumnPair& pair : pairs) wavelengths.push_back(pair.wavelength);
  return wavelengths;
}

void IndexGroupAdd(PropertyList& list, const CellFileIndex& index) {
  // Parallel to sectionOffset and sectionLength: entry k must name section k. If kSections grows,
  // a label has to be added here, since an entry without one would be a null pointer, which cannot
  // be turned into the std::string that SectionRowAdd takes.
  static const char* const kSectionLabels[CellFileIndex::kSections] = {"title",
                                                                       "environment",
                                                                       "callInfo",
                                                                       "badScanList",
                                                                       "extraData",
                                                                       "additionalScanFilenames",
                                                                       "badScanPoints",
                                                                       "simInfo",
                                                                       "experimentalInfoHdr",
                                                                       "experimentalInfo",
                                                                       "raw",
                                                                       "adjustments"};
  list.GroupAdd("Index");
  list.RowAdd("identifier", V::Text(HexGroupsText(index.identifier)), "Describes identifier");
  list.RowAdd("fileFormatVersion", V::Integer(index.fileFormatVersion), "File format of the .abr file");
  for (int k = 0; k < CellFileIndex::kSections; ++k)
    SectionRowAdd(list, kSectionLabels[k], index.sectionOffset[k], index.sectionLength[k]);
  list.RowAdd("fileFormatFlags", V::Text(FileFormatFlagsText(index.fileFormatFlags)), "");
}

void TitleGroupAdd(PropertyList& list, const CellTitle& title) {
  list.GroupAdd("Title");
  StructureHeaderRowAdd(list, title.header.vn, title.header.length, title.header.vnRequired);
  list.RowAdd("descr", V::Text(FieldText(title.descr)), "Description of this .abr file");
  // The separators go in from the back, so the first insertion does not move the place of the
  // second: "20240315" becomes "202403-15", then "2024-03-15". The size tests keep insert within
  // the string and avoid a trailing dash; "202403" gives "2024-03", and an empty date stays empty.
  std::string date = FieldText(title.centrifugeRunDate);
  if (date.size() > 6) date.insert(6, "-");
  if (date.size() > 4) date.insert(4, "-");
  list.RowAdd("centrifugeRunDate", V::Text(date), "Date of the centrifuge run");
  // Same back-to-front order as the date: "142530" becomes "1425:30", then "14:25:30". A time
  // without seconds, "1425", gets just the one colon.
  std::string time = FieldText(title.centrifugeRunTime);
  if (time.size() > 4) time.insert(4, ":");
  if (time.size() > 2) time.insert(2, ":");
  list.RowAdd("centrifugeRunTime", V::Text(time), "Time of the centrifuge run");
}

void EnvironmentGroupAdd(PropertyList& list, const CellEnvironment& e) {
  list.GroupAdd("Environment");
  StructureHeaderRowAdd(list, e.header.vn, e.header.length, e.header.vnRequired);
  // %f shows six decimals, so the third constant, 7E-10, appears as 0.000000 even when it was
  // stored correctly.
  list.RowAdd("testFloat",
              V::Text(fmt::sprintf("%f %f %f %f", e.testFloat[0], e.testFloat[1], e.testFloat[2], e.testFloat[3])),
              "Storage of the real constants 1.0,  1.2345F, 7E-10F and 3.1415926535F");
  list.RowAdd("pgmVersion", V::Integer(e.pgmVersion), "Brunvel version that produced this .abr file");
  list.RowAdd("maxPath", V::Integer(e.maxPath), "Maximum allowed path length");
  list.RowAdd("maxTimes", V::Integer(e.maxTimes),
              "Maximum number of scans (now obsolete, since scan storage is allocated)");
  list.RowAdd("maxPoints", V::Integer(e.maxPoints),
              "Maximum number of points per scan (now obsolete, since scan storage is allocated)");
  list.RowAdd("pgmDate", V::Text(SixByteDateText(e.pgmDate)), "When the pgm was built");
  list.RowAdd("pgmRunDate", V::Text(SixByteDateText(e.pgmRunDate)), "When the raw data was processed by the pgm");
  list.RowAdd("floatBytes", V::Integer(e.floatBytes), "Number of bytes used to store a float");
  list.RowAdd("jitterAdjHalfWidth", V::Integer(e.jitterAdjHalfWidth),
              "Half-width of the stripe displayed to adjust the jitter");
  list.RowAdd("fringeLocHalfWidth", V::Integer(e.fringeLocHalfWidth),
              "Half-width of the stripe displayed to adjust the integral fringe jumps");
  list.RowAdd("path", V::Text(FieldText(e.path)), "Original path of this .abr file");
  list.RowAdd("maxRxns", V::Integer(e.maxRxns), "Maximum allowed reactions");
  list.RowAdd("maxSpecies", V::Integer(e.maxSpecies), "Maximum allowed species");
  list.RowAdd("maxComp", V::Integer(e.maxComp), "Maximum allowed components");
  list.RowAdd("maxParPerSpecies", V::Integer(e.maxParPerSpecies), "Maximum allowed parameters per species");
  list.RowAdd("nSpeedsFile", V::Integer(e.nSpeedsFile), "Maximum allowed speeds");
  list.RowAdd("nScanUI", V::Integer(e.nScanUI), "Number of 32-bit words of the set of scans to plot");
  list.RowAdd("maxBadScans", V::Integer(e.maxBadScans), "Maximum allowed bad scans");
  // The run keeps no trailing words of the environment: a file's are zero
  // as written, and the reader does not carry them.
  const uint16_t unused[20] = {};
  // Twenty zero words give the text "20 x zero".
  list.RowAdd("unused", V::Text(UnusedWordsText(unused)), "Unused shorts; should be zero.");
}

// Builds a tree three levels deep: "Scans" holds one group per scan, and each of those holds the
// centrifuge parameters and the data sample. The ids returned by GroupAdd are kept because the
// inner groups must name their parent.
void ScanGroupsAdd(PropertyList& list, const CellScanData2& run) {
  const int scans = list.GroupAdd("Scans");
  for (int s = 0; s < run.ScanCount(); ++s) {
    const int scanGroup = list.GroupAdd(fmt::sprintf("Scan %d", s), scans);
    list.GroupAdd("Centrifuge params", scanGroup);
    // The pointer is used without a null test, which relies on s staying within 0 to ScanCount() -
    // 1.
    const CentrifugeParams& p = *run.ScanParams(s);
    list.RowAdd("speedRpm", V::Integer(p.speedRpm), "Actual speed");
    list.RowAdd("speedRpmNominal", V::Integer(p.speedRpmNominal), "Nominal speed");
    list.RowAdd("elapsedSec", V::Integer(p.elapsedSec), "Seconds since start of run");
    list.RowAdd("tempDegC", V::Real(p.tempDegC), "Temperature in degr. C");
    list.RowAdd("w2t", V::Real(p.w2t), "Integral of rotational velocity wrt time.");
    list.RowAdd("waveLengthNm", V::Real(p.waveLengthNm), "Wavelength in nm");
    list.RowAdd("waveLengthNum", V::Integer(p.waveLengthNum), "Sequence of this wavelength");
    list.RowAdd("scanNum", V::Integer(p.scanNum), "User's scan number");
    list.RowAdd("nPoints", V::Integer(p.nPoints), "Number of radii (points)");
    list.RowAdd("iYMin", V::Integer(p.iYMin), "Radius index of minimum signal (y)");
    list.RowAdd("iYMax", V::Integer(p.iYMax), "Radius index of maximum signal (y)");
    list.RowAdd("unused", V::Integer(p.unused), "[unused]");

    list.GroupAdd("Sample of scan data", scanGroup);
    // The sample is taken from the scan's first wavelength column. A scan without columns gets n =
    // 0, so its sample group stays empty and PointCount is not asked for a column that does not
    // exist.
    const int n = run.ScanWavelengthCount(s) > 0 ? run.PointCount(s, 0) : 0;
    for (int i : SamplePointIndices(n)) {
      // PointGet's result is not looked at, so these zeros are what the row shows for anything the
      // call leaves unwritten.
      float radius = 0.0f, signal = 0.0f, stdDev = 0.0f;
      run.PointGet(s, 0, i, radius, signal, stdDev);
      // A deviation of exactly zero is taken as none and left out of the row's name.
      const std::string deviation = stdDev != 0.0f ? fmt::sprintf(" (stdDev = %f)", stdDev) : std::string();
      // Undoes a negative base-10 logarithm: a signal of -3 gives an intensity of 1000. Zero and
      // positive signals show 0. The value appears just for intensity runs, in the row's name,
      // while the row's value stays the raw signal.
      const double intensity = signal < 0.0f ? std::pow(10.0, -static_cast<double>(signal)) : 0.0;
      const std::string name = run.IsIntensity() ? fmt::sprintf("%d %f %s  I=%f", i, radius, deviation, intensity)
                                                 : fmt::sprintf("%d %f %s", i, radius, deviation);
      list.RowAdd(name, V::Real(signal), "A single scan point (I=intensity)");
    }
  }
}

}  // namespace

// A dot goes before a digit when the number of digits left, that one included, is a multiple of
// four. For 0x12345 this holds at the second digit, with four left, giving "1.2345". The i > 0
// test stops eight digits from starting with a dot, and zero gives "0".
std::string HexGroupsText(uint64_t value) {
  const std::string digits = fmt::format("{:X}", value);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 4 == 0) text += '.';
    text += digits[i];
  }
  return text;
}

// Both ways of counting years come out right: byte 24 gives 2024, and so does byte 124, as 1900 +
// 124. Byte 70 gives 2070 and byte 71 gives 1971. Month and day are not padded, and no byte is
// checked for its range.
std::string SixByteDateText(const uint8_t (&bytes)[6]) {
  const int year = bytes[0] < 71 ? 2000 + bytes[0] : 1900 + bytes[0];
  return fmt::sprintf("%d-%d-%d %02d:%02d:%02d", year, bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]);
}

// The distance to the first non-zero word is the count of leading zeros. Later zeros are printed
// one by one, so the words 0, 0, 5, 0 give "2 x zero 5 0". An empty span gives "0 x zero".
std::string UnusedWordsText(std::span<const uint16_t> words) {
  const auto firstNonZero = std::find_if(words.begin(), words.end(), [](uint16_t w) { return w != 0; });
  std::string text = fmt::sprintf("%d x zero", firstNonZero - words.begin());
  for (auto it = firstNonZero; it != words.end(); ++it) text += fmt::sprintf(" %d", *it);
  return text;
}

// Below 15 points the three windows of five would overlap and list points twice, so all points are
// returned instead; n of 0 or less gives an empty list.
std::vector<int> SamplePointIndices(int n) {
  std::vector<int> indices;
  if (n < 15) {
    for (int i = 0; i < n; ++i) indices.push_back(i);
    return indices;
  }
  // Centres the middle window among the points between the first five and the last five. With n =
  // 15 it starts at 5 and the windows just touch; with n = 100 it starts at 85 / 2 + 5 = 47, so
  // the sample is 0-4, 47-51 and 95-99.
  const int middle = (n - 15) / 2 + 5;
  for (int first : {0, middle, n - 5})
    for (int i = first; i < first + 5; ++i) indices.push_back(i);
  return indices;
}

// The required version is stored as a hundredfold integer: 512 prints as "5.12" and 1205 as
// "12.05", where %02d keeps the zero. The row goes in through RowAdd, so call this right after
// opening the structure's group.
void StructureHeaderRowAdd(PropertyList& list, int32_t vn, int32_t length, int32_t vnRequired) {
  list.RowAdd("vn, length, Brunvel vn rq",
              V::Text(fmt::sprintf("%d %d %d.%02d", vn, length, vnRequired / 100, vnRequired % 100)),
              "Version number of this structure, length in bytes, and Brunvel version required to read it");
}

void SectionRowAdd(PropertyList& list, const std::string& label, int64_t position, int64_t length) {
  // -1 marks a missing value and must be caught before the cast, which would turn it into
  // FFFF.FFFF.FFFF.FFFF. Position and length are tested separately, so one can be missing without
  // the other.
  const std::string where = position == -1 ? "unavail" : HexGroupsText(static_cast<uint64_t>(position));
  const std::string size = length == -1 ? "unavail" : HexGroupsText(static_cast<uint64_t>(length));
  list.RowAdd(label + " section", V::Text(where + "   " + size),
              "File position and length of the " + label + " section in the .abr file, hex");
}

void WavelengthRowsAdd(PropertyList& list, const std::string& label, const std::vector<int32_t>& wavelengths) {
  // Without this case the loop below would add no row, and an empty set would look like a field
  // left out.
  if (wavelengths.empty()) {
    list.RowAdd(label, V::Text("[none]"), "Wavelength, units of 0.1 nm");
    return;
  }
  for (size_t first = 0; first < wavelengths.size(); first += 10) {
    const size_t end = std::min(first + 10, wavelengths.size());
    // A row that holds a single wavelength is named by its index alone: 21 wavelengths labelled
    // "WL to fit" give "WL to fit 0-9", "WL to fit 10-19" and "WL to fit 20".
    const std::string name =
        end - first == 1 ? fmt::format("{} {}", label, first) : fmt::format("{} {}-{}", label, first, first + 9);
    std::string values;
    for (size_t i = first; i < end; ++i) values += fmt::format("{} ", wavelengths[i]);
    list.RowAdd(name, V::Text(values), "Wavelength, units of 0.1 nm");
  }
}

// Opens a subgroup, "scansToPlot", halfway through and then goes on with rows of the outer group.
// That is why the row helper passes the group id explicitly. StructureHeaderRowAdd has no such
// parameter and must run before the subgroup is opened.
void CellInfoPageShow(PropertyList& list, const CellScanData2& run) {
  const CellInfo& c = run.cellInfo;
  const int group = list.GroupAdd("CellInfo");
  auto row = [&](const std::string& name, PropertyValue value, const std::string& description) {
    list.RowAddTo(group, name, std::move(value), description);
  };
  // Limits the reads to the size of the per-speed arrays when the stored count is larger. The
  // nSpeeds row still shows the stored count unchanged.
  const int speeds = std::min<int>(c.nSpeeds, CellInfo::kMaxSpeeds);
  StructureHeaderRowAdd(list, c.vn, c.length, c.vnRequired);
  row("nSpeeds", V::Integer(c.nSpeeds), "Number of different speeds used");
  row("scanAtSpeed", V::Text(IntegerListText(c.scanAtSpeed, speeds)), "Initial scan at each speed (0-based)");
  row("speedForScans", V::Text(IntegerListText(c.speedForScans, speeds)), "Speeds in RPM");
  row("xMeniscus", V::Text(RealListText(c.xMeniscus, speeds)),
      "Position of meniscus at each speed. -1 means, not chosen yet.");
  row("xCellBase", V::Text(RealListText(c.xCellBase, speeds)),
      "Position of cell base at each speed. -1 means, not chosen yet.");
  row("xJitterAdjust", V::Text(RealListText(c.xJitterAdjust, speeds)), "Position of jitter adjust at each speed");
  row("xFringeLocate", V::Text(RealListText(c.xFringeLocate, speeds)), "Position of fringe locate at each speed");
  row("xFitRange0", V::Real(c.xFitRange0), "Radius to start fitting. -1 means, not chosen yet.");
  row("xFitRange1", V::Real(c.xFitRange1), "Radius to end fitting. -1 means, not chosen yet.");
  row("viscRatio", V::Real(c.viscRatio), "Ratio of viscosity to that of water at 20 deg C");
  row("density", V::Real(c.density), "Density of the solution, g/cm3");
  row("psv", V::Real(c.psv), "Partial specific volume of ?, cm3/g");
  row("flotation", V::Boolean(c.flotation != 0), "Run has been tagged as flotation");
  row("cellNum", V::Integer(c.cellNum), "User's number for the cell (typically 1-8)");
  // A zero channel is replaced by "[none]", since a string made from it would hold a NUL
  // character.
  row("channel", V::Text(c.channel == 0 ? std::string("[none]") : std::string(1, c.channel)),
      "If non-0, a letter designating the channel (typically A-C)");
  row("numScansTaken", V::Integer(c.numScansTaken), "Total number of scans");
  row("scan0Number", V::Integer(c.scan0Number),
      "User's number for the initial scan stored in this run file (also in centrifugeParams)");
  // The index of a text is its bit number in flags. The spaces inside the texts are the
  // separators, so flags = 5, bits 0 and 2, gives "Equil run Data std dev ". Bits from 6 up are
  // not shown; a new flag needs a text here and a higher loop limit.
  static const char* const kFlagTexts[] = {"Equil run ",       "Intensity data ",  "Data std dev ",
                                           "Experiment info ", "MultiWavelength ", " MWLDeconvolved"};
  std::string flags;
  for (int bit = 0; bit < 6; ++bit)
    if (c.flags & (1u << bit)) flags += kFlagTexts[bit];
  row("flags", V::Text(flags), "Characteristics of this cell's data");
  row("unused1", V::Integer(c.unused1), "Should be 0");
  row("nDataScans", V::Integer(c.nDataScans), "For equilibrium runs only, number of scans which are not blanks.");
  row("nBlankScans", V::Integer(c.nBlankScans), "For equilibrium runs only, number of blank scans.");
  // Writes the numbers of the set bits side by side. Eight bits keep each number to one digit, so
  // no separator is needed: bits 0, 1 and 3 give "013".
  std::string blanks;
  for (int bit = 0; bit < 8; ++bit)
    if (c.blanksToAverage & (1u << bit)) blanks += std::to_string(bit);
  row("Blanks to be averaged", V::Text(blanks.empty() ? "[none]" : blanks),
      "Relative to start of blank scans (0-based).");
  row("speedRpm", V::Integer(c.speedRpm), "Speed for the initial scan");
  row("tempDegC", V::Real(c.tempDegC), "Temperature of the initial scan, in degr. C");
  row("waveLengthNm", V::Real(c.waveLengthNm), "Wavelength of the initial scan, in nm");
  row("waveLengthNum", V::Integer(c.waveLengthNum), "Wavelength sequence for the initial scan");
  row("nDeletedScanPoints", V::Integer(c.nDeletedScanPoints), "Total number of deleted scan points");
  row("unused3", V::Integer(c.unused3), "Should be 0");
  row("developerValues[6]", V::Text(RealListText(c.developerValues, 6)), "Used as parameters for testing.");

  list.GroupAdd("scansToPlot", group);
  int listed = 0;
  for (int scan = 0; scan < CellInfo::kScansToPlotBits; ++scan) {
    // The set is a bitmap of 32-bit words: scan 37 is bit 5 of word 1. The row's name counts the
    // rows and its value is the scan, so with scans 2 and 37 set the rows are "scan 0" = 2 and
    // "scan 1" = 37.
    if (c.scansToPlot[scan / 32] & (1u << (scan % 32)))
      list.RowAdd(fmt::sprintf("scan %d", listed++), V::Integer(scan), "0-based scan number to be plotted");
  }

  row("plotScaleXmin", V::Real(c.plotScaleXmin), "Minimum r for plotting (x-axis).");
  row("plotScaleXmax", V::Real(c.plotScaleXmax), "Maximum r for plotting (x-axis).(1)");
  row("plotScaleYmin", V::Real(c.plotScaleYmin),
      "Minimum signal (absorbance, interference, intensity, etc) for plotting (y-axis).");
  row("plotScaleYmax", V::Real(c.plotScaleYmax),
      "Maximum signal (absorbance, interference, intensity, etc) for plotting (y-axis).");
  row("xGridType", V::Text(GridTypeName(c.xGridType)), "Style of plot, x-axis.");
  row("yGridType", V::Text(GridTypeName(c.yGridType)), "Style of plot, y-axis.");
  row("showScansPlotted", V::Boolean(c.showScansPlotted != 0), "PP plot window shows scans plotted/total scans.");
  row("dataType", V::Text(std::string(1, c.dataType)), "Type of signal (absorbance, interference, intensity, etc).");
  row("inputCellInfoVersion", V::Integer(c.inputCellInfoVersion), "Version of the CellInfo structure.");
  row("simInfoLength", V::Integer(c.simInfoLength),
      "Length of the simulation information section (0=not a simulation).");
  row("scanFilePath", V::Text(FieldText(c.scanFilePath)), "Full path to the scan files used to create this .abr file.");
  // This count comes from badScanSet, while the list below is gathered from the badScan mark of
  // each scan record. Code that marks scans has to update both for the two rows to agree.
  row("nBadScans", V::Integer(static_cast<int64_t>(c.badScanSet.size())), "Number of scans marked bad.");
  std::string bad;
  for (const ScanRecord& scan : run.scans) {
    // Lists the user's scan numbers, not the 0-based indices used in scansToPlot.
    if (scan.badScan) bad += (bad.empty() ? "" : ", ") + std::to_string(scan.params.scanNum);
  }
  row("Bad scan list", V::Text(bad.empty() ? "[none]" : bad), "List of scans that were marked bad.");
}

int HeaderFieldsBuild(const CellScanData2* run, uint32_t extraDataTags, PropertyList& list) {
  if (run == nullptr) return 11;
  // Clearing first makes a repeated call replace the rows instead of appending a second set.
  list.Clear();
  IndexGroupAdd(list, run->fileIndex);
  TitleGroupAdd(list, run->title);
  EnvironmentGroupAdd(list, run->environment);
  CellInfoPageShow(list, *run);
  ExtraDataPagesShow(list, *run, extraDataTags);
  SimInfoPageShow(list, *run);
  ExperimentInfoPageShow(list, *run);

  list.GroupAdd("Raw data");
  list.RowAdd("nTimes", V::Integer(run->ScanCount()), "Number of scans");
  list.RowAdd("nWavelengths", V::Integer(run->WavelengthCount()), "Number of wavelengths");

  list.GroupAdd("Wavelengths");
  // One vector is refilled for all three lists; WavelengthsOf copies the numbers out before the
  // next call changes it.
  std::vector<ColumnPair> pairs;
  run->WavelengthPairsGet(pairs);
  WavelengthRowsAdd(list, "Wavelengths", WavelengthsOf(pairs));
  run->WavelengthsFromMask(run->wavelengthsToPlot, pairs);
  WavelengthRowsAdd(list, "WL to plot", WavelengthsOf(pairs));
  run->WavelengthsFromMask(run->wavelengthsToFit, pairs);
  WavelengthRowsAdd(list, "WL to fit", WavelengthsOf(pairs));

  ScanGroupsAdd(list, *run);
  return 0;
}

}  // namespace brunvel
