// Horiuti analysis of a kinetic model in exact fractions.
//
// With A = [stoichiometry | identity] (reactions x (species + reactions)) in
// reduced row-echelon form, the rows whose species part has no intermediate
// entry carry in their identity part combinations of reactions in which every
// intermediate cancels. Their transpose H is the Horiuti matrix; Hᵀ·S gives
// the overall reactions. Column 0 is the overall reaction itself; every further
// column k is a cycle whose constants satisfy Π K_r^H(r,k) = 1. Columns are
// scaled by the least common multiple of their denominators so that every
// exponent is an integer.
#include "models/kinetic_model_details.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "core/data/numerics/fraction_matrix.h"
#include "core/data/services/prompt_services.h"
#include "models/model_components.h"

namespace brunvel {

namespace {

// Finds which combinations of a model's reactions are free of intermediates and turns them into
// display lines and stored constraints. KineticModelDetails lines up the species with the
// intermediates first, reduces the matrix, and takes the rows from the first one without an
// intermediate to the end. Those rows feed the integer matrix H, from which both the overall
// reactions and the constraints are built. The helpers only shape text, and the steps share the
// column order and the width W.
std::string RightAligned(const std::string& text, int width) {
  return static_cast<int>(text.size()) < width ? std::string(static_cast<size_t>(width) - text.size(), ' ') + text
                                               : text;
}

// Works digit by digit, so 12 gives ₁₂; the number must not be negative, as a minus sign has no
// entry in the table.
std::string Subscript(int number) {
  static const char* const kDigits[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
  std::string text;
  for (char c : std::to_string(number)) text += kDigits[c - '0'];
  return text;
}

std::string Superscript(int digit) {
  static const char* const kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  return digit >= 0 && digit <= 9 ? kDigits[digit] : "^" + std::to_string(digit);
}

struct Column {
  std::string name;
  int species;
  int kind;  // 1 component, 2 intermediate, 3 other
};

struct Work {
  FractionMatrix96x95 A{};
  FractionMatrix96x96 P{};
  FractionMatrix96x96 L{};
  FractionMatrix96x95 U{};
};

}  // namespace

// Leaves early when there are no intermediates, when the model is too large, or when every reduced
// row has an intermediate; analysed then stays false and the record keeps its old constraints.
KineticModelDetailsText KineticModelDetails(ModelRecord& record, bool show, int pageReactionCount) {
  KineticModelDetailsText out;
  const int R = std::clamp(record.reactionCount, 0, kMaxReactions);
  const int speciesCount = std::clamp(record.speciesCount, 0, kMaxSpecies);
  std::vector<Column> columns;
  for (int i = 0; i < record.intermediateCount; ++i) {
    const int s = record.intermediateSpecies[i];
    if (s >= 0 && s < speciesCount) columns.push_back({record.speciesNames[s], s, 2});
  }
  // Counted before the other species are added: the columns below this number are the
  // intermediates, and the search for intermediate-free rows depends on it.
  const int intermediates = static_cast<int>(columns.size());
  for (int s = 0; s < speciesCount; ++s) {
    if (std::any_of(columns.begin(), columns.begin() + intermediates, [s](const Column& c) { return c.species == s; }))
      continue;
    bool component = false;
    for (int k = 0; k < record.componentCount; ++k) component = component || record.componentSpecies[k] == s;
    columns.push_back({record.speciesNames[s], s, component ? 1 : 3});
  }
  const int S = static_cast<int>(columns.size());
  // "Rxn9" fills four places and "Rxn10" five, so a width of 5 or 6 leaves a blank before the
  // heading.
  int W = pageReactionCount > 9 ? 6 : 5;
  for (const Column& c : columns) W = std::max(W, static_cast<int>(c.name.size()));
  if (show) ++W;
  if (intermediates == 0) {
    out.constraints = {"Error: no intermediates\r\nchosen"};
    CoreMessageShow(PromptIcon::Error, "One or more species must be designated as intermediates on the Species tab.");
    return out;
  }
  // The matrix has R rows and S + R columns, as each reaction adds an identity column. The columns
  // are held against kMaxReactions and the rows against kMaxSpecies.
  if (S + R > kMaxReactions || R > kMaxSpecies) {
    CoreMessageShow(PromptIcon::Error, "The model has too many species and reactions for the kinetic analysis.");
    return out;
  }
  auto line = [&](const std::string& text) {
    if (show) out.details.push_back(text);
  };
  std::string names(7, ' ');
  std::string kinds(7, ' ');
  for (const Column& c : columns) {
    names += RightAligned(c.name, W);
    kinds += RightAligned(c.kind == 1 ? "com" : c.kind == 2 ? "int" : "", W);
  }
  for (int r = 1; r <= R; ++r) names += RightAligned("Rxn" + std::to_string(r), W);
  line(names);
  line(kinds);

  auto work = std::make_unique<Work>();
  for (int r = 0; r < R; ++r) {
    std::string row = "Rxn " + RightAligned(std::to_string(r + 1), 2) + " ";
    for (int c = 0; c < S; ++c) {
      work->A(r + 1, c + 1) = FRACTION_FROM_INT(record.stoichiometry[r][columns[c].species]);
      row += RightAligned(std::to_string(record.stoichiometry[r][columns[c].species]), W);
    }
    for (int q = 0; q < R; ++q) {
      work->A(r + 1, S + q + 1) = FRACTION_FROM_INT(q == r ? 1 : 0);
      row += RightAligned(q == r ? "1" : "0", W);
    }
    line(row);
  }
  FRACTION_RREF(R, S + R, work->A, true, work->P, work->L, work->U);
  const auto U = [&](int r, int c) { return work->U(r + 1, c + 1); };
  line("");
  line("Row-reduced echelon form");
  int zeroRows = 0;
  for (int r = 0; r < R; ++r) {
    std::string row = "Rxn " + RightAligned(std::to_string(r + 1), 2) + " ";
    bool zero = true;
    for (int c = 0; c < S + R; ++c) {
      row += FractionFormat(U(r, c), W);
      if (c < S && FractionDiffersFromInt(U(r, c), 0)) zero = false;
    }
    // Only the species part was tested, so the rank printed below is that of the stoichiometry
    // alone.
    zeroRows += zero;
    line(row);
  }
  line("Rank = " + std::to_string(R - zeroRows));
  line("");
  int j = 0;
  // In echelon form a row without an intermediate entry is followed only by such rows, because the
  // intermediates are the first columns. For A = I, I = B and A = B with intermediate I, the
  // identity parts of the three rows reduce to (0, -1, 0), (0, 0, -1) and (1, 1, -1); only the
  // first row touches I, so j is 1 and Y is 2.
  while (j < R) {
    bool touches = false;
    for (int c = 0; c < intermediates; ++c) touches = touches || FractionDiffersFromInt(U(j, c), 0);
    if (!touches) break;
    ++j;
  }
  if (j == R) return out;
  const int Y = R - j;

  // H with integer columns.
  std::vector<std::vector<int64_t>> H(static_cast<size_t>(R), std::vector<int64_t>(static_cast<size_t>(Y)));
  for (int k = 0; k < Y; ++k) {
    // With 1/2, -1/3 and 1 the multiple is 6 and the column becomes 3, -2, 6. A zero denominator
    // counts as the value 0 and leaves the multiple alone.
    int64_t multiple = 1;
    for (int r = 0; r < R; ++r) {
      const FRACTION f = FRACTION_NORMALISE(U(j + k, S + r));
      multiple = std::lcm(multiple, static_cast<int64_t>(f.DENOMINATOR == 0 ? 1 : f.DENOMINATOR));
    }
    for (int r = 0; r < R; ++r) {
      const FRACTION f = FRACTION_NORMALISE(U(j + k, S + r));
      H[r][k] = f.DENOMINATOR == 0 ? 0 : f.NUMERATOR * (multiple / f.DENOMINATOR);
    }
  }
  line("Horiuti matrix " + std::to_string(R) + " x " + std::to_string(Y) + ", transpose of the " + std::to_string(R) +
       " reactions columns of the " + std::to_string(Y) + " non-intermediate pivot rows");
  for (int r = 0; r < R; ++r) {
    std::string row = "Rxn " + RightAligned(std::to_string(r + 1), 2) + " ";
    for (int k = 0; k < Y; ++k) row += RightAligned(std::to_string(H[r][k]), W);
    line(row);
  }
  std::vector<std::vector<int64_t>> overall(static_cast<size_t>(Y), std::vector<int64_t>(static_cast<size_t>(S), 0));
  for (int k = 0; k < Y; ++k) {
    for (int c = 0; c < S; ++c) {
      for (int r = 0; r < R; ++r) overall[k][c] += H[r][k] * record.stoichiometry[r][columns[c].species];
    }
  }
  line("");
  line("Horiuti transpose x stoichiometric gives overall rxn(s)");
  for (int k = 0; k < Y; ++k) {
    std::string row;
    for (int c = 0; c < S; ++c) row += RightAligned(std::to_string(overall[k][c]), W);
    line(row);
  }
  line("");
  line("Overall rxn(s):");
  for (int k = 0; k < Y; ++k) {
    std::string reactants;
    std::string products;
    for (int c = 0; c < S; ++c) {
      const int64_t v = overall[k][c];
      // A cycle cancels every species and so prints no line: with A = I, I = B and A = B, the
      // column (1, 1, -1) gives only zeros, while (0, 0, -1) gives B = A.
      if (v == 0) continue;
      std::string& side = v < 0 ? reactants : products;
      const int64_t magnitude = v < 0 ? -v : v;
      if (!side.empty()) side += " + ";
      if (magnitude != 1) side += RightAligned(std::to_string(magnitude), W);
      side += columns[c].name;
    }
    if (!reactants.empty() || !products.empty()) line(reactants + " = " + products);
  }
  line("");
  line("Constraints:");
  // The old constraints go only now that H exists. With Y of 1 the loop does not run, and the
  // model ends up with none.
  record.constraintCount = 0;
  for (int k = 1; k < Y; ++k) {
    std::array<int32_t, kMaxReactions> exponents{};
    std::string text;
    std::string left;
    std::string right;
    for (int r = 0; r < R; ++r) {
      const int64_t e = H[r][k];
      if (e == 0) continue;
      exponents[r] = static_cast<int32_t>(e);
      text += (text.empty() ? "K" : " * K") + std::to_string(r + 1) + (e != 1 ? "^" + std::to_string(e) : "");
      std::string term = "K" + Subscript(r + 1);
      // Negative powers move to the right side with their sign dropped: 1, 1, -1 reads K1 * K2 *
      // K3^-1 = 1 in the details and K₁K₂ = K₃ in the constraint lines.
      const int64_t magnitude = e < 0 ? -e : e;
      if (magnitude != 1) term += Superscript(static_cast<int>(magnitude));
      (e > 0 ? left : right) += term;
    }
    line(text + " = 1");
    out.constraints.push_back(left + " = " + (right.empty() ? "1" : right) + "\r");
    // Constraints past the record's limit are still shown but not stored.
    if (record.constraintCount < kMaxModelConstraints)
      record.constraintTexts[record.constraintCount++] = ConstraintTextBuild(R, exponents.data());
  }
  if (out.constraints.empty()) out.constraints = {"No constraints"};
  out.analysed = true;
  return out;
}

}  // namespace brunvel
