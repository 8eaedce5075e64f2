// The model sections of the fit report (model, species and kinetics,
// constraints, parameter heading, developer options) and the routine that
// runs them with the per-fit set-up before every fit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/services/record_families.h"

namespace REPORTLINES {
// The model sections' lines.
struct ModelReportLines {
  // Report lines that later sections rewrite: the "Species and kinetics"
  // heading and the first line of the parameter table.
  int32_t ReportModelStartLine = 0;
  int32_t ReportParamTableLine = 0;
};
inline ModelReportLines theModelReportLines;
inline const bool theModelReportLinesJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theModelReportLines); });
inline auto& ReportModelStartLine = theModelReportLines.ReportModelStartLine;
inline auto& ReportParamTableLine = theModelReportLines.ReportParamTableLine;

}  // namespace REPORTLINES

namespace brunvel {

// "name        Last modified 2024-3-7    09:05:30" of the model.
std::string ModelLineText();

// The bold heading of the report's parameter table, its fitted values'
// column named `valuesColumn`: "Best fit" for a fit that ran to its end, the
// words of the stop for a fit stopped before its minimiser ended.
std::string ParameterTableHeading(const std::string& valuesColumn);

// The refusal of a model whose molecular parameters do not fit the kind of
// run: its text and caption. Stores the kinds code in MOLPARSETCODE (not for
// the kinetic calculator, which only needs M).
struct ModelRefusal {
  std::string text;
  std::string caption;
};
std::optional<ModelRefusal> MolecularParameterCheck();

// The method codes that solve the reactions: the equilibrium-fit method, or
// the initial method followed by a differing run method (developer option 15
// makes the last one DOP853).
std::vector<int32_t> ReactionMethodList();
// The method texts of the list joined by ", ".
std::string SolvedByText(const std::vector<int32_t>& methods);
// The stoichiometry text of reaction j: "2A = A2", or "Infinite self-association".
std::string StoichiometryText(int32_t reaction);
// The rows of the species and kinetics table (one or two lines per species).
std::vector<std::string> SpeciesTableLines(const std::string& solvedBy);
// The fit-status summary of how the reactions are solved.
std::string MethodSummaryText(const std::vector<int32_t>& methods);

// Prepares the fit and, on the first fit of a run, writes the model sections.
// status is 0, or 1 when the fit cannot go on (the model's molecular
// parameters do not suit the run, or a log-fitted parameter has no start value
// above 0): the reason has been shown and STOPWANTED is set.
void REPORTMODEL(const int32_t& firstFit, int32_t& status);

}  // namespace brunvel
