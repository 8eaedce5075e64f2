// Report, log and XML texts of the runs of a fit.
#include "core/fit/run_data_report.h"

#include <algorithm>

#include "core/data/numerics/physical_constants.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"
#include "core/data/services/cell_data_fetch.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/record_text.h"
#include "core/data/text/xml_element_writer.h"
#include "core/fit/param_type_brief_name.h"
#include "core/fit/report/parameter_texts.h"
#include "core/fit/run_conditions_line.h"
#include "core/fit/setup/fit_parameter_list.h"
#include "core/output/report_texts.h"

namespace FITDATA {
namespace {

using brunvel::FortranWrite;

// Turns the records of a fit's runs into text lines for the report, the general log and the XML
// log. The report builders join the results of small private helpers in a fixed order, and the
// caller receives plain vectors of lines. Run and parameter values come from the global records at
// the time of the call, while RunReadFacts carries what the reading found. Naming a file in a run
// block also registers its directory, so the directories block has to be built after the run
// blocks whose files it should cover.
constexpr size_t kExperimentLineLimit = 120;

std::string Value(double value) {
  brunvel::FixedText<40> text;
  PARAMETERVALUETEXT(text, value, 14, 5);
  return text.trimmed();
}

// "[n]\\name" of a file, registering its directory; with its extension when asked.
std::string FileReference(std::string_view path, bool withExtension, std::string* extension = nullptr) {
  int32_t index = 0;
  std::string name, ext;
  OUTPUTFILELIST(1, path, index, name, ext);
  if (extension != nullptr) *extension = ext;
  // The literal puts two backslash characters into the text, since a single one would start
  // markup: index 2 and name run1 give [2]\\run1.
  return "[" + std::to_string(index) + "]\\\\" + name + (withExtension ? ext : std::string());
}

std::string RunLine(int32_t run, const RunReadFacts& facts) {
  const std::string file = FileReference(brunvel::RecordText(RUNINFO::CELLDATAFILEPATH(run).view()), false);
  const std::string description = ESCAPEBACKSLASHES(200, RUNINFO::RUNDESCRIPTION(run).trimmed());
  const double low = facts.rangeLow;
  const double high = facts.rangeHigh;
  // With no source path there is no scan file to name or register, so fixed text fills that
  // column. The F6.4 fields here have no room for a leading blank: 5.9 prints as 5.9000.
  if (facts.sourcePath.empty()) {
    return FortranWrite("(I5)", run) + "\\T" + file + "\\T[not available]\\T" + description + "\\T" +
           FortranWrite("(F6.4,'\\T',F6.4,'\\T',F6.4,'-',F6.4)", RUNINFO::RM(run), RUNINFO::RB(run), low, high);
  }
  std::string extension;
  // The source column reads as a span of scan files, so the extension is fetched apart and added
  // after the last number: name 00001, last scan 120 and extension .RA1 end as 00001-00120.RA1.
  const std::string source = FileReference(facts.sourcePath, false, &extension);
  return FortranWrite("(I5)", run) + "\\T" + file + "\\T" + source + "-" +
         FortranWrite("(I5.5)", facts.lastScanNumber) + extension + "\\T" + description + "\\T" +
         FortranWrite("(F7.4,'\\T',F7.4,'\\T',F7.4,'-',F7.4)", RUNINFO::RM(run), RUNINFO::RB(run), low, high);
}

// An empty list still yields a sentence saying so; a null list is handled earlier, in
// DataRunReportLines, and yields nothing.
std::vector<std::string> BlankLines(std::span<const std::string> blanks) {
  if (blanks.empty()) return {"\\iNo blanks were used for this run file"};
  std::vector<std::string> lines;
  for (size_t k = 0; k < blanks.size(); ++k)
    lines.push_back("\\T" + FileReference(blanks[k], true) + "\\TBlank " + std::to_string(k + 1));
  return lines;
}

std::string WeightingLine(int32_t run) {
  const RUNINFO::CELLWEIGHTTYPE& weight = RUNINFO::cellWeight(run);
  if (weight.useError != 0) return "\\TExperimental weighting was used";
  // The weight is the inverse variance: a standard deviation of 0.005 gives 40000. Zero or a
  // negative deviation has no such weight and is passed on as NO_VALUE, which also avoids dividing
  // by zero.
  const double value = weight.stdDev > 0.0 ? 1.0 / (weight.stdDev * weight.stdDev) : NO_VALUE;
  return "\\TWeight for this run was " + Value(value) + " for all points";
}

// Goes from component to species to the index of the species' type 7 parameter in this run, and
// prints that record. Components that lack a species or a usable index are left out.
std::vector<std::string> LoadConcentrationLines(int32_t run) {
  std::vector<std::string> lines;
  const auto& table = COMMON_PARAMETERS::PARAMTABLE;
  for (int32_t c = 1; c <= COMMON_SPECIES::NCOMPONENTS; ++c) {
    const int32_t species = COMPONENT_SPECIES(c);
    if (species < 1) continue;
    const int32_t p = COMMON_PARAMETERS::PARAMINDEX(7, run, species);
    // The tests run left to right, so the size is asked only of an allocated table, and an index
    // beyond its end drops the line instead of reading outside the array.
    if (p < 1 || !table.allocated() || p > table.size()) continue;
    const PARAMETERDATATYPE& record = table(p);
    std::string units = record.CONCUNITS == 1 ? "mol/L" : record.CONCUNITS == 0 ? "g/L" : "";
    std::string label = MODELINFO::MODEL.SPECIESNAME(species).trimmed();
    // For this calculation type the value is relative to species 1, so both the unit and the label
    // say so, for example "g/L ratio" and "B / A".
    if (record.CALCTYPE == 3) {
      units += " ratio";
      label += " / " + MODELINFO::MODEL.SPECIESNAME(1).trimmed();
    }
    lines.push_back("\\T" + std::string(c == 1 ? "Load concentrations:" : "") + "\\T" + label + "\\T" +
                    Value(record.USERVALUE) + " " + units + " (" + (record.FIT == 0 ? "constant" : "initial guess") +
                    ")");
  }
  // The empty line separates this block from the experiment information and is added even when no
  // concentration was listed.
  lines.emplace_back();
  return lines;
}

// The scans being fit, named by their numbers. The selection is a bit per
// scan of the file from its first scan on; when the scans' numbers do not run
// on from the first (a file cut from a larger set), the scans read are named
// by their own numbers instead of by their places.
std::string ScanSelectionLine(int32_t run, const RunReadFacts& facts) {
  // The words are copied as unsigned, so that shifting right brings in zeros even when bit 31 is
  // set. The record counts words from 1, the vector from 0.
  std::vector<uint32_t> bits(brunvel::kScanBitWords);
  for (int32_t w = 1; w <= brunvel::kScanBitWords; ++w)
    bits[static_cast<size_t>(w - 1)] = static_cast<uint32_t>(DATAXFERCONTROL::XF_SCANSTOFIT(w, run));
  const auto set = [](const std::vector<uint32_t>& words, int32_t k) {
    // Place 37, counted from 0, is bit 5 of word 1.
    return (words[static_cast<size_t>(k) / 32] >> (k % 32) & 1u) != 0;
  };
  // The cap keeps the loop within the selection words when the file's numbers span more scans than
  // there are bits.
  const int32_t places = std::min(facts.lastScanNumber - facts.firstScanNumber + 1, brunvel::kScanBitWords * 32);
  size_t read = 0;
  bool numbered = true;
  for (int32_t k = 0; k < places && numbered; ++k) {
    if (!set(bits, k)) continue;
    // The next scan read must carry the number its place implies. With first number 11 and places
    // 0 and 2 set, numbers 11 and 13 agree, while 11 and 15 do not and end the loop.
    numbered = read < facts.scanNumbers.size() && facts.scanNumbers[read] == facts.firstScanNumber + k;
    ++read;
  }
  // Numbers left over after the last set bit also mean that the places do not describe the scans.
  // An empty number list has to return here, because the minimum and maximum below are
  // dereferenced.
  if ((numbered && read == facts.scanNumbers.size()) || facts.scanNumbers.empty())
    return SCANSELECTIONTEXT(1500, bits, facts.firstScanNumber, facts.lastScanNumber) + " are being fit";
  const auto [low, high] = std::minmax_element(facts.scanNumbers.begin(), facts.scanNumbers.end());
  // One bit per number from the lowest to the highest: 11 to 50 is a distance of 39, which needs
  // 39 / 32 + 1 = 2 words, and number 50 becomes bit 7 of the second.
  std::vector<uint32_t> numbers(static_cast<size_t>((*high - *low) / 32 + 1));
  for (const int32_t n : facts.scanNumbers)
    numbers[static_cast<size_t>(n - *low) / 32] |= 1u << ((n - *low) % 32);
  return SCANSELECTIONTEXT(1500, numbers, *low, *high) + " are being fit";
}

}  // namespace

std::vector<std::string> ExperimentInformationLines(std::string_view texts) {
  std::vector<std::string> lines;
  std::string collected;
  bool any = false;
  // Reading ends at the first empty text, at the end of the view or after 99 texts, so a missing
  // end mark cannot make it run on.
  for (int k = 1; k <= 99 && !texts.empty(); ++k) {
    const size_t end = texts.find('\0');
    // The user's texts may hold backslashes, which the report would read as markup.
    std::string text = ESCAPEBACKSLASHES(static_cast<int32_t>(2 * texts.size()), texts.substr(0, end));
    // A last text without a closing NUL is still used; the view then becomes empty, which ends the
    // loop.
    texts = end == std::string_view::npos ? std::string_view() : texts.substr(end + 1);
    if (text.empty()) break;
    any = true;
    // The italics opened in front of the text are closed right after the first colon: "Buffer:
    // PBS" becomes "\iBuffer:\n PBS". Later colons belong to the value.
    if (const size_t colon = text.find(':'); colon != std::string::npos) text.insert(colon + 1, "\\n");
    text.insert(0, "\\i");
    // The 3 counts the separating blanks, and the markup characters count towards the limit too.
    // With 100 characters collected, a text of 17 still fits and one of 18 starts a new line. A
    // single text over the limit gets a line of its own.
    if (!collected.empty() && collected.size() + 3 + text.size() > kExperimentLineLimit) {
      lines.push_back(collected);
      collected.clear();
    }
    collected += (collected.empty() ? "" : "   ") + text;
  }
  if (!any) {
    lines.emplace_back(
        "\\iNo experimental conditions stored in the run file; use the preprocessor \"Experiment information\" "
        "button to add them\\n");
  }
  if (!collected.empty()) lines.push_back(collected);
  lines.emplace_back();
  return lines;
}

std::vector<std::string> DataRunReportLines(int32_t run, const RunReadFacts& facts) {
  std::vector<std::string> lines{RunLine(run, facts)};
  // Both conditions are needed: the pointer may be null, and blanks are reported for equilibrium
  // fits only.
  if (FITINFO::EQUILIBRIUMFIT != 0 && facts.blankPaths != nullptr) {
    for (std::string& line : BlankLines(*facts.blankPaths)) lines.push_back(std::move(line));
  }
  // The mean temperature is held in kelvin, so 293.15 is reported as 20.00.
  lines.push_back(RunConditionsText(static_cast<char>(DATAXFERCONTROL::XF_DATATYPE), facts.firstSpeed,
                                    RUNINFO::WAVELENGTHNM(run), RUNINFO::TAVG(run) - brunvel::kKelvinAtZeroCelsius));
  lines.push_back(ScanSelectionLine(run, facts));
  lines.push_back(WeightingLine(run));
  for (std::string& line : LoadConcentrationLines(run)) lines.push_back(std::move(line));
  for (std::string& line : ExperimentInformationLines(facts.experimentTexts)) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> SimulatedRunReportLines(int32_t run, char letter, int32_t speed) {
  return {RunConditionsText(letter, speed, 0.0, RUNINFO::TAVG(run) - brunvel::kKelvinAtZeroCelsius),
          "\\TMeniscus = " + Value(RUNINFO::RM(run)) + " cm   Base = " + Value(RUNINFO::RB(run)) +
              " cm   Std dev of noise to be added = " + Value(CLAVERIEINFO::NOISEYSTDDEV(1)),
          " "};
}

std::vector<std::string> DirectoriesReportLines() {
  std::vector<std::string> lines{"\\bDirectories"};
  // Mode 2 of OUTPUTFILELIST steps through the list from this shared position, so without the
  // reset a second report could start partway through.
  REPORTTEXTS::OUTPUTDIRNEXT = 1;
  for (;;) {
    // The index starts at 0 on each pass, and 0 after the call is the end signal.
    int32_t index = 0;
    std::string directory, unused;
    OUTPUTFILELIST(2, {}, index, directory, unused);
    if (index == 0) break;
    lines.push_back("[" + std::to_string(index) + "] " + ESCAPEBACKSLASHES(1500, directory));
  }
  return lines;
}

std::string ParameterTableLogText() {
  std::string text = "\n" + FortranWrite("(2A8,2X,5A8,2A20)", "iParam", "Brief", "Symbol", "pType", "ID", "fit",
                                         "Units", "User value", "Value");
  const auto& table = COMMON_PARAMETERS::PARAMTABLE;
  // The stored count is limited to the table's real size, and an unallocated table counts as 0,
  // which leaves just the header line.
  const int32_t count = table.allocated() ? std::min<int32_t>(COMMON_PARAMETERS::NPARAMTABLE, table.size()) : 0;
  for (int32_t i = 1; i <= count; ++i) {
    const PARAMETERDATATYPE& r = table(i);
    brunvel::FixedText<6> type;
    PARAMTYPE_BRIEFNAME(type, r.PTYPE);
    text += '\n' + FortranWrite("(I8,A8,2X,2A8,I8,L8,A8,2E20.12)", i, r.BRIEFNAME, r.SYMBOL, type, r.ID, r.FIT != 0,
                                CONCUNITSTEXT(r.CONCUNITS), r.USERVALUE, r.VALUE);
  }
  return text;
}

namespace {

using XMLWRITER::XMLATTRIBUTE;
using XMLWRITER::XmlFlag;
using XMLWRITER::XmlInteger;
using XMLWRITER::XmlReal;
using XMLWRITER::XmlText;

// The spelling of the tag selects the form: callers here pass "ScanInfo" to open an element,
// "ScanDetail/" for one without content, and "/" to close the open one.
void Element(std::vector<std::string>& lines, std::string_view tag, std::span<const XMLATTRIBUTE> attributes = {}) {
  brunvel::FixedText<1000> line;
  XMLWRITER::XML_ELEMENT_WRITE(line, tag, attributes);
  lines.push_back(line.trimmed());
}

}  // namespace

std::vector<std::string> ScanInfoXmlLines(int32_t run, int32_t cellNumber, int32_t scansUsed,
                                          std::span<const double> temperatures, std::span<const int32_t> speeds,
                                          std::span<const int32_t> elapsedSeconds) {
  const std::string path = brunvel::RecordText(RUNINFO::CELLDATAFILEPATH(run).view());
  // Either kind of separator ends the directory, which keeps it: /data/run1.dat splits into /data/
  // and run1.dat. A bare name has an empty directory.
  const size_t cut = path.find_last_of("/\\");
  const std::string directory = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  const std::string file = cut == std::string::npos ? path : path.substr(cut + 1);
  // One weight stands for the run, taken from the first point in the read buffer, so this must be
  // called while the buffer still holds this run. Without a buffer it is 1.
  const float weight = CELLDATA::W_XL.allocated() && CELLDATA::W_XL.size() > 0 ? CELLDATA::W_XL(1, 1, 1) : 1.0f;
  std::vector<std::string> lines;
  const XMLATTRIBUTE info[] = {XmlInteger("runNum", run),        XmlInteger("cellNum", cellNumber), XmlText("dir", directory),
                               XmlText("fileName", file),        XmlInteger("nScans", scansUsed),   XmlReal("Weight", weight)};
  Element(lines, "ScanInfo", info);
  // A negative count is raised to 0 before the cast, which would otherwise make it huge. The
  // shortest span then limits the loop, while the nScans attribute keeps the count as given.
  const size_t scans = std::min({static_cast<size_t>(std::max(scansUsed, 0)), temperatures.size(), speeds.size(),
                                 elapsedSeconds.size()});
  for (size_t k = 0; k < scans; ++k) {
    const int32_t s = static_cast<int32_t>(k + 1);
    const XMLATTRIBUTE detail[] = {XmlInteger("scanNum", s), XmlReal("tempC", temperatures[k]), XmlInteger("speed", speeds[k]),
                                   XmlInteger("time", elapsedSeconds[k]), XmlReal("OmsqT", RUNINFO::OMSQT(s, run))};
    Element(lines, "ScanDetail/", detail);
  }
  Element(lines, "/");
  return lines;
}

std::vector<std::string> ParamTableXmlLines() {
  std::vector<std::string> lines;
  Element(lines, "ParamTable");
  const auto& table = COMMON_PARAMETERS::PARAMTABLE;
  const int32_t count = table.allocated() ? std::min<int32_t>(COMMON_PARAMETERS::NPARAMTABLE, table.size()) : 0;
  for (int32_t i = 1; i <= count; ++i) {
    const PARAMETERDATATYPE& r = table(i);
    brunvel::FixedText<6> type;
    PARAMTYPE_BRIEFNAME(type, r.PTYPE);
    // The text fields are trimmed so that the padding of the fixed-length records stays out of the
    // attributes.
    const XMLATTRIBUTE param[] = {XmlInteger("paramNum", i),
                                  XmlText("briefName", r.BRIEFNAME.trimmed()),
                                  XmlText("symbol", r.SYMBOL.trimmed()),
                                  XmlText("paramType", type.trimmed()),
                                  XmlInteger("id", r.ID),
                                  XmlFlag("fit", r.FIT != 0),
                                  XmlText("units", CONCUNITSTEXT(r.CONCUNITS).trimmed()),
                                  XmlReal("userValue", r.USERVALUE),
                                  XmlReal("value", r.VALUE)};
    Element(lines, "Param/", param);
  }
  Element(lines, "/");
  return lines;
}

}  // namespace FITDATA
