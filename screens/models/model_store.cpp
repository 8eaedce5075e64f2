// STORE: the working model is checked step by step, each refusal one message
// with nothing written, then written to the model file as a new instance.
#include <fmt/printf.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/data/services/prompt_services.h"
#include "core/data/text/blank_trim.h"
#include "models/model_checks.h"
#include "models/model_components.h"
#include "screens/models/model_editor_model.h"
#include "screens/models/model_editor_rules.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

// Checks the working model and writes it to the model file, refusing with a message at the first
// check that fails. The checks are not read-only: they trim names and symbols, renumber parameter
// copies and choose the components again, and those changes stay in the working model even if a
// later check refuses. StoreChecksPass also asks what a changed name means and hands the answer to
// StoreWrite. StoreWrite closes the file for the writer, reopens it and refreshes the list, and
// after a success moves on to a blank model. StoreAndKeep then selects the written model again by
// name.
constexpr size_t kNameMax = 100;

void ModelRefuse(const std::string& text) { CoreMessageShow(PromptIcon::Error, text); }

// The comparison is case-sensitive: "K" is reserved, "k" is not. "M" is missing here because
// SymbolsSecondPass allows it for one parameter type.
bool IsReservedSymbol(const std::string& symbol) {
  static const char* const kReserved[] = {"kf", "kr", "K", "r", "rw", "L", "m", "b", "y", "p", "v", "T"};
  return std::any_of(std::begin(kReserved), std::end(kReserved), [&](const char* word) { return symbol == word; });
}

}  // namespace

bool ModelEditorModel::ModelStore() {
  // Cleared first because the return value is also true for a write that failed; StoreAndKeep
  // relies on this flag to tell the two apart.
  lastStoreWritten_ = false;
  bool asNew = false;
  bool rename = false;
  if (!StoreChecksPass(asNew, rename)) return false;
  return StoreWrite(asNew, rename);
}

bool ModelEditorModel::StoreAndKeep() {
  if (!ModelStore() || !lastStoreWritten_) return false;
  // By now StoreWrite has put a blank model into working, so the written one is looked up in the
  // refreshed list by the name saved before that. If the name is not listed, the blank model stays
  // and the result is still true.
  for (size_t i = 0; i < scan_.list.size(); ++i)
    if (scan_.list[i].names[0] == lastStoredName_) return ModelSelect(static_cast<int>(i));
  return true;
}

// The order matters: names and the component choice are settled first, then symbols and species,
// and the components are derived again last. At most one of asNew and rename is set; both stay
// false when the name is unchanged or the model is not in the file.
bool ModelEditorModel::StoreChecksPass(bool& asNew, bool& rename) {
  for (int slot = 1; slot <= 2; ++slot) {
    const std::string& alternate = working.alternateNames[slot - 1];
    if (alternate != stored.alternateNames[slot - 1] && currentIndex >= 0 &&
        ModelNameInUseCheck(scan_, working.modelNumber, slot, alternate))
      return false;
  }
  if (working.name != stored.name && currentIndex >= 0) {
    if (ModelNameInUseCheck(scan_, working.modelNumber, 0, working.name)) return false;
    ChoiceRequest box;
    box.caption = "Model name changed";
    const std::string question = fmt::sprintf(
        "\nDo you want to store this as a new model \"%s\", retaining the existing model \"%s\",\n"
        "or rename the existing model from \"%s\" to \"%s\".\n"
        "The latter will cause control files that used that model to stop working.",
        working.name, stored.name, stored.name, working.name);
    box.texts = {"You have changed the model name.", "Before: " + stored.name + "\nAfter:     " + working.name,
                 question};
    box.buttons = {"Store as new model", "Rename existing model", "Cancel"};
    // Buttons are numbered from 0 in the order given above; any answer other than the first two
    // abandons the store.
    const int choice = CoreChoice(box).button;
    if (choice == 0) {
      asNew = true;
    } else if (choice == 1) {
      rename = true;
    } else {
      return false;
    }
  }
  if (working.isKinetic == 0 && !ComponentCountCheck()) return false;
  // Offers the selection only the chosen species, with -1 in the remaining places: four species
  // with components 0 and 2 give {0, 2, -1, -1}. A failure therefore concerns the user's own
  // choice. The selection also runs for a kinetic model, but its failure is disregarded there.
  std::vector<int32_t> order(static_cast<size_t>(std::max(working.speciesCount, 0)), -1);
  const int chosen = std::clamp(working.componentCount, 0, kMaxComponents);
  for (int k = 0; k < chosen && k < static_cast<int>(order.size()); ++k) order[k] = working.componentSpecies[k];
  int32_t rank = 0;
  if (ModelComponentsSelect(working, order, rank) != 0 && working.isKinetic == 0) {
    ModelRefuse(
        "Your choice of the component species doesn't work.\nYou will have to change them, or you can use \"Reset "
        "components\" to get a correct set.\n\nIf you want a \"competing pathways\" model, check the Kinetic model "
        "box on the Reactions page.");
    return false;
  }
  // With 499 models listed a new one still fits as the 500th; with 500 it is refused.
  if (currentIndex < 0 && scan_.list.size() > static_cast<size_t>(kEditorMaxModels - 1)) {
    ModelRefuse(fmt::sprintf("The maximum number of models, %d, have already been stored. You cannot store any more models.",
                        kEditorMaxModels));
    return false;
  }
  if (!NamesCheck()) return false;
  // The first pass must come before the second, which compares the symbols as trimmed and
  // shortened here.
  if (!SymbolsFirstPass(working.velocityParams) || !SymbolsFirstPass(working.equilibriumParams)) return false;
  if (!SymbolsSecondPass(working.velocityParams) || !SymbolsSecondPass(working.equilibriumParams)) return false;
  // The check receives a temporary copy, so nothing it does to the record reaches working.
  if (!ModelReactionSidesCheck(ModelRecord(working))) return false;
  for (int i = 0; i < working.speciesCount; ++i) {
    const std::string& name = working.speciesNames[i];
    if (name.empty()) {
      ModelRefuse(fmt::sprintf("A default name for species %d is missing; every species must have a name", i + 1));
      return false;
    }
    // Comparing with the earlier species only covers each pair once. The comparison is exact, and
    // the message counts from 1.
    for (int j = 0; j < i; ++j) {
      if (working.speciesNames[j] != name) continue;
      ModelRefuse(fmt::sprintf(
          "The name \"%s\" is being used for both species %d and species %d; species names must be unique", name,
          j + 1, i + 1));
      return false;
    }
  }
  for (ModelParamTable* table : {&working.velocityParams, &working.equilibriumParams}) {
    for (int p = 0; p < std::min(table->paramCount, kModelParamsPerSpecies); ++p) {
      for (int s = 0; s < working.speciesCount; ++s) {
        int32_t& calc = table->calcType[p][s];
        // Values from 10 to 105 mean a copy, being 10 plus the index of the source species (0 to
        // 95). Species index 3 holding 10 is changed to 3 + 9 = 12, which is index 2. The first
        // species has none above it and is refused.
        if (calc < 10 || calc > 105) continue;
        if (s == 0) {
          ModelRefuse("Molecular parameters for species 1 cannot be specified as \"Calculate as copy\"");
          return false;
        }
        calc = s + 9;  // a copy of the species above
      }
    }
  }
  working.ReactionGroupsBuild();
  if (working.speciesCount - working.reactionCount > kMaxComponents) {
    ModelRefuse(fmt::sprintf("You can't have more than %d components, and this model has %d", kMaxComponents,
                        working.speciesCount - working.reactionCount));
    return false;
  }
  // This is the class's own ComponentsRecompute, which updates the working model's component list.
  // As above, a failure stops only a model that is not kinetic.
  if (ComponentsRecompute() != 0 && working.isKinetic == 0) {
    ModelRefuse(fmt::sprintf("%d of the %d reactions is (are) not independent", DependentReactionCount(working),
                        working.reactionCount));
    return false;
  }
  // This applies to kinetic models too, which were let past the component checks before it.
  if (working.componentCount == 0) {
    ModelRefuse("Your reactions do not conserve mass");
    return false;
  }
  return true;
}

// Each ordinary reaction lowers the number of components by one; a self-association does not, so
// it is added back. Three species and two reactions, one of them a self-association, need 3 - 2 +
// 1 = 2 components.
bool ModelEditorModel::ComponentCountCheck() {
  const int need = working.speciesCount - working.reactionCount + working.selfAssociationCount;
  if (working.componentCount == need) return true;
  const bool many = working.componentCount > need;
  const auto plural = [](int count) { return count == 1 ? "" : "s"; };
  std::string text = fmt::sprintf("You have chosen too %s components. With %d species and %d reaction%s",
                                  many ? "many" : "few", working.speciesCount, working.reactionCount,
                                  plural(working.reactionCount));
  if (working.selfAssociationCount > 0)
    text += fmt::sprintf(" (including %d indefinite self-association reaction%s)", working.selfAssociationCount,
                         plural(working.selfAssociationCount));
  text += fmt::sprintf(", there %s %d.", many ? "can only be" : "must be exactly", need);
  // The limit is mentioned when either number exceeds it, since the required count alone would
  // then mislead the user.
  if (working.componentCount > kMaxComponents || need > kMaxComponents)
    text += fmt::sprintf("\n\nNOTE: You can have no more than %d components.", kMaxComponents);
  ModelRefuse(text);
  return false;
}

bool ModelEditorModel::NamesCheck() {
  // The trimmed name is written back, so a name of blanks only becomes empty and is caught next,
  // and the length and duplicate checks see the text that will be stored.
  working.name = std::string(TrailingWhitespaceTrimmed(working.name));
  if (working.name.empty()) {
    ModelRefuse("You have to give the model a name of one or more non-blank characters");
    return false;
  }
  if (working.name.size() > kNameMax) {
    ModelRefuse(fmt::sprintf("Model names can only be %d characters long; \"%s\" is %d characters", kNameMax, working.name,
                        working.name.size()));
    return false;
  }
  for (size_t i = 0; i < scan_.list.size(); ++i) {
    // A listed model may keep its own name. A new model has a negative index, so no entry is
    // skipped for it.
    if (static_cast<int>(i) == currentIndex) continue;
    // Slot 0 is the model's name and slots 1 and 2 its alternates; a match with any of them is
    // refused.
    for (int slot = 0; slot < 3; ++slot) {
      if (scan_.list[i].names[slot] != working.name) continue;
      ModelRefuse(fmt::sprintf("The model name \"%s\" is already being used%s;\nyou need to change the name", working.name,
                          slot > 0 ? " as an alternate name for another model" : ""));
      return false;
    }
  }
  return true;
}

bool ModelEditorModel::SymbolsFirstPass(ModelParamTable& table) {
  const std::string prefix = ModelTableMessagePrefix(table);
  for (int p = 0; p < std::min(table.paramCount, kModelParamsPerSpecies); ++p) {
    const int number = p + 1;
    std::string& symbol = table.symbols[p];
    // Blanks are removed before the cut to eight characters, so leading ones do not use up the
    // length. The cut can make symbols equal: "diffusion1" and "diffusion2" both become
    // "diffusio", which the second pass refuses.
    symbol = std::string(WhitespaceTrimmed(symbol).substr(0, 8));
    const std::string& name = table.names[p];
    if (symbol.empty()) {
      ModelRefuse(fmt::sprintf("%sthe symbol for parameter %d, \"%s\" is missing", prefix, number, name));
      return false;
    }
    // The cast is needed because isalnum is undefined for negative char values, which non-ASCII
    // text can produce.
    const bool valid = std::all_of(symbol.begin(), symbol.end(),
                                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; });
    if (!valid) {
      ModelRefuse(fmt::sprintf("%sthe symbol \"%s\" for parameter %d, \"%s\" has invalid characters;\n"
                          "only letters, digits and \"_\" are allowed",
                          prefix, symbol, number, name));
      return false;
    }
    if (std::isdigit(static_cast<unsigned char>(symbol[0])) != 0) {
      ModelRefuse(fmt::sprintf("%sthe symbol \"%s\" for parameter %d, \"%s\" cannot begin with a digit", prefix, symbol,
                          number, name));
      return false;
    }
  }
  // A negative result from the table check counts as a refusal.
  return ModelParamTableCheck(working, table, true) >= 0;
}

// Expects symbols already trimmed and shortened by SymbolsFirstPass. Symbols have to be unique
// within one table only; the velocity and equilibrium tables may share them.
bool ModelEditorModel::SymbolsSecondPass(ModelParamTable& table) {
  const std::string prefix = ModelTableMessagePrefix(table);
  const int count = std::min(table.paramCount, kModelParamsPerSpecies);
  for (int p = 0; p < count; ++p) {
    const int number = p + 1;
    const std::string& symbol = table.symbols[p];
    std::string& name = table.names[p];
    if (IsReservedSymbol(symbol)) {
      ModelRefuse(fmt::sprintf("%sthe symbol \"%s\" for parameter %d, \"%s\"\n"
                          "is the same as the one of the reserved symbols\n"
                          "used for kinetic constants (kf, kr, K), load concentrations (r, rw, L),\n"
                          "meniscus (m), base (b), y-offset (y), density (p), viscosity ratio (v)\n"
                          "or temperature (T)",
                          prefix, symbol, number, name));
      return false;
    }
    // Only later parameters are compared, as earlier ones have already been checked against this
    // one.
    for (int q = p + 1; q < count; ++q) {
      if (table.symbols[q] != symbol) continue;
      ModelRefuse(fmt::sprintf("%sthe symbol \"%s\" for parameter %d, \"%s\" is the same as the one for parameter %d, "
                          "\"%s\"\n\nParameter symbols must be unique",
                          prefix, symbol, number, name, q + 1, table.names[q]));
      return false;
    }
    // "M" is accepted only for a parameter of type 4.
    if (symbol == "M" && table.types[p] != 4) {
      ModelRefuse(fmt::sprintf("%sthe symbol \"M\" which you used for parameter %d, \"%s\"\n"
                          "is reserved for internal use as molar mass",
                          prefix, number, name));
      return false;
    }
    // The trimmed description goes back into the table, so one made of blanks only is refused as
    // missing.
    name = std::string(WhitespaceTrimmed(name));
    if (name.empty()) {
      ModelRefuse(fmt::sprintf("%sthe description for parameter %d is missing;\nit cannot be left blank", prefix, number));
      return false;
    }
    if (table.scales[p] == 0.0 || table.scales[p] == NO_VALUE) {
      ModelRefuse(fmt::sprintf("%sthe scale factor for parameter %d, \"%s\"\n"
                          "is missing; it cannot be either 0 or left blank",
                          prefix, number, name));
      return false;
    }
  }
  return true;
}

// Returns true whether or not the write succeeded, as it reports only that one was attempted;
// lastStoreWritten_ tells the outcome.
bool ModelEditorModel::StoreWrite(bool asNew, bool rename) {
  // The cleared date goes with the plain copy passed to the writer below. WorkingForWriter is not
  // used in these two cases, because it presents a listed model as already stored.
  if (asNew || rename) working.storedDate.fill(0);
  ModelFileWriteFlags flags;
  flags.updateDate = true;
  flags.nameLink = rename;
  std::string error;
  int counter = scan_.highestNumber;
  // The writer is given the address of file_, so the old handle has to be closed and cleared
  // before the call.
  FileClose(file_);
  file_ = nullptr;
  const int result = ModelFileWriteAt(asNew || rename ? std::make_unique<ModelRecord>(working) : WorkingForWriter(),
                                      &file_, modelDirectory_, kModelFileName, error, flags, nullptr, counter);
  if (result != kModelFileWriteDone) {
    // The model stays on screen with its changes, and the stored copy as it
    // was, so nothing the user typed is lost.
    CoreMessageShow(PromptIcon::Error, error.empty() ? "Nothing was stored." : error);
    Reopen();
    ModelListFill();
    return true;
  }
  lastStoreWritten_ = true;
  // The name and the stored copy must be taken before NewModelSetup replaces working. Making
  // stored equal to working also leaves no unsaved changes for it to ask about.
  lastStoredName_ = working.name;
  stored = working;
  Reopen();
  ModelListFill();
  // The starter is told the current model index, so this has to come after the list is refreshed
  // and before NewModelSetup moves on to a new model.
  StarterNotify(1);
  NewModelSetup();
  return true;
}

}  // namespace brunvel
