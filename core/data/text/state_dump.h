// The developer's dump of the whole shared state of the numerical core for one
// run, as namelist groups, to compare what the core computed with what the
// interface handed over.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The file name of the dump of a run: the job's output base (the control
// file's path without its extension), "_Run", the run in two digits, and
// "_Dump.txt".
std::string STATE_DUMP_PATH(std::string_view outputBase, const int32_t& run);

// Writes the dump of run (1..32) to its file, replacing an earlier one: the
// job's output header lines, then FITINFO_NL, RUNINFO_NL, one
// PARAMETERDATATYPE_ONE_NL per parameter record, KINETICS_NL,
// MODELDATATYPE_NL, SELFASSOCINFO_NL, SCANDATA_NL, CLAVERIEINFO_NL,
// DATAXFERCONTROL_NL, COMMON_CONCENTRATIONL_NL, COMMON_SPECIES_NL,
// COMMON_PARAMETERS_NL and COMMON_UNCLASSIFIED_NL. Runs simulated in parallel
// dump one at a time. The file appears whole or not at all; a failure is
// traced.
void STATE_NAMELIST_DUMP(const int32_t& run, std::string_view outputBase, std::span<const std::string> headerLines);
