// The model sections of the fit report and the per-fit preparation around them.
#include "core/fit/report/model_report.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_model_arrays.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/core_texts.h"
#include "core/data/text/xml_element_writer.h"
#include "core/fit/report/parameter_texts.h"
#include "core/fit/report/report_lines.h"
#include "core/fit/report/report_parameter_table.h"
#include "core/fit/setup/fit_log.h"
#include "core/fit/setup/model_setup.h"
#include "core/fit/setup/parameter_lookup.h"

namespace brunvel {

namespace {

// Builds the model part of the fit report and runs the per-fit set-up in step with it. REPORTMODEL
// drives everything: on a first fit it alternates set-up calls, which work on shared records, with
// section writers that append lines to the report; on a later fit it runs only a short set-up and
// writes no section. The text builders return strings, so the method list made once serves both
// the species table and the status summary. Where the text or XML log is on, some sections repeat
// their content there. A refusal ends the run early through Refuse, leaving the report with the
// sections written so far.
constexpr int32_t kMaxListedEquations = 999;

// A user's text as it should show in a report line: backslashes doubled.
std::string UserTextEscaped(std::string_view text) { return BackslashesDoubled(TrailingBlanksTrimmed(text)); }

void Append(std::string_view text) { REPORTLINE(REPORTLINES::kAppendLine, text); }

bool Option(int32_t k) { return FITINFO::DEVELOPEROPTIONS(k) != 0; }

// Clamped because the result bounds loops over fixed-size model tables: a negative count gives no
// passes and a too large one stops at the table's capacity.
int32_t Species() { return std::clamp<int32_t>(COMMON_SPECIES::NSPECIES, 0, kMaxSpecies); }
int32_t Reactions() { return std::clamp<int32_t>(KINETICS::NRXNS, 0, kMaxReactions); }

// Looks for an exact match of type and ID in the 1-based table. The record count is capped at the
// table's size, so a count beyond the capacity cannot carry the search past the end.
bool TableHas(int32_t type, int32_t id) {
  const int32_t records =
      static_cast<int32_t>(std::min<int64_t>(COMMON_PARAMETERS::NPARAMTABLE, COMMON_PARAMETERS::PARAMTABLE.size()));
  for (int32_t r = 1; r <= records; ++r) {
    const PARAMETERDATATYPE& record = COMMON_PARAMETERS::PARAMTABLE(r);
    if (record.PTYPE == type && record.ID == id) return true;
  }
  return false;
}

bool TextLog() { return FITINFO::GNLOG != 0; }
bool XmlLog() { return FITINFO::XMLLOG != 0; }
void TextLogWrite(std::string_view text) { UNITTABLE::UnitWrite(kTextLogUnit, text); }
void XmlLogWrite(std::string_view tag, std::span<const XMLWRITER::XMLATTRIBUTE> attributes = {}) {
  FixedText<1000> line;
  XMLWRITER::XML_ELEMENT_WRITE(line, tag, attributes);
  UNITTABLE::UnitWrite(kXmlLogUnit, line.trimmed());
}

// A code outside 0 to 5 gives an empty text, which is why MethodSummaryText tests for empty before
// it touches the first letter.
std::string MethodText(int32_t code) {
  switch (code) {
    case 0:
      return "unknown";
    case 1:
      return "analytic solution";
    case 2:
      return "kinetic int (Bul-St)";
    case 3:
      return "Newton-Raphson";
    case 4:
      return "kinetic int (SEulEx)";
    case 5:
      return "kinetic int (DoP853)";
    default:
      return {};
  }
}

// The result indexes the method arrays of AKIN, so any stored slot is forced to 1 or 2.
int32_t MethodSlot() { return std::clamp<int32_t>(KINETICS::GROUPMETHSLOT(1), 1, 2); }

void SpeciesSection(const std::string& solvedBy) {
  Append("");
  // Taken after the blank line is appended and before the heading, so that the stored number is
  // the heading's own line.
  REPORTLINES::ReportModelStartLine = REPORTNEXTLINE();
  Append("\\h\\bSpecies and kinetics");
  Append("\\bSpecies\\TReaction name\\TStoichiometry\\TType\\TSolved by");
  for (const std::string& line : SpeciesTableLines(solvedBy)) Append(line);
}

void ConstraintsSection() {
  using namespace DATAXFERCONTROL;
  Append("");
  Append("\\h\\bConstraints on parameters");
  Append("\\b   Source\\TEquation");
  if (XF_NMODELEQNS + XF_NEQNS + XF_NEQNSU <= 0) {
    Append("\\T\\i(none)");
    return;
  }
  // The list has no count of its own here: the loop ends when the copy of entry k returns 0, and
  // the cap only bounds it. It also keeps k within the three digits of the log's "Eqn%3d".
  for (int32_t k = 1; k <= kMaxListedEquations; ++k) {
    FixedText<200> equation;
    if (CSTRINGLIST_TO_FSTRINGS(XF_EQUATIONS.data(), kEquationsLength, k, equation) == 0) break;
    // Equations are ordered model, control, user, so the position tells the source. With
    // XF_NMODELEQNS 2 and XF_NEQNS 1, equations 1 and 2 are "model", 3 is "control" and 4 onwards
    // "user".
    const char* source = k <= XF_NMODELEQNS ? "model" : k <= XF_NMODELEQNS + XF_NEQNS ? "control" : "user";
    Append(std::to_string(k) + " " + source + "\\T" + UserTextEscaped(equation.view()));
    if (TextLog()) {
      char head[32];
      std::snprintf(head, sizeof head, "Eqn%3d  %s", k, source);
      std::string line = head;
      // Padding to 19 characters lines up the equations in the log. The longest head, with
      // "control", has 15 characters, so the resize never cuts one.
      line.resize(19, ' ');
      TextLogWrite(line + equation.trimmed());
    }
  }
}

void ParametersSection() {
  Append("");
  Append("\\h\\bParameters");
  Append(ParameterTableHeading("Best fit"));
  // Must follow the heading: the table is written from this line on, and a number taken earlier
  // would point at the heading itself.
  REPORTLINES::ReportParamTableLine = REPORTNEXTLINE();
  REPORTPARAMETERTABLE(REPORTLINES::ReportParamTableLine, 0, 0, nullptr);
}

void DeveloperOptionsSection() {
  // The opening and the closing "/" are both outside the DEVELOPER test, so the XML log gets the
  // pair even when no options are listed.
  if (XmlLog()) XmlLogWrite("DeveloperOptions");
  if (FITINFO::DEVELOPER) {
    Append("");
    if (TextLog()) TextLogWrite("Developer options: ");
    Append("\\bDeveloper options");
    bool any = false;
    for (int32_t k = 1; k <= kDeveloperOptions; ++k) {
      if (!Option(k)) continue;
      any = true;
      const FixedText<90> description = CORETEXTS::DEVELOPEROPTION_TEXT(k);
      const std::string line = "   " + std::string(description.view());
      // The report needs doubled backslashes; the text log gets the same indented line unescaped,
      // and the XML log the description without the indent.
      Append(UserTextEscaped(line));
      if (TextLog()) TextLogWrite(std::string(TrailingBlanksTrimmed(line)));
      if (XmlLog()) {
        const std::array<XMLWRITER::XMLATTRIBUTE, 1> date = {XMLWRITER::XmlText("date", description.trimmed())};
        XmlLogWrite("Option/", date);
      }
    }
    if (!any) {
      Append("[No developer options]");
      if (TextLog()) TextLogWrite("[No developer options]");
    }
  }
  if (XmlLog()) XmlLogWrite("/");
}

// Ends the fit with the reason shown; the fit driver reports it as an error.
void Refuse(const std::string& text, const std::string& caption, int32_t& status) {
  CoreMessageShow(PromptIcon::Error, text, caption);
  // The stop is signalled twice: STOPWANTED in the shared record, and status for the direct
  // caller. REPORTMODEL returns straight after this, so no later set-up step runs.
  COMMON_UNCLASSIFIED::STOPWANTED = 1;
  status = 1;
}

}  // namespace

std::string ModelLineText() {
  const MODELINFO::MODELDATATYPE& m = MODELINFO::MODEL;
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "Last modified %04d-%d-%d    %02d:%02d:%02d", m.LASTMODYR, m.LASTMODMON,
                m.LASTMODDAY, m.LASTMODHR, m.LASTMODMIN, m.LASTMODSEC);
  return UserTextEscaped(m.MODELNAME.view()) + std::string(8, ' ') + stamp;
}

std::string ParameterTableHeading(const std::string& valuesColumn) {
  return "\\bName\\TFixed value\\TInitial value\\T" + valuesColumn + "\\TLimits (low - high)";
}

std::optional<ModelRefusal> MolecularParameterCheck() {
  if (FITINFO::KINETICCALCULATOR.load() != 0) {
    if (MolecularParameterKindsFind().code & 1) return std::nullopt;
    return ModelRefusal{"The model you are using has an invalid set of molecular parameters.  M is required.",
                        "Unable to process Kinetic calculator"};
  }
  const MolecularParameterKinds kinds = MolecularParameterKindsFind();
  // Stored before the tests below, so the code is recorded for a refused model too.
  FITINFO::MOLPARSETCODE = kinds.code;
  const std::string count = std::to_string(kinds.count);
  if (FITINFO::EQUILIBRIUMFIT) {
    // Bit 1 stands for M and bit 4 for di or vBar, as the refusal text names them. Code 5 has both
    // and passes; code 1 or code 4 alone is refused.
    if ((kinds.code & 1) && (kinds.code & 4)) return std::nullopt;
    return ModelRefusal{"The model you are using has an invalid set of molecular parameters.  You have " + count +
                            "; M and either di or vBar are required, and s, D and f/fo cannot be used.",
                        "Unable to process sedimentation equilibrium run"};
  }
  if (kinds.count == 3) return std::nullopt;
  return ModelRefusal{"The model you are using has an invalid set of sedimentation parameters.  You have " + count +
                          "; exactly 3 of (M, s, either di or vBar, D, f/fo) are required.",
                      "Unable to process sedimentation velocity run"};
}

// Besides returning the list, this can change shared state: option 15 writes code 5 into AKIN's
// run method. With initial method 1 and run method 2 the list is {1, 2}, and with option 15 it is
// {1, 5}. An equilibrium fit returns its single method before the option is looked at.
std::vector<int32_t> ReactionMethodList() {
  const int32_t x = MethodSlot();
  KINETICS::AKINTYPE& akin = KINETICS::AKIN;
  if (FITINFO::EQUILIBRIUMFIT) return {akin.EQUILIBFITEQUILKINMETH(x)};
  std::vector<int32_t> methods = {akin.INITIALEQUILKINMETH(x)};
  if (akin.RUNEQUILKINMETH(x) != akin.INITIALEQUILKINMETH(x)) methods.push_back(akin.RUNEQUILKINMETH(x));
  if (Option(15)) {
    akin.RUNEQUILKINMETH(x) = 5;
    methods.back() = 5;
  }
  return methods;
}

std::string SolvedByText(const std::vector<int32_t>& methods) {
  std::string text;
  for (size_t k = 0; k < methods.size(); ++k) text += (k == 0 ? "" : ", ") + MethodText(methods[k]);
  // ReactionMethodList gives at most two methods, whose texts with the comma take at most 42
  // characters, so the limit of 60 acts only on longer lists.
  return text.substr(0, 60);
}

std::string StoichiometryText(int32_t reaction) {
  const MODELINFO::MODELDATATYPE& m = MODELINFO::MODEL;
  // A value of -127 or below on the diagonal is a marker and not a coefficient. The range test
  // comes first because the reaction number is used here as a species index.
  if (reaction <= kMaxSpecies && m.STOICH(reaction, reaction) <= -127) return "Infinite self-association";
  std::string left;
  std::string right;
  for (int32_t i = 1; i <= Species(); ++i) {
    const int32_t c = m.STOICH(reaction, i);
    if (c == 0) continue;
    const std::string name = UserTextEscaped(m.SPECIESNAME(i).view());
    const std::string term = (c == 1 || c == -1) ? name : std::to_string(c < 0 ? -c : c) + name;
    // Negative coefficients are consumed species and go left, positive ones go right, and zeros
    // were skipped. Coefficients -1 for A, -1 for B and 1 for AB give "A + B = AB".
    std::string& side = c < 0 ? left : right;
    side += (side.empty() ? "" : " + ") + term;
  }
  return left + " = " + right;
}

std::vector<std::string> SpeciesTableLines(const std::string& solvedBy) {
  const MODELINFO::MODELDATATYPE& m = MODELINFO::MODEL;
  std::vector<std::string> lines;
  for (int32_t j = 1; j <= Species(); ++j) {
    const std::string number = std::to_string(j) + "  ";
    const std::string species = number + UserTextEscaped(m.SPECIESNAME(j).view());
    // Row j pairs species j with reaction j. Species numbered above the reaction count have no
    // reaction to show and get only their number and name.
    if (j > Reactions()) {
      lines.push_back(species);
      continue;
    }
    const std::string name = std::string(TrailingBlanksTrimmed(m.RXNNAME(j).view()));
    const std::string reaction = species + "\\T" + number + UserTextEscaped(name);
    const std::string rest =
        StoichiometryText(j) + "\\T" + (TableHas(11, j) ? "kinetic" : "equilibrium") + "\\T" + solvedBy;
    // A name longer than 21 characters would run into the next column, so the other columns move
    // to a second line whose two leading tabs keep them in place. The length is taken before
    // backslashes are doubled.
    if (name.size() <= 21) {
      lines.push_back(reaction + "\\T" + rest);
    } else {
      lines.push_back(reaction);
      lines.push_back("\\T\\T" + rest);
    }
  }
  return lines;
}

// The cases are tested in order of precedence: no reactions, then an equilibrium fit, then option
// 25, and only then the method texts.
std::string MethodSummaryText(const std::vector<int32_t>& methods) {
  if (Reactions() == 0) return "No chemical reactions or equilibria to solve";
  if (FITINFO::EQUILIBRIUMFIT)
    return "Successive approximation is used to solve sedimentation and chemical equilibria ";
  const std::string verb = methods.size() > 1 ? "are" : "is";
  // Reaction 1 alone decides the word: a type 11 record for it gives "kinetics", otherwise
  // "equilibria".
  const std::string what = TableHas(11, 1) ? "kinetics" : "equilibria";
  if (Option(25)) return "Developer option 25 uses direct integration " + verb + "  to solve the chemical " + what;
  std::string solvedBy = SolvedByText(methods);
  // The method text now starts a sentence, so "kinetic int (Bul-St)" becomes "Kinetic int
  // (Bul-St)". The casts are needed because the character functions are undefined for negative
  // char values.
  if (!solvedBy.empty() && std::islower(static_cast<unsigned char>(solvedBy[0])))
    solvedBy[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(solvedBy[0])));
  return solvedBy + " " + verb + " being used to solve the chemical " + what;
}

void REPORTMODEL(const int32_t& firstFit, int32_t& status) {
  status = 0;
  ModelSetupStart();
  // A later fit starts from the best values so far and skips the model sections, but shares the
  // first and last set-up steps with a first fit.
  if (firstFit == 0) {
    const std::string refused = ModelSetupStartFromBest();
    if (!refused.empty()) return Refuse(refused, "Unable to start the fit", status);
    ModelSetupCommonTail();
    return;
  }

  Append("");
  Append("\\h\\bModel");
  Append(ModelLineText());
  ModelSetupDeveloperSwitches();
  if (const std::optional<ModelRefusal> refusal = MolecularParameterCheck())
    return Refuse(refusal->text, refusal->caption, status);

  ConcDependenceFlags flags = ConcDependenceFlagsFind();
  if (FITINFO::EQUILIBRIUMFIT) EquilibriumEndsFill();
  // The reason is only kept here. The calls up to AnalyticSchemeDetect still run for a refused
  // fit, and the refusal is shown after them.
  const std::string refused = FittedParametersSet(flags);
  ConcDependenceCodesSet(flags);
  PARAMETERREPORTORDER();
  KineticsFromModel();
  SelfAssociationsFromModel();
  AnalyticSchemeDetect();
  if (!refused.empty()) return Refuse(refused, "Unable to start the fit", status);

  // Made once and before the later set-up, since building the list may change the run method.
  const std::vector<int32_t> methods = ReactionMethodList();
  SpeciesSection(SolvedByText(methods));
  // The text is complete before KineticsSummaryAdjust runs, so nothing that call changes can alter
  // the wording shown and logged below.
  const std::string summary = MethodSummaryText(methods);
  if (Reactions() > 0) KineticsSummaryAdjust();
  FITSTATUS::FITSTATUSLINE(4, summary, false);
  if (TextLog())
    TextLogWrite("Criterion=" + FITINFO::FITCRITERION.trimmed() + " Method=" + FITINFO::FITMETHODNAME.trimmed() +
                 "   " + std::string(TrailingBlanksTrimmed(summary)));

  DERIVEDEQN_ASSIGN();
  ConstraintsSection();
  ParametersSection();
  KineticControlsSet();
  DeveloperOptionsSection();
  FCalculatorDefaultsSet();
  ModelSetupCommonTail();
}

}  // namespace brunvel
