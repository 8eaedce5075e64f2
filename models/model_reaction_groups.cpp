// Grouping of a model's reactions by shared species, and the choice of an
// analytic solution for each group.
#include <algorithm>
#include <vector>

#include "models/model_record.h"

namespace brunvel {

// Finds sets of reactions connected through shared species. A reaction claims its unclaimed
// species, and each claimed species pulls in the other reactions that use it, until the work list
// is empty. With A+B=C, C+D=E and F=G, the first two share C and form group 0, while the third
// forms group 1.
void ModelRecord::ReactionGroupsBuild() {
  const int reactions = std::clamp(reactionCount, 0, kMaxReactions);
  const int species = std::clamp(speciesCount, 0, kMaxSpecies);
  groupCount = 0;
  // -1 also serves as the "not yet claimed" mark below, so old numbers must be wiped first. A
  // species in no reaction keeps it.
  reactionGroup.fill(-1);
  speciesGroup.fill(-1);
  std::vector<int> work;
  for (int first = 0; first < reactions; ++first) {
    if (reactionGroup[first] >= 0) continue;
    const int group = groupCount;
    auto reactionTake = [&](int r) {
      reactionGroup[r] = group;
      for (int s = 0; s < species; ++s) {
        // Only unclaimed species are pushed, so each enters the list once and the loop ends.
        if (stoichiometry[r][s] != 0 && speciesGroup[s] < 0) {
          speciesGroup[s] = group;
          work.push_back(s);
        }
      }
    };
    reactionTake(first);
    while (!work.empty()) {
      const int s = work.back();
      work.pop_back();
      for (int r = 0; r < reactions; ++r) {
        if (reactionGroup[r] < 0 && stoichiometry[r][s] != 0) reactionTake(r);
      }
    }
    ++groupCount;
  }
  // Waits until all groups are complete, because the choice picks out its members by group number.
  for (int g = 0; g < groupCount; ++g) GroupAnalyticChoose(g);
}

namespace {

// The first self-association entry of a stoichiometry row, 0 when none.
int FirstSelfAssociationEntry(const ModelRecord::PerSpecies<int8_t>& row, int species) {
  for (int s = 0; s < species; ++s) {
    if (row[s] < kSelfAssociationMark) return row[s];
  }
  return 0;
}

// Compares the leading entries only: {-1, -1, 1, 0} begins with {-1, -1, 1}. A row shorter than
// the pattern fails.
bool RowBegins(const std::vector<int>& row, std::initializer_list<int> start) {
  if (row.size() < start.size()) return false;
  return std::equal(start.begin(), start.end(), row.begin());
}

}  // namespace

// Cuts the stoichiometry down to the group's own reactions and species, compares it with a few
// known patterns and gives the resulting code to every reaction of the group. selfAssociationCount
// belongs to the whole record, while selfAssociating lists this group's reactions only.
void ModelRecord::GroupAnalyticChoose(int group) {
  const int reactions = std::clamp(reactionCount, 0, kMaxReactions);
  const int species = std::clamp(speciesCount, 0, kMaxSpecies);
  std::vector<int> groupReactions;
  std::vector<int> groupSpecies;
  std::vector<int> selfAssociating;
  for (int r = 0; r < reactions; ++r) {
    if (reactionGroup[r] != group) continue;
    analyticSolution[r] = 0;
    groupReactions.push_back(r);
    if (FirstSelfAssociationEntry(stoichiometry[r], species) != 0) selfAssociating.push_back(r);
  }
  for (int s = 0; s < species; ++s) {
    if (speciesGroup[s] == group) groupSpecies.push_back(s);
  }
  std::vector<std::vector<int>> rows;
  for (int r : groupReactions) {
    std::vector<int> row;
    for (int s : groupSpecies) row.push_back(stoichiometry[r][s]);
    rows.push_back(std::move(row));
  }
  const size_t nR = groupReactions.size();
  const size_t nS = groupSpecies.size();
  auto firstEntry = [&](int r) { return FirstSelfAssociationEntry(stoichiometry[r], species); };
  int code = 0;
  if (selfAssociating.size() == 1 && nR == 1 && nS == 1) {
    code = firstEntry(selfAssociating[0]) == -128 ? 8 : 10;
  } else if (selfAssociationCount == 0) {
    // {-1, 1} gives 1, {-1, -1, 1} gives 5 and {-2, 1} gives 3, in any species order. A row such
    // as {-1, 1, 1} keeps 0, as does a group of several reactions.
    if (nR == 1) {
      int minusTwo = 0;
      int minusOne = 0;
      int plusOne = 0;
      for (int c : rows[0]) {
        minusTwo += c == -2;
        minusOne += c == -1;
        plusOne += c == 1;
      }
      if (minusOne == 1 && plusOne == 1) {
        code = 1;
      } else if (minusOne == 2 && plusOne == 1) {
        code = 5;
      } else if (minusTwo == 1 && plusOne == 1) {
        code = 3;
      }
    }
  } else if (selfAssociationCount == 1) {
    // Unlike the single-reaction patterns, this one depends on order: the same reactions or
    // species listed differently give 999.
    const bool scheme = nR == 3 && nS == 4 && RowBegins(rows[0], {-1, -1, 1}) && RowBegins(rows[1], {0, -1, -1, 1}) &&
                        !selfAssociating.empty() && selfAssociating[0] == 2 && firstEntry(2) == -128;
    code = scheme ? 14 : 999;
  } else if (selfAssociationCount == 2) {
    const bool scheme = nR == 3 && nS == 3 && selfAssociating.size() >= 2 && selfAssociating[0] == 0 &&
                        firstEntry(0) == -128 && RowBegins(rows[1], {-1, -1, 1}) && selfAssociating[1] == 2 &&
                        firstEntry(2) == -128;
    code = scheme ? 12 : 999;
  } else {
    code = 999;
  }
  for (int r : groupReactions) analyticSolution[r] = code;
}

}  // namespace brunvel
