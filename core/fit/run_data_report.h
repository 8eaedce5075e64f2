// What the reading of a fit's runs writes about them: the report block of a
// run read from its file or simulated, the directories block, the general
// log's parameter table, and the XML log's elements of a run and of the
// parameter table. Each builder returns its lines; files are registered in
// the output-directory list (OUTPUTFILELIST) as they are named.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace FITDATA {

// The run as the reading found it, beside the run records.
struct RunReadFacts {
  std::string_view sourcePath;      // the source scan files recorded in the cell data file; empty when none
  int32_t firstScanNumber = 0;      // the user's numbers of the run's first and last scan
  int32_t lastScanNumber = 0;
  std::span<const int32_t> scanNumbers;  // the user's numbers of the scans read, in order
  int32_t firstSpeed = 0;           // rpm of the first scan
  float rangeLow = 0.0f;            // range to fit, cm
  float rangeHigh = 0.0f;
  // Blank files of an equilibrium run; none given: no blank lines.
  const std::vector<std::string>* blankPaths = nullptr;
  std::string_view experimentTexts;  // NUL-ended "label: value" texts, ended by an empty one
};

// The report block of run `run` read from its file: run line, blanks
// (equilibrium fits), run conditions, scan selection, weighting, loading
// concentrations and experiment information.
std::vector<std::string> DataRunReportLines(int32_t run, const RunReadFacts& facts);

// The experiment-information lines: each "label: value" with the label in
// italics, three blanks apart, a new line before a text that would take the
// line beyond 120 characters; then an empty line.
std::vector<std::string> ExperimentInformationLines(std::string_view texts);

// The report lines of simulated run `run` with data-type letter `letter`.
std::vector<std::string> SimulatedRunReportLines(int32_t run, char letter, int32_t speed);

// "\bDirectories" and one line per directory of the output-directory list.
std::vector<std::string> DirectoriesReportLines();

// The general log's table of every parameter record.
std::string ParameterTableLogText();

// The XML log's "ScanInfo" element of a run (its scans used) and the
// "ParamTable" element of the parameter records, one line each.
std::vector<std::string> ScanInfoXmlLines(int32_t run, int32_t cellNumber, int32_t scansUsed,
                                          std::span<const double> temperatures, std::span<const int32_t> speeds,
                                          std::span<const int32_t> elapsedSeconds);
std::vector<std::string> ParamTableXmlLines();

}  // namespace FITDATA
