// EDID base blocks: bytes 8-9 hold the manufacturer as three 5-bit letters
// (1 = "A"), bytes 18 and 19 version and revision, bytes 21 and 22 the largest
// horizontal and vertical image size in centimetres.
#include "platform/display_edid.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>

#include "config/preference_set.h"

namespace brunvel {

namespace {

constexpr size_t kBlockSize = 128;
constexpr unsigned char kHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

}  // namespace

std::optional<DisplayEdidRecord> DisplayEdidParse(std::string_view block) {
  if (block.size() < kBlockSize) return std::nullopt;
  // The cast keeps bytes from 0x80 up from turning negative in the comparisons, the sum and the
  // shifts.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(block[i]); };
  for (size_t i = 0; i < sizeof kHeader; ++i)
    if (byte(i) != kHeader[i]) return std::nullopt;
  unsigned sum = 0;
  for (size_t i = 0; i < kBlockSize; ++i) sum += byte(i);
  if (sum % 256 != 0) return std::nullopt;

  DisplayEdidRecord record;
  // The first byte is the high one. Bytes 0x04 0x43 make 0x0443, whose five-bit groups are 1, 2
  // and 3; added to 64, the code before 'A', they give "ABC".
  const unsigned word = (byte(8) << 8) | byte(9);
  record.manufacturer[0] = static_cast<char>(64 + ((word >> 10) & 31));
  record.manufacturer[1] = static_cast<char>(64 + ((word >> 5) & 31));
  record.manufacturer[2] = static_cast<char>(64 + (word & 31));
  record.manufacturer[3] = '\0';
  record.version = byte(18);
  record.revision = byte(19);
  record.widthCm = byte(21);
  record.heightCm = byte(22);
  return record;
}

bool DisplayEdidRead(std::vector<DisplayEdidRecord>& list, const std::filesystem::path& root) {
  list.clear();
  std::error_code error;
  std::filesystem::directory_iterator entry(root, error);
  if (error) return false;
  std::vector<std::filesystem::path> files;
  // A failed increment makes the iterator the end, so a listing that breaks off midway still
  // yields the files found so far, and the result is true.
  for (; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    if (error) break;
    std::filesystem::path file = entry->path() / "edid";
    // Kept apart from the listing's error: a connector whose file cannot be examined is just
    // skipped.
    std::error_code fileError;
    if (std::filesystem::is_regular_file(file, fileError)) files.push_back(std::move(file));
  }
  // Directory order is unspecified, so sorting the paths is what gives a stable order by connector
  // name.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string block(kBlockSize, '\0');
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    // Cut to what was really read: an empty, short or unopened file then fails the length test in
    // DisplayEdidParse and is left out. Anything after the first 128 bytes is not read.
    block.resize(static_cast<size_t>(in.gcount()));
    if (const std::optional<DisplayEdidRecord> record = DisplayEdidParse(block)) list.push_back(*record);
  }
  return true;
}

}  // namespace brunvel
