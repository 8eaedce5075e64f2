/*
 * Turns the tagged blocks of a cell data file's extra data into blank settings and deconvolution
 * species, and writes them back. Reading starts at ExtraDataDecode, which splits the bytes into
 * blocks and hands each known one to its decoder through a reader of its own. The two Put
 * functions write the same layouts field by field, so a change to a block's layout must be made in
 * its decoder and its writer together. ExtraDataFromCellInfo takes no part in this; it builds
 * blank settings from a CellInfo alone.
 */
#include "files/cell_data_file_extra.h"

#include <algorithm>
#include <cstring>

#include "files/cell_data_file_format.h"
#include "files/cell_data_file_sections.h"

namespace brunvel {

namespace {

constexpr size_t kDataScanWords = std::size(BlankInfo{}.dataScansToAverage);
constexpr size_t kBlankSetWords = std::size(BlankSet{}.scansToAverage);

// Rounds up to whole 32-bit words: 0 bits take 0 words, 32 take 1 and 33 take 2. Reader and writer
// both derive the word count this way, since the file stores only the scan count.
size_t BitWords(size_t bits) { return (bits + 31) / 32; }

// Reads `count` bit words, keeping the first `room` of them.
void BitWordsGet(ByteReader& in, size_t count, uint32_t* words, size_t room) {
  for (size_t k = 0; k < count; ++k) {
    // Words beyond the room are still read, because the next field starts after all of them.
    const auto word = in.get<uint32_t>();
    if (k < room) words[k] = word;
  }
}

// A text of length-prefixed characters, at most kDeconvTextMaxChars; false when longer.
bool DeconvTextGet(ByteReader& in, std::string& text) {
  const auto length = in.get<uint16_t>();
  if (length > kDeconvTextMaxChars) return false;
  const auto chars = in.raw(length);
  text.assign(chars.begin(), chars.end());
  return true;
}

// Copies the text up to its first NUL, at most N - 1 characters. The zero fill beforehand
// terminates the field and clears what a longer earlier text left behind.
template <size_t N>
void TextCopy(const std::string& text, char (&field)[N]) {
  std::memset(field, 0, N);
  const size_t length = strnlen(text.c_str(), std::min(text.size(), N - 1));
  std::memcpy(field, text.data(), length);
}

int BlankBlockDecode(ByteReader& in, BlankInfo& blank) {
  const auto nDataScans = in.get<uint16_t>();
  const auto nBlankSets = in.get<uint8_t>();
  in.pad(1);
  // The set count indexes blankSets below, so it is checked before anything in blank is changed.
  if (nBlankSets > BlankInfo::kMaxBlankSets) return kCellReadExtraDataLength;
  const uint8_t blankFlags = blank.blankFlags;
  blank = BlankInfo{};
  blank.blankFlags = blankFlags;
  blank.nDataScans = nDataScans;
  blank.nBlankSets = nBlankSets;
  BitWordsGet(in, BitWords(nDataScans), blank.dataScansToAverage, kDataScanWords);
  if (std::all_of(std::begin(blank.dataScansToAverage), std::end(blank.dataScansToAverage),
                  [](uint32_t word) { return word == 0; })) {
    for (int k = 0; k < nDataScans; ++k) blank.dataScansToAverage[k / 32] |= uint32_t{1} << (k % 32);
  }
  for (int k = 0; k < nBlankSets; ++k) {
    BlankSet& set = blank.blankSets[k];
    in.field(set.nScans);
    in.field(set.firstScanNumber);
    if (set.nScans > kBlankSetMaxScans) return kCellReadExtraDataLength;
    // The total is not stored in the block but summed here: sets of 10 and 12 scans give 22. With
    // 3 sets of at most 224 scans it reaches 672 at most, which fits 16 bits.
    blank.nBlankScans = static_cast<uint16_t>(blank.nBlankScans + set.nScans);
    BitWordsGet(in, BitWords(set.nScans), set.scansToAverage, kBlankSetWords);
    const auto pathLength = in.get<uint16_t>();
    // The whole stored path is taken from the reader even when only its first 263 characters are
    // kept, so the next set is read from the right place.
    const auto path = in.raw(pathLength);
    // A block cut short gives an empty view, which may have no storage at all.
    if (!path.empty())
      std::memcpy(set.sourcePath, path.data(), std::min<size_t>(path.size(), kBlankSourcePathMaxChars));
  }
  return in.ok() ? kCellReadOk : kCellReadExtraDataLength;
}

int DeconvolutionBlockDecode(ByteReader& in, ExtraDataContent& content) {
  const auto count = in.get<uint8_t>();
  in.pad(3);
  if (!DeconvTextGet(in, content.deconvText)) return kCellReadDeconvolutionText;
  // Set before the species are read, so after an error return it can count species that were never
  // filled in.
  content.nDeconvSpecies = std::min<int>(count, CellScanData2::kMaxDeconvSpecies);
  for (int i = 0; i < count; ++i) {
    std::string name, path, output;
    if (!DeconvTextGet(in, name) || !DeconvTextGet(in, path) || !DeconvTextGet(in, output)) {
      return kCellReadDeconvolutionText;
    }
    // The skip comes after the three texts are read: with a count of 12 the last two species are
    // still consumed and length-checked, but only ten are kept.
    if (i >= CellScanData2::kMaxDeconvSpecies) continue;
    DeconvSpecies& species = content.deconvSpecies[i];
    species = DeconvSpecies{};
    TextCopy(name, species.name);
    TextCopy(path, species.extCoeffPath);
    TextCopy(output, species.outputFileName);
  }
  return in.ok() ? kCellReadOk : kCellReadExtraDataLength;
}

}  // namespace

int ExtraDataDecode(std::span<const uint8_t> data, ExtraDataContent& content) {
  std::vector<ExtraDataBlock> blocks;
  if (!ExtraDataBlocksSplit(data, blocks)) return kCellReadExtraDataLength;
  for (const ExtraDataBlock& block : blocks) {
    // Tags 32 apart share a bit: tag 2 and tag 34 both set bit 2. The bit is set before decoding,
    // so a block that fails is marked too.
    content.tagBits |= uint32_t{1} << (block.tag % 32);
    // A reader limited to this block keeps a wrong length inside it from running on into the next
    // block.
    ByteReader in(block.bytes);
    int code = kCellReadOk;
    if (block.tag == kExtraDataTagBlankSettings) {
      code = BlankBlockDecode(in, content.blankInfo);
      content.blankSettingsMet = true;
    } else if (block.tag == kExtraDataTagDeconvolution) {
      code = DeconvolutionBlockDecode(in, content);
    }
    // The first failing block ends the decoding; content keeps what earlier blocks and the failing
    // one had already stored.
    if (code != kCellReadOk) return code;
  }
  return kCellReadOk;
}

void ExtraDataFromCellInfo(const CellInfo& info, BlankInfo& blankInfo) {
  blankInfo = BlankInfo{};
  blankInfo.blankFlags = 1;
  blankInfo.nDataScans = info.nDataScans;
  // For 40 scans this sets all 32 bits of word 0 and the low 8 bits of word 1.
  for (int k = 0; k < info.nDataScans; ++k) blankInfo.dataScansToAverage[k / 32] |= uint32_t{1} << (k % 32);
  if (info.nBlankScans == 0) return;
  blankInfo.nBlankSets = 1;
  blankInfo.nBlankScans = info.nBlankScans;
  BlankSet& set = blankInfo.blankSets[0];
  set.nScans = info.nBlankScans;
  set.scansToAverage[0] = info.blanksToAverage;
  if ((info.flags & kCellEquilibrium) == 0) return;
  // Old equilibrium files keep the blanks' path as a second text after the scan-file path.
  const size_t first = strnlen(info.scanFilePath, sizeof info.scanFilePath);
  // Covers a first text that fills the field without a terminator as well as one whose terminator
  // is the last byte; in both cases no second text can follow.
  if (first + 1 >= sizeof info.scanFilePath) return;
  const char* second = info.scanFilePath + first + 1;
  // The length is bounded by what is left of the field. For "data", NUL, "blank", first is 4, the
  // second text starts at 5 and its length is 5.
  const size_t length = strnlen(second, sizeof info.scanFilePath - first - 1);
  std::memcpy(set.sourcePath, second, std::min<size_t>(length, kBlankSourcePathMaxChars));
}

bool ExtraDataBlankBlockPut(ByteWriter& out, const BlankInfo& blankInfo, std::string& error) {
  if (blankInfo.nBlankSets > BlankInfo::kMaxBlankSets) {
    error = "the run has more than " + std::to_string(BlankInfo::kMaxBlankSets) + " blank sets";
    return false;
  }
  // Like the set count, every set is checked before the block is begun, so a refusal leaves out as
  // it was.
  for (int k = 0; k < blankInfo.nBlankSets; ++k) {
    if (blankInfo.blankSets[k].nScans > kBlankSetMaxScans) {
      error = "blank set " + std::to_string(k + 1) + " has more than " + std::to_string(kBlankSetMaxScans) + " scans";
      return false;
    }
  }
  const size_t lengthAt = ExtraDataBlockBegin(out, kExtraDataTagBlankSettings);
  out.field(blankInfo.nDataScans);
  out.field(blankInfo.nBlankSets);
  out.pad(1);
  for (size_t k = 0; k < BitWords(blankInfo.nDataScans); ++k) out.field(blankInfo.dataScansToAverage[k]);
  for (int k = 0; k < blankInfo.nBlankSets; ++k) {
    const BlankSet& set = blankInfo.blankSets[k];
    out.field(set.nScans);
    out.field(set.firstScanNumber);
    for (size_t w = 0; w < BitWords(set.nScans); ++w) out.field(set.scansToAverage[w]);
    // The limit of 263 characters also keeps the length within its 16-bit field.
    const auto length = static_cast<uint16_t>(strnlen(set.sourcePath, kBlankSourcePathMaxChars));
    out.field(length);
    out.raw({reinterpret_cast<const uint8_t*>(set.sourcePath), length});
  }
  return ExtraDataBlockEnd(out, lengthAt);
}

bool ExtraDataDeconvolutionBlockPut(ByteWriter& out, int32_t count, std::span<const DeconvSpecies> species,
                                    const std::string& text, std::string& error) {
  if (text.size() > size_t{kDeconvTextMaxChars}) {
    error = "the deconvolution text is longer than " + std::to_string(kDeconvTextMaxChars) + " characters";
    return false;
  }
  // A negative count writes no species, and a count beyond the span writes only those the span
  // holds.
  const auto n = static_cast<size_t>(std::clamp<int32_t>(count, 0, static_cast<int32_t>(species.size())));
  // Writes a length and then the characters without a terminator. The length stops at a NUL, at
  // room or at 260, so a longer path is cut to what DeconvTextGet accepts instead of making the
  // file unreadable.
  auto putText = [&out](const char* chars, size_t room) {
    const auto length = static_cast<uint16_t>(strnlen(chars, std::min<size_t>(room, kDeconvTextMaxChars)));
    out.field(length);
    out.raw({reinterpret_cast<const uint8_t*>(chars), length});
  };
  const size_t lengthAt = ExtraDataBlockBegin(out, kExtraDataTagDeconvolution);
  out.field(static_cast<uint8_t>(n));
  out.pad(3);
  putText(text.c_str(), text.size());
  for (size_t i = 0; i < n; ++i) {
    putText(species[i].name, sizeof species[i].name - 1);
    putText(species[i].extCoeffPath, sizeof species[i].extCoeffPath - 1);
    putText(species[i].outputFileName, sizeof species[i].outputFileName - 1);
  }
  return ExtraDataBlockEnd(out, lengthAt);
}

}  // namespace brunvel
