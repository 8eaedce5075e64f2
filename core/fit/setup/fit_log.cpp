// Names, heads, loading-concentration table and closing lines of the fit logs.
#include "core/fit/setup/fit_log.h"

#include "core/fit/setup/fit_parameter_list.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/xml_element_writer.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"

namespace brunvel {

namespace {

using XMLWRITER::XMLATTRIBUTE;
using XMLWRITER::XmlFlag;
using XMLWRITER::XmlInteger;
using XMLWRITER::XmlReal;
using XMLWRITER::XmlText;

// One XML line as a fixed 1000-character record.
void XmlLine(std::string_view tag, std::span<const XMLATTRIBUTE> attributes = {}) {
  brunvel::FixedText<1000> line;
  XMLWRITER::XML_ELEMENT_WRITE(line, tag, attributes);
  UNITTABLE::UnitWrite(kXmlLogUnit, line.view());
}

// The build date as yyyymmdd, from the compiler's "Mmm dd yyyy".
int32_t BuildDate() {
  static constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const std::string_view date = __DATE__;
  // The names sit three letters apart, so the offset divided by 3 counts the months from 0: "Mar"
  // is found at 6, and 6 / 3 + 1 gives 3.
  const int32_t month = static_cast<int32_t>(kMonths.find(date.substr(0, 3)) / 3 + 1);
  // __DATE__ pads a day below 10 with a blank, which atoi skips, so " 5" reads as 5. With year
  // 2024 and month 3 the result is 20240305.
  const int32_t day = std::atoi(std::string(date.substr(4, 2)).c_str());
  const int32_t year = std::atoi(std::string(date.substr(7, 4)).c_str());
  return year * 10000 + month * 100 + day;
}

// "GeneralLog" and "Header" are opened here, but the single closing "/" ends only Header. What is
// written afterwards therefore nests inside GeneralLog.
void XmlHead() {
  using namespace OUTPUTHEADERDATA;
  XmlLine("GeneralLog");
  XmlLine("Header");
  const std::array program = {XmlText("Version", HEADERTITLE.view())};
  XmlLine("Program/", program);
  const std::array run = {XmlText("date", HEADERDATETIME.view()), XmlText("computer", HEADERCOMPUTER.view())};
  XmlLine("Run/", run);
  const std::array file = {XmlText("type", "Control"), XmlText("directory", HEADERDIRECTORY.view()),
                           XmlText("filename", HEADERFILE.view())};
  XmlLine("File/", file);
#ifdef _OPENMP
  // OpenMP defines _OPENMP as a yyyymm date; a build without OpenMP reports 0.
  const int32_t openMp = _OPENMP;
#else
  const int32_t openMp = 0;
#endif
  // The Win64 attribute is decided by pointer size alone: 1 where a pointer takes 8 bytes,
  // otherwise 0.
  const std::array compiler = {XmlInteger("version", __GNUC__), XmlInteger("update", __GNUC_MINOR__),
                               XmlInteger("date", BuildDate()), XmlInteger("Win64", sizeof(void*) == 8 ? 1 : 0),
                               XmlInteger("OpenMPDate", openMp)};
  XmlLine("Compiler/", compiler);
  XmlLine("/");
}

}  // namespace

std::string FitLogPath(std::string_view extension) { return OUTPUTFILEPATH("_Log", true, extension); }

int32_t FitLogsOpen(bool textLog, bool xmlLog) {
  int32_t failure = 0;
  if (textLog) {
    failure = UNITTABLE::UNIT_OPEN(kTextLogUnit, FitLogPath(".txt"), "details of fit");
    for (int i = 1; i <= OUTPUTHEADERDATA::NOUTPUTHEADERLINES; ++i)
      UNITTABLE::UnitWrite(kTextLogUnit, OUTPUTHEADERDATA::OUTPUTHEADERLINES(i).trimmed());
  }
  if (xmlLog) {
    const int32_t xmlFailure = UNITTABLE::UNIT_OPEN(kXmlLogUnit, FitLogPath(".xml"), "details of fit");
    // The text log's failure takes precedence; the XML log's code is returned only when the text
    // log opened or was not asked for.
    if (failure == 0) failure = xmlFailure;
    // The depth is shared by all XML output and GeneralLog is left open by XmlHead, so it must go
    // back to 0 before a new document starts.
    XMLWRITER::XMLDEPTH = 0;
    XmlHead();
  }
  return failure;
}

// FITLOGWRITE reaches this in its filling pass only. The numbers come straight from the hand-over
// block, not from the parameter table.
void FitLogLoadConcTable(bool textLog, bool xmlLog, int32_t runs, int32_t components) {
  using namespace DATAXFERCONTROL;
  if (textLog) {
    std::string heading(104, ' ');
    // Columns are counted from 1. Each title replaces as many blanks as it is long, so the line
    // keeps its 104 characters; the last title starts at 90 and ends exactly at 104.
    const auto put = [&heading](size_t column, std::string_view text) {
      heading.replace(column - 1, text.size(), text);
    };
    // The columns follow the row format below: I3, I6 and I6 end at 3, 9 and 15, as Run, Comp and
    // Spec do, and the two L1 flags fall in columns 18 and 30, under the first letters of Fit and
    // LogTr. A change to one needs the same change to the other.
    put(1, "Run"), put(6, "Comp"), put(12, "Spec"), put(18, "Fit"), put(24, "Calc"), put(30, "LogTr");
    put(36, "Units"), put(42, "Initial guess"), put(58, "Lo limit"), put(74, "Hi limit"), put(90, "F-stat conf lev");
    heading.erase(heading.find_last_not_of(' ') + 1);
    UNITTABLE::UnitWrite(kTextLogUnit, heading);
  }
  if (xmlLog) XmlLine("FitSummary");
  for (int32_t run = 1; run <= runs; ++run)
    for (int32_t c = 1; c <= components; ++c) {
      const int32_t species = COMPONENT_SPECIES(c);
      const bool fit = XF_LOADCONC_FIT(run, c) != 0;
      const bool logTransform = COMMON_PARAMETERS::LOGTRANSFORMLOADCONC(run, c) != 0;
      const std::string calc = CALCTYPE_TEXT(XF_LOADCONCCALCTYPE(run, c));
      std::string units = CONCUNITSTEXT(XF_LOADCONCUNITS(run, c)).trimmed();
      // A Fortran A6 field sets shorter text to the right, so the label is filled up to six
      // characters to stay on the left.
      units.resize(6, ' ');
      if (textLog)
        UNITTABLE::UnitWriteFormatted(kTextLogUnit, "(I3,I6,I6,2X,L1,3X,A6,2X,L1,3X,A6,4ES16.9)", run, c, species, fit,
                                      calc, logTransform, units, XF_LOADCONC(run, c), XF_LOADCONCLO(run, c),
                                      XF_LOADCONCHI(run, c), XF_LOADCONCFSTATCONFLEVEL(run, c));
      if (xmlLog) {
        // The attributes carry the same eleven values as the text row, in the same order.
        const std::array row = {XmlInteger("runNum", run),
                                XmlInteger("iComp", c),
                                XmlInteger("iSpecies", species),
                                XmlFlag("Fit", fit),
                                XmlText("Calc", calc),
                                XmlFlag("LogTr", logTransform),
                                XmlText("Units", units),
                                XmlReal("InitialGuess", XF_LOADCONC(run, c)),
                                XmlReal("LoLimit", XF_LOADCONCLO(run, c)),
                                XmlReal("HiLimit", XF_LOADCONCHI(run, c)),
                                XmlReal("FStatConf", XF_LOADCONCFSTATCONFLEVEL(run, c))};
        XmlLine("RunInfo/", row);
      }
    }
  // Closes FitSummary outside the loops, so the element is balanced even with no runs or
  // components.
  if (xmlLog) XmlLine("/");
}

void FitLogClosingLines(bool textLog, bool xmlLog) {
  if (textLog) {
    UNITTABLE::UnitWriteFormatted(kTextLogUnit, "*",
                                  "Number of runs to be combined for global fit =", RUNINFO::NRUNS.load());
    UNITTABLE::UnitWriteFormatted(kTextLogUnit, "*", "Number of x-axis grid points =", FITINFO::RRSIZE);
    UNITTABLE::UnitWriteFormatted(kTextLogUnit, "*", "Initial time interval =", FITINFO::CLAVDTINITIAL);
  }
  if (xmlLog) {
    // The number of runs goes to the text log only; the XML element holds the grid size and the
    // time interval.
    const std::array params = {XmlInteger("nRadii", FITINFO::RRSIZE), XmlReal("InitDt", FITINFO::CLAVDTINITIAL)};
    XmlLine("FEParams/", params);
  }
}

std::string IncorrectComponentsText(int32_t count) {
  // The blank before a one-digit count comes from the I2 field: 3 gives "because 3 model
  // component(s)".
  return FortranWrite("(A,I2,A)", "*** Terminating fitting because", count, " model component(s) are incorrect");
}

std::string CALCTYPE_TEXT(int32_t code) {
  std::string text = code == 0                   ? "input"
                     : code == 1                 ? "sum"
                     : code == 2                 ? "wtAvg"
                     : code == 3                 ? "ratio"
                     : code >= 10 && code <= 105 ? "Cpy" + std::to_string(code - 9)
                                                 : "???";
  text.resize(6, ' ');
  return text;
}

}  // namespace brunvel
