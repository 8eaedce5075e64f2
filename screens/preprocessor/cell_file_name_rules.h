// The rules a new cell data file or report name must pass before anything is
// written: no forbidden or control characters, the right extension, a path
// that fits, and a folder that can be written to.
#pragma once

#include <string>
#include <vector>

namespace brunvel {

// The file name composed from its parts: prefix and suffix joined by the
// separator when both are present, then separator + extra, then "." + extension.
std::string CellFileNameCompose(const std::string& prefix, const std::string& separator, const std::string& suffix,
                                const std::string& extra, const std::string& extension);

// The suffix offered for a new name of a run of one wavelength out of
// several: remembered with its own "_NNNnm" or "_NNN.Nnm" ending replaced by
// (or, after any other ending, followed by) "_" + the wavelength + "nm".
std::string WavelengthSuffixApply(const std::string& remembered, double wavelengthNm);

// The names a file name with alternatives stands for: "head{a|b}tail" gives
// head+a+tail and head+b+tail (blanks around each alternative dropped, runs of
// "|" one separator, an empty alternative after the first ending the list, at
// most 999 names); a name without "{" stands for itself.
std::vector<std::string> CellFileNameAlternatives(const std::string& fileName);

// Checks name (blanks at either end removed) in directory; empty when it
// passes, else the message to show. The folder is probed with a temporary
// file of its own; nothing is written at the target.
std::string CellFileNameProblem(const std::string& directory, const std::string& name, const std::string& extension);

}  // namespace brunvel
