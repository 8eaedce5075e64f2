// The contents of the tagged blocks of a cell data file's extra data: the
// blank-scan settings of an equilibrium run (tag 2) and the deconvolution
// species of a multi-wavelength run (tag 3), and the blank settings of a file
// without such a block, built from its CellInfo.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "files/byte_codec.h"
#include "files/cell_scan_data.h"

namespace brunvel {

// The most scans of one blank set (the bits its record has room for).
inline constexpr int kBlankSetMaxScans = 224;
// The most characters of a deconvolution text, species name or path in the file.
inline constexpr int kDeconvTextMaxChars = 260;
// The most characters of a blank set's source path the record holds.
inline constexpr int kBlankSourcePathMaxChars = 263;

// What the extra data of one file held.
struct ExtraDataContent {
  BlankInfo blankInfo;
  bool blankSettingsMet = false;  // a tag-2 block was read
  int32_t nDeconvSpecies = 0;     // at most the run's ten slots
  DeconvSpecies deconvSpecies[CellScanData2::kMaxDeconvSpecies];
  std::string deconvText;
  uint32_t tagBits = 0;  // bit (tag mod 32) for every block met
};

// Decodes the blocks of the extra data (the bytes after its length). A tag-2
// block replaces the blank settings (their blankFlags stay); a data-scan bit
// set of all zeros stands for every data scan averaged. A tag-3 block gives
// the species, of which the first ten are kept, each name cut to 24
// characters. Other tags are read over. Returns kCellReadOk;
// kCellReadDeconvolutionText for a deconvolution text longer than 260
// characters; kCellReadExtraDataLength for blocks whose lengths do not add up
// or whose contents run past them, and for blank settings beyond the record
// (more than 3 sets, a set of more than 224 scans).
int ExtraDataDecode(std::span<const uint8_t> data, ExtraDataContent& content);

// The blank settings of a file without a tag-2 block: the CellInfo's data
// scans, all averaged, and, when it counts blank scans, one set of them with
// its blanks-to-average bits, whose source path is the second text of the
// scan-file path of an equilibrium run.
void ExtraDataFromCellInfo(const CellInfo& info, BlankInfo& blankInfo);

// The tag-2 block of the blank settings. False, with the reason, for
// settings the reader would not take back (more than 3 sets, a set of more
// than 224 scans).
bool ExtraDataBlankBlockPut(ByteWriter& out, const BlankInfo& blankInfo, std::string& error);
// The tag-3 block of the deconvolution species. False, with the reason, when
// the text is longer than the reader takes (260 characters).
bool ExtraDataDeconvolutionBlockPut(ByteWriter& out, int32_t count, std::span<const DeconvSpecies> species,
                                    const std::string& text, std::string& error);

}  // namespace brunvel
