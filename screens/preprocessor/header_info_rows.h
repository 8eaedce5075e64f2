// The rows of the cell data file header viewer: every field of an in-memory
// run (index, title, environment, cell information, raw data, wavelengths,
// scans with their centrifuge parameters and a sample of their points) with
// its name as the file format knows it, its value and a description.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "screens/preprocessor/property_list.h"

namespace brunvel {

class CellScanData2;
struct CellInfo;

// Upper-case hexadecimal digits without leading zeros, grouped by four from
// the right and joined by "." (0xABCD9876 gives "ABCD.9876").
std::string HexGroupsText(uint64_t value);
// Year, month, day, hour, minute, second bytes as "y-m-d hh:mm:ss"; a year
// byte below 71 lies in the 2000s, any other in the 1900s.
std::string SixByteDateText(const uint8_t (&bytes)[6]);
// The trailing words of an environment: "<n> x zero" for the leading zero
// words, then each word from the first non-zero one on.
std::string UnusedWordsText(std::span<const uint16_t> words);
// The point indices of a scan's data sample: the first five, five from the
// middle and the last five of 15 or more points; every point of fewer.
std::vector<int> SamplePointIndices(int n);

// The structure-header row of a structure's version, length and required version.
void StructureHeaderRowAdd(PropertyList& list, int32_t vn, int32_t length, int32_t vnRequired);
// The row of a section's position and length in the file.
void SectionRowAdd(PropertyList& list, const std::string& label, int64_t position, int64_t length);
// Rows of ten wavelengths (0.1 nm units) each, named by the label and their
// index range; one "[none]" row for none.
void WavelengthRowsAdd(PropertyList& list, const std::string& label, const std::vector<int32_t>& wavelengths);
// The group "CellInfo" of the run's cell information.
void CellInfoPageShow(PropertyList& list, const CellScanData2& run);

// Every group and row of the run, in the viewer's order. extraDataTags: bit t
// for every extra-data tag t the load of the run met. 11 for no run (the list
// is left alone), else 0.
int HeaderFieldsBuild(const CellScanData2* run, uint32_t extraDataTags, PropertyList& list);

}  // namespace brunvel
