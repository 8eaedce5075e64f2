// The simulation-information section of a cell data file: how the numerical
// core simulated a run (step controls, loading concentrations, noise, the
// reaction scheme's counts and constants, the species' molecular parameters,
// the limits of the simulating program) and two texts, the control-file path
// and the model name. The writer stores the current form; the reader also
// reads the record image, the legacy form laid out by the writing program's
// limits and the early form of files before format version 8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/byte_codec.h"
#include "files/cell_info.h"
#include "files/cell_records.h"
#include "files/read_diagnostics.h"

namespace brunvel {

// Marks the current form at byte 4 of the section, with the form version at byte 8.
inline constexpr uint32_t kSimInfoMagic = 0x5A000731u;
inline constexpr int32_t kSimInfoFormVersion = 2;
inline constexpr int kSimInfoFixedPartBytes = 296;
// Files before format version 8 store this many bytes before the texts.
inline constexpr int kSimInfoEarlyFormBytes = 624;
// The section length is a 16-bit field of the cell information.
inline constexpr int kSimInfoMaxSectionBytes = 32767;

// The record's 8,792-byte image, field by field, and back (false when the
// image is shorter).
std::vector<uint8_t> SimInfoRecordImage(const SimInfoRecord& record);
bool SimInfoRecordFromImage(std::span<const uint8_t> image, SimInfoRecord& record);

// True when the counts lie within the record's capacities (none negative,
// nRxns <= 95, nSpecies <= 96, parPerSpecies <= 8, nComp <= 12): only then
// may they index its arrays.
bool SimInfoCountsFit(const SimInfoRecord& record);

// Length of the current form's fixed part and arrays:
// 296 + 24 nRxns + 8 nComp + parPerSpecies (8 nSpecies + 11).
int32_t SimInfoStoredLength(const SimInfoRecord& record);

// The section's length for the cell information's simInfoLength: the stored
// length, the two texts (each up to its first zero byte) and their two zero
// bytes. -1 when the counts do not fit the record or the section would not fit
// the 16-bit length.
int32_t SimInfoSectionLength(const SimInfoRecord& record, const std::string& controlFilePath,
                             const std::string& modelName);

// Writes the section in the current form; false, writing nothing, when
// SimInfoSectionLength gives -1.
bool SimInfoWrite(ByteWriter& out, const SimInfoRecord& record, const std::string& controlFilePath,
                  const std::string& modelName);

// Reads the section of cellInfo.simInfoLength bytes at the reader's position
// into record and the two texts (any of them may be null; without a record the
// section is only read over). A simInfoLength of 0 gives an all-zero record.
// Returns kCellReadOk; kCellReadIncomplete when the file ends inside the
// section; kCellReadCorrupt when the section is shorter than the form it
// declares or its counts exceed the record's capacities. A legacy form that
// drops nonzero kinetic constants beyond 95 reactions adds a warning to
// diagnostics and goes on.
int SimInfoRead(ByteReader& in, int32_t fileFormatVersion, SimInfoRecord* record, const CellEnvironment& environment,
                std::string* controlFilePath, std::string* modelName, const CellInfo& cellInfo,
                ReadDiagnostics& diagnostics);

}  // namespace brunvel
