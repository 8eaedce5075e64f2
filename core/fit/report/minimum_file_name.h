// The name of a run's minimum file, shared by the writer and the readers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The control file's base, "_", the run as two digits, then "Min", the fit's
// output number and ".txt" when the minimum files are numbered (NUMBERSEQ of
// the minimum-file switch), else ".min": C:\d\x_02Min012.txt or C:\d\x_02.min.
std::string MINFILENAME(int32_t run);
// True when fileName (without its folder) has the form of a minimum file's
// name of any control file and fit: "_", two digits, then "Min", at least
// three digits and ".txt", or ".min", at its end.
bool MinimumFileNameIs(std::string_view fileName);
