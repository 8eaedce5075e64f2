// The experimental-information sections: header and entries written and read,
// free texts enciphered and deciphered under the database's cipher key.
#include "files/experiment_info_section.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <vector>

#include "core/data/numerics/physical_constants.h"
#include "core/data/values/core_capacities.h"
#include "files/cell_data_file_format.h"
#include "files/cell_scan_data.h"
#include "platform/trace.h"
#include "util/block_cipher.h"

namespace brunvel {

namespace {

constexpr int kHdr = static_cast<int>(CellFileSection::experimentalInfoHdr);
constexpr int kData = static_cast<int>(CellFileSection::experimentalInfo);

constexpr char kOtherDatabase[] =
    "This run file contains experimental information, but the corresponding database is not installed on this "
    "computer.\nThus, the experimental information will not be readable. You can still fit the data without this "
    "information.\n\nThe database, ExperimentDatabase.txt in User_data, is required to interpret the optional "
    "experiment information.\nBrunvel checks that the database key matches that in the run file. The database key is "
    "set using Preferences/General.";

void HeaderPut(ByteWriter& out, const ExperimentInfoHeader& h) {
  out.field(h.header.vn);
  out.field(h.header.length);
  out.field(h.header.vnRequired);
  out.field(h.headerLength);
  out.field(h.nEntries);
  out.field(h.datalength);
  out.field(h.unused1);
  out.field(h.key);
}

// The header in its current form from either stored version.
bool HeaderGet(ByteReader& in, ExperimentInfoHeader& h, StructureHeader& found) {
  const std::span<const uint8_t> first = in.raw(1);
  if (!in.ok()) return false;
  in.seek(in.offset() - 1);
  h = ExperimentInfoHeader{};
  if (first[0] == 1) {
    in.pad(2);
    in.field(h.nEntries);
    in.field(h.datalength);
    in.pad(2);
    in.field(h.key);
    h.headerLength = kExperimentInfoHeaderBytes;
    found = StructureHeader{1, kExperimentInfoV1HeaderBytes, 655};
    return in.ok();
  }
  in.field(h.header.vn);
  in.field(h.header.length);
  in.field(h.header.vnRequired);
  in.field(h.headerLength);
  in.field(h.nEntries);
  in.field(h.datalength);
  in.field(h.unused1);
  in.field(h.key);
  found = h.header;
  found.vn = first[0];
  return in.ok();
}

void TraceSection(size_t position) {
  char line[96];
  std::snprintf(line, sizeof line, "\nCellDataFileRead: %15s %8lld = %7llX", "Exp inf",
                static_cast<long long>(position), static_cast<unsigned long long>(position));
  TraceLine(line);
}

// Whether an entry of the code carries a value, and an amount's unit.
bool CodeHasValue(int16_t code) { return code < 0; }
bool CodeHasUnit(int16_t code) { return code < 0 && code >= kExperimentEntryLowestAmount; }

}  // namespace

bool ExperimentInfoWrite(ByteWriter& out, const ExperimentInfo& info, int32_t databaseKey,
                         const ExperimentDatabase& database, CellFileIndex& index, std::string& error) {
  if (info.n > ExperimentInfo::kMaxEntries) {
    error = "the experiment information holds " + std::to_string(info.n) + " entries; at most 25 can be stored";
    return false;
  }
  ByteWriter entries;
  for (int e = 0; e < info.n; ++e) {
    entries.field(info.field[e]);
    entries.field(info.instance[e]);
    entries.field(info.index[e]);
    if (CodeHasValue(info.index[e])) entries.field(info.value[e]);
    if (CodeHasUnit(info.index[e])) entries.field(info.iUnit[e]);
    if (info.index[e] != 0) continue;
    const std::string& text = info.text[e];
    if (text.size() > static_cast<size_t>(kExperimentInfoMaxTextBytes)) {
      error = "the text of experiment information entry " + std::to_string(e + 1) +
              " is longer than 1024 characters and cannot be stored";
      return false;
    }
    unsigned char enciphered[kExperimentInfoMaxTextBytes];
    int length = 0;
    {
      const ExperimentCipherKey key(database);
      length = BlockEncipher(key.text(), reinterpret_cast<const unsigned char*>(text.data()),
                             static_cast<int>(text.size()), enciphered);
    }
    if (length < 0) {
      error = "the text of experiment information entry " + std::to_string(e + 1) + " could not be enciphered";
      return false;
    }
    entries.field(static_cast<uint16_t>(length));
    entries.raw(std::span<const uint8_t>(enciphered, static_cast<size_t>(length)));
  }

  ExperimentInfoHeader header;
  header.headerLength = kExperimentInfoHeaderBytes;
  header.nEntries = info.n;
  header.datalength = static_cast<uint16_t>(entries.offset());
  header.key = databaseKey;
  index.sectionOffset[kHdr] = static_cast<int64_t>(out.offset());
  HeaderPut(out, header);
  index.sectionLength[kHdr] = kExperimentInfoHeaderBytes;
  index.sectionOffset[kData] = static_cast<int64_t>(out.offset());
  index.sectionLength[kData] = static_cast<int64_t>(entries.offset());
  out.raw(entries.bytes());
  return true;
}

int ExperimentInfoRead(ByteReader& in, ExperimentInfoHeader& header, StructureHeader& found, ExperimentInfo& info,
                       const ExperimentDatabase* databaseGiven, CellFileIndex& index, ReadDiagnostics& diagnostics) {
  const size_t start = in.offset();
  TraceSection(start);
  if (!HeaderGet(in, header, found)) return kCellReadIncomplete;
  index.sectionOffset[kHdr] = static_cast<int64_t>(start);
  index.sectionLength[kHdr] = static_cast<int64_t>(in.offset() - start);
  index.sectionOffset[kData] = static_cast<int64_t>(in.offset());
  index.sectionLength[kData] = header.datalength;

  if (!info.fetch || databaseGiven == nullptr) {
    in.pad(header.datalength);
    return in.ok() ? kCellReadOk : kCellReadIncomplete;
  }
  const ExperimentDatabase& database = *databaseGiven;
  const bool otherDatabase = header.key != database.loadedDatabaseKey;
  if (otherDatabase && header.nEntries > database.realFieldCount) {
    info.n = 0;
    if (info.warn) {
      PromptRequest& request = diagnostics.emplace_back();
      request.text = kOtherDatabase;
      request.icon = PromptIcon::Warning;
    }
    in.pad(header.datalength);
    return in.ok() ? kCellReadOk : kCellReadIncomplete;
  }
  if (header.datalength > kExperimentInfoMaxDataBytes) return kCellReadExperimentInfoLength;
  const std::span<const uint8_t> data = in.raw(header.datalength);
  if (!in.ok()) return kCellReadIncomplete;

  ByteReader entries(data);
  int n = 0;
  while (entries.ok() && entries.remaining() > 0) {
    if (n == ExperimentInfo::kMaxEntries) return kCellReadExperimentInfoLength;
    uint8_t field = 0, instance = 0;
    int16_t code = 0;
    double value = 0.0;
    uint8_t unit = 0;
    std::string text;
    entries.field(field);
    entries.field(instance);
    entries.field(code);
    if (CodeHasValue(code)) entries.field(value);
    if (CodeHasUnit(code)) entries.field(unit);
    if (code == 0) {
      const uint16_t length = entries.get<uint16_t>();
      if (length > kExperimentInfoMaxTextBytes || length % 16 != 0) return kCellReadExperimentInfoLength;
      const std::span<const uint8_t> enciphered = entries.raw(length);
      if (!entries.ok()) break;
      // A text enciphered under another database's key cannot be read; it is left out.
      if (otherDatabase) continue;
      unsigned char plain[kExperimentInfoMaxTextBytes];
      int status = 0;
      {
        const ExperimentCipherKey key(database);
        status = BlockDecipher(key.text(), enciphered.data(), length, plain);
      }
      if (status == 0) text = DecipheredText(plain, length);
    }
    if (!entries.ok()) break;
    info.field[n] = field;
    info.instance[n] = instance;
    info.index[n] = code;
    info.value[n] = value;
    info.iUnit[n] = unit;
    info.text[n] = std::move(text);
    ++n;
  }
  if (!entries.ok()) return kCellReadExperimentInfoLength;
  info.n = static_cast<uint8_t>(n);
  return kCellReadOk;
}

void ExperimentInfoSolventValuesCopy(const ExperimentInfo& info, const ExperimentDatabase& database,
                                     CellInfo& cellInfo) {
  cellInfo.viscRatio = 1.0f;
  cellInfo.density = static_cast<float>(kWaterDensity);
  cellInfo.psv = 0.725f;
  const int n = std::min<int>(info.n, ExperimentInfo::kMaxEntries);
  const uint32_t fields = std::min(database.nFields, ExperimentDatabase::kMaxFields);
  for (int e = 0; e < n; ++e) {
    const uint8_t f = info.field[e];
    if (f >= fields) continue;
    const uint8_t type = database.experimentFields[f].type;
    const auto value = static_cast<float>(info.value[e]);
    if (type == kFieldReal) {
      if (f == kStandardFieldTemperature) cellInfo.tempDegC = value;
      if (f == kStandardFieldViscosityRatio) cellInfo.viscRatio = value;
      if (f == kStandardFieldDensity) cellInfo.density = value;
      if (f == kStandardFieldPartialSpecificVolume) cellInfo.psv = value;
    } else if (type == kFieldBool && f == kStandardFieldFlotation) {
      cellInfo.flotation = static_cast<uint8_t>(std::bit_cast<uint64_t>(info.value[e]) & 0xFF);
    }
  }
}

void ExperimentInfoSolventValuesTake(const ExperimentInfo& info, std::span<const int32_t> databaseKinds,
                                     CellInfo& cellInfo) {
  cellInfo.viscRatio = 1.0f;
  cellInfo.density = static_cast<float>(kWaterDensity);
  cellInfo.psv = static_cast<float>(kReferencePartialSpecificVolume);
  cellInfo.developerValues[0] = 1.0f;
  const auto take = [&](int32_t kind, float& slot) {
    const double value = ExperimentInfoFieldValue(info, kind, databaseKinds);
    if (HasValue(value)) slot = static_cast<float>(value);
  };
  take(kFieldKindViscosityRatio, cellInfo.viscRatio);
  take(kFieldKindDensity, cellInfo.density);
  take(kFieldKindPartialSpecificVolume, cellInfo.psv);
}

}  // namespace brunvel
