// Writing one model record in the current format, with the species order and
// the equilibrium lines of EQUILIBRIUMINFO_BUILD for non-kinetic models.
#include <algorithm>

#include "core/data/services/prompt_services.h"
#include "core/equilibrium/equilibrium_info_build.h"
#include "models/model_record_io.h"
#include "util/line_file.h"

namespace brunvel {

namespace {

// Writes one ModelRecord as text in the line order that ModelRecordRead expects for the current
// version. For a non-kinetic model ModelRecordWrite first has EQUILIBRIUMINFO_BUILD propose a
// species order, rearranges the record to it, and builds again to get lines that fit the new
// order. A kinetic model gets placeholder lines instead. This preparation comes before the first
// output, so a failed build leaves the stream untouched. Linked and deleted records skip it and
// end after their few leading lines.
void Line(FILE* stream, const std::string& value, const std::string& comment) {
  CommentedLineWrite(value.c_str(), comment.c_str(), stream, 40);
}

// Text beyond 384 characters is cut off, so model names and comments are joined as strings outside
// this function. Strings must be passed as c_str(), since the values go straight to snprintf.
std::string Formatted(const char* format, auto... values) {
  char line[385];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

// The stoichiometry with every self-association entry turned into -2 and its
// own product column, as the species order is taken from it.
int ExtendedStoichiometry(const ModelRecord& record, StoichiometryBytes& extended) {
  // Works on a copy, so the marks in the record stay. A single species with the row {-128} becomes
  // {-2, 1} with 2 columns, which reads as 2 A = A2. The loop runs over the original species only,
  // so added columns are not examined again.
  extended = record.stoichiometry;
  int columns = record.speciesCount;
  for (int r = 0; r < record.reactionCount; ++r) {
    for (int s = 0; s < record.speciesCount; ++s) {
      if (extended[r][s] >= kSelfAssociationMark) continue;
      // No room for another product column; the caller turns -1 into kEqInfoCounts.
      if (columns == kMaxSpecies) return -1;
      extended[r][s] = -2;
      extended[r][columns++] = 1;
    }
  }
  return columns;
}

// Moves species k to position order[k] - 1, with everything that refers to it.
void SpeciesReorder(ModelRecord& record, const std::array<int32_t, kMaxSpecies>& order) {
  // Entries are read from this untouched copy, because moving them in place would overwrite some
  // that are still to be moved.
  const ModelRecord before = record;
  const int species = record.speciesCount;
  std::vector<int> to(static_cast<size_t>(species));
  // The order holds 1-based target positions: {3, 1, 2} sends species 0 to index 2, species 1 to
  // index 0 and species 2 to index 1.
  for (int k = 0; k < species; ++k) to[k] = order[k] - 1;
  // Indices outside the species, such as the -1 of an unset component, pass through unchanged.
  auto mapped = [&](int index) { return index >= 0 && index < species ? to[index] : index; };
  for (int k = 0; k < species; ++k) {
    const int n = to[k];
    for (int r = 0; r < kMaxReactions; ++r) record.stoichiometry[r][n] = before.stoichiometry[r][k];
    record.speciesNames[n] = before.speciesNames[k];
    for (ModelParamTable* table : {&record.velocityParams, &record.equilibriumParams}) {
      const ModelParamTable& old = table == &record.velocityParams ? before.velocityParams : before.equilibriumParams;
      for (int p = 0; p < kModelParamsPerSpecies; ++p) {
        table->fit[p][n] = old.fit[p][k];
        table->rq[p][n] = old.rq[p][k];
        table->defaultValue[p][n] = old.defaultValue[p][k];
        table->rangeLow[p][n] = old.rangeLow[p][k];
        table->rangeHigh[p][n] = old.rangeHigh[p][k];
        const int calc = old.calcType[p][k];
        // A copy code names a species, which moves too.
        table->calcType[p][n] = calc >= 10 && calc <= 105 && calc - 10 < species ? mapped(calc - 10) + 10 : calc;
      }
    }
  }
  // Components keep their slots and only the species they point to change, so the load
  // concentrations need no move. speciesGroup is not moved either; ModelRecordWrite regroups
  // afterwards.
  for (int c = 0; c < record.componentCount; ++c) record.componentSpecies[c] = mapped(before.componentSpecies[c]);
  for (int i = 0; i < record.intermediateCount; ++i)
    record.intermediateSpecies[i] = mapped(before.intermediateSpecies[i]);
  for (int i = 0; i < record.selfAssociationCount; ++i)
    record.selfAssociationSpecies[i] = mapped(before.selfAssociationSpecies[i]);
}

// A permutation of the record's own species, or nothing to do.
bool OrderMovesSpecies(const std::array<int32_t, kMaxSpecies>& order, int species, bool& valid) {
  // Returns false both for an order that changes nothing and for an unusable one; valid tells them
  // apart. Since the order comes from the extended stoichiometry, it can place a species beyond
  // the record's own count: {1, 3} for 2 species is rejected.
  std::vector<bool> seen(static_cast<size_t>(species), false);
  bool moves = false;
  valid = true;
  for (int k = 0; k < species; ++k) {
    const int n = order[k];
    // The range test must come first, as it guards the index into seen that finds duplicates.
    if (n < 1 || n > species || seen[n - 1]) {
      valid = false;
      return false;
    }
    seen[n - 1] = true;
    moves = moves || n != k + 1;
  }
  return moves;
}

}  // namespace

void ModelHeaderLineWrite(int number, const std::string& statusWord, int a, int b, int c, FILE* stream) {
  std::string header = Formatted("*MODEL%03d %10s %6d %6d %6d", number, statusWord.c_str(), a, b, c);
  // Pads the line with dashes to 100 characters; a longer one is left whole.
  if (header.size() < 100) header.append(100 - header.size(), '-');
  std::fprintf(stream, "%s\n", header.c_str());
}

// Gives a line per component, per reaction and per pair of species and component: 2 components, 1
// reaction and 3 species make 2 + 1 + 6 = 9 lines. The fractions are fillers and do not depend on
// the model.
void EquilibriumTextsPlaceholder(const ModelRecord& record, std::vector<std::string>& cons,
                                 std::vector<std::string>& rxn, std::vector<std::string>& dc) {
  cons.clear();
  rxn.clear();
  dc.clear();
  for (int j = 0; j < record.componentCount; ++j) {
    std::string text = Formatted("Cons %d ", j);
    for (int k = 0; k < record.componentCount; ++k) text += " 0";
    cons.push_back(text);
  }
  for (int j = 0; j < record.reactionCount; ++j) {
    std::string text = Formatted("Rxn%3d Species%3d", j, 77);
    for (int r = 0; r < record.reactionCount; ++r) text += " 8/8";
    text += "|  ";
    for (int s = 0; s < record.speciesCount; ++s) text += " 9/9";
    rxn.push_back(text);
  }
  for (int k = 0; k < record.speciesCount; ++k) {
    for (int j = 0; j < record.componentCount; ++j) {
      std::string text = Formatted("dc%3d/%3d", k, j);
      for (int r = 0; r < record.reactionCount; ++r) text += " 5/5";
      text += "|  ";
      for (int s = 0; s < record.speciesCount; ++s) text += " 6/6";
      dc.push_back(text);
    }
  }
}

int ModelRecordWrite(bool newModel, int numberOverride, bool check, ModelRecord& record, FILE* stream) {
  // The override goes into the header only; the record keeps its own number.
  const int number = numberOverride > 0 ? numberOverride : record.modelNumber;
  std::vector<std::string> cons, rxn, dc;
  const bool body = record.status != kModelNameLink && record.status != kModelDeleted;
  if (body && !record.isKinetic) {
    StoichiometryBytes extended{};
    const int columns = ExtendedStoichiometry(record, extended);
    if (columns < 0) return kEqInfoCounts;
    EquilibriumInfoTexts texts;
    // This first build sees the extra product columns, and only its species order is used.
    int32_t status = EQUILIBRIUMINFO_BUILD(columns, record.reactionCount, record.componentCount, extended,
                                           record.componentSpecies.data(), texts);
    if (status != kEqInfoDone) return status;
    bool valid = false;
    if (OrderMovesSpecies(texts.SPECIESORDER, record.speciesCount, valid)) {
      // Rearranging changes the stored model, so it gets a new date, and this has to happen before
      // the date line is written.
      record.DateStamp();
      SpeciesReorder(record, texts.SPECIESORDER);
    }
    // Builds again from the record's own stoichiometry and its remapped components, so that the
    // lines written below refer to the final species order.
    status = EQUILIBRIUMINFO_BUILD(record.speciesCount, record.reactionCount, record.componentCount,
                                   record.stoichiometry, record.componentSpecies.data(), texts);
    if (status != kEqInfoDone) return status;
    cons = std::move(texts.CONSTEXT);
    rxn = std::move(texts.RXNTEXT);
    dc = std::move(texts.DCTEXT);
  } else if (body) {
    EquilibriumTextsPlaceholder(record, cons, rxn, dc);
  }

  ModelHeaderLineWrite(number, ModelRecord::StatusText(record.status), record.linkValues[0], record.linkValues[1],
                       record.linkValues[2], stream);
  // The early returns for linked and deleted records stop exactly where ModelRecordRead stops for
  // them.
  if (record.status == kModelNameLink) return 0;
  Line(stream, "\"" + record.name + "\" \"" + record.alternateNames[0] + "\" \"" + record.alternateNames[1] + "\"",
       "name and alternate names of the model");
  Line(stream, "\"" + record.comments + "\"", "comments");
  const auto& d = record.storedDate;
  // storedDate begins with month and day, so index 2 comes first to give the year-first form that
  // DateRead tries first.
  Line(stream, Formatted("%d-%d-%d  %02d:%02d:%02d", d[2], d[0], d[1], d[3], d[4], d[5]), "date/time last stored");
  if (record.status == kModelDeleted) return 0;

  Line(stream,
       Formatted("%3d %3d %3d %3d %3d %3d", record.reactionCount, record.speciesCount, record.velocityParams.paramCount,
                 record.equilibriumParams.paramCount, record.componentCount, record.isKinetic ? 1 : 0),
       "reactions, species, params/species (vel), params/species (eq), components, is kinetic model");
  std::string components;
  for (int c = 0; c < record.componentCount; ++c) components += Formatted("%3d", record.componentSpecies[c] + 1);
  std::string componentsComment = "species numbers of components";
  if (record.isKinetic) {
    // The reader steps over exactly one character between the lists, so the semicolon follows the
    // last component directly.
    components += ";";
    for (int i = 0; i < record.intermediateCount; ++i)
      components += Formatted("%3d", record.intermediateSpecies[i] + 1);
    componentsComment += "; species numbers of intermediates for kinetic models";
  }
  Line(stream, components, componentsComment);
  for (int s = 0; s < record.speciesCount; ++s)
    Line(stream, "\"" + record.speciesNames[s] + "\"", Formatted("default name for species %d", s + 1));

  // Has to run after the species have moved and before the reaction lines, which store the groups
  // and analytic codes it sets.
  record.ReactionGroupsBuild();
  for (int r = 0; r < record.reactionCount; ++r) {
    Line(stream,
         "\"" + record.reactionNames[r] + "\"" +
             Formatted("%5d%5d", record.reactionGroup[r] + 1, record.analyticSolution[r]),
         Formatted("name, group, analytic solution for its group, for reaction %d", r + 1));
  }
  for (int r = 0; r < record.reactionCount; ++r) {
    std::string row;
    // The width of 4 is part of the format: the reader cuts the row every four columns, and -128
    // fills its field completely.
    for (int s = 0; s < record.speciesCount; ++s) row += Formatted("%4d", record.stoichiometry[r][s]);
    Line(stream, row, Formatted("stoichiometry for reaction %d", r + 1));
  }
  // The reader drops this line without looking at it, but relies on its being there, as with the
  // kinetic heading below.
  std::fprintf(stream, "// Load concentration for each component\n");
  for (int c = 0; c < record.componentCount; ++c) {
    const LoadConcentration& load = record.loadConcentrations[c];
    const char* calc = load.calcType == 0 ? "input" : load.calcType == 3 ? "ratio" : "???";
    const char* units = load.units == 0 ? "g/L" : load.units == 1 ? "mol/L" : load.units == 2 ? "unknown" : "???";
    // The species name serves only the trailing comment, so a component without a valid species
    // gets an empty name instead of an index outside the array.
    const int species = record.componentSpecies[c];
    const std::string name = species >= 0 && species < kMaxSpecies ? record.speciesNames[species] : "";
    // 16 decimals in exponent form give 17 significant digits, enough to read back the identical
    // double.
    Line(stream, Formatted("%d %24.16le %24.16le %s %s", load.fit ? 1 : 0, load.rangeLow, load.rangeHigh, calc, units),
         Formatted("for component %d (%s): fit, range, calc type, units", c + 1, name.c_str()));
  }
  std::fprintf(stream, "// Kinetic parameters\n");
  // One comment per rate constant, in the order Keq, kf, kr of the record's arrays.
  static const char* const kConstantComments[3] = {"fit, range of Keq for reaction %d, copy Keq from rxn",
                                                   "fit, range of kf for reaction %d, copy kf from rxn",
                                                   "fit, range of kr for reaction %d, copy kr from rxn"};
  for (int r = 0; r < record.reactionCount; ++r) {
    for (int kind = 0; kind < 3; ++kind) {
      // The copy source is written 1-based, so -1 for none becomes 0.
      Line(stream,
           Formatted("%d %24.16lg %24.16le %d", record.fitFlags[kind][r] ? 1 : 0, record.kineticValues[kind][0][r],
                     record.kineticValues[kind][1][r], record.copyFrom[kind][r] + 1),
           Formatted(kConstantComments[kind], r + 1));
    }
  }
  int written = 0;
  for (int c = 0; c < std::min(record.constraintCount, kMaxModelConstraints); ++c) {
    std::array<int32_t, kMaxReactions> exponents{};
    // The file stores one exponent per reaction rather than the text, so a text that cannot be
    // parsed has nothing to write and is skipped with a warning.
    if (!ConstraintTextParse(record.constraintTexts[c], record.reactionCount, exponents.data())) {
      CoreMessageShow(PromptIcon::Warning, "The kinetic constraint \"" + record.constraintTexts[c] +
                                               "\" of the model \"" + record.name +
                                               "\" names a reaction the model does not have; it was dropped.");
      continue;
    }
    // The number counts the constraints written, so dropping the second of three leaves 1 and 2.
    // The fixed 1 fills the value field, without which the reader would not accept the line;
    // exponents 1 and -1 give "Constraint 1 1 1 -1".
    std::string line = "Constraint " + std::to_string(++written) + " 1";
    for (int r = 0; r < record.reactionCount; ++r) line += " " + std::to_string(exponents[r]);
    std::fprintf(stream, "%s\n", line.c_str());
  }
  ModelParamTableWrite(newModel, check, record, "sedimentation velocity", record.velocityParams, stream);
  // Left out when empty, because the reader expects this table only if the counts line gives it at
  // least one parameter.
  if (record.equilibriumParams.paramCount > 0)
    ModelParamTableWrite(newModel, check, record, "equilibrium", record.equilibriumParams, stream);
  Line(stream, Formatted("%d %d", record.allowMeniscusFit ? 1 : 0, record.allowBaseFit ? 1 : 0),
       "allow fitting of meniscus and base for equilibrium runs");
  std::fprintf(stream, "// Equilibrium information\n");
  auto trimmed = [](std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  // Constraint, reaction and derivative lists go out in this fixed order, with trailing blanks
  // removed; for a kinetic model they hold the placeholders.
  for (const auto* list : {&cons, &rxn, &dc}) {
    for (const std::string& text : *list) std::fprintf(stream, "%s\n", trimmed(text).c_str());
  }
  return 0;
}

}  // namespace brunvel
