// Reading one binary multi-wavelength scan file into a run.
//
// Radii of point i: format 1 (radius0 x 10 + i x step) x 0.0001 cm; formats 2
// and 4 radius0 / 1000 + i (radius1 - radius0) / ((nRadii - 1) 1000) cm. The
// counts of a header are checked (1-10,000 radii, 1-2,500 wavelengths) and
// the file must hold every value its header announces, before anything of it
// enters the run.
#include "files/binary_scan_files.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "core/data/services/prompt_services.h"
#include "core/data/services/regular_file_open.h"
#include "files/byte_codec.h"
#include "files/file_exception_text.h"

namespace brunvel {

namespace {

constexpr int kMaxRadii = CellScanData2::kMaxPoints;
constexpr int kMaxWavelengths = 2500;

// A number at an absolute offset of a block whose length was checked before
// the number is taken; the reader is big-endian, as the detectors write.
template <class T>
T At(const ByteReader& block, size_t at) {
  ByteReader in = block;
  in.seek(at);
  return in.get<T>();
}

enum class ValueKind { U16, I16, I32, F32 };

size_t ValueBytes(ValueKind kind) { return kind == ValueKind::U16 || kind == ValueKind::I16 ? 2 : 4; }

// What a header says, in the run's units.
struct Header {
  size_t length = 0;  // bytes of the header
  CentrifugeParams params;
  uint16_t radiusFirst = 0, radiusStep = 0, radiusLast = 0;
  int nRadii = 0;
  int nLambda = 0;
  uint16_t radius0 = 0, radius1 = 0, step = 0;
  uint8_t cell = 0;
  uint8_t channel = 0;
  int16_t temperatureTenths = 0;
  ValueKind values = ValueKind::I32;
  bool darks = false;          // dark values follow the wavelengths
  bool subtractDarks = false;  // and are still in the data
  int wavelengthScale = 1;     // to 0.1 nm
};

Header HeaderRead(const ByteReader& in, uint8_t format) {
  Header h;
  CentrifugeParams& p = h.params;
  if (format == 1) {
    h.length = 26;
    h.cell = At<uint8_t>(in, 0);
    h.channel = At<uint8_t>(in, 1);
    p.scanNum = At<int16_t>(in, 2);
    p.speedRpmNominal = At<uint16_t>(in, 4);
    p.speedRpm = At<uint16_t>(in, 6);
    h.temperatureTenths = At<int16_t>(in, 8);
    p.w2t = At<float>(in, 10);
    p.elapsedSec = static_cast<int32_t>(At<uint32_t>(in, 14));
    h.nRadii = At<uint16_t>(in, 18);
    h.radius0 = At<uint16_t>(in, 20);
    h.step = At<uint16_t>(in, 22);
    h.nLambda = At<uint16_t>(in, 24);
    h.values = ValueKind::U16;
    h.wavelengthScale = 10;
    h.radiusFirst = h.radius0;
    h.radiusStep = h.step;
    h.radiusLast = 0;
  } else if (format == 2) {
    h.length = 100;
    h.cell = At<uint8_t>(in, 12);
    h.channel = At<uint8_t>(in, 13);
    p.scanNum = At<int16_t>(in, 14);
    p.speedRpm = p.speedRpmNominal = At<uint16_t>(in, 80);
    h.temperatureTenths = At<int16_t>(in, 82);
    p.w2t = static_cast<float>(At<uint32_t>(in, 84) * 10000.0);
    p.elapsedSec = static_cast<int32_t>(At<uint32_t>(in, 88));
    h.nRadii = At<uint16_t>(in, 92);
    h.radius0 = At<uint16_t>(in, 94);
    h.radius1 = At<uint16_t>(in, 96);
    h.nLambda = At<uint16_t>(in, 98);
    h.values = ValueKind::I32;
    h.radiusFirst = h.radius0;
    h.radiusStep =
        h.nRadii > 1
            ? static_cast<uint16_t>(std::lround((static_cast<double>(h.radius1) - h.radius0) * 10.0 / (h.nRadii - 1)))
            : 0;
    h.radiusLast = h.radius1;
  } else {
    h.length = CellScanData2::kMwlHeaderBytes;
    const uint8_t valueLength = At<uint8_t>(in, 6);
    const uint8_t valueType = At<uint8_t>(in, 7);
    if (valueLength == 4) {
      h.values = valueType == 3 ? ValueKind::F32 : ValueKind::I32;
    } else {
      h.values = valueType == 2 ? ValueKind::I16 : ValueKind::U16;
    }
    h.darks = true;
    h.subtractDarks = At<uint8_t>(in, 8) == 0;
    h.cell = At<uint8_t>(in, 25);
    h.channel = At<uint8_t>(in, 26);
    p.scanNum = At<int16_t>(in, 27);
    p.speedRpm = At<uint16_t>(in, 93);
    p.speedRpmNominal = At<uint16_t>(in, 95);
    h.temperatureTenths = At<int16_t>(in, 97);
    p.w2t = static_cast<float>(At<uint32_t>(in, 99) * 10000.0);
    p.elapsedSec = static_cast<int32_t>(At<uint32_t>(in, 103));
    h.nRadii = At<uint16_t>(in, 107);
    h.radius0 = At<uint16_t>(in, 109);
    h.radius1 = At<uint16_t>(in, 111);
    h.nLambda = At<uint16_t>(in, 113);
    h.radiusFirst = h.radius0;
    h.radiusStep = 0;
    h.radiusLast = h.radius1;
  }
  p.tempDegC = static_cast<float>(h.temperatureTenths * 0.1);
  p.waveLengthNum = static_cast<int16_t>(h.nLambda);
  return h;
}

// The 115-byte v1.2 header as the header viewer shows it: magic, version and
// the text fields as stored, the multi-byte numbers from `duration` on in host order.
void MwlHeaderKeep(const std::vector<uint8_t>& bytes, std::array<uint8_t, CellScanData2::kMwlHeaderBytes>& header) {
  std::memcpy(header.data(), bytes.data(), header.size());
  const ByteReader in(bytes, ByteOrder::Big);
  auto put16 = [&](size_t at) {
    const uint16_t v = At<uint16_t>(in, at);
    std::memcpy(header.data() + at, &v, 2);
  };
  auto put32 = [&](size_t at) {
    const uint32_t v = At<uint32_t>(in, at);
    std::memcpy(header.data() + at, &v, 4);
  };
  for (size_t at : {21, 23, 27, 93, 95, 97, 107, 109, 111, 113}) put16(at);
  for (size_t at : {99, 103}) put32(at);
}

// One value of a wavelength, as the run holds it.
struct Value {
  int64_t count = 0;  // integer data
  float real = 0.0f;  // float data
};

// Fills the zeros of v[0 .. last]: those before the first non-zero value take
// that value, every inner run of g zeros between a and b becomes
// a + m (b - a) / (g + 1), rounded half away from zero for integer data.
void ZerosFill(std::vector<Value>& v, int first, int last, bool integer) {
  for (int i = 0; i < first; ++i) v[i] = v[first];
  int i = first + 1;
  while (i <= last) {
    if (integer ? v[i].count != 0 : v[i].real != 0.0f) {
      ++i;
      continue;
    }
    int end = i;
    while (integer ? v[end].count == 0 : v[end].real == 0.0f) ++end;  // v[last] is not zero
    const int g = end - i;
    const Value a = v[i - 1], b = v[end];
    for (int m = 1; m <= g; ++m) {
      if (integer) {
        v[i + m - 1].count =
            a.count + std::llround(static_cast<double>(m) * static_cast<double>(b.count - a.count) / (g + 1));
      } else {
        v[i + m - 1].real = a.real + static_cast<float>(m) * (b.real - a.real) / static_cast<float>(g + 1);
      }
    }
    i = end + 1;
  }
}

std::string Directory(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string Name(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads up to n more bytes into out; false on a read error. The buffer grows
// a piece at a time by what was read, so a damaged count in a header never
// makes room for more than the file holds.
bool BytesRead(std::FILE* file, size_t n, std::vector<uint8_t>& out) {
  constexpr size_t kPiece = 64 * 1024;
  while (n > 0) {
    const size_t start = out.size();
    const size_t want = std::min(n, kPiece);
    out.resize(start + want);
    const size_t got = std::fread(out.data() + start, 1, want, file);
    out.resize(start + got);
    if (got < want) break;
    n -= got;
  }
  return !std::ferror(file);
}

struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int32_t DataFileOpenChecked(const std::string& path, const std::string& directory, const std::string& name,
                            std::FILE*& file) {
  int error = 0;
  file = RegularFileStream(path, "rb", error);
  if (file != nullptr) return 0;
  if (error == ENOENT) {
    CoreMessageShow(PromptIcon::Error,
                    directory.empty() ? "The cell data file " + name + " was not found"
                                      : "The cell data file " + name + " was not found\nin directory " + directory);
    return kMwlScanFileNotFound;
  }
  CoreMessageShow(PromptIcon::Error, fmt::format("Error \"{}\" occurred while searching for the cell data file {}\n",
                                                 FileExceptionCauseText(FileExceptionCauseFromErrno(error)), name));
  return kMwlScanFileOpenFailed;
}

int32_t MwlScanFileRead(CellScanData2& run, const std::string& path) {
  const std::string name = Name(path);
  std::FILE* opened = nullptr;
  if (const int32_t code = DataFileOpenChecked(path, Directory(path), name, opened); code != 0) return code;
  const std::unique_ptr<std::FILE, FileClose> file(opened);

  auto bad = [&](const std::string& why) {
    CoreMessageShow(PromptIcon::Error, "The multi-wavelength scan file " + name + " cannot be read:\n" + why);
    return kMwlScanFileBad;
  };
  auto readFailed = [&]() {
    CoreMessageShow(PromptIcon::Error, "Error \"" + FileExceptionCauseText(FileExceptionCauseFromErrno(errno)) +
                                           "\" occurred while reading the multi-wavelength scan file " + name + "\n");
    return kMwlScanFileOpenFailed;
  };

  std::vector<uint8_t> bytes;
  uint8_t format = run.mwlFormat;
  if (format != 1 && format != 2 && format != 4) return bad("the run is not of a binary multi-wavelength format");
  if (!BytesRead(file.get(), format == 1 ? 26 : CellScanData2::kMwlHeaderBytes, bytes)) return readFailed();
  const bool version12 = bytes.size() >= 6 && bytes[4] == 1 && bytes[5] == 2;
  if (format == 2 && version12) format = 4;
  const size_t headerLength = format == 1 ? 26 : format == 2 ? 100 : CellScanData2::kMwlHeaderBytes;
  if (bytes.size() < headerLength) return bad("the file is shorter than its header");

  const Header h = HeaderRead(ByteReader(bytes, ByteOrder::Big), format);
  if (h.nRadii < 1 || h.nRadii > kMaxRadii) {
    return bad("it gives " + std::to_string(h.nRadii) + " radii (1 to 10000 are possible)");
  }
  if (h.nLambda < 1 || h.nLambda > kMaxWavelengths) {
    return bad("it gives " + std::to_string(h.nLambda) + " wavelengths (1 to 2500 are possible)");
  }
  const size_t valueBytes = ValueBytes(h.values);
  const size_t wavelengthsAt = headerLength;
  const size_t darksAt = wavelengthsAt + 2 * static_cast<size_t>(h.nLambda);
  const size_t dataAt = darksAt + (h.darks ? valueBytes * h.nLambda : 0);
  const size_t total = dataAt + valueBytes * h.nLambda * h.nRadii;
  // The rest of the file; what was read for the header may already hold a
  // small MW file whole, as its header is shorter than that read.
  if (bytes.size() < total && !BytesRead(file.get(), total - bytes.size(), bytes)) return readFailed();
  if (bytes.size() < total) {
    return bad("the file holds " + std::to_string(bytes.size()) + " bytes where its header announces " +
               std::to_string(total));
  }

  // The file is whole: from here on it goes into the run.
  const ByteReader in(bytes, ByteOrder::Big);
  if (format != run.mwlFormat) run.MwlFormatSet(format);
  ScanRecord& scan = run.ScanAppend();
  const int s = run.ScanCount() - 1;
  scan.params = h.params;
  scan.radiusFirst = h.radiusFirst;
  scan.radiusStep = h.radiusStep;
  scan.radiusLast = h.radiusLast;
  CellInfo& info = run.cellInfo;
  info.cellNum = static_cast<int8_t>(h.cell);
  info.channel = static_cast<char>(h.channel);
  info.scan0Number = std::min(info.scan0Number, h.params.scanNum);
  info.tempDegC = static_cast<float>(h.temperatureTenths / 10.0);
  const bool integer = h.values != ValueKind::F32;
  if (integer) {
    run.fileIndex.fileFormatFlags |= kIndexRawSignalInteger;
  } else {
    run.fileIndex.fileFormatFlags &= ~kIndexRawSignalInteger;
  }
  if (format == 4) MwlHeaderKeep(bytes, run.mwlHeader);

  std::vector<int> columns(h.nLambda);
  for (int w = 0; w < h.nLambda; ++w) {
    const uint32_t tenths = uint32_t{At<uint16_t>(in, wavelengthsAt + 2 * static_cast<size_t>(w))} * h.wavelengthScale;
    columns[w] = run.WavelengthColumnGetOrAdd(static_cast<uint16_t>(tenths));
  }

  auto valueAt = [&](size_t at) {
    Value v;
    switch (h.values) {
      case ValueKind::U16:
        v.count = At<uint16_t>(in, at);
        break;
      case ValueKind::I16:
        v.count = At<int16_t>(in, at);
        break;
      case ValueKind::I32:
        v.count = At<int32_t>(in, at);
        break;
      case ValueKind::F32:
        v.real = At<float>(in, at);
        break;
    }
    return v;
  };
  std::vector<Value> darks;
  if (h.darks) {
    scan.wavelengthValuesReal.clear();
    scan.wavelengthValuesInt.clear();
    scan.wavelengthValuesShort.clear();
    for (int w = 0; w < h.nLambda; ++w) {
      const Value dark = valueAt(darksAt + valueBytes * w);
      darks.push_back(dark);
      if (h.values == ValueKind::F32) {
        scan.wavelengthValuesReal.push_back(dark.real);
      } else if (h.values == ValueKind::I32) {
        scan.wavelengthValuesInt.push_back(static_cast<int32_t>(dark.count));
      } else {
        scan.wavelengthValuesShort.push_back(static_cast<uint16_t>(dark.count));
      }
    }
  }

  std::vector<float> radii;
  if (format == 1) {
    for (int i = 0; i < h.nRadii; ++i)
      radii.push_back(static_cast<float>((h.radius0 * 10.0 + static_cast<double>(i) * h.step) * 0.0001));
  } else {
    RadiiCompute(h.nRadii, h.radius0, h.radius1, 0, radii);
  }

  std::vector<Value> values(h.nRadii);
  std::vector<ScanPoint> points(h.nRadii);
  for (int i = 0; i < h.nRadii; ++i) points[i].radius = radii[i];
  for (int w = 0; w < h.nLambda; ++w) {
    const size_t at = dataAt + valueBytes * h.nRadii * w;
    int first = -1, last = -1, yMin = 0, yMax = 0;
    for (int i = 0; i < h.nRadii; ++i) {
      values[i] = valueAt(at + valueBytes * i);
      const bool zero = integer ? values[i].count == 0 : values[i].real == 0.0f;
      if (!zero) {
        if (first < 0) first = i;
        last = i;
      }
      const bool smaller = integer ? static_cast<uint32_t>(values[i].count) < static_cast<uint32_t>(values[yMin].count)
                                   : values[i].real < values[yMin].real;
      const bool larger = integer ? static_cast<uint32_t>(values[i].count) > static_cast<uint32_t>(values[yMax].count)
                                  : values[i].real > values[yMax].real;
      if (smaller) yMin = i;
      if (larger) yMax = i;
    }
    const int kept = last + 1;  // 0 when every value is zero
    if (kept > 0) ZerosFill(values, first, last, integer);
    const bool subtract = h.subtractDarks && !darks.empty();
    for (int i = 0; i < kept; ++i) {
      if (integer) {
        const int64_t count = values[i].count - (subtract ? darks[w].count : 0);
        points[i].SignalCountSet(static_cast<int32_t>(count));
      } else {
        points[i].signal = values[i].real - (subtract ? darks[w].real : 0.0f);
      }
    }
    scan.ColumnAdd(columns[w], points, kept, {0, 0.0f});
    if (kept > scan.params.nPoints) scan.params.nPoints = static_cast<int16_t>(kept);
    scan.params.iYMin = static_cast<int16_t>(yMin);
    scan.params.iYMax = static_cast<int16_t>(yMax);
  }

  scan.params.waveLengthNm = run.wavelengthColumns.empty() ? 0.0f : run.wavelengthColumns.begin()->first / 10.0f;
  scan.params.waveLengthNum = static_cast<int16_t>(h.nLambda);
  scan.scanIndex = s;
  info.numScansTaken = static_cast<int16_t>(run.ScanCount());
  return kMwlScanFileRead;
}

}  // namespace brunvel
