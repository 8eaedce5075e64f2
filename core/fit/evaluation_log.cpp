// The per-evaluation records of the fit logs and the symbol listing. Each
// record is built as one text block and one XML block, each written whole;
// the XML log's lock, held while an XML block is built and written, keeps the
// XML writer's element stack to one thread.
#include "core/fit/evaluation_log.h"

#include <algorithm>
#include <mutex>
#include <span>
#include <vector>

#include "core/data/numerics/physical_constants.h"
#include "core/data/numerics/quantity_convert.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/records/run_model_arrays.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/equation_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/core_texts.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/xml_element_writer.h"
#include "core/fit/setup/fit_log.h"

namespace GOODNESSOFFIT_LOGGING {

namespace {

using brunvel::FortranWrite;
using XMLWRITER::XMLATTRIBUTE;
using XMLWRITER::XmlInteger;
using XMLWRITER::XmlReal;
using XMLWRITER::XmlText;

constexpr int32_t kSymbolBufferBytes = 32767;

// The XML log's lock: the equilibrium simulator writes its records from the
// same parallel loop, and the XML writer's element stack is process-wide.
std::mutex& RecordLock() { return XMLWRITER::XmlLogLock(); }

// Lines of one log, joined for a single write.
struct Block {
  // When a log is switched off, add and element return at once, so the record builders can fill
  // both blocks without testing the switches at each line.
  bool on;
  std::string text;
  // Needed beside the text because an empty line counts too: after add("") the text is still
  // empty, yet the next line must start with a newline.
  bool any = false;
  // The newline goes in front of each line but the first, so the finished block has none at its
  // end.
  void add(const std::string& line) {
    if (!on) return;
    if (any) text += '\n';
    text += line;
    any = true;
  }
  // A plain tag opens an element, a tag ending in "/" is complete in itself, and "/" alone closes
  // the element opened last. The switch is tested before the writer is called, so a log that is
  // off leaves the element stack untouched. One element has 1000 characters of room.
  void element(std::string_view tag, std::span<const XMLATTRIBUTE> attributes = {}) {
    if (!on) return;
    brunvel::FixedText<1000> line;
    XMLWRITER::XML_ELEMENT_WRITE(line, tag, attributes);
    add(std::string(line.view()));
  }
};

XMLATTRIBUTE XmlTime(std::string_view name, int32_t seconds) {
  XMLATTRIBUTE a;
  a.NAME = name;
  a.KIND = 'T';
  a.TVALUE = seconds;
  return a;
}

// The quantity must be 0..4, as MsdDFOrder gives it; 3, for example, yields "D".
std::string Letter(int32_t quantity) { return std::string(1, kMsdDFLetters[static_cast<size_t>(quantity)]); }

// "BRIEF(cell,index)" or "BRIEF(index)" for a parameter of every run.
std::string ParameterLabel(const PARAMETERDATATYPE& record) {
  // With the brief name "M" and index 2, cell 0 gives "M(2)" and cell 3 gives "M(3,2)".
  const int32_t cell = PARAMID_CELL(record);
  std::string label = brunvel::FixedText<6>(record.BRIEFNAME).trimmed() + "(";
  if (cell != 0) label += std::to_string(cell) + ",";
  return label + std::to_string(PARAMID_INDEX(record)) + ")";
}

// The D edit with scale factor 1: the scientific form with the letter D.
std::string DForm(double v) {
  // The field is 23 wide, just enough for a sign, 17 digits, the point and a four-character
  // exponent, so 1.5 becomes " 1.5000000000000000D+00". Values joined without a separator still
  // sit in fixed columns, but a negative one touches its left neighbour.
  std::string text = FortranWrite("(ES23.16)", v);
  std::replace(text.begin(), text.end(), 'E', 'D');
  return text;
}

void Equations(Block& text, Block& xml, int32_t run) {
  // The cap keeps i within the stored equation values even if more equations were counted.
  const int32_t n = std::min(FITINFO::NEQNEVAL, FITINFO::kMaxEvaluatedEquations);
  for (int32_t i = 1; i <= n; ++i) {
    brunvel::FixedText<200> equation;
    // A zero answer for entry i ends the whole listing; the caller still closes the enclosing
    // element.
    if (CSTRINGLIST_TO_FSTRINGS(DATAXFERCONTROL::XF_EQUATIONS.data(), DATAXFERCONTROL::kEquationsLength, i,
                                equation) == 0)
      return;
    const std::string_view eq = equation.view();
    // A coefficient of a multi-wavelength run has a value for each wavelength, which one EQNVALUE
    // entry cannot show. Skipped equations keep their number, so the logged numbers may have gaps.
    if (eq.substr(0, 2) == "e(" && RUNINFO::ISMULTIWL(run) != 0) continue;
    const size_t equals = eq.find('=');
    // p counts the characters up to and including "=", or is 0 without one: "M(1)=2*M(2)" gives p
    // = 5, so the text log shows "M(1)=" and the XML log "M(1)".
    const size_t p = equals == std::string_view::npos ? 0 : equals + 1;
    const double v = FITINFO::EQNVALUE(i);
    text.add(FortranWrite("('Eqn',I3,A18,ES24.16)", i, eq.substr(0, p), v));
    // The test p < 2 covers a missing or leading "=". With p = 0 the length p − 1 would wrap
    // around and the whole equation would be written as its left side.
    const XMLATTRIBUTE attributes[] = {XmlInteger("num", i), XmlText("eqn", p < 2 ? "" : eq.substr(0, p - 1)),
                                       XmlReal("result", v)};
    xml.element("Equation/", attributes);
  }
}

void Species(Block& text, Block& xml, int32_t run, double t) {
  const bool equilibrium = FITINFO::EQUILIBRIUMFIT != 0;
  for (int32_t j = 1; j <= COMMON_SPECIES::NSPECIES; ++j) {
    const std::string name = COMMON_SPECIES::SPECIESNAME(j).trimmed();
    double m = COMMON_SPECIES::MOLARMASS(j);
    double b = COMMON_SPECIES::DENSINCR(j, run);
    if (equilibrium) {
      text.add(FortranWrite("(I3,1X,A,T20,ES23.16,2F10.5)", j, name, m, b, t));
      const XMLATTRIBUTE attributes[] = {XmlInteger("speciesNum", j), XmlText("species", name),
                                         XmlReal("molarMass", m), XmlReal("densIncr", b), XmlReal("T", t),
                                         XmlInteger("run", run)};
      xml.element("CalcForSpecies/", attributes);
      continue;
    }
    // Copies: the log shows what the conversion gives and changes nothing shared.
    double s = COMMON_SPECIES::SED0(j), d = COMMON_SPECIES::DIFF0(j, run), f = COMMON_SPECIES::FRICT(j);
    int32_t status = 0;
    // The conversion works on the code that MsdDFOrder also reads for the "Calculated" line, so
    // both speak of the same split into given and calculated quantities. It takes the thermal
    // energy R·T and the run's viscosity, which is that of water times the run's ratio.
    QUANTITYCONVERT(FITINFO::MOLPARSETCODE, brunvel::kGasConstant * t, brunvel::kWaterViscosity * RUNINFO::VISCOSITYRATIO(run),
                    RUNINFO::DENSITY(run), m, s, d, b, f, status);
    text.add(FortranWrite("(I3,1X,A,T20,5ES23.15,F9.2)", j, name, m, s, d, b, f, t));
    const XMLATTRIBUTE attributes[] = {XmlInteger("speciesNum", j), XmlText("species", name),
                                       XmlReal("molarMass", m),     XmlReal("sed0", s),
                                       XmlReal("diff0", d),         XmlReal("densIncr", b),
                                       XmlReal("frictRatio", f),    XmlReal("T", t)};
    xml.element("CalcForSpecies/", attributes);
  }
}

// A block that is switched off has no lines, so its unit is left alone. Each block goes out in a
// single call, which keeps a run's lines together.
void Write(const Block& text, const Block& xml) {
  if (text.any) UNITTABLE::UnitWrite(brunvel::kTextLogUnit, text.text);
  if (xml.any) UNITTABLE::UnitWrite(brunvel::kXmlLogUnit, xml.text);
}

}  // namespace

// A set bit marks a given quantity, and the first pass collects the clear bits. Code 7 has bits 0,
// 1 and 2 set, so the order is 3, 4, 0, 1, 2 and the log says that D and F are calculated from M,
// s and d.
std::array<int32_t, 5> MsdDFOrder(int32_t code) {
  std::array<int32_t, 5> order{};
  size_t next = 0;
  for (int32_t given = 0; given <= 1; ++given)
    for (int32_t k = 0; k < 5; ++k)
      if (((code >> k) & 1) == given) order[next++] = k;
  return order;
}

// The wording is fixed at two calculated and three given quantities, so it fits only codes with
// exactly three of the five low bits set.
std::string CalculatedLine(int32_t code, int32_t run) {
  const std::array<int32_t, 5> o = MsdDFOrder(code);
  return "Calculated " + Letter(o[0]) + " and " + Letter(o[1]) + " from " + Letter(o[2]) + ", " + Letter(o[3]) +
         " and " + Letter(o[4]) + " for run " + std::to_string(run);
}

// The tab stops follow the row formats in Species; a change to a column width there needs the
// matching change here.
std::string SpeciesHeading(bool equilibrium) {
  return equilibrium ? FortranWrite("('Species',T25,'Molar mass',T50,'densIncr',T60,'T')")
                     : FortranWrite("('Species',T28,'Molar mass',T55,'s',T78,'D',T97,'densIncr',T120,'f/fo',"
                                    "T137,'T, deg K')");
}

void GOODNESSOFFIT_LOGOUTPUT(const int32_t& run, const int32_t& n, const double* x, const int32_t& count,
                             const double& totalResidual, const double& totalSumWts, const double& residual,
                             const double& sumWts, const double& loopSec, const double& loopSec1,
                             const double& loopSec2, const double& loopSec3, const double& /*startMark*/,
                             std::string_view now, const int32_t& elapsed) {
  Block text{FITINFO::GNLOG != 0, {}};
  Block xml{FITINFO::XMLLOG != 0, {}};
  if (!text.on && !xml.on) return;
  // Only the XML writer needs the lock; the text block of one run is built
  // beside the other runs' and reaches the log whole in one write.
  std::unique_lock<std::mutex> hold(RecordLock(), std::defer_lock);
  // Once taken, the lock is held to the end of the function, so it covers both the building of the
  // XML block and its write.
  if (xml.on) hold.lock();
  const int32_t iteration = COMMON_UNCLASSIFIED::ITERATIONS_SO_FAR;
  const int32_t runs = std::max<int32_t>(RUNINFO::NRUNS, 1);
  const std::string date(FITINFO::EVALUATIONDATE.view()), time(FITINFO::EVALUATIONTIME.view());

  text.add(FortranWrite("*", std::string_view("  ")));
  text.add(FortranWrite("*", std::string(42, '-')));
  text.add(FortranWrite("('Starting function evaluation number=',I0,2X,A,1X,A)", iteration, date, time));
  text.add(FortranWrite("*", std::string_view("  ")));
  const XMLATTRIBUTE eval[] = {XmlInteger("iter", iteration), XmlText("date", date), XmlText("time", time)};
  // This element stays open around everything that follows and is closed by the last "/" before
  // the write.
  xml.element("FunctionEval", eval);

  text.add(FortranWrite("('_Logging: Values for run ',I0,'/',I0,1X,A)", run, runs, std::string(25, '.')));
  const XMLATTRIBUTE equations[] = {XmlInteger("run", run), XmlInteger("runs", runs)};
  xml.element("Equations", equations);
  Equations(text, xml, run);
  // Closing here rather than in Equations keeps the nesting right when that function returns
  // early.
  xml.element("/");

  const double t = RUNINFO::TAVG(run);
  const int32_t code = FITINFO::MOLPARSETCODE;
  const std::array<int32_t, 5> o = MsdDFOrder(code);
  text.add(CalculatedLine(code, run));
  text.add(SpeciesHeading(FITINFO::EQUILIBRIUMFIT != 0));
  const XMLATTRIBUTE calculated[] = {XmlText("calc1", Letter(o[0])), XmlText("calc2", Letter(o[1])),
                                     XmlText("from1", Letter(o[2])), XmlText("from2", Letter(o[3])),
                                     XmlText("from3", Letter(o[4])), XmlInteger("run", run)};
  xml.element("Calculated", calculated);
  Species(text, xml, run, t);
  xml.element("/");

  const std::string nowText = std::string(brunvel::TrailingBlanksTrimmed(now));
  text.add(FortranWrite("('Claverie loop time for run ',I0,'=',F12.4,' sec',3F12.4)", run, loopSec, loopSec1,
                        loopSec2, loopSec3));
  text.add("Now " + nowText + std::string(5, ' ') + " Elapsed so far: " + brunvel::ElapsedClockText(elapsed));
  const XMLATTRIBUTE timing[] = {XmlReal("loopSec", loopSec),   XmlReal("loopSec1", loopSec1),
                                 XmlReal("loopSec2", loopSec2), XmlReal("loopSec3", loopSec3),
                                 XmlText("Now", nowText),       XmlTime("Elapsed", elapsed)};
  xml.element("Timing/", timing);

  const int32_t grandTotal = FITINFO::GRAND_TOTAL_COUNT;
  const int32_t nParams = COMMON_PARAMETERS::NPARAMS;
  const int32_t scans = RUNINFO::NSCANS(run);
  text.add(FortranWrite("('Scans=',I0,'  Range=',ES13.6,'-',ES13.6,'  Residual=',ES23.16,'  Count=',I0,"
                        "'  SumWts=',ES23.16,'  Total residual=',ES23.16,'  Total count=',I0,"
                        "'  Total sumWts=',ES23.16,'  # params=',I0)",
                        scans, RUNINFO::RRANGE0(run), RUNINFO::RRANGE1(run), residual, count, sumWts,
                        totalResidual, grandTotal, totalSumWts, nParams));
  const XMLATTRIBUTE residualCalc[] = {
      XmlInteger("Scans", scans),          XmlReal("Range0", RUNINFO::RRANGE0(run)),
      XmlReal("Range1", RUNINFO::RRANGE1(run)), XmlReal("Residual", residual),
      XmlInteger("Count", count),          XmlReal("SumWts", sumWts),
      XmlReal("TotalResidual", totalResidual), XmlInteger("TotalCount", grandTotal),
      XmlReal("TotalSumWts", totalSumWts), XmlInteger("nParams", nParams)};
  xml.element("ResidualCalc/", residualCalc);

  // Five values to a line, an empty line before each line of values.
  std::vector<double> values(x, x + std::max(n, 0));
  // The total residual follows the parameters as the last value, so there is at least one line
  // even with no parameters. Seven parameters make eight values, on lines of five and three.
  values.push_back(totalResidual);
  for (size_t first = 0; first < values.size(); first += 5) {
    text.add("");
    std::string line;
    for (size_t k = first; k < std::min(first + 5, values.size()); ++k) line += DForm(values[k]);
    text.add(line);
  }
  // The attribute carries the total residual unchanged, the same number as TotalResidual above.
  const XMLATTRIBUTE stddev[] = {XmlReal("stddev", totalResidual)};
  xml.element("ParamsNew", stddev);
  // x starts at 0 and PARAMTABLE at 1, and entry i of the table must describe x[i - 1] for the
  // names to fit the values.
  for (int32_t i = 1; i <= n; ++i) {
    const XMLATTRIBUTE param[] = {XmlInteger("num", i),
                                  XmlText("name", ParameterLabel(COMMON_PARAMETERS::PARAMTABLE(i))),
                                  XmlReal("value", x[i - 1])};
    xml.element("Param/", param);
  }
  xml.element("/");
  // The first "/" closes ParamsNew and this one FunctionEval. An unbalanced record would leave the
  // shared stack shifted for the records written after it.
  xml.element("/");
  Write(text, xml);
}

// The symbols are dumped once into a buffer, which is then cut into lines that feed both logs.
void SYMBOLS_LOGOUTPUT(std::string_view title) {
  Block text{FITINFO::GNLOG != 0, {}};
  Block xml{FITINFO::XMLLOG != 0, {}};
  if (!text.on && !xml.on) return;
  // The zero fill leaves an empty line behind the dumped text wherever the dump does not fill the
  // buffer, and that ends the loop.
  std::vector<char> buffer(kSymbolBufferBytes, '\0');
  // The dump runs before the lock is taken, so other runs' records do not wait for it.
  brunvel::CoreEqnSymbolsDump(buffer.data(), kSymbolBufferBytes, 0);
  const std::lock_guard<std::mutex> hold(RecordLock());
  text.add(std::string(brunvel::TrailingBlanksTrimmed(title)));
  xml.element("Symbols");
  // One NUL-ended line per symbol, cut to 200 characters; an empty one ends the list.
  for (size_t at = 0; at < buffer.size();) {
    const size_t end = std::min(buffer.size(), static_cast<size_t>(std::find(buffer.begin() + static_cast<ptrdiff_t>(at),
                                                                             buffer.end(), '\0') - buffer.begin()));
    // For "A=1", NUL, "B=2", NUL, NUL the lines start at 0 and 4; at 8 the next NUL is found at
    // once, so end equals at and the loop stops.
    if (end == at) break;
    const std::string line = std::string(
        brunvel::TrailingBlanksTrimmed(std::string_view(buffer.data() + at, std::min<size_t>(end - at, 200))));
    text.add(line);
    const XMLATTRIBUTE value[] = {XmlText("value", line)};
    xml.element("Sym/", value);
    // The step goes past the whole line and its NUL, even when only the first 200 characters were
    // logged.
    at = end + 1;
  }
  text.add("::::: End symbols");
  xml.element("/");
  Write(text, xml);
}

}  // namespace GOODNESSOFFIT_LOGGING
