// Lines of the fit-data reading for the general and XML fit logs.
#include "core/fit/fit_log_lines.h"

#include "core/data/records/fit_info.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/services/log_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/xml_element_writer.h"
#include "core/fit/setup/fit_log.h"

namespace FITDATA {

// Each newline ends a record and what follows the last one is written too, so "a\nb" gives two
// lines, "a\nb\n" a third, empty one, and an empty text still gives one empty line.
void GeneralLogLines(std::string_view text) {
  if (FITINFO::GNLOG == 0) return;
  const auto& write = brunvel::logServices().generalLogLine;
  if (!write) return;
  for (;;) {
    const size_t end = text.find('\n');
    write(text.substr(0, end));
    if (end == std::string_view::npos) return;
    // Reached only when a newline was found, so end + 1 never passes the end of the text.
    text.remove_prefix(end + 1);
  }
}

bool XmlLogOn() { return FITINFO::XMLLOG != 0; }

void XmlLogLines(const std::vector<std::string>& lines) {
  if (!XmlLogOn()) return;
  for (const std::string& line : lines) UNITTABLE::UnitWrite(brunvel::kXmlLogUnit, line);
}

void XmlLogElement(std::string_view tag) {
  if (!XmlLogOn()) return;
  brunvel::FixedText<1000> line;
  XMLWRITER::XML_ELEMENT_WRITE(line, tag, {});
  // The buffer has a fixed length, so the element is trimmed before it goes out.
  UNITTABLE::UnitWrite(brunvel::kXmlLogUnit, line.trimmed());
}

}  // namespace FITDATA
