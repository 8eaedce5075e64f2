// Reading a minimum file's best-fit values and storing them into the control
// data; every index that comes from the file is checked before it is used.
#include "screens/control/best_fit_load.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>

#include <fmt/printf.h>

#include "core/data/values/core_capacities.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/regular_file_open.h"
#include "core/output/output_names.h"
#include "files/report_library.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

// Finds a minimum file from the control file's path, reads its values and codes into two parallel
// lists, and stores each value where its code points. BestFitLoad runs these steps in order, and
// passes values on to their dependents only when at least one was stored. The number readers share
// a position that moves along one line of text, so parsing never looks back. Storing and follow-up
// both work on the model's current slot and do nothing when its number is out of range.
constexpr size_t kLineChars = 222;
constexpr int kValuesPerLine = 3;
constexpr int kPairsPerLine = 10;
constexpr int32_t kCompactCode = 100000;

// The next integer at pos (leading blanks skipped); none at the end, for a
// non-number or a number beyond 32 bits.
std::optional<int32_t> IntegerNext(const std::string& text, size_t& pos) {
  const char* start = text.c_str() + pos;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an ERANGE left by an earlier call would
  // make a good number look out of range.
  errno = 0;
  const long long value = std::strtoll(start, &end, 10);
  if (end == start || errno == ERANGE || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  // The position moves only after a number was accepted; on failure it stays where it was.
  pos += static_cast<size_t>(end - start);
  return static_cast<int32_t>(value);
}

// strtod skips leading blanks itself; end equal to start is how the end of the line or a word
// shows up, and pos then stays put.
std::optional<double> RealNext(const std::string& text, size_t& pos) {
  const char* start = text.c_str() + pos;
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start) return std::nullopt;
  pos += static_cast<size_t>(end - start);
  return value;
}

// getline removes only the line feed, so the carriage return of a CR LF file is dropped here. Text
// beyond 222 characters is cut off and its numbers are not read.
bool LineRead(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kLineChars) line.resize(kLineChars);
  return true;
}

// The text after the first ':' of a line (the whole line when it has none).
std::string AfterColon(const std::string& line) {
  const size_t colon = line.find(':');
  return colon == std::string::npos ? line : line.substr(colon + 1);
}

}  // namespace

// Collects up to 20 integers and stops at the first thing that is not one. With fewer than 20,
// each is written out again: 702003 becomes "7 2003", type 7 with index 2003, while a number below
// 100000 is kept as it stands. Ten compact codes therefore come out as ten pairs.
std::string MinCodesLineNormalize(const std::string& line) {
  std::vector<int32_t> numbers;
  size_t pos = 0;
  while (numbers.size() < 2 * kPairsPerLine) {
    const std::optional<int32_t> n = IntegerNext(line, pos);
    if (!n) break;
    numbers.push_back(*n);
  }
  // Twenty numbers are already ten plain pairs, so none of them is split, however large.
  if (numbers.size() == 2 * kPairsPerLine) return line;
  std::string rebuilt;
  for (const int32_t a : numbers) {
    char piece[32];
    if (a < kCompactCode)
      std::snprintf(piece, sizeof piece, " %d", a);
    else
      std::snprintf(piece, sizeof piece, "% d %d", a / kCompactCode, a % kCompactCode);
    rebuilt += piece;
  }
  if (rebuilt.size() > kLineChars) rebuilt.resize(kLineChars);
  return rebuilt;
}

std::string BestFitFileName(const std::string& controlFilePath) {
  const std::string extension = ".abc";
  // The length is tested first because the subtraction below would wrap for a path shorter than
  // the extension, and compare throws on a start position beyond the end.
  if (controlFilePath.size() < extension.size() ||
      controlFilePath.compare(controlFilePath.size() - extension.size(), extension.size(), extension) != 0)
    return {};
  const std::string stem = controlFilePath.substr(0, controlFilePath.size() - extension.size());
  int32_t next = 0;
  NEXTFILENUMBER(stem + "_01Min???.txt", next);
  const int32_t n = next - 1;  // the highest number found; 0 also when none is
  if (n <= 0) return stem + "_01.min";
  char number[16];
  // Pads to three digits to match the search pattern: 7 gives "007" and so "_01Min007.txt".
  std::snprintf(number, sizeof number, "%3.3d", n);
  return stem + "_01Min" + number + ".txt";
}

BestFitValues BestFitParse(std::istream& in) {
  BestFitValues fit;
  const std::string marker = " Params:";
  std::string line;
  size_t at = std::string::npos;
  // When the file ends without the marker, at is still npos, from its start value or the last
  // failed search, and the result stays empty.
  while (LineRead(in, line))
    if ((at = line.find(marker)) != std::string::npos) break;
  if (at == std::string::npos) return fit;
  // Values may begin on the marker's own line, so the rest of that line is read as the first line
  // of values.
  line = line.substr(at + marker.size());
  // Values, at most three a line, until a line that holds none.
  for (bool more = true; more;) {
    size_t pos = 0;
    int read = 0;
    for (; read < kValuesPerLine; ++read) {
      const std::optional<double> x = RealNext(line, pos);
      if (!x) break;
      // Values beyond the limit are read but not kept, so the loop still reaches the line with the
      // codes.
      if (fit.values.size() < static_cast<size_t>(kMaxFitParameters)) fit.values.push_back(*x);
    }
    if (read == 0) break;
    more = LineRead(in, line);
    // A failed getline can leave the previous text in place; without the clearing, the last line
    // of values would be read as codes.
    if (!more) line.clear();
  }
  // That line carries the codes after its first ':', ten pairs a line.
  std::string codes = MinCodesLineNormalize(AfterColon(line));
  size_t pos = 0;
  int pairs = 0;
  // Stops at one code for each value, so further numbers on the line are ignored. Later code lines
  // are taken whole, without looking for a colon.
  while (fit.codes.size() < fit.values.size()) {
    if (pairs == kPairsPerLine) {
      if (!LineRead(in, line)) break;
      codes = MinCodesLineNormalize(line);
      pos = 0;
      pairs = 0;
    }
    // A type without an index ends the list, so no half pair is stored; the values left over have
    // no code and BestFitValuesStore logs them.
    const std::optional<int32_t> type = IntegerNext(codes, pos);
    const std::optional<int32_t> index = type ? IntegerNext(codes, pos) : std::nullopt;
    if (!type || !index) break;
    fit.codes.push_back({*type, *index});
    ++pairs;
  }
  return fit;
}

namespace {

// Where one code's value goes; false when the code names nothing of this set-up.
bool ValueStore(ControlScreenModel& model, MinParamCode code, double value) {
  ControlFileRecord& c = model.record();
  const ModelRecord& m = model.currentModel();
  const ModelParamTable& table = model.CurrentRecordGet();
  // The counts are clamped to the array sizes, since they bound the loops and index checks below.
  const int nSpecies = std::clamp(m.speciesCount, 0, kControlSpecies);
  const int nReactions = std::clamp(m.reactionCount, 0, kControlReactions);
  const int nComponents = std::clamp(m.componentCount, 0, kControlComponents);
  const int nSets = std::clamp(c.numDataSets, 0, kControlDataSets);
  if (code.index < 0) return false;
  // Index 2003 means data set 2 and species 3, which becomes species 2 counted from zero. Index
  // 2000 gives species -1, which fails speciesOk.
  const int dataSet = code.index / 1000;  // one-based, 0: none or all
  const int species = code.index % 1000 - 1;
  const bool speciesOk = species >= 0 && species < nSpecies;
  const bool dataSetOk = dataSet >= 1 && dataSet <= nSets;
  const auto component = [&](int from) {
    for (int k = from; k < nComponents; ++k)
      if (c.component[k] == species) return k;
    return -1;
  };
  switch (code.type) {
    case 4: case 5: case 6: case 15: case 18: case 20: case 21: case 30: case 78: case 79: case 80: case 81: {
      // The code's type is looked up in the model's table to find its row; a type the model lacks
      // leaves -1 and the value is refused. If two rows share the type, the later one wins.
      int row = -1;
      for (int p = 0; p < std::clamp(table.paramCount, 0, kControlParams); ++p)
        if (table.types[p] == code.type) row = p;
      if (row < 0 || !speciesOk) return false;
      // Only this row has values for single data sets. With data set 0 even this row's value goes
      // to the global table below, and any other row refuses a data set number.
      if (row == c.extCoeffPar && dataSet != 0) {
        if (!dataSetOk) return false;
        c.molParCell[species][dataSet - 1] = value;
        c.molParCellFromFit[species][dataSet - 1] = true;
      } else {
        if (dataSet != 0) return false;
        c.molPar[row][species] = value;
        c.molParFromFit[row][species] = true;
      }
      return true;
    }
    case 7: {
      // The file names a species, but concentrations are kept by component, so the species must be
      // the one some component refers to.
      const int k = component(0);
      if (!dataSetOk || !speciesOk || k < 0) return false;
      c.loadConc[dataSet - 1][k] = value;
      c.loadConcFromFit[dataSet - 1][k] = true;
      return true;
    }
    case 9: case 16: case 17: {
      if (!dataSetOk) return false;
      // Type 9 is the y offset, 16 the meniscus and 17 the base. The species part of the index
      // plays no role here.
      auto& values = code.type == 9 ? c.yOffset : code.type == 16 ? c.meniscus : c.base;
      auto& marks = code.type == 9 ? c.yOffsetFromFit : code.type == 16 ? c.meniscusFromFit : c.baseFromFit;
      values[dataSet - 1] = value;
      marks[dataSet - 1] = true;
      return true;
    }
    case 10: case 11: case 12: {
      // Here the index is a plain reaction number counted from 1, not split into data set and
      // species.
      if (code.index < 1 || code.index > nReactions) return false;
      auto& values = code.type == 10 ? c.kf : code.type == 11 ? c.kr : c.Keq;
      auto& marks = code.type == 10 ? c.kfFromFit : code.type == 11 ? c.krFromFit : c.KeqFromFit;
      values[code.index - 1] = value;
      marks[code.index - 1] = true;
      return true;
    }
    case 42: {
      // Data set 0 means every data set; the fraction belongs to a component from the second on.
      const int k = component(1);
      if (!speciesOk || k < 1 || (dataSet != 0 && !dataSetOk)) return false;
      // Data set 0 fills every slot, including those beyond the data sets in use; data set 3 fills
      // slot 2 alone.
      const int first = dataSet == 0 ? 0 : dataSet - 1;
      const int last = dataSet == 0 ? kControlDataSets - 1 : dataSet - 1;
      for (int d = first; d <= last; ++d) {
        // The first component's fraction is set to 1 along with each stored one, but gets no
        // best-fit mark.
        c.synBndyFrac[d][0] = 1.0;
        c.synBndyFrac[d][k] = value;
        c.synBndyFracFromFit[d][k] = true;
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

int BestFitValuesStore(ControlScreenModel& model, const BestFitValues& fit) {
  // Checked before ValueStore asks for the current model, which depends on the slot.
  if (model.currentSlot < 0 || model.currentSlot >= kModelSlots) return 0;
  int stored = 0;
  for (size_t i = 0; i < fit.values.size(); ++i) {
    if (i >= fit.codes.size()) {
      SessionLogWrite(false, "Best fit: value %d has no parameter code", static_cast<int>(i + 1));
      continue;
    }
    if (ValueStore(model, fit.codes[i], fit.values[i]))
      ++stored;
    else
      SessionLogWrite(false, "Best fit: code %d %d of value %d skipped", fit.codes[i].type, fit.codes[i].index,
                      static_cast<int>(i + 1));
  }
  return stored;
}

void MolParRowPropagate(ControlScreenModel& model, const ModelParamTable& table, int row, int cell) {
  if (row < 0 || row >= kControlParams) return;
  const int nSpecies = std::clamp(model.currentModel().speciesCount, 0, kControlSpecies);
  // Only species with calcType 0 are passed on; the others are left out.
  for (int s = 0; s < nSpecies; ++s)
    if (table.calcType[row][s] == 0) model.KineticParamTextSet(s, row, -1, cell);
}

void BestFitFollowUp(ControlScreenModel& model) {
  ControlFileRecord& c = model.record();
  if (model.currentSlot < 0 || model.currentSlot >= kModelSlots) return;
  const ModelRecord& m = model.currentModel();
  const ModelParamTable& table = model.CurrentRecordGet();
  for (int r = 0; r < std::clamp(table.paramCount, 0, kControlParams); ++r) {
    if (r == c.extCoeffPar) {
      // Data sets are numbered 0 to 31 here, so 32 stands for the global values; those go first,
      // then each data set's own.
      MolParRowPropagate(model, table, r, 32);
      for (int d = 0; d < kControlDataSets; ++d) MolParRowPropagate(model, table, r, d);
    } else {
      MolParRowPropagate(model, table, r, 0);
    }
  }
  const int nReactions = std::clamp(m.reactionCount, 0, kControlReactions);
  for (const int type : {10, 11, 12}) {
    // copyFrom is ordered differently from the type codes: 12 is kind 0, 10 is kind 1 and 11 is
    // kind 2. Entries of -1 pick the reactions to pass on.
    const int kind = type == 12 ? 0 : type == 10 ? 1 : 2;
    for (int k = 0; k < nReactions; ++k)
      if (m.copyFrom[kind][k] == -1) model.KineticParamTextSet(-1, type, k, -1);
  }
  model.KineticRelationsEvaluate(c.eqnU, 0, -1);
  const int nSets = std::clamp(c.numDataSets, 0, kControlDataSets);
  // Must run upwards: with data sets 1 and 2 both linked, 1 takes the values of 0 and then 2 takes
  // them from 1. Data set 0 has none before it.
  for (int d = 1; d < nSets; ++d) {
    if (c.masterCell[d] < 0) continue;
    c.loadConc[d] = c.loadConc[d - 1];
    // Marks every component of the linked data set, whichever marks the data set before it
    // carries.
    c.loadConcFromFit[d].fill(true);
  }
}

BestFitOutcome BestFitLoad(ControlScreenModel& model, const std::function<void()>& show) {
  const std::string& controlFilePath = model.record().controlFilePath;
  const std::string path = BestFitFileName(controlFilePath);
  // The one way out that does not call show; no message appears either.
  if (path.empty()) return BestFitOutcome::kNotControlFile;
  // Stays as the result when the file opens but holds no values, as that branch only shows its
  // message.
  BestFitOutcome outcome = BestFitOutcome::kNoValues;
  std::ifstream in;
  if (int error = 0; !RegularFileOpen(in, path, error)) {
    CoreMessageShow(PromptIcon::None,
                    fmt::sprintf("No best-fit information is available for the control file\n%s.\n\nTo have a fit "
                                 "store the best-fit parameters,\n   - click Output files... on the control screen,\n"
                                 "   - select the Minima tab,\n   - check \"Produce concentration files at minima\"",
                                 PathFileName(controlFilePath)));
    outcome = BestFitOutcome::kNoFile;
  } else {
    const BestFitValues fit = BestFitParse(in);
    const std::string quoted = "\"" + PathFileName(path) + "\"";
    if (fit.values.empty()) {
      CoreMessageShow(PromptIcon::Warning, quoted + " holds no best-fit values.");
    } else if (BestFitValuesStore(model, fit) == 0) {
      CoreMessageShow(PromptIcon::Warning,
                      quoted + " holds no best-fit values that match this control file's parameters.");
      outcome = BestFitOutcome::kNoneMatched;
    } else {
      outcome = BestFitOutcome::kLoaded;
    }
  }
  // Called after storing but before the follow-up. The test is needed because calling an empty
  // std::function throws.
  if (show) show();
  if (outcome == BestFitOutcome::kLoaded) BestFitFollowUp(model);
  return outcome;
}

}  // namespace brunvel
