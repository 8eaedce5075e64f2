// The simulation-information section: current form written and read, the
// older forms read and converted into the record.
#include "files/simulation_info_section.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <fmt/printf.h>

#include "files/cell_data_file_format.h"
#include "platform/trace.h"

namespace brunvel {

namespace {

using Rec = SimInfoRecord;

// One field list drives the image in both directions.
template <class IO, class R>
void ImageFields(IO& io, R& r) {
  io.field(r.fixedPartLength);
  io.field(r.nRadii);
  io.field(r.fracConcChg);
  io.field(r.fracTot);
  io.field(r.dtAdj0);
  io.field(r.dtAdj);
  io.field(r.loadConc);
  io.field(r.noiseStdDev);
  io.field(r.nRxns);
  io.field(r.nSpecies);
  io.field(r.parPerSpecies);
  io.field(r.nGrid);
  io.field(r.Keq);
  io.field(r.kf);
  io.field(r.kr);
  io.field(r.molPars);
  io.field(r.BrunvelVersion);
  io.field(r.PTYPE);
  io.field(r.nComp);
  io.field(r.parNames);
  io.field(r.temperatureDegC);
  io.field(r.maxComp);
  io.field(r.maxSpecies);
  io.field(r.maxRxns);
  io.field(r.maxParPerSpecies);
  io.field(r.signalLimitLo);
  io.field(r.signalLimitHi);
  io.field(r.scanFormat);
  io.field(r.dataLength);
  io.field(r.dataType);
  io.field(r.zero);
  io.field(r.referenceIntensity);
  io.field(r.reserved);
}

// Reads one value into dest only when it lies within the reader's bytes.
template <class T>
bool Next(ByteReader& in, T& dest) {
  T value{};
  in.field(value);
  if (!in.ok()) return false;
  dest = value;
  return true;
}

// Moves the reader on by count values of size bytes (false past the end).
bool Skip(ByteReader& in, uint64_t count, uint64_t size) {
  const uint64_t bytes = count * size;
  if (bytes > in.remaining()) {
    in.fail();
    return false;
  }
  in.pad(static_cast<size_t>(bytes));
  return true;
}

// The species that are no reaction products, within the component capacity;
// the counts come from the file, so their difference may not fit an int.
int32_t ComponentsFromSpecies(const Rec& r) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{r.nSpecies} - r.nRxns, 0, Rec::kMaxComp));
}

// nComp of a converted record: when the form gave none, the species that are
// no reaction products; kept within the component capacity either way.
void ComponentCountComplete(Rec& r) {
  if (r.nComp == 0) r.nComp = ComponentsFromSpecies(r);
  r.nComp = std::clamp(r.nComp, 0, Rec::kMaxComp);
}

// The early form (format versions 1 to 7): 624 bytes with room for 4
// components, 6 reactions and 7 species of 7 parameters.
void EarlyFormMap(std::span<const uint8_t> bytes, Rec& r) {
  ByteReader in(bytes);
  in.field(r.fracConcChg);
  in.field(r.fracTot);
  in.field(r.dtAdj0);
  in.field(r.dtAdj);
  for (int k = 0; k < 4; ++k) in.field(r.loadConc[k]);
  in.field(r.noiseStdDev);
  in.field(r.nRxns);
  in.field(r.nSpecies);
  in.field(r.parPerSpecies);
  in.pad(4);
  for (double* array : {r.Keq, r.kf, r.kr})
    for (int k = 0; k < 6; ++k) in.field(array[k]);
  for (int p = 0; p < 7; ++p)
    for (int s = 0; s < 7; ++s) in.field(r.molPars[p][s]);
  r.fixedPartLength = Rec::kBytes;
  r.BrunvelVersion = 0;
}

// The current form: a 296-byte fixed part, then the arrays dimensioned by the
// counts. False when the counts exceed the record or the bytes.
bool SimInfoUnpack(std::span<const uint8_t> bytes, Rec& r) {
  r = Rec{};
  ByteReader in(bytes);
  auto word = [&in](size_t at) {
    in.seek(at);
    return in.get<int32_t>();
  };
  auto real = [&in](size_t at) {
    in.seek(at);
    return in.get<double>();
  };
  r.fixedPartLength = word(0);
  r.nSpecies = word(16);
  r.nRxns = word(20);
  r.nComp = word(24);
  r.parPerSpecies = word(28);
  r.nRadii = word(32);
  r.nGrid = word(36);
  r.maxSpecies = static_cast<int16_t>(word(48));
  r.maxRxns = static_cast<int16_t>(word(52));
  r.maxComp = static_cast<int16_t>(word(56));
  r.maxParPerSpecies = static_cast<int16_t>(word(60));
  r.BrunvelVersion = word(80);
  r.fracConcChg = real(88);
  r.fracTot = real(96);
  r.dtAdj0 = real(104);
  r.dtAdj = real(112);
  r.noiseStdDev = real(120);
  r.temperatureDegC = real(128);
  if (!in.ok() || !SimInfoCountsFit(r) || SimInfoStoredLength(r) > static_cast<int64_t>(bytes.size())) return false;
  in.seek(kSimInfoFixedPartBytes);
  for (double* array : {r.Keq, r.kf, r.kr})
    for (int k = 0; k < r.nRxns; ++k) in.field(array[k]);
  for (int p = 0; p < r.parPerSpecies; ++p)
    for (int s = 0; s < r.nSpecies; ++s) in.field(r.molPars[p][s]);
  for (int k = 0; k < r.nComp; ++k) in.field(r.loadConc[k]);
  for (int p = 0; p < r.parPerSpecies; ++p) in.field(r.PTYPE[p]);
  for (int p = 0; p < r.parPerSpecies; ++p) in.field(r.parNames[p]);
  return in.ok();
}

// The legacy form of the bytes (length L = bytes.size()), laid out by K
// components, R reactions, S species and P parameters. The conversion ends at
// the first value that does not lie before byte L; later fields keep their values.
void SimInfoLegacyConvert(std::span<const uint8_t> bytes, uint64_t K, uint64_t R, uint64_t S, uint64_t P, Rec& r,
                          ReadDiagnostics& diagnostics) {
  ByteReader in(bytes);
  r.fixedPartLength = Rec::kBytes;
  bool discardedNonzero = false;
  const uint64_t dropped = R > Rec::kMaxRxns ? R - Rec::kMaxRxns : 0;
  auto convert = [&]() {
    in.seek(8);
    if (!Next(in, r.fracConcChg) || !Next(in, r.fracTot) || !Next(in, r.dtAdj0) || !Next(in, r.dtAdj)) return;
    const uint64_t keptComp = std::min<uint64_t>(K, Rec::kMaxComp);
    std::fill(r.loadConc + keptComp, r.loadConc + Rec::kMaxComp, 0.0);
    for (uint64_t k = 0; k < keptComp; ++k)
      if (!Next(in, r.loadConc[k])) return;
    if (!Skip(in, K - keptComp, 8)) return;
    if (!Next(in, r.noiseStdDev) || !Next(in, r.nRxns) || !Next(in, r.nSpecies) || !Next(in, r.parPerSpecies)) return;
    r.nComp = ComponentsFromSpecies(r);
    if (!Skip(in, 1, 4)) return;
    const uint64_t keptRxns = std::min<uint64_t>(R, Rec::kMaxRxns);
    for (double* array : {r.Keq, r.kf, r.kr}) {
      std::fill(array + keptRxns, array + Rec::kMaxRxns, 0.0);
      for (uint64_t k = 0; k < keptRxns; ++k)
        if (!Next(in, array[k])) return;
      if (dropped > 0) {
        double first = 0.0;
        if (!Next(in, first)) return;
        discardedNonzero = discardedNonzero || first != 0.0;
        if (!Skip(in, dropped - 1, 8)) return;
      }
    }
    for (uint64_t p = 0; p < P; ++p) {
      if (p >= static_cast<uint64_t>(Rec::kMaxParPerSpecies)) {
        if (!Skip(in, S * (P - p), 8)) return;
        break;
      }
      const uint64_t keptSpecies = std::min<uint64_t>(S, Rec::kMaxSpecies);
      for (uint64_t s = 0; s < keptSpecies; ++s)
        if (!Next(in, r.molPars[p][s])) return;
      if (!Skip(in, S - keptSpecies, 8)) return;
    }
    if (!Next(in, r.BrunvelVersion)) return;
    const uint64_t keptPars = std::min<uint64_t>(P, Rec::kMaxParPerSpecies);
    for (uint64_t p = 0; p < keptPars; ++p)
      if (!Next(in, r.PTYPE[p])) return;
    if (!Skip(in, P - keptPars, 4) || !Next(in, r.nComp)) return;
    char* names = &r.parNames[0][0];
    const uint64_t nameBytes = P * Rec::kParNameBytes;
    for (uint64_t k = 0; k < nameBytes; ++k) {
      char c = 0;
      if (!Next(in, c)) return;
      if (k < sizeof r.parNames) names[k] = c;
    }
    if (!Next(in, r.temperatureDegC)) return;
    // The bytes after the temperature in an image of the record's own layout.
    std::fill(std::begin(r.reserved), std::end(r.reserved), uint8_t{0});
  };
  convert();
  if (discardedNonzero) {
    PromptRequest& request = diagnostics.emplace_back();
    request.text = fmt::sprintf("Warning: In simulation info, 1-%d kinetic constants were discarded.", dropped);
    request.icon = PromptIcon::Warning;
  }
}

// The first index k from n to 99 at which the kinetic array that starts 16
// bytes after word i holds a nonzero value, 100 when none does (values beyond
// the image count as zero), n itself when n exceeds 99.
uint64_t KineticArrayLengthGuess(std::span<const uint8_t> bytes, uint32_t n, size_t i) {
  if (n > 99) return n;
  ByteReader in(bytes);
  for (uint64_t k = n; k <= 99; ++k) {
    in.seek(4 * i + 16 + 8 * k);
    if (in.get<double>() != 0.0 && in.ok()) return k;
    if (!in.ok()) break;
  }
  return 100;
}

// A record image whose counts failed validation: find where a legacy layout
// would have put plausible counts and convert the image by that layout. The
// search starts at word 12, the first place the legacy layout allows.
void SimInfoRepair(std::span<const uint8_t> copy, uint64_t P, Rec& r, ReadDiagnostics& diagnostics) {
  const size_t words = copy.size() / 4;
  ByteReader in(copy);
  auto word = [&in](size_t w) {
    in.seek(4 * w);
    return in.get<uint32_t>();
  };
  for (size_t i = 12; i + 2 < words; ++i) {
    const uint32_t rxns = word(i), species = word(i + 1), pars = word(i + 2);
    if (rxns <= 99 && species <= 100 && pars >= 3 && pars <= 8) {
      const uint64_t K = (i - 12) / 2;
      const uint64_t R = KineticArrayLengthGuess(copy, rxns, i);
      SimInfoLegacyConvert(copy, K, R, R + 1, P, r, diagnostics);
      return;
    }
  }
  r = Rec{};
}

void TraceSection(size_t position) {
  char line[96];
  std::snprintf(line, sizeof line, "\nCellDataFileRead: %15s %8lld = %7llX", "simInf", static_cast<long long>(position),
                static_cast<unsigned long long>(position));
  TraceLine(line);
}

// The text from at up to its zero byte (or the end), and the position after that byte.
std::string TextAt(std::span<const uint8_t> bytes, size_t& at) {
  const size_t start = std::min(at, bytes.size());
  size_t end = start;
  while (end < bytes.size() && bytes[end] != 0) ++end;
  at = end + 1;
  return std::string(bytes.begin() + start, bytes.begin() + end);
}

size_t TextLength(const std::string& text) { return std::strlen(text.c_str()); }

}  // namespace

std::vector<uint8_t> SimInfoRecordImage(const SimInfoRecord& record) {
  ByteWriter out;
  ImageFields(out, record);
  return out.take();
}

bool SimInfoRecordFromImage(std::span<const uint8_t> image, SimInfoRecord& record) {
  ByteReader in(image.first(std::min<size_t>(image.size(), SimInfoRecord::kBytes)));
  ImageFields(in, record);
  return in.ok();
}

bool SimInfoCountsFit(const SimInfoRecord& r) {
  return r.nRxns >= 0 && r.nRxns <= Rec::kMaxRxns && r.nSpecies >= 0 && r.nSpecies <= Rec::kMaxSpecies &&
         r.parPerSpecies >= 0 && r.parPerSpecies <= Rec::kMaxParPerSpecies && r.nComp >= 0 && r.nComp <= Rec::kMaxComp;
}

int32_t SimInfoStoredLength(const SimInfoRecord& r) {
  return kSimInfoFixedPartBytes + 24 * r.nRxns + 8 * r.nComp + r.parPerSpecies * (8 * r.nSpecies + 11);
}

int32_t SimInfoSectionLength(const SimInfoRecord& record, const std::string& controlFilePath,
                             const std::string& modelName) {
  if (!SimInfoCountsFit(record)) return -1;
  const size_t total = SimInfoStoredLength(record) + TextLength(controlFilePath) + TextLength(modelName) + 2;
  return total <= kSimInfoMaxSectionBytes ? static_cast<int32_t>(total) : -1;
}

bool SimInfoWrite(ByteWriter& out, const SimInfoRecord& r, const std::string& controlFilePath,
                  const std::string& modelName) {
  if (SimInfoSectionLength(r, controlFilePath, modelName) < 0) return false;
  const int32_t fixed[22] = {SimInfoStoredLength(r),
                             static_cast<int32_t>(kSimInfoMagic),
                             kSimInfoFormVersion,
                             0,
                             r.nSpecies,
                             r.nRxns,
                             r.nComp,
                             r.parPerSpecies,
                             r.nRadii,
                             r.nGrid,
                             6,
                             0,
                             r.maxSpecies,
                             r.maxRxns,
                             r.maxComp,
                             r.maxParPerSpecies,
                             10000,
                             10000,
                             6,
                             0,
                             r.BrunvelVersion,
                             0};
  out.field(fixed);
  for (double value : {r.fracConcChg, r.fracTot, r.dtAdj0, r.dtAdj, r.noiseStdDev, r.temperatureDegC}) out.field(value);
  out.pad(160);
  for (const double* array : {r.Keq, r.kf, r.kr})
    for (int k = 0; k < r.nRxns; ++k) out.field(array[k]);
  for (int p = 0; p < r.parPerSpecies; ++p)
    for (int s = 0; s < r.nSpecies; ++s) out.field(r.molPars[p][s]);
  for (int k = 0; k < r.nComp; ++k) out.field(r.loadConc[k]);
  for (int p = 0; p < r.parPerSpecies; ++p) out.field(r.PTYPE[p]);
  for (int p = 0; p < r.parPerSpecies; ++p) out.field(r.parNames[p]);
  for (const std::string* text : {&controlFilePath, &modelName}) {
    out.raw(std::span(reinterpret_cast<const uint8_t*>(text->c_str()), TextLength(*text)));
    out.pad(1);
  }
  return true;
}

int SimInfoRead(ByteReader& in, int32_t fileFormatVersion, SimInfoRecord* record, const CellEnvironment& environment,
                std::string* controlFilePath, std::string* modelName, const CellInfo& cellInfo,
                ReadDiagnostics& diagnostics) {
  if (cellInfo.simInfoLength == 0) {
    if (record != nullptr) *record = SimInfoRecord{};
    return kCellReadOk;
  }
  if (cellInfo.simInfoLength < 0) return kCellReadCorrupt;
  const size_t position = in.offset();
  const std::span<const uint8_t> section = in.raw(static_cast<size_t>(cellInfo.simInfoLength));
  if (!in.ok()) return kCellReadIncomplete;

  // The length of the form before the texts, bounded by the section.
  size_t formLength = kSimInfoEarlyFormBytes;
  if (fileFormatVersion >= 8) {
    ByteReader head(section);
    const int32_t stored = head.get<int32_t>();
    if (!head.ok() || stored < 4) return kCellReadCorrupt;
    formLength = static_cast<size_t>(stored);
  }
  if (formLength > section.size()) return kCellReadCorrupt;
  if (record == nullptr) return kCellReadOk;

  TraceSection(position);
  SimInfoRecord r;
  r.temperatureDegC = 20.0;
  const std::span<const uint8_t> form = section.first(formLength);
  if (fileFormatVersion < 8) {
    EarlyFormMap(form, r);
  } else {
    ByteReader head(form);
    head.pad(4);
    const uint32_t magic = head.get<uint32_t>();
    const int32_t formVersion = head.get<int32_t>();
    if (head.ok() && magic == kSimInfoMagic && formVersion == kSimInfoFormVersion) {
      if (!SimInfoUnpack(form, r)) return kCellReadCorrupt;
    } else {
      if (formLength == static_cast<size_t>(SimInfoRecord::kBytes)) {
        SimInfoRecordFromImage(form, r);
        const auto inRange = [](int32_t value, uint32_t low, uint32_t high) {
          return static_cast<uint32_t>(value) >= low && static_cast<uint32_t>(value) <= high;
        };
        const bool stands = inRange(r.nComp, 1, Rec::kMaxComp) && inRange(r.nRxns, 0, Rec::kMaxRxns) &&
                            inRange(r.nSpecies, 1, Rec::kMaxSpecies) &&
                            inRange(r.parPerSpecies, 3, Rec::kMaxParPerSpecies);
        if (!stands) SimInfoRepair(form, environment.maxParPerSpecies, r, diagnostics);
      } else {
        SimInfoLegacyConvert(form, environment.maxComp, environment.maxRxns, environment.maxSpecies,
                             environment.maxParPerSpecies, r, diagnostics);
        r.fixedPartLength = SimInfoRecord::kBytes;
      }
      ComponentCountComplete(r);
    }
  }
  if (!SimInfoCountsFit(r)) return kCellReadCorrupt;

  *record = r;
  size_t at = formLength;
  const std::string first = TextAt(section, at);
  const std::string second = TextAt(section, at);
  if (controlFilePath != nullptr) *controlFilePath = first;
  if (modelName != nullptr) *modelName = second;
  return kCellReadOk;
}

}  // namespace brunvel
