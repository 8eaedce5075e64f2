// The fit's output files listed under the marker line of the fit input
// window, which then takes the width of its list.
#pragma once

#include <vector>

#include "screens/fit/fit_screen_frame.h"

class QTreeWidget;

namespace brunvel {

// Replaces the rows under "----- Output files" (or appends after the last row
// when the list has no marker) by the files the fit wrote (by default as the
// core lists them now, which only a caller that no job runs beside may read):
// path, then label.
void OutputFilesListWrite(QTreeWidget& list, const std::vector<FitOutputFile>& files = FitOutputFilesListed());

// Makes OutputFilesListWrite the fit screen's writer of that list.
void InstallOutputFilesList();

}  // namespace brunvel
