// The rows of the dc/dt screen's weight-average list: Sn, Sw, Sz and Sz+1 of
// one wavelength referred to Cp and to Co, or why there are none.
#pragma once

#include <string>
#include <vector>

#include "core/dcdt/weight_averages.h"

namespace brunvel {

std::vector<std::string> WtAvgRows(const DCDT::WeightAverageRecord& cp, const DCDT::WeightAverageRecord& co,
                                   const std::string& concUnits);

// The rows when a wavelength's range holds fewer than two grid points
// (count 1 or less); heading is the last heading written (may be empty).
std::vector<std::string> WtAvgTooNarrowRows(int count, const std::string& heading, bool wda);

// The rows that say the range holds no distribution for one or more of the
// averages (those the rows show as "none"); none when every average has a value.
std::vector<std::string> WtAvgNoDistributionRows(const DCDT::WeightAverageRecord& cp,
                                                 const DCDT::WeightAverageRecord& co);

// The rows when dc/dt mode's range ends below where it starts.
std::vector<std::string> WtAvgReversedRows();

// The rows while no averaging range is chosen.
std::vector<std::string> WtAvgNoRangeRows();

// A distribution that is nowhere negative over positive s* has
// 0 < Sn <= Sw <= Sz <= Sz1. Averages that break this (a range that takes in
// noise or a baseline below zero, say) stand for no distribution: the rows
// that say so, or none when both records keep the order.
std::vector<std::string> WtAvgUnphysicalRows(const DCDT::WeightAverageRecord& cp, const DCDT::WeightAverageRecord& co);

}  // namespace brunvel
