// Sample and reference intensity scans combined into absorbance scans:
// -log10(Is / Ir) point by point, with the checks that must pass first.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace brunvel {

class CellScanData2;

// The first reason the two runs cannot be combined (scan counts, format,
// wavelengths of a scan), as the user is told it; nullopt when they can.
std::optional<std::string> SampleReferenceMismatch(const CellScanData2& sample, const CellScanData2& reference);

// Replaces every scan column of sample by the absorbance of its points over
// the reference's points of the same position (deleted points left out,
// integer counts taken as reals, a zero reference or a ratio that is not
// positive dropping the pair); the adjustments and deletion marks go and the
// sample becomes absorbance data. step is called once per scan. The runs must
// have passed SampleReferenceMismatch.
void SampleReferenceCombine(CellScanData2& sample, const CellScanData2& reference,
                            const std::function<void()>& step = {});

}  // namespace brunvel
