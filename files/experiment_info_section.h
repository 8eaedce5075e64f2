// The experimental-information sections of a cell data file: a 24-byte
// header (experimentalInfoHdr) and the entries (experimentalInfo), each
// naming a field of the user's experiment database and holding a choice
// code, a number, a yes/no value, an amount with its unit or a free text
// enciphered under the database's cipher key. Also the copy of the solvent
// values of the entries into the cell information before a file is written,
// and their return into it when the file is read.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "files/byte_codec.h"
#include "files/cell_info.h"
#include "files/cell_records.h"
#include "files/experiment_database.h"
#include "files/read_diagnostics.h"

namespace brunvel {

inline constexpr int kExperimentInfoHeaderBytes = 24;
inline constexpr int kExperimentInfoV1HeaderBytes = 12;
// The most bytes of entries a file may hold.
inline constexpr int kExperimentInfoMaxDataBytes = 32768;
// The most bytes of one enciphered text.
inline constexpr int kExperimentInfoMaxTextBytes = 1024;
// Entry codes from here up to -1 carry an amount with its unit.
inline constexpr int16_t kExperimentEntryLowestAmount = -32764;

// Writes both sections at the writer's position (taken as the file position)
// from info, with databaseKey in the header and the free texts enciphered
// under the database's key, and fills their index entries. Returns false,
// writing nothing, when the record cannot be stored (more than 25 entries, a
// text longer than 1024 bytes, or the cipher failing); error says why.
bool ExperimentInfoWrite(ByteWriter& out, const ExperimentInfo& info, int32_t databaseKey,
                         const ExperimentDatabase& database, CellFileIndex& index, std::string& error);

// Reads both sections at the reader's position (the file position). header
// receives the section header in its current form, found the header as the
// file held it (a version-1 header reports 1, 12, 655). With info.fetch and a
// database the entries are read into info unless the file was made with
// another database whose real fields are fewer than the entries (then info.n
// is 0 and, with info.warn, a warning joins diagnostics); with another
// database's key the free texts are not deciphered and their entries are left
// out. Without info.fetch or a database the entries are read over. Fills the
// two index entries. Returns kCellReadOk, kCellReadIncomplete when the file
// ends inside the sections, or kCellReadExperimentInfoLength for a data length
// above 32768 or entries that do not fit it (a count beyond 25, a text length
// above 1024 or not a multiple of 16, an entry running past the data).
int ExperimentInfoRead(ByteReader& in, ExperimentInfoHeader& header, StructureHeader& found, ExperimentInfo& info,
                       const ExperimentDatabase* database, CellFileIndex& index, ReadDiagnostics& diagnostics);

// The solvent values of cellInfo before it is written: viscosity ratio 1,
// density 0.99823 and partial specific volume 0.725, then those the entries
// give for the standard real fields (temperature, viscosity ratio, density,
// partial specific volume) and the standard yes/no field Flotation.
void ExperimentInfoSolventValuesCopy(const ExperimentInfo& info, const ExperimentDatabase& database,
                                     CellInfo& cellInfo);

// The solvent values of cellInfo after a file is read: viscosity ratio 1,
// density 0.99823, partial specific volume 0.725 and the first developer value
// 1, then each of the three that an entry gives for a field of its kind
// (ExperimentInfoFieldValue; databaseKinds: the kind of each database field,
// in order). The entries rule because they are what the user entered.
void ExperimentInfoSolventValuesTake(const ExperimentInfo& info, std::span<const int32_t> databaseKinds,
                                     CellInfo& cellInfo);

}  // namespace brunvel
