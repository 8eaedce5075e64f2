// The numerical core's reads of cell data files: the counts of a file, and one
// run's scans, points, weights and descriptive values copied into the core's
// read buffers, RUNINFO and the hand-over block CELLDATAXFER. Both run on the
// fit thread, one at a time.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/data/services/cell_data_fetch.h"
#include "core/data/values/cell_data_summary.h"
#include "files/cell_scan_data.h"
#include "files/file_job_settings.h"

namespace brunvel {

// Status of a read whose points do not fit the core's arrays (nothing past
// their extents is written).
inline constexpr int32_t kCellDataPointsDoNotFit = 9110;

// The experiment information of a run as the list of texts the core keeps: one
// "name: value" text per entry, each ended by a zero byte, the list ended by an
// empty text; an item that would carry the list past its 1,500 bytes is left
// out and later ones are still tried.
void ExperimentTextListBuild(const ExperimentInfo& info, std::span<const ExperimentFieldText> fields,
                             std::array<char, 1500>& list);

// The weight of each point of one column: 1 / R with R the square of the
// default standard deviation, or, with pointWeights, of the point's own
// standard deviation (a zero one taking its neighbours' as the read
// specifies). An R that is not positive gives weight 0.
std::vector<float> PointWeights(std::span<const ScanPoint> points, bool pointWeights, double defaultStdDev);

// The standard deviation that a weighting record gives data of the type
// letter: kind 1 the default of the data type in settings, 2 -1, 3 the
// record's own, 4 -2, any other 1.
double StdDevDefaultForCell(char dataType, int32_t weightingType, double recordStdDev,
                            const ScanReadSettings& settings);

// Copies the loaded run into the core's records as the read describes (the
// part after the file is loaded), with the defaults and the experiment
// database's fields of the job.
void CellDataRunHandOver(CELLDATA::CellDataFileReadArgs& args, CellScanData2& run, const CellDataJobSettings& job);

// Loads args.directory / args.path and hands the run over; a file that cannot
// be loaded leaves the reader's code in args.status and writes nothing else.
void CELLDATAFILEREAD(CELLDATA::CellDataFileReadArgs& args, const CellDataJobSettings& job);

// The counts of the cell data file at path (pathLength characters, up to a
// zero byte, trailing blanks dropped); status: the reader's code.
void CellDataFileSummaryRead_Core(int32_t& status, const char* path, int32_t pathLength,
                                  CELLDATA::CELLDATASUMMARY& summary);

}  // namespace brunvel
