// Reading a parameter table and the equilibrium information of a model record.
//
// The equation block is built from the lines actually read; the counts the
// file announces are hints only. Fractions are checked: a zero denominator or
// a number beyond 32 bits makes the record damaged.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "models/model_file_lines.h"
#include "models/model_record_io.h"

namespace brunvel {

namespace {

// Ceiling on the equation text of one table. ModelParamTableRead counts the bytes as lines arrive
// and gives up once past it, so a version 10 record without its closing line cannot grow the list
// without bound.
constexpr size_t kMaxEquationBytes = size_t{1} << 20;

// Adds the message and returns the damaged code together, so a reader can return this call
// directly. The text in what completes a sentence and carries no full stop, since one is appended
// here.
int TableDamaged(const ModelRecord& record, const std::string& what, const ModelReadMessages& messages) {
  messages.Add("The model \"" + record.name + "\" in the model file is damaged: " + what + ".");
  return kModelReadDamaged;
}

// One signed 32-bit integer at text[at], blanks before it skipped.
bool IntegerRead(const std::string& text, size_t& at, int32_t& value) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  const char* start = text.c_str() + at;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it. FractionRead tests errno after this call,
  // so a stale ERANGE would reject a good number.
  errno = 0;
  const long long read = std::strtoll(start, &end, 10);
  // No digits here: at has moved past the blanks only and value is untouched, so the caller can
  // keep its own default.
  if (end == start) return false;
  // An oversized number still returns true, because a number was present; errno tells the caller
  // about the size. 3000000000 fits a long long, so strtoll reports nothing and ERANGE has to be
  // set by hand below.
  if (errno == ERANGE || read < INT32_MIN || read > INT32_MAX) {
    value = 0;
    at += static_cast<size_t>(end - start);
    errno = ERANGE;
    return true;
  }
  value = static_cast<int32_t>(read);
  at += static_cast<size_t>(end - start);
  return true;
}

// The next fraction: n or n/d. A place holding no number gives 0/1. False for
// a malformed fraction.
bool FractionRead(const std::string& text, size_t& at, FRACTION& value) {
  value = FRACTION{0, 1};
  int32_t numerator = 0;
  // A missing number is no error, so a row that ends early reads as 0/1 in its remaining fields.
  if (!IntegerRead(text, at, numerator)) return true;
  if (errno == ERANGE) return false;
  int32_t denominator = 1;
  // The slash must follow the numerator directly. "3/4" gives {3, 4} and "5" gives {5, 1}, but "3
  // /4" gives {3, 1} and leaves "/4", which the next call reads as an absent number.
  if (at < text.size() && text[at] == '/') {
    ++at;
    if (!IntegerRead(text, at, denominator) || errno == ERANGE || denominator == 0) return false;
  }
  value = FRACTION{numerator, denominator};
  return true;
}

}  // namespace

// Fills R from the fractions before the bar and Q from those after it; both are indexed from 1. On
// false, the fractions read before the malformed one are already stored in element.
bool FractionFieldsRead(int reactionCount, int speciesParts, const std::string& text, size_t start,
                        MODELINFO::EQEXPRESSIONTYPE& element) {
  size_t at = start;
  for (int r = 0; r < reactionCount; ++r) {
    if (!FractionRead(text, at, element.R(r + 1))) return false;
  }
  // The search starts where the last R fraction ended. Without a bar, at goes to the end of the
  // text and every Q becomes 0/1.
  const size_t bar = text.find('|', at);
  at = bar == std::string::npos ? text.size() : bar + 3;
  for (int s = 0; s < speciesParts; ++s) {
    if (!FractionRead(text, at, element.Q(s + 1))) return false;
  }
  return true;
}

// The caller must set table.paramCount first, since it drives the loops and is not in the lines
// read here. Values go into the table as they are read, so an early return leaves it partly
// filled.
int ModelParamTableRead(char letter, const ModelRecord& record, int version, FILE* stream, ModelParamTable& table,
                        const ModelReadMessages& messages) {
  table.analysis = letter;
  std::string line;
  if (!ModelLineRead(stream, line)) return kModelReadEnd;
  const int params = table.paramCount;
  for (int p = 0; p < params; ++p) {
    if (!ModelLineRead(stream, line)) return kModelReadEnd;
    table.names[p] = QuotedFieldGet(line, 2, 99);
    table.briefNames[p] = QuotedFieldGet(line, 4, 6);
    table.symbols[p] = QuotedFieldGet(line, 6, 8);
    if (!ModelLineRead(stream, line)) return kModelReadEnd;
    // Preset because sscanf leaves its targets alone when a line does not parse; otherwise the
    // table's earlier type and scale would survive.
    table.types[p] = 0;
    table.scales[p] = 0.0;
    std::sscanf(line.c_str(), "%d %le", &table.types[p], &table.scales[p]);
  }
  if (!ModelLineRead(stream, line)) return kModelReadEnd;
  for (int s = 0; s < record.speciesCount; ++s) {
    for (int p = 0; p < params; ++p) {
      if (!ModelLineRead(stream, line)) return kModelReadEnd;
      int species = 0, param = 0, fit = 0, calc = 0, rq = 0;
      double value = 0.0, low = 0.0, high = 0.0;
      std::sscanf(line.c_str(), "%d %d %d %d %d %le %le %le", &species, &param, &fit, &calc, &rq, &value, &low, &high);
      // The species and param numbers on the line are parsed but not used: the loop position picks
      // the cell. The lines must therefore run through all parameters of one species before the
      // next, as ModelParamTableWrite prints them.
      table.fit[p][s] = static_cast<uint8_t>(fit);
      table.calcType[p][s] = calc;
      table.rq[p][s] = static_cast<uint8_t>(rq);
      table.defaultValue[p][s] = value;
      table.rangeLow[p][s] = low;
      table.rangeHigh[p][s] = high;
    }
  }
  table.equationBlock.clear();
  table.errorFlag = false;
  if (version < 9) return kModelReadDone;
  // Passes over the heading of the independent parameters and the single line holding their
  // symbols.
  for (int skip = 0; skip < 2; ++skip) {
    if (!ModelLineRead(stream, line)) return kModelReadEnd;
  }
  if (!ModelLineRead(stream, line)) return kModelReadEnd;
  int announced = 0;
  int characters = 0;
  // The scan skips to the parenthesis, so a heading ending in "(3,41)" announces 3 equations. The
  // skipped text is not counted by sscanf, hence the comparison with 2.
  const bool counted = std::sscanf(line.c_str(), "%*[^(](%d,%d", &announced, &characters) == 2;
  std::vector<std::string> equations;
  size_t bytes = 17;
  // Version 9 has no closing error line: its announced lines are all there is.
  const bool closed = version >= 10;
  // From version 10 on, the loop runs until the closing line. For version 9 it takes exactly the
  // announced number of lines, or none when the heading gave no counts.
  while (closed || (counted && static_cast<int>(equations.size()) < announced)) {
    const int64_t position = ModelFileTell(stream);
    if (!ModelLineRead(stream, line)) return kModelReadEnd;
    // The closing line carries the error codes ahead of its comment, so a leading digit, as in "6
    // ", means the table was written with errors.
    if (closed && line.find("// non-zero") != std::string::npos) {
      table.errorFlag = !line.empty() && std::isdigit(static_cast<unsigned char>(line[0]));
      break;
    }
    if (line.find_first_not_of(" \t") == std::string::npos) {
      // Goes back to the start of the blank line, so the caller resumes there and not after it.
      ModelFileSeek(stream, position);
      return TableDamaged(record, "the error line of a parameter table is missing", messages);
    }
    const size_t first = line.find_first_not_of(" \t");
    equations.push_back(line.substr(first));
    bytes += equations.back().size() + 1;
    if (bytes > kMaxEquationBytes) return TableDamaged(record, "dependent equations above 1 MiB", messages);
  }
  table.equationBlock = EquationBlockBuild(equations);
  return kModelReadDone;
}

namespace {

// Reads three blocks in fixed order: Cons, Rxn and dc rows. One line is consumed for each expected
// row; a line whose label does not match is passed over and its entry in info stays as it was.
int EquilibriumTablesRead(ModelRecord& record, int columns, MODELINFO::EQINFOTYPE& info, FILE* stream,
                          const ModelReadMessages& messages) {
  std::string line;
  if (!ModelLineRead(stream, line)) return kModelReadEnd;
  for (int j = 0; j < record.componentCount; ++j) {
    if (!ModelLineRead(stream, line)) return kModelReadEnd;
    int number = 0;
    int used = 0;
    // %n stores how many characters were consumed, which is where the fractions start. It does not
    // add to the result of sscanf, so one conversion is enough.
    if (std::sscanf(line.c_str(), "Cons %d%n", &number, &used) < 1 || number != j + 1) continue;
    size_t at = static_cast<size_t>(used);
    for (int s = 0; s < columns; ++s) {
      if (!FractionRead(line, at, info.CON(j + 1, s + 1)))
        return TableDamaged(record, "a fraction of \"Cons " + std::to_string(number) + "\"", messages);
    }
  }
  for (int i = 0; i < record.reactionCount; ++i) {
    if (!ModelLineRead(stream, line)) return kModelReadEnd;
    int number = 0;
    int speciesNumber = 0;
    int used = 0;
    if (std::sscanf(line.c_str(), "Rxn %d Species %d%n", &number, &speciesNumber, &used) < 2 || number != i + 1)
      continue;
    // The species columns: the model's species, then one per self-association.
    if (speciesNumber < 1 || speciesNumber > columns)
      return TableDamaged(record,
                          "\"Rxn " + std::to_string(number) + "\" names species " + std::to_string(speciesNumber) +
                              " of a model of " + std::to_string(columns) + " species",
                          messages);
    MODELINFO::EQEXPRESSIONTYPE& element = info.EEX(i + 1);
    // IRXN and ISPECIES are stored counting from 0, although EEX, CON and J take indexes from 1.
    element.IRXN = i;
    element.ISPECIES = speciesNumber - 1;
    if (!FractionFieldsRead(record.reactionCount, columns, line, static_cast<size_t>(used), element))
      return TableDamaged(record, "a fraction of \"Rxn " + std::to_string(number) + "\"", messages);
  }
  for (int b = 0; b < record.speciesCount; ++b) {
    for (int j = 0; j < record.componentCount; ++j) {
      if (!ModelLineRead(stream, line)) return kModelReadEnd;
      int first = 0;
      int second = 0;
      int used = 0;
      // For b = 2 and a component whose species index is 0, the expected label is "dc3/1".
      if (std::sscanf(line.c_str(), "dc%d/%d%n", &first, &second, &used) < 2 || first != b + 1 ||
          second != record.componentSpecies[j] + 1)
        continue;
      MODELINFO::EQEXPRESSIONTYPE& element = info.J(b + 1, j + 1);
      size_t at = static_cast<size_t>(used);
      // P is the first fraction after the label; at then stands behind it, ready for R and Q. Q
      // covers only the model's species here, without the self-association columns used in the Rxn
      // rows.
      if (!FractionRead(line, at, element.P) ||
          !FractionFieldsRead(record.reactionCount, record.speciesCount, line, at, element))
        return TableDamaged(record, "a fraction of \"dc" + std::to_string(first) + "\"", messages);
    }
  }
  return kModelReadDone;
}

}  // namespace

int EquilibriumInfoRead(ModelRecord& record, int version, FILE* stream, const ModelReadMessages& messages) {
  // The first reaction's code decides for the whole record. For codes 7 to 14, and before version
  // 5, nothing is read and the stream stays where it is. The counts and analyticSolution must
  // already be filled in.
  const int firstCode = record.reactionCount > 0 ? record.analyticSolution[0] : 0;
  if (version < 5 || (firstCode >= 7 && firstCode <= 14)) {
    record.equilibriumInfo.Clear();
    return kModelReadDone;
  }
  const int columns = record.selfAssociationCount + record.speciesCount;
  // Must come before the tables are read, because columns bounds the indexes used in CON and Q.
  if (columns > kMaxSpecies) return TableDamaged(record, "more than 96 species columns", messages);
  // Filled in the reader's scratch block; the record keeps what was read, also
  // when the table stops early.
  EquilibriumInfoScratch scratch;
  const int status = EquilibriumTablesRead(record, columns, scratch.block(), stream, messages);
  record.equilibriumInfo = scratch.Take(record.componentCount, record.reactionCount, record.speciesCount);
  return status;
}

}  // namespace brunvel
