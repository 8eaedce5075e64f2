#include "core/dcdt/dcdt_report_name.h"

#include <algorithm>
#include <string_view>

#include "core/output/output_header.h"
#include "core/output/output_names.h"

void DCDT_REPORTNAMESET(const char* name, const int32_t& length) {
  std::string_view text(name, name ? static_cast<size_t>(std::max(length, 0)) : 0);
  const size_t end = text.find_last_not_of(' ');
  text = end == std::string_view::npos ? std::string_view() : text.substr(0, std::min<size_t>(end + 1, 259));
  OUTPUTNAMES_SET(text);
  OUTPUTHEADER(text, "Control");
}
