// The header viewer's pages of the sections after the cell information: extra
// data, additional scan-file names and deleted points, the simulation
// information and the experiment information.
#pragma once

#include <cstdint>

#include "screens/preprocessor/property_list.h"

namespace brunvel {

class CellScanData2;

// The groups "Extra data", "Addl scan file names" and "Bad scan points".
// extraDataTags: bit t for every extra-data tag t the load met.
void ExtraDataPagesShow(PropertyList& list, const CellScanData2& run, uint32_t extraDataTags);
// The group "Simulation info".
void SimInfoPageShow(PropertyList& list, const CellScanData2& run);
// The group "Experimental info".
void ExperimentInfoPageShow(PropertyList& list, const CellScanData2& run);

}  // namespace brunvel
