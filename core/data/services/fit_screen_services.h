// The services through which the fit driver and its routines report to the
// main window while a fit runs: registrations of core arrays, posts of
// F-statistics records, the driver's sync, and the calculated-curve styles.
// Every post goes through the progress table; with no entry installed the
// record is freed and nothing happens. A progress post, a registration of the
// run arrays and the request for the screen's image are status posts of the
// job's plots (JobGate::status), made on the thread that owns them.
#pragma once

#include <cstdint>

namespace brunvel {

void FStatStatusTextPost(const char* text, int32_t length);
void FStatCurvePost(int32_t count, const double* x, const double* y);
// The label is copied (at most 19 characters).
void FStatParamStatusPost(int32_t kind, double value, int32_t colour, int32_t style, const char* text, int32_t length);
void FStatPointsPost(int32_t count, const double* x, const double* y, int32_t colour);
void FStatWindowShow();
void FitDriverSyncPost();
void FitProgressPost(int32_t wParam, int32_t lParam);
// Whether the fit screen wants a new frame: it is shown and has not drawn
// since its last refresh tick.
bool FitScreenFrameWanted();

// Registers the fit's run arrays, then tells the main window and returns its answer.
int32_t FitDataSizesSet(const double* observed, const double* radii, int32_t pointsPerScan, int32_t scansPerRun,
                        int32_t wavelengthsPerScan);
// Registers the equilibrium calculator's n-mer concentrations (CONCNMER) and
// the largest n-mer of the first self-association for the status table.
void EquilCalcSpeciesSet(const double* values, int32_t count);
// Hands the core's copy of the fit-screen style to the main window.
void FitScreenStyleSet();
// Hands the main window the core's style with the display block of the fit's
// control file (FITINFO::XF_PLOTSETTINGS) in place of the preference values.
void FitScreenHeaderSet();

// The report writer's screen shot: brings the main window to the front, then
// has it save the fit screen as an image named after REPORTIMAGE::REPORTPATH,
// and puts the image's path in REPORTIMAGE::IMAGEPATH (blank when none).
// Returns the second answer (23456), 0 without a main window.
int32_t FitScreenImageForReport();

// The cell data writer's progress for the main window's progress bar.
void CellDataWriteProgressPost(int32_t word, int32_t scanCount);

// Curve style of calculated curve `index` (0 or more): colour from a cycle of
// eleven (0x00BBGGRR), pen style index / 11 when 1..4 (dash, dot, dash-dot,
// dash-dot-dot), else 0 (solid); width 1.
void CalcCurveStyleSet(int32_t index, int32_t& colour, int32_t& style, int32_t& width);
void CurveStyleGet(int32_t index, int32_t& colour, int32_t& style, int32_t& width);

}  // namespace brunvel
