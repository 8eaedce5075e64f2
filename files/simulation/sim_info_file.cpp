// Reading a simulation's information file.
#include "files/simulation/sim_info_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "core/data/text/blank_trim.h"
#include "core/data/services/regular_file_open.h"

namespace brunvel {

namespace {

// The rest of line after the first of the texts found, or npos.
size_t AfterAny(const std::string& line, std::initializer_list<const char*> texts) {
  for (const char* text : texts) {
    const size_t at = line.find(text);
    if (at != std::string::npos) return at + std::char_traits<char>::length(text);
  }
  return std::string::npos;
}

// Reads one real at p as "%le" would, but in the C locale whatever the
// process locale is: blanks are passed over and a leading "+" is allowed.
// On success p moves past the number.
bool RealScan(const char*& p, double& value) {
  const char* q = p;
  while (*q == ' ' || *q == '\t' || *q == '\r' || *q == '\n' || *q == '\v' || *q == '\f') ++q;
  if (*q == '+' && q[1] != '-' && q[1] != '+') ++q;
  const char* end = q + std::char_traits<char>::length(q);
  double parsed = 0.0;
  const std::from_chars_result result = std::from_chars(q, end, parsed, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) return false;
  // Out of range gives the value "%le" gives: infinity or zero with the sign.
  if (result.ec == std::errc::result_out_of_range) {
    const bool negative = *q == '-';
    const char* e = std::find_if(q, result.ptr, [](char c) { return c == 'e' || c == 'E'; });
    const bool tiny = e != result.ptr && e[1] == '-';
    parsed = tiny ? (negative ? -0.0 : 0.0) : (negative ? -HUGE_VAL : HUGE_VAL);
  }
  value = parsed;
  p = result.ptr;
  return true;
}

double NumberAt(const std::string& text) {
  double value = 0.0;
  const char* p = text.c_str();
  RealScan(p, value);
  return value;
}

}  // namespace

bool IsSimInfoFileName(std::string_view name) {
  constexpr std::string_view kStem = "xliinfo.";
  if (name.size() < kStem.size()) return false;
  return std::equal(kStem.begin(), kStem.end(), name.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

void SimInfoFileRead(const std::string& directory, const std::string& extension, SimInfoRecord& record,
                     std::string& controlFile, std::string& modelName) {
  const double temperature = record.temperatureDegC;
  record = SimInfoRecord{};
  record.fixedPartLength = SimInfoRecord::kBytes;
  record.temperatureDegC = temperature;
  std::ifstream in;
  if (int error = 0; !RegularFileOpen(in, directory + "/XLIinfo." + extension, error)) return;
  std::string line;
  while (std::getline(in, line)) {
    line = std::string(TrailingWhitespaceTrimmed(line));
    if (line.find("Brunvel v") != std::string::npos) {
      int major = 0, minor = 0;
      char mark = 0;
      const int fields = std::sscanf(line.c_str(), "%*s v%d.%d%c", &major, &minor, &mark);
      if (fields == 3 && mark == 'd') {
        record.BrunvelVersion = (major + 1000) * 100 + minor;
      } else if (fields >= 2) {
        record.BrunvelVersion = major * 100 + minor;
      }
    }
    if (const size_t at = line.find(" Simulated "); at != std::string::npos) {
      int radii = 0, output = 0;
      std::sscanf(line.c_str() + at + 11, "%d Output %d", &radii, &output);
      record.nRadii = std::clamp(radii, 0, 10000);
      record.nGrid = std::clamp(output, 0, 10000);
    }
    if (const size_t at = AfterAny(line, {"Simulation using control file"}); at != std::string::npos) {
      controlFile = line.substr(at);
    } else if (const size_t at = AfterAny(line, {"dt adjustment in ClavSim: Fractional conc chg=",
                                                 "dt adjustment in ClavSim: Fractional conc chg = "});
               at != std::string::npos) {
      std::replace(line.begin(), line.end(), 'D', 'E');
      const std::string rest = line.substr(at);
      record.fracConcChg = NumberAt(rest);
      double* later[3] = {&record.fracTot, &record.dtAdj0, &record.dtAdj};
      size_t from = 0;
      for (double* field : later) {
        const size_t equals = rest.find('=', from);
        if (equals == std::string::npos) break;
        *field = NumberAt(rest.substr(equals + 1));
        from = equals + 1;
      }
    } else if (const size_t at = AfterAny(line, {"  Initial concentrations (g/l):"}); at != std::string::npos) {
      const char* p = line.c_str() + at;
      for (int i = 0; i < SimInfoRecord::kMaxComp; ++i) {
        if (!RealScan(p, record.loadConc[i])) break;
      }
    } else if (const size_t at = AfterAny(line, {"Signal noise std dev=", "Signal noise std dev = "});
               at != std::string::npos) {
      record.noiseStdDev = NumberAt(line.substr(at));
    } else if (const size_t at = AfterAny(line, {"Model:"}); at != std::string::npos) {
      const std::string rest = line.substr(at);
      int counts[4] = {};
      const int read = std::sscanf(rest.c_str(), "%d %d %d %d", &counts[0], &counts[1], &counts[2], &counts[3]);
      if (read == 3) counts[3] = counts[1] - counts[0];
      record.nRxns = std::clamp(counts[0], 0, SimInfoRecord::kMaxRxns);
      record.nSpecies = std::clamp(counts[1], 0, SimInfoRecord::kMaxSpecies);
      record.parPerSpecies = std::clamp(counts[2], 0, SimInfoRecord::kMaxParPerSpecies);
      record.nComp = std::clamp(counts[3], 0, SimInfoRecord::kMaxComp);
      if (const size_t q1 = rest.find('"'); q1 != std::string::npos) {
        const size_t q2 = rest.find('"', q1 + 1);
        modelName = rest.substr(q1 + 1, q2 == std::string::npos ? std::string::npos : q2 - q1 - 1);
      }
      // One line per reaction (one ignored line without reactions), then one per parameter row.
      const int reactionLines = std::max(counts[0], 1);
      for (int r = 0; r < reactionLines && std::getline(in, line); ++r) {
        if (counts[0] == 0 || r >= SimInfoRecord::kMaxRxns) continue;
        const char* p = line.c_str();
        (void)(RealScan(p, record.Keq[r]) && RealScan(p, record.kf[r]) && RealScan(p, record.kr[r]));
      }
      for (int row = 0; row < counts[2] && std::getline(in, line); ++row) {
        if (row >= SimInfoRecord::kMaxParPerSpecies) continue;
        const char* p = line.c_str();
        for (int s = 0; s < counts[1]; ++s) {
          double value = 0.0;
          if (!RealScan(p, value)) break;
          if (s < SimInfoRecord::kMaxSpecies) record.molPars[row][s] = value;
        }
        int type = 0, used = 0;
        if (std::sscanf(p, "%d %n", &type, &used) >= 1) {
          record.PTYPE[row] = type >= 1 && type <= 81 ? type : 0;
          p += used;
          char name[7] = {};
          if (std::sscanf(p, "\"%6[^\"]", name) == 1) std::copy(name, name + 7, record.parNames[row]);
        }
      }
    }
  }
  record.maxComp = SimInfoRecord::kMaxComp;
  record.maxSpecies = SimInfoRecord::kMaxSpecies;
  record.maxRxns = SimInfoRecord::kMaxRxns;
  record.maxParPerSpecies = SimInfoRecord::kMaxParPerSpecies;
}

}  // namespace brunvel
