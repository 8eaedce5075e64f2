// The dc/dt control file's key table, name, text and reading.
#include "screens/dcdt/dcdt_control_file.h"

#include <sstream>

#include "config/key_value_reader.h"
#include "config/key_value_writer.h"
#include "core/data/records/core_capacities.h"
#include "files/control/control_file_format.h"

namespace brunvel {

DcdtControlValues::DcdtControlValues() : smoothPct(NO_VALUE), xAvgRange0(NO_VALUE), xAvgRange1(NO_VALUE) {}

std::vector<PreferenceRecord> DcdtControlKeys(DcdtControlValues& v) {
  std::vector<PreferenceRecord> table(20);
  size_t k = 0;
  // Defaults are never applied to this table, so every default field is 0.
  const auto add = [&table, &k](const char* name, int32_t type, void* variable, void* companion, int32_t elements,
                                const char* description, int32_t capacity = 0) {
    PreferenceRecordInit(table[k++], name, type, variable, companion, 0, 0, elements, 0, 0, false, false, false, 0,
                         0, description, capacity);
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
  add("dcdt0", kPrefDouble, &v.dcdt0, nullptr, 0,
      "the constant to be subtracted from dc/dt before calculating gHat");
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
  KeyTableMessagesShow(state);
  return version;
}

}  // namespace brunvel
