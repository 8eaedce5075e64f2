// The fuzz entries of the readers of outside input, shared by the libFuzzer
// executables (each built from its <reader>_fuzz.cpp) and the tests that run
// them over the readers' seeds. Each parses the bytes as its reader's input
// and returns 0; any bytes must give a reader code or a message, never a
// crash, an overrun or a hang. An entry that finds a broken promise of its
// reader answers FuzzFinding().
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace brunvel {

// The answer of an entry that found a broken promise: libFuzzer stops on it
// at once, a test sees an answer other than 0 and fails naming the input.
inline int FuzzFinding() {
#ifdef BRUNVEL_FUZZ_TARGET
  std::abort();
#endif
  return 1;
}

// As a load for the fit and as a load for the preprocessor (intensities
// transformed, deleted points removed).
int CellDataFileFuzzOne(const uint8_t* data, size_t size);
// As an absorbance scan file into a fresh run: whatever the code, the run
// holds at most one scan, no scan holds more points than a scan file may give
// and every point read has a radius within 1..100 cm; a read without a
// refusal leaves one wavelength.
int CentrifugeScanFileFuzzOne(const uint8_t* data, size_t size);
// A good read gives arrays of the sizes it reports with strictly increasing radii.
int SbConcFileFuzzOne(const uint8_t* data, size_t size);
// As a binary multi-wavelength scan file of each format: a file read adds one
// scan, a refused one none.
int MwlScanFileFuzzOne(const uint8_t* data, size_t size);
// As a fitting control file, through the statement reader without a control
// screen's engine.
int ControlFileFuzzOne(const uint8_t* data, size_t size);
// As a model file: scanned, and every listed record read.
int ModelFileFuzzOne(const uint8_t* data, size_t size);
// As an extinction-coefficient file: a good read counts at most the table's entries.
int ExtCoeffFileFuzzOne(const uint8_t* data, size_t size);
// As a dc/dt control file.
int DcdtControlFileFuzzOne(const uint8_t* data, size_t size);
// As an experiment database of each form: the field counts stay within the table.
int ExperimentDatabaseFuzzOne(const uint8_t* data, size_t size);
// As a stored dc/dt report and as a stored WDA report.
int ReportFileFuzzOne(const uint8_t* data, size_t size);
// As the preferences file of the current user.
int PreferencesFileFuzzOne(const uint8_t* data, size_t size);
// As a package: listed, then imported into an empty data folder; nothing is
// ever placed outside it.
int PackageFuzzOne(const uint8_t* data, size_t size);
// As a script file: a loaded script holds only lines with known commands.
int ScriptFileFuzzOne(const uint8_t* data, size_t size);
// As user equations, one statement a line, evaluated into a fresh table: the
// arrays never pass their memory.
int UserEquationsFuzzOne(const uint8_t* data, size_t size);
// As the minimum file of the single run of a Monte Carlo fit.
int MinimumFileFuzzOne(const uint8_t* data, size_t size);
// As the session identification file and as a recent-file list.
int SessionFilesFuzzOne(const uint8_t* data, size_t size);
// As the best-fit listing at the head of a minimum file: at most 4,413 values,
// a code for none beyond them.
int BestFitListingFuzzOne(const uint8_t* data, size_t size);
// As the information file beside a simulated set: counts and codes stay
// within the record's capacities.
int SimInfoFileFuzzOne(const uint8_t* data, size_t size);
// As a model file and a fitting control file that names one of its models
// (the two joined by kFuzzControlFileMark), read by the fit thread's road: the
// model chosen, the derivations with the model and the equations handed over
// to the core; the cell data files it names are not read.
int ControlFileHandOverFuzzOne(const uint8_t* data, size_t size);
inline constexpr char kFuzzControlFileMark[] = "\n#### control file\n";
// As a downloaded version index, stored only when it is one.
int UpdateIndexFuzzOne(const uint8_t* data, size_t size);

}  // namespace brunvel
