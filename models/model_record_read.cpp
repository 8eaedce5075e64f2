// Reading one model record of any format version the program still accepts.
//
// Every count read from the file is checked against the record's capacities
// before it indexes anything; a damaged record gives kModelReadDamaged with a
// message that names the model, never an overrun.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/data/services/prompt_services.h"
#include "models/model_file_lines.h"
#include "models/model_record_io.h"
#include "util/text_helpers.h"

namespace brunvel {

// Turns the text lines of one model record into a ModelRecord, with the format version deciding
// which lines to expect. ModelRecordRead drives the work in file order, from header, names, date
// and counts through species, reactions and constants to the parameter tables and equilibrium
// lines. Its helpers share the stream position, so one that looks ahead has to seek back before
// reading goes on. The counts come early and are range-checked there because later loops use them
// as limits. A helper's result other than kModelReadDone ends the read at once and is passed on to
// the caller.
void ModelReadMessages::Add(const std::string& text) const {
  if (messages != nullptr) {
    messages->push_back(text);
  } else {
    CoreMessageShow(PromptIcon::Warning, text);
  }
}

namespace {

// Reports and returns the result code together, so that a failed check can leave its function in a
// single return statement.
int Damaged(const ModelRecord& record, const std::string& what, const ModelReadMessages& messages) {
  messages.Add("The model \"" + record.name + "\" in the model file is damaged: " + what + ".");
  return kModelReadDamaged;
}

// Works on its own copy, so the caller's line stays as it was read.
std::string CommentStripped(std::string line) {
  CStringCommentStrip(line);
  return line;
}

// Tries the year-first form with dashes, then the month-first form with slashes; a form counts
// only when all six numbers match. found = false tells the caller that this line is not a date and
// still has to be used as the next line of the record.
void DateRead(ModelRecord& record, const std::string& line, bool& found) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(line.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6) {
    found = true;
  } else if (std::sscanf(line.c_str(), "%d/%d/%d %d:%d:%d", &mo, &d, &y, &h, &mi, &s) == 6) {
    found = true;
  } else {
    found = false;
    // A failed scan may have stored a few numbers already: a counts line starting with 3 leaves 3
    // in y and mo. Zeroing them keeps year 0, the sign of a record that was never stored.
    y = mo = d = h = mi = s = 0;
  }
  record.storedDate = {mo, d, y, h, mi, s};
}

// Version 3 and older: component marks after each species line.
int LegacySpeciesRead(ModelRecord& record, FILE* stream, const ModelReadMessages& messages) {
  std::string line;
  bool marks = false;
  for (int s = 0; s < record.speciesCount; ++s) {
    if (!ModelLineRead(stream, line)) return kModelReadEnd;
    record.speciesNames[s] = QuotedFieldGet(CommentStripped(line), 2, 25);
    const int64_t after = ModelFileTell(stream);
    // Looks one line past the first species. If it starts with Y or N, a mark line follows each
    // species name; otherwise the names stand directly below one another.
    if (s == 0) {
      if (!ModelLineRead(stream, line)) return kModelReadEnd;
      const size_t first = line.find_first_not_of(" \t");
      marks = first != std::string::npos && std::strchr("YyNn", line[first]) != nullptr;
      // Back to the line just examined, which is either the mark of species 1 or the name of
      // species 2.
      ModelFileSeek(stream, after);
    }
    if (!marks) continue;
    if (!ModelLineRead(stream, line)) return kModelReadEnd;
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || (line[first] != 'Y' && line[first] != 'y')) continue;
    // A bare "Y" puts the species into the slot of its own position, while a number after the
    // letter names the slot: "Y3" on the second species sets componentSpecies[2] = 1.
    int slot = s + 1;
    std::sscanf(line.c_str() + first, "%*c%d", &slot);
    if (slot < 1 || slot > kMaxComponents) return Damaged(record, "component slot " + std::to_string(slot), messages);
    record.componentSpecies[slot - 1] = s;
  }
  return kModelReadDone;
}

// Walks along the line with %n and turns 1-based species numbers into indices. If the line has too
// few numbers, the remaining slots keep the -1 set by ModelRecordRead, which then falls back to
// default components.
int ComponentsLineRead(ModelRecord& record, const std::string& line, const ModelReadMessages& messages) {
  const char* at = line.c_str();
  for (int k = 0; k < record.componentCount; ++k) {
    int value = 0;
    int used = 0;
    if (std::sscanf(at, "%d%n", &value, &used) != 1) break;
    record.componentSpecies[k] = value - 1;
    at += used;
  }
  if (!record.isKinetic) return kModelReadDone;
  // Steps over the separator between the two lists. With two components, "  1  3;  2" gives
  // components 0 and 2 and the intermediate 1.
  if (*at != '\0') ++at;
  int value = 0;
  int used = 0;
  while (std::sscanf(at, "%d%n", &value, &used) == 1) {
    // Tested before the store, so a thirteenth number cannot land outside the array.
    if (record.intermediateCount == kMaxIntermediates) return Damaged(record, "more than 12 intermediates", messages);
    record.intermediateSpecies[record.intermediateCount++] = value - 1;
    at += used;
  }
  return kModelReadDone;
}

// Takes constraint lines until one does not match, then seeks back so that the parameter table
// reader starts on that line.
int ConstraintsRead(ModelRecord& record, FILE* stream, const ModelReadMessages& messages) {
  std::string line;
  while (true) {
    const int64_t position = ModelFileTell(stream);
    if (!ModelLineRead(stream, line)) return kModelReadEnd;
    int number = 0;
    double value = 0.0;
    int used = 0;
    // %n is not counted in the result, so 2 means that both the number and the value were read.
    if (std::sscanf(line.c_str(), "Constraint %d %le%n", &number, &value, &used) < 2) {
      ModelFileSeek(stream, position);
      return kModelReadDone;
    }
    std::array<int32_t, kMaxReactions> exponents{};
    const char* at = line.c_str() + used;
    for (int r = 0; r < record.reactionCount; ++r) {
      int consumed = 0;
      // Exponents missing at the end of the line stay 0.
      if (std::sscanf(at, "%d%n", &exponents[r], &consumed) != 1) break;
      at += consumed;
    }
    // Surplus constraints are still consumed, with a message for each, so that the stream arrives
    // at the next section.
    if (record.constraintCount < kMaxModelConstraints) {
      record.constraintTexts[record.constraintCount++] = ConstraintTextBuild(record.reactionCount, exponents.data());
    } else {
      messages.Add("Too many kinetic model constraints; only 5 are allowed.");
    }
  }
}

}  // namespace

// A line of blanks and tabs counts as empty. The end of the file also stops the loop, and gives 0
// when no line was left.
int ModelRecordSkip(FILE* stream) {
  std::string line;
  int count = 0;
  while (ModelLineRead(stream, line)) {
    ++count;
    if (line.find_first_not_of(" \t") == std::string::npos) break;
  }
  return count;
}

int ModelRecordRead(ModelRecord& record, int64_t position, int version, int ordinal, FILE* stream,
                    const ModelReadMessages& messages) {
  // Zeroed before the first possible return: linked and deleted records leave early and must not
  // keep the reactions, species or parameters of an earlier use. Versions before 5 store no
  // groups, so their reactions keep group 0 from here.
  record.velocityParams.paramCount = 0;
  record.equilibriumParams.paramCount = 0;
  record.speciesCount = 0;
  record.reactionCount = 0;
  record.componentCount = 0;
  record.groupCount = 0;
  record.reactionGroup.fill(0);
  record.analyticSolution.fill(0);
  if (!ModelFileSeek(stream, position)) return kModelReadEnd;
  std::string line;
  if (version >= 13) {
    if (!ModelLineRead(stream, line)) return kModelReadEnd;
    ModelHeaderFields header;
    header.links = {-1, -1, -1};
    if (ModelHeaderParse(line, header) < 2)
      return Damaged(record, "header line \"" + line.substr(0, 60) + "\"", messages);
    record.modelNumber = header.number;
    record.status = ModelRecord::StatusParse(header.word);
    record.linkValues = header.links;
  } else {
    // Versions 4 to 12 have a line here whose content is not used, but it must be consumed; older
    // versions start directly with the name.
    if (version >= 4 && !ModelLineRead(stream, line)) return kModelReadEnd;
    record.status = kModelConverted;
    record.modelNumber = ordinal;
    record.linkValues = {-1, -1, -1};
  }
  // A link record consists of its header line alone.
  if (record.status == kModelNameLink) return kModelReadDone;

  if (!ModelLineRead(stream, line)) return kModelReadEnd;
  // Counted between quotes, the three names are pieces 2, 4 and 6; the gaps between them are
  // pieces 3 and 5.
  record.name = QuotedFieldGet(line, 2, 100);
  record.alternateNames[0] = QuotedFieldGet(line, 4, 100);
  record.alternateNames[1] = QuotedFieldGet(line, 6, 100);
  record.comments.clear();
  if (version >= 13) {
    if (!ModelLineRead(stream, line)) return kModelReadEnd;
    std::string comment = CommentStripped(line);
    const size_t first = comment.find_first_not_of(" \t");
    comment = first == std::string::npos ? std::string() : comment.substr(first);
    // Drops the first and last characters, which are the enclosing quotes, so quotes inside the
    // comment text survive.
    record.comments = comment.size() >= 2 ? comment.substr(1, comment.size() - 2) : std::string();
  }
  if (!ModelLineRead(stream, line)) return kModelReadEnd;
  bool dated = false;
  DateRead(record, line, dated);
  if (record.status == kModelDeleted) return kModelReadDone;
  // Without a date, line already holds the counts, and reading another here would lose them.
  if (dated && !ModelLineRead(stream, line)) return kModelReadEnd;

  record.componentsChosen = 1;
  record.isKinetic = 0;
  record.intermediateCount = 0;
  record.intermediateSpecies.fill(-1);
  int velocityCount = 0;
  int equilibriumCount = 0;
  int sixth = 0;
  int legacyCode = 0;
  if (version >= 4) {
    const int read = std::sscanf(line.c_str(), "%3d %3d %3d %d %d %d", &record.reactionCount, &record.speciesCount,
                                 &velocityCount, &equilibriumCount, &record.componentCount, &sixth);
    // The sixth number is optional. It is the kinetic flag from version 16 on, and the analytic
    // code of the whole model in version 4.
    if (read < 5) return Damaged(record, "counts line \"" + line.substr(0, 60) + "\"", messages);
    if (version >= 16 && read == 6) record.isKinetic = sixth != 0;
  } else {
    if (std::sscanf(line.c_str(), "%3d %3d %3d %d", &record.reactionCount, &record.speciesCount, &velocityCount,
                    &legacyCode) < 3)
      return Damaged(record, "counts line \"" + line.substr(0, 60) + "\"", messages);
    legacyCode = std::max(legacyCode, 0);
  }
  // The cast turns a negative value into a huge one, so one comparison covers both ends. The
  // limits are passed plus one because a full count is allowed.
  const auto below = [](int value, int limit) { return static_cast<unsigned>(value) < static_cast<unsigned>(limit); };
  if (!below(record.reactionCount, kMaxReactions + 1) || !below(record.speciesCount, kMaxSpecies + 1) ||
      !below(velocityCount, kModelParamsPerSpecies + 1) || !below(equilibriumCount, kModelParamsPerSpecies + 1))
    return Damaged(record, "counts out of range", messages);
  if (version <= 3) {
    // These versions do not store the component count, so it follows from the code or the counts:
    // A + B = AB has 3 species and 1 reaction, hence 2 components. A negative difference is caught
    // by the range check below.
    if (record.reactionCount == 1 && record.speciesCount == 1) {
      legacyCode = 8;
      record.componentCount = 1;
    } else if (legacyCode >= 7 && legacyCode <= 10) {
      record.componentCount = 1;
    } else if (legacyCode == 11 || legacyCode == 12) {
      record.componentCount = 2;
    } else {
      record.componentCount = record.speciesCount - record.reactionCount;
    }
  }
  if (!below(record.componentCount, kMaxComponents + 1)) return Damaged(record, "counts out of range", messages);
  record.velocityParams.paramCount = velocityCount;
  record.equilibriumParams.paramCount = equilibriumCount;
  record.componentSpecies.fill(-1);
  const int reactions = record.reactionCount;
  const int species = record.speciesCount;
  // Up to version 4 one code serves the whole model and is copied to its reactions; later versions
  // store a code per reaction.
  if (version == 4 || version <= 3) {
    const int code = version == 4 ? sixth : legacyCode;
    std::fill_n(record.analyticSolution.begin(), reactions, code);
  }

  if (version >= 4) {
    if (!ModelLineRead(stream, line)) return kModelReadEnd;
    if (const int result = ComponentsLineRead(record, line, messages); result != kModelReadDone) return result;
    for (int s = 0; s < species; ++s) {
      if (!ModelLineRead(stream, line)) return kModelReadEnd;
      record.speciesNames[s] = QuotedFieldGet(CommentStripped(line), 2, 25);
    }
  } else if (const int result = LegacySpeciesRead(record, stream, messages); result != kModelReadDone) {
    return result;
  }

  for (int r = 0; r < reactions; ++r) {
    if (!ModelLineRead(stream, line)) return kModelReadEnd;
    if (version >= 5) {
      record.reactionNames[r] = QuotedFieldGet(line, 2, 50);
      int group = 0;
      int code = 0;
      const size_t open = line.find('"');
      const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
      // Scanning starts behind the closing quote so that digits in the name are not taken for the
      // group. Absent numbers leave both values 0.
      if (close != std::string::npos) std::sscanf(line.c_str() + close + 1, "%d %d", &group, &code);
      if (group < 0 || group > kMaxReactions)
        return Damaged(record, "reaction group " + std::to_string(group), messages);
      // Stored groups are 1-based: 1, 2, 2 gives a count of 2 and indices 0, 1, 1. A stored 0
      // still counts as one group, but leaves the reaction at -1.
      record.groupCount = std::max({record.groupCount, group, group == 0 ? 1 : 0});
      record.reactionGroup[r] = group - 1;
      record.analyticSolution[r] = code;
    } else {
      record.reactionNames[r] = QuotedFieldGet(line, 2, 40);
    }
  }

  bool componentsValid = true;
  for (int k = 0; k < record.componentCount; ++k) {
    componentsValid = componentsValid && record.componentSpecies[k] >= 0 && record.componentSpecies[k] < species;
  }
  // One bad component number discards the whole choice: the first species take the slots in order,
  // and componentsChosen = 0 records that the file did not supply them.
  if (!componentsValid) {
    record.componentSpecies.fill(-1);
    for (int k = 0; k < record.componentCount; ++k) record.componentSpecies[k] = k;
    record.componentsChosen = 0;
  }
  // Intermediates have no such default, so a bad number here makes the record damaged.
  for (int i = 0; i < record.intermediateCount; ++i) {
    if (record.intermediateSpecies[i] < 0 || record.intermediateSpecies[i] >= species)
      return Damaged(record, "intermediate species " + std::to_string(record.intermediateSpecies[i] + 1), messages);
  }

  record.selfAssociationCount = 0;
  for (int r = 0; r < reactions; ++r) {
    if (!ModelLineRead(stream, line)) return kModelReadEnd;
    record.stoichiometry[r].fill(0);
    bool selfAssociating = false;
    for (int s = 0; s < species; ++s) {
      // Each coefficient occupies four columns, so species index 2 is read from columns 8 to 11. A
      // line that ends early leaves the remaining coefficients 0.
      const size_t at = static_cast<size_t>(s) * 4;
      int value = 0;
      if (at < line.size()) std::sscanf(line.substr(at, 4).c_str(), "%d", &value);
      if (value < -128 || value > 127) return Damaged(record, "stoichiometry " + std::to_string(value), messages);
      record.stoichiometry[r][s] = static_cast<int8_t>(value);
      if (version <= 3 && record.analyticSolution[r] == 8) record.stoichiometry[r][s] = -128;
      // Only the first marked species of a reaction is listed. The two lists are parallel: the
      // same position gives the reaction and its species.
      if (record.stoichiometry[r][s] < kSelfAssociationMark && !selfAssociating) {
        selfAssociating = true;
        if (record.selfAssociationCount == kMaxSelfAssociations)
          return Damaged(record, "more than two self-association reactions", messages);
        record.selfAssociationReaction[record.selfAssociationCount] = r;
        record.selfAssociationSpecies[record.selfAssociationCount++] = s;
      }
    }
  }

  // Species groups are not stored; each takes the group of a reaction it is in.
  record.speciesGroup.fill(-1);
  for (int r = 0; r < reactions; ++r) {
    for (int s = 0; s < species; ++s) {
      // The first reaction containing the species decides; a species in no reaction keeps -1.
      if (record.stoichiometry[r][s] != 0 && record.speciesGroup[s] < 0)
        record.speciesGroup[s] = record.reactionGroup[r];
    }
  }

  if (version >= 15) {
    // The heading line of the section is read and dropped.
    if (!ModelLineRead(stream, line)) return kModelReadEnd;
    for (int k = 0; k < record.componentCount; ++k) {
      if (!ModelLineRead(stream, line)) return kModelReadEnd;
      LoadConcentration& load = record.loadConcentrations[k];
      int fit = 0;
      // Ten bytes hold the nine characters that %9s admits plus the terminator.
      char calc[10] = "";
      char units[10] = "";
      std::sscanf(line.c_str(), "%d %le %le %9s %9s", &fit, &load.rangeLow, &load.rangeHigh, calc, units);
      load.fit = fit != 0;
      load.calcType = std::strcmp(calc, "ratio") == 0 ? 3 : std::strcmp(calc, "input") == 0 ? 0 : -1;
      load.units = std::strcmp(units, "mol/L") == 0 ? 1 : std::strcmp(units, "g/L") == 0 ? 0 : 2;
    }
  } else {
    // Older files have no such section: a fitted input concentration in g/L with the range 1e-20
    // to 200 is assumed.
    record.loadConcentrations.fill(LoadConcentration{1e-20, 200.0, 0, 0, 1});
  }

  if (!ModelLineRead(stream, line)) return kModelReadEnd;
  for (int r = 0; r < reactions; ++r) {
    for (int kind = 0; kind < 3; ++kind) {
      if (!ModelLineRead(stream, line)) return kModelReadEnd;
      int fit = 0;
      int copy = 0;
      record.copyFrom[kind][r] = -1;
      std::sscanf(line.c_str(), "%d %le %le %d", &fit, &record.kineticValues[kind][0][r],
                  &record.kineticValues[kind][1][r], &copy);
      if (copy > reactions) return Damaged(record, "copy from reaction " + std::to_string(copy), messages);
      // The file counts reactions from 1 and uses 0 for no copy, so 3 becomes index 2 and 0
      // becomes -1.
      record.copyFrom[kind][r] = copy > 0 ? copy - 1 : -1;
      record.fitFlags[kind][r] = fit != 0;
    }
  }

  record.constraintCount = 0;
  // Before version 8 the codes 7 to 10 alone said that the first reaction self-associates, so its
  // first coefficient is replaced by the matching mark.
  if (version < 8 && reactions > 0 && record.analyticSolution[0] >= 7 && record.analyticSolution[0] <= 10) {
    record.stoichiometry[0][0] = static_cast<int8_t>(record.analyticSolution[0] == 8 ? -128 : -127);
    // The converted reaction now self-associates; the lists must say so.
    if (record.selfAssociationCount == 0 || record.selfAssociationReaction[0] != 0) {
      if (record.selfAssociationCount == kMaxSelfAssociations)
        return Damaged(record, "more than two self-association reactions", messages);
      // Reaction 0 goes to the front and an entry already listed moves back: a list holding
      // reaction 2 becomes 0, 2. With an empty list the shifted values lie beyond the count and
      // are not used.
      record.selfAssociationReaction[1] = record.selfAssociationReaction[0];
      record.selfAssociationSpecies[1] = record.selfAssociationSpecies[0];
      ++record.selfAssociationCount;
    }
    record.selfAssociationReaction[0] = 0;
    record.selfAssociationSpecies[0] = 0;
  } else if (version >= 16) {
    if (const int result = ConstraintsRead(record, stream, messages); result != kModelReadDone) return result;
  }

  if (const int result = ModelParamTableRead('V', record, version, stream, record.velocityParams, messages);
      result != kModelReadDone)
    return result;
  // The velocity table is read even with no parameters, the equilibrium table only when it has
  // some; ModelRecordWrite follows the same rule.
  if (record.equilibriumParams.paramCount >= 1) {
    if (const int result = ModelParamTableRead('E', record, version, stream, record.equilibriumParams, messages);
        result != kModelReadDone)
      return result;
  }
  record.allowMeniscusFit = 0;
  record.allowBaseFit = 0;
  if (version >= 6) {
    if (!ModelLineRead(stream, line)) return kModelReadEnd;
    int meniscus = 0;
    int base = 0;
    std::sscanf(line.c_str(), "%d %d", &meniscus, &base);
    record.allowMeniscusFit = meniscus != 0;
    record.allowBaseFit = base != 0;
  }
  return EquilibriumInfoRead(record, version, stream, messages);
}

}  // namespace brunvel
