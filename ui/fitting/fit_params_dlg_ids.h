// The controls of the fitting parameters dialog that several of its files
// name, by their identifiers.
#pragma once

namespace brunvel::fitparams {

inline constexpr int kMeniscusEdit = 1088;
inline constexpr int kFitFromEdit = 1108;
inline constexpr int kFitToEdit = 1118;
inline constexpr int kNameBox = 1128;
inline constexpr int kBaseEdit = 1140;
inline constexpr int kDescriptionEdit = 1194;
inline constexpr int kKeqEdit = 1271;
inline constexpr int kKfEdit = 1277;
inline constexpr int kKrEdit = 1283;
inline constexpr int kParamLabel = 1289;
inline constexpr int kMolParEdit = 1312;
inline constexpr int kSpeciesName = 1375;
inline constexpr int kReactionLabel = 1418;
inline constexpr int kLoadConcEdit = 2800;
inline constexpr int kRecentCombo = 3001;
inline constexpr int kYOffsetEdit = 3035;
inline constexpr int kPackage = 3313;
inline constexpr int kSimGridPoints = 5523;

}  // namespace brunvel::fitparams
