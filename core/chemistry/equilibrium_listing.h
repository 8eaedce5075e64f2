// What the equilibrium calculation reports while it iterates: the listing of
// debug output 1 ("N-R statistics (large file)"), every line starting with "t"
// and the trace tag, and the rows of the fit screen's status table that the
// equilibrium calculator shows (row 1 the header, row 2 the start, row
// iter + 2 each iteration).
#pragma once

#include <cstdint>

#include "core/chemistry/equilibrium_slot.h"

namespace EQUILIBRIUMSOLVERS {

// True when debug output 1 is switched on.
bool EquilibriumListingOn();

// One iteration: the listing block (when on) and, with display, status row
// iter + 2 (the label iter mod 10000 in 4 characters, then tab-separated the
// species, the reaction quotients and the component steps dx).
void SHOWRESULTS(const EquilibriumSlot& slot, const brunvel::Logical& display, const int32_t& iter,
                 const double* dx, const int32_t& nred);

// The status table's header row and "init" row, and the column map of its list.
void EquilibriumStatusTableStart(const EquilibriumSlot& slot);

// Listing lines of the calculation itself.
void EquilibriumListingHeader(const EquilibriumSlot& slot, int32_t from, brunvel::Logical display);
void EquilibriumListingIterationHead(const EquilibriumSlot& slot, int32_t iter, const double* x);
void EquilibriumListingResiduals(const EquilibriumSlot& slot, const double* f);
void EquilibriumListingChanges(const EquilibriumSlot& slot, double relSsq, const double* frac);
void EquilibriumListingConverged(const EquilibriumSlot& slot);

}  // namespace EQUILIBRIUMSOLVERS
