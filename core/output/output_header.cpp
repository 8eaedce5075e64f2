// The header is rebuilt by every call and stays valid for every output file
// written after it.
#include "core/output/output_header.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/data/services/log_services.h"
#include "core/data/text/core_texts.h"

using namespace OUTPUTHEADERDATA;

void OUTPUTHEADER(std::string_view path, std::string_view kind) {
  char title[50];
  std::fill(std::begin(title), std::end(title), ' ');
  if (const auto& fill = brunvel::logServices().programTitleForCore) fill(title, static_cast<int>(sizeof title));
  HEADERTITLE = std::string_view(title, sizeof title);

  char computer[40];
  CORETEXTS::COMPUTERNAME_GET(computer);
  HEADERCOMPUTER = std::string_view(computer, 32);
  HEADERDATETIME = CORETEXTS::DATETIME_TEXT().trimmed();
  HEADERKIND = brunvel::FixedText<20>(kind).trimmed();

  const std::string text = brunvel::FixedText<260>(CORETEXTS::FILEINFO_TEXT(path).view()).str();
  const size_t p = text.find_last_of("/\\");
  if (p == std::string::npos) {
    HEADERDIRECTORY.clear();
    HEADERFILE = text;
  } else {
    HEADERDIRECTORY = std::string_view(text).substr(0, p);
    HEADERFILE = std::string_view(text).substr(p + 1);
  }

  std::string line1 = HEADERTITLE.str();
  line1.resize(69, ' ');
  line1 += HEADERDATETIME.trimmed() + "  " + HEADERCOMPUTER.str();
  OUTPUTHEADERLINES(1) = line1;
  // A file without a folder ("[no control file]") is named without a separator.
  const std::string directory = HEADERDIRECTORY.trimmed();
  OUTPUTHEADERLINES(2) =
      HEADERKIND.trimmed() + " file: " + (directory.empty() ? "" : directory + "/") + HEADERFILE.trimmed();
  NOUTPUTHEADERLINES = 2;
}
