// The fit-data reading's lines for the fit logs: each record of a (possibly
// multi-line) text goes to the general log's line writer when that log is on,
// and prepared elements go to the XML fit log (unit 5) when that one is on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace FITDATA {

void GeneralLogLines(std::string_view text);

// True while the XML fit log is on. Elements change the XML writer's nesting
// as they are built, so callers build them only when this holds.
bool XmlLogOn();
void XmlLogLines(const std::vector<std::string>& lines);
// One element without attributes ("RunInfo" opens, "/" closes).
void XmlLogElement(std::string_view tag);

}  // namespace FITDATA
