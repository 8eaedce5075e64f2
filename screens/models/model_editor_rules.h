// The rules by which the model editor's pages change the working model: the
// blank model, species roles and load settings, stoichiometry entries and the
// reaction texts built from them, self-association kinds, counts, the
// kinetic-constant field readers and the "Reset components" chain.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "models/model_record.h"

namespace brunvel {

inline constexpr int kEditorMaxModels = 500;
inline constexpr int kStoichiometryLimit = 99;
inline constexpr int kIsodesmicMark = -128;
inline constexpr int kIsoenthalpicMark = -127;

// The editor's blank model: one species, no reaction, the standard parameter
// tables, every constant ranging from 0 to 1e15, species 0 the one component.
void EditorBlankModel(ModelRecord& record);

enum class SpeciesRole { Component, Intermediate, Neither };

SpeciesRole SpeciesRoleOf(const ModelRecord& record, int species);
// The component slot of a species; -1 when it is no component.
int ComponentSlotOf(const ModelRecord& record, int species);
// Moves a species to a role. A new component goes into the list in ascending
// species order with the given load range (fit on, the units of the first
// component); leaving a list closes its gap. Lists keep at most their 12
// lowest species. Any change of the component list marks it as chosen.
void SpeciesRoleSet(ModelRecord& record, int species, SpeciesRole role, double rangeLow, double rangeHigh);

// A typed stoichiometry cell: "SA" (any case) is the isodesmic mark; else the
// leading integer (0 when none), clamped to +-99 with the message.
int StoichiometryEntryRead(const std::string& text, bool& clamped);
// Sets a cell and rebuilds the reaction's text; returns the species whose
// numbers a self-association mark set to 0 (one beep each).
std::vector<int> StoichiometrySet(ModelRecord& record, int reaction, int species, int value);
// Rebuilds reactionNames[reaction] from its numbers ("A + B = C", "2A = B",
// the self-association text for a marked reaction); returns the zeroed species.
std::vector<int> ReactionTextBuild(ModelRecord& record, int reaction);
// The species holding the reaction's self-association mark; -1 when none.
int SelfAssociationSpecies(const ModelRecord& record, int reaction);
// Isodesmic (-128) or isoenthalpic (-127) for a marked reaction; an unmarked
// one is left alone.
void SelfAssociationKindSet(ModelRecord& record, int reaction, bool isoenthalpic);

// Which controls of a parameter row of the species page are enabled, for the
// shown table and the current species.
struct ParamRowEnabling {
  bool row = false;            // name, fit, required, range
  bool sumAndAverage = false;  // "Calculate as" stoichiometric sum and mass-weighted average
  bool copy = false;           // "Calculate as" copy
  bool omittedValue = false;   // the value used when the parameter is omitted
};
// "Calculate as" needs two species and no infinite self-association; the
// sedimentation coefficient is never a sum or an average.
ParamRowEnabling ParamRowEnablingOf(const ModelRecord& record, const ModelParamTable& table, int param, int species);

// The count typed into the page, limited with the editor's message: at most
// 95 reactions, 96 species (and at least 0 and 1).
int ReactionCountLimit(int count);
int SpeciesCountLimit(int count);

// A number field: its text as a plain decimal number, 0 when it holds none.
double EditDoubleGet(const std::string& text);
// A copy-from field: the reaction numbered by the text (commas ignored), as
// an index; -1 when it names no other existing reaction.
int EditCopyFromGet(const std::string& text, int ownReaction, int reactionCount);

// The load settings of a blank model's components.
inline constexpr LoadConcentration kBlankModelLoad{1e-20, 200.0, 0, 0, 1};

// The model's component species, in slot order.
std::vector<int32_t> ComponentList(const ModelRecord& record);
// Components chosen again from the stoichiometry, trying the preferred
// species first (in their order) when componentsChosen; 1 when they do not
// complete the rank. Each component's load settings follow its species:
// `remembered` collects the settings of every species seen as a component,
// so one dropped while a reaction is half typed gets its own back.
int ComponentsRecompute(ModelRecord& record, const std::vector<int32_t>& preferred,
                        std::map<int32_t, LoadConcentration>& remembered);
// The same, preferring the current components and remembering nothing else.
int ComponentsRecompute(ModelRecord& record);
// The number of reactions that depend on others: the reaction count less the
// rank of the reaction columns (self-associations as pseudo-species).
int DependentReactionCount(const ModelRecord& record);

// "Reset components": a model of 96 species and 95 reactions first becomes
// the association chain A1..A96; then the components are chosen afresh. A
// failed choice is reported in the components box; returns the choice's result.
int ComponentsReset(ModelRecord& record);

}  // namespace brunvel
