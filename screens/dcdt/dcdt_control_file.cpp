// The dc/dt control file's key table, name, text and reading.
#include "screens/dcdt/dcdt_control_file.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "config/key_value_reader.h"
#include "config/key_value_writer.h"
#include "core/data/records/core_capacities.h"
#include "core/data/text/number_text.h"
#include "files/control/control_file_format.h"

namespace brunvel {

DcdtControlValues::DcdtControlValues() : smoothPct(NO_VALUE), xAvgRange0(NO_VALUE), xAvgRange1(NO_VALUE) {}

std::vector<PreferenceRecord> DcdtControlKeys(DcdtControlValues& v) {
  std::vector<PreferenceRecord> table(20);
  size_t k = 0;
  // Defaults are never applied to this table, so every default field is 0.
  const auto add = [&table, &k](const char* name, int32_t type, void* variable, void* companion, int32_t elements,
                                const char* description, int32_t capacity = 0) {
    PreferenceRecordInit(table[k++], name, type, variable, companion, 0, 0, elements, 0, 0, false, false, false, 0, 0,
                         description, capacity);
  };
  add("experimentPath", kPrefText, &v.experimentPath, nullptr, 0, "experiment folder");
  add("cellDataFile", kPrefText, &v.cellDataFile, nullptr, 0, "preprocessed scan file");
  add("smoothPct", kPrefDouble, &v.smoothPct, nullptr, 0,
      "% of points/total scans to be smoothed for g(s*)/wide distribution");
  add("doWide", kPrefBool, &v.doWide, nullptr, 0, "true if WDA was chosen");
  add("wtAvg", kPrefBool, &v.wtAvg, nullptr, 0, "true if weight averages are to be calculated");
  add("interpolate", kPrefBool, &v.interpolate, nullptr, 0, "true if interpolation is to be used (WDA only)");
  add("flotation", kPrefBool, &v.flotation, nullptr, 0, "true if this is a flotation experiment");
  add("logPlot", kPrefBool, &v.logPlot, nullptr, 0, "true if log plot is to be used");
  add("logBase10", kPrefBool, &v.logBase10, nullptr, 0, "true base 10 logs are used (natural logs if false)");
  add("ds", kPrefDouble, &v.ds, nullptr, 0, "spacing for s* grid");
  add("userChoseDeltaS", kPrefBool, &v.userChoseDeltaS, nullptr, 0, "user-selected ds");
  add("dcdt0", kPrefDouble, &v.dcdt0, nullptr, 0, "the constant to be subtracted from dc/dt before calculating gHat");
  add("xAvgRange0", kPrefDouble, &v.xAvgRange0, nullptr, 0, "lowest s* to be used for computations");
  add("xAvgRange1", kPrefDouble, &v.xAvgRange1, nullptr, 0, "highest s* to be used for computations");
  add("nRadialPoints", kPrefInt32, &v.nRadialPoints, nullptr, 0, "# radial points");
  add("radialPoints", kPrefDoubleList, &v.nRadialPoints, v.radialPoints.data(), 0, "WDA radial points",
      kDcdtControlRadii);
  add("radialPlotOn()", kPrefBoolArray, v.radialPlotOn.data(), nullptr, kDcdtControlRadii, "radius selected");
  add("numScansTaken", kPrefInt32, &v.numScansTaken, nullptr, 0, "# of scans in the cell data file");
  add("scansToFit", kPrefText, &v.scansToFit, nullptr, 0, "encoded string representing the selected scans");
  return table;
}

std::string DcdtControlFileName(const std::string& stem) {
  const size_t underscore = stem.find('_');
  if (stem.empty() || underscore == std::string::npos) return "dcdt control file.dbc";
  return stem.substr(underscore + 1) + ".dbc";
}

std::string DcdtControlFileText(const std::string& path, DcdtControlValues& values) {
  std::string text;
  ControlFileHeaderWrite(path, values.doWide ? 'W' : 'D', text);
  std::vector<PreferenceRecord> table = DcdtControlKeys(values);
  std::ostringstream keys;
  PreferenceTableWrite(table.data(), keys);
  return text + keys.str();
}

namespace {

// The values the screen can use: one outside is replaced and named in one
// message of the read, which leaves the file as it is.
void ValuesBound(DcdtControlValues& v, const std::string& path, KeyTableReaderState& state) {
  std::vector<std::string> lines;
  const auto replace = [&lines](double& value, const char* key, const char* allowed, double by, const char* used) {
    lines.push_back(std::string(key) + " " + FormatNumberShortestC(value) + " " + allowed + "; " + used);
    value = by;
  };
  if (v.smoothPct != NO_VALUE && !(v.smoothPct >= 0 && v.smoothPct <= 100))
    replace(v.smoothPct, "smoothPct", "lies outside 0 - 100", NO_VALUE, "the default smoothing is used");
  if (!(std::isfinite(v.ds) && v.ds >= 0)) {
    replace(v.ds, "ds", "is no spacing", 0, "the automatic spacing is used");
    v.userChoseDeltaS = false;
  }
  if (!std::isfinite(v.dcdt0)) replace(v.dcdt0, "dcdt0", "is no number", 0, "0 is used");
  for (auto [value, key] : {std::pair{&v.xAvgRange0, "xAvgRange0"}, std::pair{&v.xAvgRange1, "xAvgRange1"}})
    if (*value != NO_VALUE && !std::isfinite(*value)) replace(*value, key, "is no number", NO_VALUE, "no range is set");
  if (lines.empty()) return;
  std::string message = "The dc/dt control file " + path +
                        " holds values Brunvel cannot use. Each is replaced while "
                        "Brunvel runs; the file is not changed:";
  for (const std::string& line : lines) message += "\n" + line;
  state.messages.push_back(message);
}

}  // namespace

int32_t DcdtControlFileRead(std::istream& file, const std::string& path, DcdtControlValues& values) {
  std::string first;
  std::getline(file, first);
  int32_t version = 0, programVersion = 0;
  char letter = ' ';
  if (!ControlFileHeaderParse(first, version, programVersion, letter)) version = 0;
  values.dcdt0 = 0;
  std::vector<PreferenceRecord> table = DcdtControlKeys(values);
  // The engine gives every key its default before it reads; here the default
  // is the value held, so that a key the file lacks keeps it.
  for (PreferenceRecord& record : table) {
    if (record.typeCode == kPrefDouble) record.doubleDefault = KEEP_VALUE;
    if (record.typeCode == kPrefBool) record.boolDefault = *static_cast<const bool*>(record.variable);
    if (record.typeCode == kPrefInt32) record.intDefault = *static_cast<const int32_t*>(record.variable);
  }
  KeyTableReader reader;
  reader.kindName = "dc/dt control";
  reader.file = &file;
  reader.path = path;
  reader.fileVersion = version;
  reader.highestVersion = kControlFormatVersion;
  reader.table = table.data();
  KeyTableReaderState state;
  KeyTableReaderReset(state);
  PreferenceFileParse(reader, state);
  ValuesBound(values, path, state);
  KeyTableMessagesShow(state);
  return version;
}

}  // namespace brunvel
