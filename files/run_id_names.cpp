// The names of the Beckman Optima multi-wavelength scan files.
#include "files/run_id_names.h"

#include <cctype>

#include "util/text_helpers.h"

namespace brunvel {

namespace {

// The number made of the digits at `start`, reading at most `width` characters.
int32_t NumberInWindow(const std::string& text, size_t start, size_t width) {
  int32_t value = 0;
  for (size_t i = start; i < text.size() && i < start + width; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) break;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

int32_t RunIdFileNameParse(const std::string& fileName, RunIdFields& fields) {
  fields = RunIdFields{};
  std::string name = fileName;
  StringToLower(name);

  const size_t firstS = name.find("-s");
  if (name.compare(0, 5, "runid") != 0 || (firstS != 8 && firstS != 9)) return 1;
  fields.runNumber = NumberInWindow(name, 5, firstS - 5);
  fields.sNumber = NumberInWindow(name, firstS + 2, 5);

  const size_t c = name.find("-c", firstS + 2);
  if (c == std::string::npos) return 3;
  fields.cell = NumberInWindow(name, c + 2, 2);

  const size_t secondS = name.find("-s", c + 2);
  if (secondS == std::string::npos) return 4;
  fields.scanNumber = NumberInWindow(name, secondS + 2, 5);

  const size_t dot = name.rfind('.');
  fields.extensionStart = dot == std::string::npos ? 0 : static_cast<int32_t>(dot + 1);
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);

  size_t searchFrom = 2;
  if (extension.compare(0, 2, "ip") == 0) {
    fields.wavelength = fields.rMark = -1;
    if (name.find("-w", secondS + 2) != std::string::npos) return 9;
    if (name.find("-r_") != std::string::npos) return 10;
  } else {
    const size_t w = name.find("-w", secondS + 2);
    if (w == std::string::npos) return 5;
    fields.wavelength = NumberInWindow(name, w + 2, 5);
    const size_t r = name.find("-r_", w + 2);
    fields.rMark = r == std::string::npos ? 0 : 1;
    if (r != std::string::npos) searchFrom = r + 3;
  }

  const size_t n = name.find("-n", searchFrom);
  if (n == std::string::npos) return 7;
  fields.nNumber = NumberInWindow(name, n + 2, 4);
  fields.complete = -99;
  return 0;
}

}  // namespace brunvel
