// The grid points that the run simulations' listings show, and the date and
// time texts of their headers.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace CLAVSIM_SUBS {

// The calling thread's table of debug radii: the first five points, five
// around the middle and the last fifteen of the grid it was built for.
struct DEBUGRADIITYPE {
  int32_t COUNT = 0;
  int32_t LIST[25] = {};
};
inline thread_local DEBUGRADIITYPE DEBUGRADII;

// Builds the table for a grid of n points: 1..5, n/2 − 2..n/2 + 2, n − 14..n.
// For n < 33 entries overlap, fall out of order or lie below 1.
void DEBUGRADIITABLE(const int32_t& n);

// Whether grid index i is in the table (binary search over the table as
// built; false before any table is built).
bool ISDEBUGRADIUS(const int32_t& i);

// The table's entries that are grid indices of a grid of n points, ascending
// and without repeats: the points a listing may read.
std::vector<int32_t> DebugRadiiWithin(int32_t n);

// Fills v(1..n) with the first d indices of first..last, the last d indices,
// and n − 2d indices spread evenly between; n, or −1 when v holds fewer than n
// entries (v is then untouched).
int32_t INDEXRANGESFILL(const int32_t& first, const int32_t& last, const int32_t& n, const int32_t& d,
                        std::span<int32_t> v);

// Whether value is one of list(1..n); false for n ≤ 0.
bool INLIST(const int32_t& value, const int32_t& n, std::span<const int32_t> list);

// The local date as yyyy-mm-dd and time as hh:mm:ss.sss.
void DATETIMETEXT(std::string& date, std::string& time);
// The same for a given moment.
void DateTimeTextAt(std::chrono::system_clock::time_point moment, std::string& date, std::string& time);

}  // namespace CLAVSIM_SUBS
