/*
 * Trims and caps the given name, taking a null pointer or negative length as empty, then sets
 * output names before header lines.
 */
#include "core/dcdt/dcdt_report_name.h"

#include <algorithm>
#include <string_view>

#include "core/data/text/blank_trim.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"

void DCDT_REPORTNAMESET(const char* name, const int32_t& length) {
  std::string_view text(name, name ? static_cast<size_t>(std::max(length, 0)) : 0);
  text = brunvel::TrailingBlanksTrimmed(text).substr(0, 259);
  OUTPUTNAMES_SET(text);
  OUTPUTHEADER(text, "Control");
}
