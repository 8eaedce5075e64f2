// The records of a minimum file, one function per record kind: the run and
// cell lines, the parameter values, codes and names, the headings of each
// wavelength (its data lines are minimum_file_content's), the brief form's
// lines and the dc/dt section.
// The layout is the one the replicate reader and the best-fit loader read.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>


namespace brunvel {

using MinimumFileLineSink = std::function<void(std::string_view line)>;

// "Run  2         Minimum 5  Iteration 37".
std::string MinimumFileRunLine(int32_t run, int32_t minimumCount, int32_t iteration);
// "Cell data file: " and the run's cell data file path.
std::string MinimumFileCellLine(int32_t run);
// The physical value for the run of every fitted parameter of the point x.
std::vector<double> MinimumFileParameterValues(std::span<const double> x, int32_t run);
// "*%* ", the criterion's name, "  = ", crit, " Params:" and three values a
// line of every fitted parameter, given by MinimumFileParameterValues.
std::vector<std::string> MinimumFileValueLines(std::span<const double> values, double crit);
// "Param codes:" and (type, identifier) of every fitted parameter, ten a line.
std::vector<std::string> MinimumFileCodeLines();
// The criterion and every fitted parameter by name, 99 parameters a line.
std::vector<std::string> MinimumFileNameLines(std::span<const double> values, double crit);

// The MWL line before wavelength w of a multi-wavelength run.
std::string MinimumFileMwlLine(int32_t run, int32_t w);
// Column headings: velocity data one group per selected pair, equilibrium
// data one group per scan.
std::string MinimumFileVelocityHeading(const std::vector<bool>& selected);
std::string MinimumFileEquilibriumHeading(int32_t scans);
// The brief form's lines in place of a wavelength's heading and data.
std::vector<std::string> MinimumFileBriefLines();

// The simulated concentration differences of every species for each pair of
// the dc/dt list (SCANDATA::DCDTINMIN): a title line, a heading and one line
// per grid point, all species side by side or, with a grid per species, one
// block per species. Entries that name no pair of the run are left out.
void MinimumFileDcdtSection(int32_t run, const MinimumFileLineSink& sink);

}  // namespace brunvel
