// The 260 preferences with their types, defaults, versions and descriptions,
// in the order the preferences file lists them.
#include "config/preference_table.h"

#include <cassert>

#include "config/preference_set.h"
#include "util/value_text_formats.h"

namespace brunvel {

// Builds the table that ties each preference key to the variable holding it, together with its
// type code, default and version. PreferenceTableInit walks a cursor over PreferencesTable and
// fills one record per call, each pointing into the global thePreferences, then closes the table
// with a record whose name is empty. It stores addresses and defaults but leaves the preferences
// themselves untouched; PreferenceDefaultsSet applies the defaults later. Until the table is built
// its static storage is all zero, so the first name is empty and a lookup finds nothing.
// PreferenceSecondPointerSet can afterwards give a single record another companion address.
PreferenceRecord PreferencesTable[kPreferenceCount + 1];

namespace {

// The concUnitsControl record keeps this array's address as its companion, so it needs static
// lifetime. The number of entries is passed separately as the record's size, and both must change
// together. A keyword has 12 bytes, so at most 11 characters and the terminating zero fit.
KeywordEntry concUnitsKeywords[2] = {{0, "g/L"}, {1, "mol/L"}};

// Appends records in call order, so the sequence of calls is the sequence of keys in the table.
// Add takes any type code; the other helpers fix the type code and fill the defaults their type
// does not use with neutral values. Their typed pointers let the compiler check the variable
// against the type code, which the void pointers of Add cannot do, so a direct Add call has to
// match the holding rules of PreferenceRecord by hand.
class TableBuilder {
 public:
  explicit TableBuilder(PreferenceRecord* table) : next_(table) {}

  // Three defaults travel side by side and the type code decides which one counts, for example
  // intDefault for an integer and doubleDefault for a real. The integer default is 32 bits wide
  // even for an int64_t variable such as maxKIntSteps. The elementCount is 0 for a scalar, the
  // extent for an array or list, and -1 for a key that is read but never written.
  void Add(const char* name, int32_t type, void* variable, void* companion, int32_t elementCount,
           int32_t intDefault, double doubleDefault, bool boolDefault, int32_t since, const char* description,
           int32_t size = 0, bool notWritten = false, bool subscriptRequired = false, int32_t extentLast = 0) {
    // PreferenceRecordInit takes subscriptRequired before notWritten, the reverse of the
    // parameters above; both are bool, so a mix-up would compile. The middle extent is fixed at 0,
    // so this builder cannot describe three-dimensional arrays. Capacity keeps its default of 0,
    // which makes elementCount the limit for every store into the variable: it must not exceed the
    // real extent of the storage.
    PreferenceRecordInit(*next_++, name, type, variable, companion, 0, extentLast, elementCount, intDefault,
                         doubleDefault, boolDefault, subscriptRequired, notWritten, size, since, description);
  }
  // NO_VALUE only fills the unused real default. KEEP_VALUE must not be used as such a filler,
  // because it tells the defaults pass to leave the variable alone.
  void Int(const char* name, int32_t* variable, int32_t value, int32_t since, const char* description) {
    Add(name, kPrefInt32, variable, nullptr, 0, value, NO_VALUE, false, since, description);
  }
  // Holds an int32_t exactly as Int does; the separate type code exists because it selects how the
  // value is written and read.
  void Colour(const char* name, int32_t* variable, int32_t value, int32_t since, const char* description) {
    Add(name, kPrefColour, variable, nullptr, 0, value, NO_VALUE, false, since, description);
  }
  // The default goes into boolDefault, and the -1 in the integer slot is only a filler.
  void Bool(const char* name, bool* variable, bool value, int32_t since, const char* description) {
    Add(name, kPrefBool, variable, nullptr, 0, -1, NO_VALUE, value, since, description);
  }
  void Double(const char* name, double* variable, double value, int32_t since, const char* description) {
    Add(name, kPrefDouble, variable, nullptr, 0, -1, value, false, since, description);
  }
  // A record has integer, real and bool defaults but no field for a text, so a starting text other
  // than what the defaults pass sets cannot be given here.
  void Text(const char* name, std::string* variable, int32_t since, const char* description) {
    Add(name, kPrefText, variable, nullptr, 0, -1, NO_VALUE, false, since, description);
  }
  // One key covers two variables: the increment is the record's variable and its absolute flag the
  // companion. Both pointers must come from the same FStatIncrement, which taking the whole struct
  // guarantees. The bool default belongs to the flag, the real default to the increment.
  void Increment(const char* name, PreferenceValues::FStatIncrement* increment, double value, bool absolute,
                 const char* description) {
    Add(name, kPrefDoubleFlag, &increment->value, &increment->absolute, 0, -1, value, absolute, -1, description);
  }
  // The whole output switch is one value under one key, so its fields have no records of their
  // own. The defaults passed are fillers, since a single integer, real or bool cannot describe the
  // struct.
  void Output(const char* name, OutputFileSpec* choice, const char* description) {
    Add(name, kPrefOutputFile, choice, nullptr, 0, -1, NO_VALUE, false, -1, description);
  }
  // In a counted list the variable is the count and the companion the elements, so the count comes
  // first. The fixed elementCount of 2 is also the capacity, and a plain pointer does not carry
  // its extent: every array passed here must have at least two elements.
  void KinMethod(const char* name, int32_t* count, int32_t* values, int32_t since) {
    Add(name, kPrefIntList, count, values, 2, -1, NO_VALUE, false, since, "method for kinetics/equilibrium");
  }

  // After the last key this is the slot for the closing record, and its distance from the table's
  // start is the number of records added.
  PreferenceRecord* next() const { return next_; }

 private:
  // The first record not yet filled. Add moves it on without a bounds check, so the number of
  // calls must agree with kPreferenceCount.
  PreferenceRecord* next_;
};

}  // namespace

// Must run before anything looks up, reads or writes a preference through the table. Running it
// again refills every record from the start, which also discards any companion set through
// PreferenceSecondPointerSet, so such calls have to follow it. A new preference needs a call here
// at its place in the file order and kPreferenceCount raised by one.
void PreferenceTableInit() {
  // The records keep addresses inside this one global object. Assigning another set to it copies
  // values into the same members, so the pointers stay valid. A separate copy of the set is not
  // reached through the table: reading or resetting by table changes thePreferences, not the copy.
  PreferenceSet& p = thePreferences;
  PlotOptionsBlock& o = p.plotOptions;
  TableBuilder t(PreferencesTable);

  // Users, paths and developer key.
  t.Text("owner", &p.owner, -1, "last name of person responsible for this copy of Brunvel");
  // This and the next four keys point to the file's own copies of the user data. The list the
  // program works with is preferenceUserCount, preferenceUserIndex and preferenceUsers, which have
  // no records, so reading these keys does not by itself switch or add a user.
  t.Int("nPreferenceUsers", &p.nPreferenceUsers, 0, 748, "number of preference users");
  t.Int("preferenceUserCurrent", &p.preferenceUserCurrent, 0, 748, "index of the current preference user");
  t.Add("preferencesameDir", kPrefBool, &p.preferencesameDir, nullptr, 0, -1, NO_VALUE, false, 755,
        "preference file is in the configuration folder", 0, false, true);
  t.Text("userName", &p.userName, 748, "name of the current preference user");
  t.Text("preferenceFilePath", &p.preferenceFilePath, 748, "path of the current user's preference file");
  t.Int("key", &p.key, 0, -1, "for developer use; 0 for other users");
  t.Int("databaseKey", &p.databaseKey, 0, -1, "unique identifier for your experiment database");
  // The record points to the text as the file holds it, possibly relative to the configuration
  // folder. The absolute forms defPathData and actualPathData have no records and must be derived
  // again when this text changes; the same holds for modelDir with defPathModel and actPathModel.
  t.Text("dataDir", &p.dataDir, -1, "top-level user data directory");
  t.Text("modelDir", &p.modelDir, -1, "directory containing the model information file used by Brunvel");

  // General and preprocessor.
  t.Int("recentControlFilesMax", &p.recentControlFilesMax, 99, -1,
        "number of recent control filenames to retain between sessions");
  t.Int("imageFormat", &p.imageFormat, 2, -1, "format of saved screen images: 0=BMP 1=JPEG 2=PNG");
  t.Int("plotInitMax", &p.plotInitMax, 30, -1, "maximum number of scans plotted initially");
  t.Bool("preprocessorInstructions", &p.preprocessorInstructions, true, -1, "show instructions in the preprocessor");
  t.Bool("stepsInPreprocessor", &p.stepsInPreprocessor, true, -1, "show the steps in the preprocessor");
  t.Bool("compressRunFiles", &p.compressRunFiles, false, -1, "compress cell data files");
  t.Int("compressionRunFilesLevel", &p.compressionRunFilesLevel, 22, -1, "compression level of cell data files");
  t.Bool("showAttentionBoxes", &p.showAttentionBoxes, true, -1, "show attention boxes");
  t.Bool("exptTreeDisable", &p.exptTreeDisable, false, -1, "disable the experiment tree");
  t.Bool("experimentInfoOldFiles", &p.experimentInfoOldFiles, false, -1, "ask for experiment information of old files");
  t.Bool("experimentInfoNewFiles", &p.experimentInfoNewFiles, false, -1, "ask for experiment information of new files");
  t.Double("sameWavelengthTolerance", &p.sameWavelengthTolerance, 4, -1,
           "maximum scan wavelengths can differ to be considered same");
  t.Int("speedTolerance", &p.speedTolerance, 0, 764, "maximum RPM speeds can differ to be considered same");
  t.Int("rescaleAfterScanSelect", &p.rescaleAfterScanSelect, 2, 785,
        "rescale after selecting scans in PP: 0=never 1=always 2=only if user didn't change scaling");
  t.Bool("showAxisX", &p.showAxisX, true, 594, "show the x axis on the preprocessor plot");
  t.Bool("showAxisY", &p.showAxisY, false, 594, "show the y axis on the preprocessor plot");
  t.Bool("showNumberOfScans", &p.showNumberOfScans, true, 594, "show # scans/total scans on preprocessor plot");
  t.Int("showScaleX", &p.showScaleX, 2, 594, "0=none, 1=ticks, 2=grid for preprocessor plot");
  t.Int("showScaleY", &p.showScaleY, 2, 594, "0=none, 1=ticks, 2=grid for preprocessor plot");
  t.Int("preprocPlotPointSize", &p.preprocPlotPointSize, 100, -1,
        "preprocessor plot point size (0=1 pixel, else diameter of solid circle)");
  t.Int("scanSelectChoice", &p.scanSelectChoice, 2, 751,
        "0=checkboxes always, 1=grid always, 2=checkboxes <1000 scans, else grid");
  // Only this text belongs to the table. The set scanFileExtensions is built from it, so code that
  // changes the text must rebuild the set before the new extensions count.
  t.Text("scanFileExts", &p.scanFileExts, 777, "describes valid scan file extensions");
  t.Int("nameAbrChoice", &p.nameAbrChoice, 0, 777, "0=prefix date, 1=prefix runID, 2=no prefix");
  t.Int("simulationAbrExists", &p.simulationAbrExists, 0, 780, "Simulation .abr output 0=ask, 1=number, 2=overwrite");

  // Simulation defaults.
  t.Add("simDefType", kPrefChar, &p.simDefaults.type, nullptr, 0, 'V', NO_VALUE, false, 787,
        "simulation default type V=sed vel  E=sed equil");
  // The simDef keys point into the nested simDefaults block. SimDefaultsInit fills that block at
  // construction, and the defaults pass then overwrites the fields listed here with the values in
  // this group; a field without a record keeps what SimDefaultsInit gave it.
  t.Double("simDefMen", &p.simDefaults.meniscus, 5.9, 787, "simulation default meniscus (cm)");
  t.Double("simDefBase", &p.simDefaults.base, 7.2, 787, "simulation default cell base (cm)");
  t.Double("simDefInterval", &p.simDefaults.timeInterval, 100, 787, "simulation default time between scans (s)");
  t.Double("simDefSpeed", &p.simDefaults.speed, 50000, 787, "simulation default rotor speed (rpm)");
  t.Double("simDefNoiseSignal", &p.simDefaults.noiseStdDev, 0, 787, "simulation default signal noise");
  t.Int("simDefNGrid", &p.simDefaults.nOutputGridPts, 1500, 787, "simulation default points per scan");
  t.Double("simDefNoiseRadius", &p.simDefaults.outputGridError, 0, 787, "simulation default radius noise");
  t.Int("simDefTotScans", &p.simDefaults.totalScans, 90, 787, "simulation default number of scans");
  t.Int("simDefOptics", &p.simDefaults.optics, 0, 787, "simulation default optics 0=interference  1=absorbance");
  // Here NO_VALUE is the actual default and not a filler, because the type is a real: both signal
  // limits start out unset.
  t.Double("simDefLimit0", &p.simDefaults.signalLimit0, NO_VALUE, 787, "simulation default lower signal limit");
  t.Double("simDefLimit1", &p.simDefaults.signalLimit1, NO_VALUE, 787, "simulation default upper signal limit");
  t.Bool("simDefMWL", &p.simDefaults.multiWavelength, false, 787, "simulation default multi-wavelength scans");
  t.Bool("simDefCompressAbr", &p.simDefaults.abrCompressed, false, 787, "simulation default compress cell data file");

  // Approach to equilibrium.
  t.Int("apprEqDScan0", &p.apprEqDScan0, 9801, 754, "approach to equilibrium: scans back to the first compared scan");
  t.Int("apprEqDScan1", &p.apprEqDScan1, 0, 754, "approach to equilibrium: scans back to the reference scan");
  t.Double("apprEqDr0", &p.apprEqDr0, 0.01, 754, "approach to equilibrium: distance from meniscus (cm)");
  t.Double("apprEqDr1", &p.apprEqDr1, 0.002, 754, "approach to equilibrium: distance from base (cm)");
  t.Double("apprEqDr", &p.apprEqDr, 0.0005, 754, "approach to equilibrium: radial spacing (cm)");
  t.Colour("apprEqPlotColor", &p.apprEqPlotColor, 255, 754, "approach to equilibrium RMSD plot colour");
  t.Int("apprEqPlotType", &p.apprEqPlotType, 6, 754, "approach to equilibrium RMSD plot marker");
  t.Bool("apprEqPlotConnect", &p.apprEqPlotConnect, false, 754, "connect the RMSD points");
  t.Colour("apprEqPlotColor2", &p.apprEqPlotColor2, 32768, 766, "approach to equilibrium angle plot colour");
  t.Int("apprEqPlotType2", &p.apprEqPlotType2, 6, 766, "approach to equilibrium angle plot marker");
  t.Bool("apprEqPlotConnect2", &p.apprEqPlotConnect2, false, 766, "connect the angle points");
  // The choices combine like two bits, 1 for the RMSD plot and 2 for the angle plot, so 1 + 2 = 3
  // shows both. The default of 1 shows the RMSD plot alone.
  t.Int("apprEqPlotWhich", &p.apprEqPlotWhich, 1, 766,
        "which app to eq plot(s) are shown (0=none, 1=RMSD 2=angle 3=both");
  t.Bool("showScanSummary", &p.showScanSummary, true, 787, "show the scan summary");
  t.Bool("showAppEqWindow", &p.showAppEqWindow, true, 787, "show the approach to equilibrium window");
  t.Bool("noWarnAbrFormatChange", &p.noWarnAbrFormatChange, false, 790, "no warning about cell data format changes");

  // Quorbin.
  t.Int("QuorbinButtons12", &p.QuorbinButtons12, 110010, -1, "Quorbin plot choices 1 and 2");
  t.Int("QuorbinButtons3", &p.QuorbinButtons3, 1110, -1, "Quorbin plot choices 3");
  t.Bool("QuorbinErrorBars", &p.QuorbinErrorBars, true, -1, "Quorbin error bars");
  t.Bool("QuorbinLog", &p.QuorbinLog, false, -1, "Quorbin log scale");
  t.Double("QuorbinMin", &p.QuorbinMin, 0, -1, "Quorbin minimum");
  t.Double("QuorbinMax", &p.QuorbinMax, 9, -1, "Quorbin maximum");
  t.Int("QuorbinFitDegree", &p.QuorbinFitDegree, 2, -1, "Quorbin fit degree");
  t.Int("QuorbinNPoints", &p.QuorbinNPoints, 15, -1, "Quorbin points per fit");
  t.Double("QuorbinRange", &p.QuorbinRange, 0.6, -1, "Quorbin range");

  // dc/dt and WDA.
  t.Int("nDcdtSGridPoints", &o.nDcdtSGridPoints, 1000, -1, "points of the dc/dt s* grid");
  t.Int("nDcdtRGridPoints", &o.nDcdtRGridPoints, 1600, -1, "radial grid points per scan for dc/dt");
  t.Int("nPlateauIterations", &o.nPlateauIterations, 1, -1, "iterations of the WDA plateau correction");
  t.Int("dcdtPlotShow", &o.dcdtPlotShow, 2, -1, "what the dc/dt plot shows");
  t.Int("WDAPlotShow", &o.WDAPlotShow, 2, -1, "what the WDA plot shows");
  t.Int("gPlotShow", &o.gPlotShow, 1, -1, "what the g(s*) plot shows");
  t.Bool("dcdtDoWide", &o.dcdtDoWide, true, -1, "wide distribution analysis by default");
  t.Bool("dcdtComputeWtAvg", &o.dcdtComputeWtAvg, false, -1, "compute weight averages");
  t.Bool("dcdtDoInterpolation", &o.dcdtDoInterpolation, true, -1, "WDA interpolation");
  t.Bool("dcdtUseUnsmoothed", &o.dcdtUseUnsmoothed, true, 726, "use unsmoothed to calc S.E.M. for WDA");
  t.Bool("dcdtLogPlot", &o.dcdtLogPlot, false, -1, "log s* axis");
  t.Bool("dcdtLogBase10", &o.dcdtLogBase10, true, -1, "base-10 logarithms");
  t.Bool("dcdtLogScaleX", &o.dcdtLogScaleX, true, -1, "log-scaled x axis");
  t.Bool("dcdtLogScaleY", &o.dcdtLogScaleY, false, -1, "log-scaled y axis");
  t.Double("dcdtSmoothingPercent", &o.dcdtSmoothingPercent, 2, -1, "smoothing window in percent");
  t.Double("dcdtSSpacing", &o.dcdtSSpacing, 0.01, -1, "s* grid spacing");
  // The separator is held as a small integer, not as a kPrefChar, so the default is a character
  // code: 9 is the tab in ASCII.
  t.Add("dcdtReportColSeparator", kPrefInt8, &o.dcdtReportColSeparator, nullptr, 0, 9, NO_VALUE, false, -1,
        "char which separates columns in dc/dt report files");
  // The variable is the list's count and the companion would be its double array, but none is
  // given here; PreferenceSecondPointerSet can supply it under the key "WDAradii". Storage
  // supplied that way must hold at least kWdaRadiiStorage (600) doubles, since that elementCount
  // is the limit for stores. The final 3 is the last extent, which marks the radii as rows of
  // three values: 600 / 3 gives 200 rows.
  t.Add("WDAradii", kPrefDoubleList, &p.WDAradiiCount, nullptr, PreferenceValues::kWdaRadiiStorage, -1, NO_VALUE,
        false, -1, "radii for dc/dt WDA", 0, false, false, 3);
  // These three describe a regular series of radii. With the defaults, (7.2 - 5.9) / 0.01 gives
  // 130 steps, or 131 radii when both ends are counted.
  t.Double("WDARadius0", &o.WDARadius0, 5.9, 651, "first WDA radius (cm)");
  t.Double("WDARadius1", &o.WDARadius1, 7.2, 651, "last WDA radius (cm)");
  t.Double("WDARadiusInc", &o.WDARadiusInc, 0.01, 651, "WDA radius increment (cm)");
  // The "()" is part of the key, as for other arrays, so a lookup by exact name must include it.
  // The count of 3 matches the three strings of the member, although the radii text sits in
  // element 1.
  t.Add("WDARadiiCalc()", kPrefTextArray, p.WDARadiiCalc, nullptr, 3, -1, NO_VALUE, false, 651,
        "default radial points to calculate");
  t.Add("WDARadiiPlot()", kPrefTextArray, p.WDARadiiPlot, nullptr, 3, -1, NO_VALUE, false, 651,
        "default radial points to plot");
  t.Int("dcdtAvgLineWidth", &o.dcdtAvgLineWidth, 2, -1, "width of the line of averages");
  t.Int("dumpDcdtData", &o.dumpDcdtData, 0, -1, "non-0 to write debugging info to <name>DcdtData.txt");
  t.Text("dcdtReportDir", &o.dcdtReportDir, -1, "directory where links to reports are stored");
  t.Bool("dcdtCopyReports", &o.dcdtCopyReports, false, -1, "copy reports to the report directory");
  // The margins are fractions, not centimetres: the defaults are 2/13 and 3/13 to within rounding.
  // The dc/dt and WDA pairs start equal but are separate variables, so changing one analysis
  // leaves the other as it is.
  t.Double("rFractDcdt0", &o.rFractDcdt0, 0.15384615384615385, -1, "dc/dt range margin at the meniscus");
  t.Double("rFractDcdt1", &o.rFractDcdt1, 0.23076923076923075, -1, "dc/dt range margin at the base");
  t.Double("rFractWDA0", &o.rFractWDA0, 0.15384615384615385, -1, "WDA range margin at the meniscus");
  t.Double("rFractWDA1", &o.rFractWDA1, 0.23076923076923075, -1, "WDA range margin at the base");
  t.Add("plotErrorBars()", kPrefBoolArray, o.plotErrorBars, nullptr, 3, -1, NO_VALUE, false, -1,
        "show error bars on plot %0");
  t.Add("plotErrorBarColor()", kPrefColourArray, o.plotErrorBarColor, nullptr, 3, 8421504, NO_VALUE, false, -1,
        "error bar colour of plot %0");

  // Self-association and fitting defaults.
  t.Int("maxNMers", &p.maxNMers, 123, -1, "maximum n-mer of indefinite self-association");
  // The isodesmic type is a plain int32_t with its own text form, so the default 1 travels in the
  // integer slot.
  t.Add("polyMeth", kPrefIsodesmic, &p.polyMeth, nullptr, 0, 1, NO_VALUE, false, -1, "polymerization method");
  // The type itself stands for a block of four fractions, which is why elementCount is 0 although
  // the member is an array. The integer default 0 and the real default 1.0 correspond to the 0/1
  // that each fraction is constructed with.
  t.Add("expCoeffsS", kPrefFractions, p.expCoeffsS, nullptr, 0, 0, 1.0, false, -1,
        "a0, a1, a2 a3 in dependence of s on n-mer");
  t.Int("maxIterations", &p.maxIterations, 100000, -1, "maximum iterations of a fit");
  // The variable holds a code and the companion array gives the keyword for it: the default 0 is
  // "g/L". The last argument is the number of keyword entries, so adding a unit means extending
  // concUnitsKeywords and this 2 together.
  t.Add("concUnitsControl", kPrefKeyword, &p.concUnitsControl, concUnitsKeywords, 0, 0, NO_VALUE, false, -1,
        "default units for loading concentrations", 2);
  t.Int("loadConcInputType", &p.loadConcInputType, 0, 499, "loading concentration input type");
  t.Int("controlScreenNSigDig", &p.controlScreenNSigDig, 9, 499, "significant digits on the control screen");
  // A float variable takes its default from the real slot, 1.0 here; the -1 before it is the
  // unused integer default.
  t.Add("controlScreenSizeX", kPrefFloat, &p.controlScreenSizeX, nullptr, 0, -1, 1.0, false, 499,
        "control screen width factor");
  t.Add("controlScreenSizeY", kPrefFloat, &p.controlScreenSizeY, nullptr, 0, -1, 1.0, false, 499,
        "control screen height factor");
  t.Bool("showOnlyValidInLastList", &p.showOnlyValidInLastList, false, 788, "show only valid files in recent lists");
  t.Bool("missingModelLookup", &p.missingModelLookup, false, 791, "look up missing models");
  t.Bool("numberKCOutputFiles", &p.numberKCOutputFiles, false, 791, "number the Kinetic calculator's output files");
  // The old weights are flagged notWritten, so they can still be read while new files leave them
  // out. With NO_VALUE as default, a weight that the file did not contain can be told from one
  // that was given.
  t.Add("wtAbsorbanceScans", kPrefDouble, &p.wtAbsorbanceScans, nullptr, 0, -1, NO_VALUE, false, -1,
        "default weight for absorbance data", 0, true);
  t.Add("wtInterferenceScans", kPrefDouble, &p.wtInterferenceScans, nullptr, 0, -1, NO_VALUE, false, -1,
        "default weight for interference data", 0, true);
  t.Add("wtIntensityScans", kPrefDouble, &p.wtIntensityScans, nullptr, 0, -1, NO_VALUE, false, -1,
        "default weight for intensity data", 0, true);
  t.Add("wtFluorescenceScans", kPrefDouble, &p.wtFluorescenceScans, nullptr, 0, -1, NO_VALUE, false, -1,
        "default weight for fluorescence data", 0, true);
  t.Add("wtOtherScans", kPrefDouble, &p.wtOtherScans, nullptr, 0, -1, NO_VALUE, false, -1,
        "default weight for other data", 0, true);
  // An empty description is harmless; only an empty name ends the table.
  t.Add("weightUseError", kPrefBool, &p.weightUseError, nullptr, 0, -1, NO_VALUE, true, -1, "", 0, true);
  // Unlike the old weights above, these keys are written and have usable defaults. The defaults
  // differ widely, from 0.002 to 200, because each is in the signal units of its own kind of data.
  t.Double("stdDevAbsorbanceScans", &p.stdDevAbsorbanceScans, 0.002, 692, "default std dev of absorbance data");
  t.Double("stdDevInterferenceScans", &p.stdDevInterferenceScans, 0.005, 692,
           "default std dev of interference data");
  t.Double("stdDevIntensityScans", &p.stdDevIntensityScans, 50, 692, "default std dev of intensity data");
  t.Double("stdDevFluorescenceScans", &p.stdDevFluorescenceScans, 200, 692,
           "default std dev of fluorescence data");
  t.Double("stdDevOtherScans", &p.stdDevOtherScans, 1, 692, "default std dev of other data");
  // The member weightingValue that is kept beside this choice has no record, so neither a read nor
  // a reset through the table touches it.
  t.Int("weightingChoice", &p.weightingChoice, 1, -1, "0=no weighting 1=by cell type 2=plateau 3=use point std dev");
  t.Int("perturbMin", &p.perturbMin, 0, -1, "minimum perturbation refits");
  t.Int("perturbMax", &p.perturbMax, 0, -1, "maximum perturbation refits");
  t.Double("perturbFractChg", &p.perturbFractChg, 0.01, -1, "fractional change of a perturbation");
  t.Bool("perturbAll", &p.perturbAll, false, -1, "perturb all parameters");

  // Fitting screen.
  t.Int("maxRunsToPlot", &p.maxRunsToPlot, 12, -1, "maximum runs plotted during a fit");
  // This and the other display settings that PreferenceValues does not declare itself belong to
  // its base, FitScreenStyleRecord. The records therefore point into the base part of the set, and
  // assigning a whole style to that part changes these preferences too.
  t.Bool("maximizeFitWindow", &p.maximizeFitWindow, true, -1, "maximize the fit window");
  // A text buffer is a bare char array, so the size argument is what bounds a store. It is
  // kParamFmtSize, which a static_assert in PreferenceValues keeps no larger than paramFmt itself;
  // passing a larger number here would bypass that check.
  t.Add("paramFmt", kPrefTextBuffer, p.paramFmt, nullptr, 0, -1, NO_VALUE, false, 745,
        "format of parameter values during fitting", PreferenceValues::kParamFmtSize);
  // KEEP_VALUE makes the defaults pass skip this variable, so gridTypeX keeps its current value
  // through a reset, whereas gridTypeY below is set to 2.
  t.Add("gridTypeX", kPrefGridType, &p.gridTypeX, nullptr, 0, -1, KEEP_VALUE, false, 517,
        "marking for fitting plots, x-axis");
  t.Add("gridTypeY", kPrefGridType, &p.gridTypeY, nullptr, 0, 2, NO_VALUE, false, 517,
        "marking for fitting plots, y-axis");
  // An elementCount of -1 marks a scalar that is accepted from old files but never written again.
  // It is not an array extent, so code that loops over elements must treat it apart.
  t.Add("plotTicks", kPrefBool, &p.plotTicks, nullptr, -1, -1, NO_VALUE, true, -1, "show ticks on the plots");
  t.Bool("labelPlots", &p.labelPlots, true, -1, "label the fit plots");
  t.Bool("showCellNumPlots", &p.showCellNumPlots, true, -1, "show cell numbers on the fit plots");
  t.Bool("showCellStatPlots", &p.showCellStatPlots, true, -1, "show cell statistics on the fit plots");
  t.Int("fitMethod", &p.fitMethod, 2, -1, "1=use simplex  2=use Levenberg-Marquardt");
  // The colour defaults are decimal forms of three-byte numbers, easier to check in hexadecimal:
  // 255 is 0x0000FF, 65280 is 0x00FF00, 16711680 is 0xFF0000, 12648384 is 0xC0FFC0 and 12632256 is
  // 0xC0C0C0.
  t.Colour("obsColor", &p.obsColor, 255, -1, "colour of observed data");
  t.Colour("calc0Color", &p.calc0Color, 65280, -1, "colour of calculated curves");
  t.Colour("calc1Color", &p.calc1Color, 12648384, -1, "colour of second calculated curves");
  t.Colour("resColor", &p.resColor, 16711680, -1, "colour of residuals");
  t.Colour("eqCalcColor", &p.eqCalcColor, 16711680, -1, "colour of equilibrium curves");
  t.Colour("axisColor", &p.axisColor, 12632256, -1, "colour of axes");
  t.Colour("ticksColor", &p.ticksColor, 0, -1, "colour of ticks");
  t.Colour("descrColor", &p.descrColor, 0, 757, "colour of the description");
  t.Colour("descrBkgndColor", &p.descrBkgndColor, 65535, 757, "background of the description");
  t.Colour("cellNumColor", &p.cellNumColor, 0, 757, "colour of the cell number");
  t.Colour("cellNumBkgndColor", &p.cellNumBkgndColor, 12648384, 757, "background of the cell number");
  t.Colour("fitStatColor", &p.fitStatColor, 0, 757, "colour of the fit statistics");
  t.Colour("fitStatBkgndColor", &p.fitStatBkgndColor, 10535167, 757, "background of the fit statistics");
  t.Int("descrPos", &p.descrPos, 0, 757, "position of the description");
  t.Int("cellNumPos", &p.cellNumPos, 1, 757, "position of the cell number");
  t.Int("fitStatPos", &p.fitStatPos, 1, 757, "position of the fit statistics");
  t.Colour("optColor", &p.optColor, 12632256, -1, "colour of choice-box outlines");
  // A retired key keeps its record so that the name is still found in a file, but it has no
  // variable: both pointers are null and code must check the type before following them. Retired
  // records count towards kPreferenceCount like the others.
  t.Add("fitScreenPointSize", kPrefRetired, nullptr, nullptr, 0, -1, NO_VALUE, false, -1,
        "size of data points on fitting screen (no longer used)");
  t.Add("fitPrintPointSize", kPrefRetired, nullptr, nullptr, 0, -1, NO_VALUE, false, -1,
        "size of data points on printed output (no longer used)");
  t.Int("fitExpScreenPointSize", &p.fitExpScreenPointSize, 1, -1, "size of data points on the fit screen");
  t.Int("fitExpPrintPointSize", &p.fitExpPrintPointSize, 1, -1, "size of data points in printed output");
  t.Int("fitResidScreenPointSize", &p.fitResidScreenPointSize, 6, -1, "size of residual points on the fit screen");
  t.Int("fitResidPrintPointSize", &p.fitResidPrintPointSize, 1, -1, "size of residual points in printed output");
  t.Int("calc0Width", &p.calc0Width, 4, -1, "width of calculated curves");
  t.Int("calc1Width", &p.calc1Width, 4, -1, "width of second calculated curves");
  t.Bool("simulationWritesAbr", &p.simulationWritesAbr, true, -1, "simulations write cell data files");
  t.Bool("simulationWritesScans", &p.simulationWritesScans, true, -1, "simulations write scan files");
  t.Bool("simulationWritesControl", &p.simulationWritesControl, true, -1, "simulations write control files");
  t.Bool("controlFileCopy", &p.controlFileCopy, true, -1, "copy the control file");

  // Fit control and minimisers.
  t.Double("sRatioDefaultLimit", &p.sRatioDefaultLimit, NO_VALUE, -1, "default limit of s/so");
  t.Double("DRatioDefaultLimit", &p.DRatioDefaultLimit, NO_VALUE, -1, "default limit of D/Do");
  t.Int("minimize", &p.minimize, 4, -1, "statistic to be minimized during fitting");
  t.Double("relStdDevToExit", &p.relStdDevToExit, 1e-09, -1, "relative std dev change to end a fit");
  // Most limits here come in pairs, the name with Eq serving equilibrium fits. This is the one
  // pair with different defaults: 1e-12 against 1e-9, a thousand times tighter.
  t.Double("relStdDevToExitEq", &p.relStdDevToExitEq, 1e-12, -1, "the same for equilibrium fits");
  t.Int("simplexInitMethod", &p.simplexInitMethod, 3, -1, "which of several methods is used to initialize the simplex");
  t.Bool("LMScale", &p.LMScale, true, -1, "Levenberg-Marquardt scaling");
  t.Bool("LMScaleEq", &p.LMScaleEq, true, -1, "Levenberg-Marquardt scaling for equilibrium fits");
  t.Double("relParToExit", &p.relParToExit, 1e-15, -1, "relative parameter change to end a fit");
  t.Double("relParToExitEq", &p.relParToExitEq, 1e-15, -1, "the same for equilibrium fits");
  t.Double("relErrorInFunc", &p.relErrorInFunc, 0, -1, "relative error in the function");
  t.Double("relErrorInFuncEq", &p.relErrorInFuncEq, 0, -1, "the same for equilibrium fits");
  t.Double("relStdSSQ", &p.relStdSSQ, 1e-15, -1, "relative change of the sum of squares to end a fit");
  t.Double("relStdSSQEq", &p.relStdSSQEq, 1e-15, -1, "the same for equilibrium fits");
  t.Double("orthogToExit", &p.orthogToExit, 1e-15, -1, "orthogonality to end a fit");
  t.Double("orthogToExitEq", &p.orthogToExitEq, 1e-15, -1, "the same for equilibrium fits");
  t.Double("LMStepBound", &p.LMStepBound, 100, -1, "Levenberg-Marquardt step bound");
  t.Double("LMStepBoundEq", &p.LMStepBoundEq, 100, -1, "the same for equilibrium fits");

  // Kinetics and equilibration.
  t.Add("maxKIntSteps", kPrefInt64, &p.maxKIntSteps, nullptr, 0, 10000, NO_VALUE, false, -1,
        "maximum kinetic integration steps");
  t.Double("kIntAccuracy", &p.kIntAccuracy, 1e-06, -1, "kinetic integration accuracy");
  t.Double("minKIntStep", &p.minKIntStep, 1e-10, -1, "minimum kinetic integration step");
  t.Double("krEquilibrium", &p.krEquilibrium, 0.01, -1, "kr for equilibrium");
  t.Add("useNREquilibration", kPrefBool, &p.useNREquilibration, nullptr, -1, -1, NO_VALUE, true, -1,
        "whether to use N-R for equilibration, rather than kinetic integrator");
  // The three method lists share their form and description but have separate counts and arrays. A
  // count has no key of its own; it is reached only as the variable of its list.
  t.KinMethod("initialEquilKinMeth", &p.initialEquilKinMethCount, p.initialEquilKinMeth, 458);
  t.KinMethod("runEquilKinMeth", &p.runEquilKinMethCount, p.runEquilKinMeth, 458);
  t.KinMethod("equilibFitEquilKinMeth", &p.equilibFitEquilKinMethCount, p.equilibFitEquilKinMeth, -1);
  t.Double("equilMaxChg", &p.equilMaxChg, 1e-13, -1, "maximum change at equilibrium");
  t.Double("stepChgLimit", &p.stepChgLimit, 0.01, -1, "step change limit");
  t.Int("stepSizeHalved", &p.stepSizeHalved, 6, -1, "times the step size is halved");
  t.Int("numSteps", &p.numSteps, 6, -1, "number of steps");
  t.Double("NRfChgMin", &p.NRfChgMin, 1e-10, -1, "minimum function change of N-R");
  t.Double("NRChgMin", &p.NRChgMin, 1e-08, -1, "minimum change of N-R");

  // Claverie simulation.
  t.Double("clavDtInitial", &p.claverie.clavDtInitial, 0.01, -1, "initial time step");
  t.Double("clavConcChange", &p.claverie.clavConcChange, 0.02, -1, "concentration change per step");
  t.Double("clavConcFracLimit", &p.claverie.clavConcFracLimit, 1e-06, -1, "concentration fraction limit");
  t.Double("clavDtChange0", &p.claverie.clavDtChange0, 1.02, -1, "time step change factor 1");
  t.Double("clavDtChange1", &p.claverie.clavDtChange1, 1.02, -1, "time step change factor 2");
  t.Int("nTimeStepTries", &p.claverie.nTimeStepTries, 4, -1, "time step tries");
  t.Int("nPointsDefFitSE", &p.claverie.nPointsDefFitSE, 500, -1, "default grid points, equilibrium fits");
  t.Int("nPointsDefFitSV", &p.claverie.nPointsDefFitSV, 500, -1, "default grid points, velocity fits");
  t.Int("nPointsDefSimSE", &p.claverie.nPointsDefSimSE, 500, -1, "default grid points, equilibrium simulations");
  t.Int("nPointsDefSimSV", &p.claverie.nPointsDefSimSV, 1500, -1, "default grid points, velocity simulations");
  t.Bool("negativeContinue", &p.claverie.negativeContinue, false, -1, "continue after negative concentrations");
  // Together the defaults describe an even grid: one region, reaching the fraction 1.0 of the
  // distance from meniscus to base, with relative density 1. The two arrays below have three
  // elements each, so no more than three regions can be described.
  t.Int("nSpacings", &p.claverie.nSpacings, 1, -1, "number of grid density regions");
  // The record has a single real default, which serves all three elements.
  t.Add("fractDist()", kPrefDoubleArray, p.claverie.fractDist, nullptr, 3, -1, 1.0, false, -1,
        "Fraction meniscus-base for density %0");
  t.Add("gridDens()", kPrefInt32Array, p.claverie.gridDens, nullptr, 3, 1, NO_VALUE, false, -1, "Relative density in region %0");

  // Error estimation.
  t.Int("nSubsets", &p.nSubsets, 0, -1, "number of subsets");
  t.Int("errEstMethod", &p.errEstMethod, 0, -1, "choice of error estimation in fitted parameters");
  t.Bool("FStatistics", &p.FStatistics, false, -1, "compute F-statistics confidence limits");
  t.Int("FFormula", &p.FFormula, 0, -1, "choice of formula for target F in F-statistics");
  t.Double("confidenceLevel", &p.confidenceLevel, 0.95, -1, "confidence level");
  t.Double("FStatErrInConf", &p.FStatErrInConf, 0.01, -1, "error in the confidence level");
  t.Int("FS_maxAddlFits", &p.FS_maxAddlFits, 16, -1, "maximum additional fits per F-statistics limit");
  // With the flag false the increment is a fraction of the parameter: 0.03 for a value of 50000
  // means a first step of 1500.
  t.Increment("FIncM", &p.FIncM, 0.03, false, "initial fractional increment in F-statistics for parameter type M");
  t.Increment("FIncS", &p.FIncS, 0.01, false, "initial increment in F-statistics for parameter type s");
  t.Increment("FIncD", &p.FIncD, 0.01, false, "initial increment in F-statistics for parameter type D");
  t.Increment("FIncDensIncr", &p.FIncDensIncr, 0.01, false, "initial increment in F-statistics for density increment");
  t.Increment("FIncExtCoeff", &p.FIncExtCoeff, 0.01, false, "initial increment in F-statistics for extinction coefficients");
  t.Increment("FIncK", &p.FIncK, 0.1, false, "initial increment in F-statistics for K");
  t.Increment("FIncLoadConc", &p.FIncLoadConc, 0.05, false, "initial increment in F-statistics for loading concentrations");
  // Here the flag is true, so 0.01 is the step itself: a meniscus of 5.9 first moves to 5.91 or
  // 5.89, not by one percent. The y offsets and F below are absolute too, which keeps the step
  // from vanishing when the value is zero.
  t.Increment("FIncMb", &p.FIncMb, 0.01, true, "initial absolute increment in F-statistics for parameter type men,base");
  t.Increment("FIncYOff", &p.FIncYOff, 0.005, true, "initial increment in F-statistics for y offsets");
  t.Increment("FIncF", &p.FIncF, 0.005, true, "initial increment in F-statistics for F");
  t.Increment("FIncKs", &p.FIncKs, 0.01, false, "initial increment in F-statistics for Ks");
  t.Increment("FIncKs2", &p.FIncKs2, 0.01, false, "initial increment in F-statistics for Ks2");
  t.Increment("FIncBM1", &p.FIncBM1, 0.01, false, "initial increment in F-statistics for BM1");
  t.Increment("FIncCM1", &p.FIncCM1, 0.01, false, "initial increment in F-statistics for CM1");
  t.Increment("FIncTheta", &p.FIncTheta, 0.01, false, "initial increment in F-statistics for theta");
  t.Increment("FIncTemp", &p.FIncTemp, 0.01, false, "initial increment in F-statistics for temperature");
  t.Increment("FIncDens", &p.FIncDens, 0.01, false, "initial increment in F-statistics for density");
  t.Increment("FIncViscR", &p.FIncViscR, 0.01, false, "initial increment in F-statistics for viscosity ratio");
  t.Increment("FIncUserAux1", &p.FIncUserAux1, 0.01, false, "initial increment in F-statistics for user value 1");
  t.Increment("FIncUserAux2", &p.FIncUserAux2, 0.01, false, "initial increment in F-statistics for user value 2");

  // Compressibility.
  t.Int("ComprChoiceDcdt", &p.ComprChoiceDcdt, 0, 682, "compressibility choice for dc/dt");
  // The four analyses start from the same compressibility but keep separate choices and values, so
  // a change for one does not carry over to the others.
  t.Double("ComprValueDcdt", &p.ComprValueDcdt, 4.591e-11, 682, "compressibility for dc/dt");
  t.Int("ComprChoiceWDA", &p.ComprChoiceWDA, 0, 682, "compressibility choice for WDA");
  t.Double("ComprValueWDA", &p.ComprValueWDA, 4.591e-11, 682, "compressibility for WDA");
  t.Int("ComprChoiceSE", &p.ComprChoiceSE, 0, 682, "compressibility choice for equilibrium");
  t.Double("ComprValueSE", &p.ComprValueSE, 4.591e-11, 682, "compressibility for equilibrium");
  t.Int("ComprChoiceSV", &p.ComprChoiceSV, 0, 682, "compressibility choice for velocity");
  t.Double("ComprValueSV", &p.ComprValueSV, 4.591e-11, 682, "compressibility for velocity");

  // Output files and debugging.
  t.Output("reportOutput", &p.reportOutput, "Report file: produce multi-fits textType numberSeq");
  t.Output("minOutput", &p.minOutput, "Minimum file: produce brief concUnits numberSeq");
  t.Output("concROutput", &p.concROutput, "Conc(r) file: produce [unused] concUnits [unused] r0 r1 freq");
  t.Output("concTOutput", &p.concTOutput, "Conc(t) file: produce [unused] concUnits");
  t.Output("logsOutput", &p.logsOutput, "Log files: unused produceLogs");
  // The count and the array are separate members, and the 16 must equal the extent of
  // minScanPairPrint because it also limits the stores. Four numbers make one group, so there is
  // room for four groups.
  t.Add("minScanPairPrint", kPrefIntList, &p.minScanPairPrintCount, p.minScanPairPrint, 16, -1, NO_VALUE, false,
        -1, "which scan pairs to print (start,end,show,skip)");
  t.Add("debugOutputFiles()", kPrefDebugOutputFiles, p.debugOutputFiles, nullptr,
        PreferenceValues::kDebugOutputFiles, -1, NO_VALUE, false, 787, "debugging output file [developer only]");

  // Checks that the calls above filled exactly kPreferenceCount records. A key added or removed
  // without changing the constant stops here in builds with assertions enabled.
  assert(t.next() == PreferencesTable + kPreferenceCount);
  // The closing record goes into the extra element of the array. Its empty name is what ends a
  // walk over the table; the type code and defaults are fillers, and the null pointers mean it
  // must never be treated as a preference.
  PreferenceRecordInit(*t.next(), "", kPrefDouble, nullptr, nullptr, 0, 0, 0, -1, NO_VALUE, false, false, false, 0,
                       -1, nullptr);
}

// Gives a record its companion by name, for storage whose address is not known when the table is
// built. The key must match exactly, including any "()". The address is untyped, so the caller
// must pass the element type and extent the record expects, and the storage must outlive its use
// through the table.
void PreferenceSecondPointerSet(const std::string& key, void* address) {
  // An unknown key changes nothing and is not reported. A known one loses its former companion:
  // for "FIncM", say, the record would no longer point to the increment's absolute flag.
  if (PreferenceRecord* record = PreferenceRecordFind(PreferencesTable, key)) record->companion = address;
}

}  // namespace brunvel
