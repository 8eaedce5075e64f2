// The model editor without its windows: the model file and its list, the
// working model and its stored copy, the current model, and the commands
// (new, select, copy, delete, purge, store, exit) with their questions and
// messages. The dialog shows this state and forwards the user's edits.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "models/model_file.h"
#include "models/model_record.h"

namespace brunvel {

// Answers of ChangesStoreAsk.
inline constexpr int kChangesNone = 0;
inline constexpr int kChangesDiscarded = 1;
inline constexpr int kChangesStored = 2;
inline constexpr int kChangesStoreRefused = 3;
inline constexpr int kChangesCancelled = 4;

// Results of ModelListFill.
inline constexpr int kModelListReady = 0;
inline constexpr int kModelListDeclined = 1;
inline constexpr int kModelListNoFile = 2;

// The current model index while the editor starts, and for a model not in the file.
inline constexpr int kModelIndexStarting = -2;
inline constexpr int kModelIndexNew = -1;

// One item of the model list box: a model's name (alternate 0) or one of its
// alternate names, shown as "alternate (name)".
struct ModelListItem {
  std::string text;
  int itemData = 0;  // 10 x list index + alternate (0 the name)
  bool bold = false;
};

class ModelEditorModel {
 public:
  // modelDirectory: where "ModelInfo.txt" lives (created when the user agrees).
  explicit ModelEditorModel(std::string modelDirectory);
  ~ModelEditorModel();
  ModelEditorModel(const ModelEditorModel&) = delete;
  ModelEditorModel& operator=(const ModelEditorModel&) = delete;

  // Opens the model file (when none is open), scans it and offers the update
  // of an older format; kModelListReady, kModelListDeclined or kModelListNoFile.
  int ModelListFill();
  // The editor's first model: a blank new model that counts as unchanged.
  void Start();
  // The list box's items, in file order, each model's names together.
  std::vector<ModelListItem> ListItems() const;

  // Unsaved changes: asks "Do you want to store your changes to %s?".
  int ChangesStoreAsk();
  // "New model"; false when a question stopped it.
  bool NewModelSetup();
  // A list item chosen (item data / 10 is the list index); false when a
  // question stopped it.
  bool ModelSelect(int listIndex);
  // "Copy to new model": the working model, unnamed, becomes a new model.
  void CopyToNewModel();
  // "Delete this model", after its question. The starter is not told here:
  // the caller tells it (StarterNotify(0)) once the list shows the model gone.
  void Delete();
  void Purge();
  // STORE: checks the working model and writes it; true when a write was
  // attempted. A successful store moves on to a new blank model; a failed
  // write keeps the working model and its changes.
  bool ModelStore();
  // The STORE command: ModelStore, and when the model was written it is
  // loaded again from the file, so it stays on screen as the current model
  // (to be copied or edited further). True when the model was written.
  bool StoreAndKeep();
  // EXIT: true when the editor may close (the model file is closed then).
  bool Exit();

  // The counts typed on the species and reactions pages, limited with their
  // messages; the reaction texts and components follow.
  void SpeciesCountSet(int count);
  void ReactionCountSet(int count);
  // A species renamed: the texts of the reactions are rebuilt.
  void SpeciesNameSet(int species, const std::string& name);
  // A stoichiometry cell typed: its value (clamped with the message), the
  // reaction's text, the components; returns the species whose numbers a
  // self-association mark set to 0 (one beep each).
  std::vector<int> StoichiometryEdit(int reaction, int species, const std::string& text, int& value,
                                     bool* clamped = nullptr);
  // The components chosen again for the working model; 1 when they do not
  // complete the rank of the stoichiometry.
  int ComponentsRecompute();
  // The reaction texts rebuilt from the stoichiometry, then the components.
  void ReactionTextsRebuild(int count);

  ModelRecord working;
  ModelRecord stored;  // the model as last loaded, set up or stored
  int currentIndex = kModelIndexStarting;

  const ModelFileScanResult& Scan() const { return scan_; }
  const std::string& Path() const { return path_; }
  bool ModelFileOpen() const { return file_ != nullptr; }

  // Told after the model file changed (0 after a delete, 1 after a store)
  // with the current model index; the file is closed meanwhile.
  std::function<void(int what, int index)> starterNotify;
  void StarterNotify(int what);

 private:
  bool Reopen();
  // The working model as the model-file writer is to take it: a model the
  // file lists has been stored, even when its record carries no date (the
  // package import and older files write such records), so the writer
  // keeps its number and status instead of adding it again as a new model.
  std::unique_ptr<ModelRecord> WorkingForWriter() const;
  bool StoreChecksPass(bool& asNew, bool& rename);
  bool StoreWrite(bool asNew, bool rename);
  bool SymbolsFirstPass(ModelParamTable& table);
  bool SymbolsSecondPass(ModelParamTable& table);
  bool ComponentCountCheck();
  bool NamesCheck();

  std::string modelDirectory_;
  std::string path_;
  FILE* file_ = nullptr;
  ModelFileScanResult scan_;
  bool lastStoreWritten_ = false;
  std::string lastStoredName_;  // the name the last written model was stored under
  // The components as the user or the model file chose them, preferred each
  // time the reactions change: a reaction typed cell by cell passes through
  // states that rule out a chosen species, and the list derived there must
  // not replace the choice. A component list that differs from the last
  // derived one was chosen since (a click on the species page, a reset).
  std::vector<int32_t> chosenComponents_;
  std::vector<int32_t> derivedComponents_;
  std::map<int32_t, LoadConcentration> rememberedLoads_;
  void ComponentChoiceTake();
};

}  // namespace brunvel
