// The fit's output files listed under the marker line of the fit input
// window, which then takes the width of its list.
#pragma once

#include <vector>

#include "screens/fit/fit_screen_frame.h"

class QTreeWidget;

namespace brunvel {

// Replaces the rows under "----- Output files" (or appends after the last row
// when the list has no marker) by the files the fit wrote: path, then label.
void OutputFilesListWrite(QTreeWidget& list, const std::vector<FitOutputFile>& files);

// Makes OutputFilesListWrite the fit screen's writer of that list.
void InstallOutputFilesList();

}  // namespace brunvel
