// The wavelengths of a multi-wavelength simulation from the species'
// extinction-coefficient files: every wavelength the files give, the whole
// nanometres a simulated run gets from them, and the ones a data set selects.
// The simulation page, its schedule and the control file's hand-over to the
// core all index the same list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/control/control_data.h"

namespace brunvel {

// The wavelength codes (0.1 nm) used when no extinction-coefficient file
// could be read: 185.0 to 934.7 nm in steps of 0.3 nm, 2500 codes.
std::vector<int32_t> DefaultExtCoeffWavelengths();

// Reads the file of each species (index = species): an empty path or one
// starting with "[" is skipped; a file that cannot be read is reported in a
// box naming its code, species (from 1) and path, and counted in errors.
// Returns the codes of all files read, ascending and without repeats, or the
// default codes when none was read.
std::vector<int32_t> ExtCoeffFilesRead(const std::vector<std::string>& paths, int32_t& errors);

// The files of the first data set's species 0..speciesCount-1, read as above.
std::vector<int32_t> FirstCellExtCoeffWavelengths(const ControlFileRecord& record, int speciesCount);

// The whole nanometres (in 0.1 nm) of a simulated run from the first data
// set's files of the current model's species, both end nanometres included.
std::vector<uint16_t> WavelengthsFromExtCoeff(const ControlData& data);

// The wavelengths of the list that a data set's wavelength selection marks, in list order.
std::vector<uint16_t> ExtCoeffWavelengthsGet(const ControlFileRecord& record, int dataSet,
                                             const std::vector<uint16_t>& allWavelengths);

// The reader the control screen and the hand-over use: the first data set's
// files of the current model's species.
ExtCoeffWavelengthsReader ExtCoeffWavelengthsReaderFor(const ControlData& data);

}  // namespace brunvel
