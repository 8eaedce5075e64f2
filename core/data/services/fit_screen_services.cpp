// The fit driver's services to the main window.
#include "core/data/services/fit_screen_services.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_screen_style.h"
#include "core/data/records/fstat_records.h"
#include "core/data/records/report_image_paths.h"
#include "core/data/services/job_gate.h"
#include "core/data/services/progress_services.h"

namespace brunvel {

namespace {

// Carries what a running fit has to show to the main window through the entries of the progress
// table, each tested before its call. Texts and curves are copied into records whose ownership
// moves to the receiver, so the fit may reuse its own arrays as soon as a post returns. The run
// arrays are instead put in a shared registration, which is set before the window is told of them.
// Plot updates take another road, JobGate::status, and come before the window is asked for its
// image or told of new runs.
std::string Copied(const char* text, int32_t length, size_t limit) {
  // Turning away negative lengths here keeps the cast below from making huge counts of them.
  if (text == nullptr || length <= 0) return {};
  const size_t count = std::min(static_cast<size_t>(length), limit);
  // A zero byte ends the text early: the five bytes a, b, zero, c, d give "ab". Without one, count
  // bytes are kept, so the source needs no terminator.
  return std::string(text, std::find(text, text + count, '\0'));
}

std::vector<double> Copied(const double* values, int32_t count) {
  if (values == nullptr || count <= 0) return {};
  return std::vector<double>(values, values + count);
}

// Red in the lowest byte.
constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
// CalcCurveStyleSet divides by a literal 11, so a change in the number of colours has to be made
// there as well.
constexpr std::array<int32_t, 11> kCurveColours{Rgb(0, 0, 0),       Rgb(255, 0, 0),   Rgb(0, 255, 0),
                                                Rgb(0, 0, 255),     Rgb(255, 128, 64), Rgb(128, 64, 0),
                                                Rgb(0, 255, 255),   Rgb(255, 0, 255), Rgb(128, 128, 0),
                                                Rgb(128, 0, 255),   Rgb(255, 128, 128)};

}  // namespace

// A null or empty text is still posted, as a record without characters, so an installed entry
// hears of each call.
void FStatStatusTextPost(const char* text, int32_t length) {
  auto record = std::make_unique<FStatTextRecord>();
  record->text = Copied(text, length, kFStatTextChars);
  if (const auto& post = progressServices().fstatTextPost) post(std::move(record));
}

void FStatCurvePost(int32_t count, const double* x, const double* y) {
  auto record = std::make_unique<FStatCurveRecord>();
  record->x = Copied(x, count);
  record->y = Copied(y, count);
  if (const auto& post = progressServices().fstatCurvePost) post(std::move(record));
}

void FStatParamStatusPost(int32_t kind, double value, int32_t colour, int32_t style, const char* text, int32_t length) {
  auto record = std::make_unique<FStatLineRecord>();
  record->kind = kind;
  record->value = value;
  record->colour = colour;
  record->style = style;
  record->label = Copied(text, length, kFStatLabelChars);
  if (const auto& post = progressServices().fstatLinePost) post(std::move(record));
}

void FStatPointsPost(int32_t count, const double* x, const double* y, int32_t colour) {
  auto record = std::make_unique<FStatPointsRecord>();
  record->x = Copied(x, count);
  record->y = Copied(y, count);
  record->colour = colour;
  if (const auto& post = progressServices().fstatPointsPost) post(std::move(record));
}

void FStatWindowShow() {
  if (const auto& show = progressServices().fstatWindowShow) show();
}

void FitDriverSyncPost() {
  if (const auto& post = progressServices().fitDriverSyncPost) post();
}

namespace {

// The plots go to the screen's copy before it is asked for something.
void PlotsAwaitedPost() { JobGate::status({.plots = true}); }

}  // namespace

void FitProgressPost(int32_t wParam, int32_t lParam) {
  // Only two facts of the words are used: whether wParam is non-zero, and the lowest bit of
  // lParam. An lParam of 3 marks the pages, one of 2 does not.
  JobGate::status({.reset = wParam != 0, .pages = (lParam & 1) != 0, .plots = true, .notify = true});
}

bool FitScreenFrameWanted() {
  const auto& shown = progressServices().fitScreenShown;
  return shown && shown() != 0;
}

int32_t FitDataSizesSet(const double* observed, const double* radii, int32_t pointsPerScan, int32_t scansPerRun,
                        int32_t wavelengthsPerScan) {
  // The entry called below takes no arguments, so the registration must be in place before it
  // runs.
  FitRunDataRegistered = FitRunData{observed, radii, pointsPerScan, scansPerRun, wavelengthsPerScan};
  PlotsAwaitedPost();  // the screen learns the fit's runs before their first curves
  const auto& sized = progressServices().fitDataSized;
  return sized ? sized() : 0;
}

void EquilCalcSpeciesSet(const double* values, int32_t count) { NmerResultsRegistered = NmerResults{values, count}; }

void FitScreenStyleSet() {
  if (const auto& set = progressServices().fitScreenStyleSet) set(FitScreenStyleCore);
}

// Uses the same entry as FitScreenStyleSet, so the later of the two calls decides which style the
// window was handed last. Fields not overwritten below keep the values of the core's style.
void FitScreenHeaderSet() {
  const auto& set = progressServices().fitScreenStyleSet;
  if (!set) return;
  // A copy: the core's record belongs to the interface thread while a fit runs.
  FitScreenStyleRecord style = FitScreenStyleCore;
  const FITINFO::PLOTSETTINGSTYPE& p = FITINFO::XF_PLOTSETTINGS;
  // Held to 1..12 whatever the control file says: 0 becomes 1 and 20 becomes 12.
  style.maxRunsToPlot = std::clamp(p.MAXRUNSTOPLOT, 1, 12);
  style.maximizeFitWindow = p.MAXIMIZEFITWINDOW != 0;
  style.labelPlots = p.LABELPLOTS != 0;
  style.gridTypeX = p.GRIDTYPEX;
  style.gridTypeY = p.GRIDTYPEY;
  // The order of this list is the mapping: the block's colours count from 1 and the list from 0,
  // so PLOTCOLORS(4) lands in resColor. The two lists below work the same way.
  int32_t* const plotColours[] = {&style.obsColor,    &style.calc0Color, &style.calc1Color, &style.resColor,
                                  &style.eqCalcColor, &style.axisColor,  &style.ticksColor};
  for (int i = 1; i <= 7; ++i) *plotColours[i - 1] = p.PLOTCOLORS(i);
  int32_t* const labelColours[] = {&style.descrColor,        &style.descrBkgndColor, &style.cellNumColor,
                                   &style.cellNumBkgndColor, &style.fitStatColor,    &style.fitStatBkgndColor};
  for (int i = 1; i <= 6; ++i) *labelColours[i - 1] = p.LABELCOLORS(i);
  int32_t* const pointSizes[] = {&style.fitExpScreenPointSize, &style.fitExpPrintPointSize,
                                 &style.fitResidScreenPointSize, &style.fitResidPrintPointSize};
  for (int i = 1; i <= 4; ++i) *pointSizes[i - 1] = p.POINTSIZE(i);
  style.calc0Width = p.CALCCURVEWIDTH(1);
  style.calc1Width = p.CALCCURVEWIDTH(2);
  const std::string format = p.PARAMFMT.trimmed();
  // A format too long for the display's field keeps the preference's, never a cut one.
  if (!format.empty() && format.size() < sizeof style.paramFmt)
    std::snprintf(style.paramFmt, sizeof style.paramFmt, "%s", format.c_str());
  set(style);
}

int32_t FitScreenImageForReport() {
  PlotsAwaitedPost();  // the image shows the curves as the fit wrote them
  const ProgressServices& services = progressServices();
  if (services.mainWindowToFront) services.mainWindowToFront();
  std::string image;
  const int32_t answer = services.fitScreenImageSave ? services.fitScreenImageSave(image) : 0;
  // Assigned even when no image was saved, so that the path of an earlier report does not stay
  // behind.
  REPORTIMAGE::IMAGEPATH = image;
  return answer;
}

void CellDataWriteProgressPost(int32_t word, int32_t scanCount) {
  if (const auto& post = progressServices().cellDataWriteProgressPost) post(word, scanCount);
}

void CalcCurveStyleSet(int32_t index, int32_t& colour, int32_t& style, int32_t& width) {
  // A negative index counts as 0, which keeps the subscript below inside the colour array.
  const int32_t n = std::max(index, 0);
  colour = kCurveColours[static_cast<size_t>(n % 11)];
  const int32_t dash = n / 11;
  // Index 25 gives colour 3 of the array (25 % 11), which is blue, with pen style 2 (25 / 11).
  // From index 55 on the quotient is above 4 and the line is solid again, so curve 55 looks like
  // curve 0.
  style = dash >= 1 && dash <= 4 ? dash : 0;
  width = 1;
}

// Works the style out afresh from the index instead of reading a stored one, so it needs no
// earlier call of CalcCurveStyleSet and agrees with it for the same index.
void CurveStyleGet(int32_t index, int32_t& colour, int32_t& style, int32_t& width) {
  CalcCurveStyleSet(index, colour, style, width);
}

}  // namespace brunvel
