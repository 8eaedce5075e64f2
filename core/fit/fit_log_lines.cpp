// Lines of the fit-data reading for the general fit log.
#include "core/fit/fit_log_lines.h"

#include "core/data/records/fit_info.h"
#include "core/data/services/log_services.h"

namespace FITDATA {

void GeneralLogLines(std::string_view text) {
  if (FITINFO::GNLOG == 0) return;
  const auto& write = brunvel::logServices().generalLogLine;
  if (!write) return;
  for (;;) {
    const size_t end = text.find('\n');
    write(text.substr(0, end));
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

}  // namespace FITDATA
