// The debugging listing of a dc/dt computation: a text file named after the
// run's outputs, appended to by every computation while the user's debugging
// switch is on. Wavelengths computed in parallel write whole blocks of lines,
// so blocks of different wavelengths may follow one another in any order but
// never mix within a line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/services/record_families.h"

namespace DCDT {
// The core's copy of the preference dumpDcdtData, written by the dc/dt job's
// set-up: 0 no listing; bit 1 the raw points and the pairs' dc/dt; bit 2
// the interpolated scans and the pairs' dc/dt; bit 4 the pairs' dc/dt on the s* grid.
struct ListingSwitchRecords {
  int32_t dumpDcdtData = 0;
};
inline constinit ListingSwitchRecords theListingSwitch{};
inline const bool theListingSwitchJoined =
    brunvel::RecordFamilyJoin(brunvel::kDcdtJob, [] { brunvel::RecordsToInitial(theListingSwitch); });
inline auto& dumpDcdtData = theListingSwitch.dumpDcdtData;
}  // namespace DCDT

namespace brunvel {

// The listing's path: the output base without trailing blanks, "_DcdtData.txt".
std::string DcdtListingPath();
// Opens the listing for appending (created when missing); a failure is traced
// and the computation goes on without its listing.
void DcdtListingOpen();
// Appends the text (whole lines, each ended by a line end) when the listing is open.
void DcdtListingWrite(std::string_view lines);
void DcdtListingClose();

// The output header lines without trailing blanks, one per line.
std::string DcdtListingHeader();

// Numbers as the listing shows them: one digit before the point, six after,
// right-aligned in 17 (or the given) characters.
std::string ListedNumber(double value, int32_t width = 17);
// A heading right-aligned in `width` characters.
std::string ListedHeading(std::string_view text, int32_t width = 17);

}  // namespace brunvel
