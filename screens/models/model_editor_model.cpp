// The model editor's commands on the model file and the working model.
#include "screens/models/model_editor_model.h"

#include <fmt/printf.h>

#include <cstdio>
#include <memory>

#include "core/data/services/prompt_services.h"
#include "models/model_checks.h"
#include "models/model_file_location.h"
#include "models/model_file_repair.h"
#include "models/model_record_io.h"
#include "screens/models/model_editor_rules.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

// Keeps one model under edit and carries out the editor's commands on it and on the model file.
// ModelListFill opens and scans the file; selecting, deleting and purging work from that scan. The
// working record is what the user edits, and the stored record is the state it is compared with,
// so commands that would replace the working model first ask about differences. Edits to species
// and reactions rebuild the reaction texts or recompute the components. Commands that let other
// code use the file close the handle first and reopen it afterwards.
void Trace(const char* text) { SessionLogWriteText(true, text); }

// The errors of a table the model file marks as wrong, named for the box that
// announces them: the check a stored table has to pass, or, when the table
// passes it now, the mark itself.
std::string TableErrorsNamed(const ModelRecord& model, const ModelParamTable& table) {
  const ModelTableFault fault = ModelParamTableFault(model, table);
  if (fault.code < 0) return "\n\n" + fault.text;
  return "\n\nthe model file marks this part as wrong, though its parameters pass the checks now; store the model "
         "again to clear the mark.";
}

}  // namespace

ModelEditorModel::ModelEditorModel(std::string modelDirectory) : modelDirectory_(std::move(modelDirectory)) {}

ModelEditorModel::~ModelEditorModel() { FileClose(file_); }

int ModelEditorModel::ModelListFill() {
  if (file_ == nullptr) {
    // No file is open, so the version of an earlier scan is cleared before the file is located
    // again.
    scan_.version = 0;
    if (ModelFileLocate(modelDirectory_, path_, file_) != 0 || file_ == nullptr) return kModelListNoFile;
  }
  ModelFileScanChecked(kEditorMaxModels, path_, file_, true, scan_);
  if (!ModelFileVersionUpdate(scan_, path_, file_)) return kModelListDeclined;
  return kModelListReady;
}

void ModelEditorModel::Start() {
  // Set first: under this index ReactionTextsRebuild builds the texts but leaves the components
  // alone.
  currentIndex = kModelIndexStarting;
  EditorBlankModel(working);
  ReactionTextsRebuild(kMaxReactions);
  // Makes both records equal, so NewModelSetup does not ask about storing changes.
  stored = working;
  NewModelSetup();
}

std::vector<ModelListItem> ModelEditorModel::ListItems() const {
  std::vector<ModelListItem> items;
  for (size_t i = 0; i < scan_.list.size(); ++i) {
    const ModelListEntry& entry = scan_.list[i];
    // Ten numbers are set aside per model: the third model has 20 and its other names 21 and 22,
    // so dividing by 10 gives the list index.
    const int data = static_cast<int>(i) * 10;
    items.push_back({entry.names[0], data, true});
    for (int j = 1; j <= 2; ++j) {
      if (!entry.names[j].empty()) items.push_back({entry.names[j] + " (" + entry.names[0] + ")", data + j, false});
    }
  }
  return items;
}

int ModelEditorModel::ChangesStoreAsk() {
  if (working.IsEqual(stored)) return kChangesNone;
  PromptRequest question;
  question.text =
      "Do you want to store your changes to " + (working.name.empty() ? "[unnamed model]" : working.name) + "?";
  question.buttons = PromptButtons::YesNoCancel;
  question.icon = PromptIcon::Question;
  switch (CorePrompt(question)) {
    case PromptAnswer::Yes:
      // A store that succeeds without having written the file counts as refused, so the caller
      // does not go on and replace the changes.
      return ModelStore() && lastStoreWritten_ ? kChangesStored : kChangesStoreRefused;
    case PromptAnswer::No:
      return kChangesDiscarded;
    default:
      return kChangesCancelled;
  }
}

bool ModelEditorModel::NewModelSetup() {
  Trace("ME::NewModelSetup");
  // Asked before anything is touched, so a refusal or cancel leaves the working model as it was.
  const int answer = ChangesStoreAsk();
  if (answer == kChangesStoreRefused || answer == kChangesCancelled) return false;
  EditorBlankModel(working);
  ComponentChoiceTake();
  ReactionTextsRebuild(kMaxReactions);
  currentIndex = kModelIndexNew;
  // Copied last, because the rebuild above can alter the working model and the difference would
  // later pass for a user's change.
  stored = working;
  return true;
}

bool ModelEditorModel::ModelSelect(int listIndex) {
  Trace("ME::OnModelSelected");
  const bool listed = listIndex >= 0 && listIndex < static_cast<int>(scan_.list.size());
  // The model number is remembered because it still identifies the model when its list position
  // changes.
  const int number = listed ? scan_.list[listIndex].modelNumber : 0;
  const int answer = ChangesStoreAsk();
  if (answer == kChangesStoreRefused || answer == kChangesCancelled) return false;
  // A store on the way rescans the file, which may move the chosen model in the list.
  if (listed && answer == kChangesStored) {
    listIndex = -1;
    for (size_t i = 0; i < scan_.list.size(); ++i) {
      if (scan_.list[i].modelNumber == number) listIndex = static_cast<int>(i);
    }
    // The chosen model is no longer listed after the store, so the model being edited stays.
    if (listIndex < 0) return false;
  }
  EditorBlankModel(working);
  for (int s = 10; s < kMaxSpecies; ++s) working.speciesNames[s].clear();
  currentIndex = listIndex;
  // Without an open file or a listed index this value remains, and the case is handled like a
  // failed read.
  int result = kModelReadEnd;
  if (file_ != nullptr && listIndex >= 0 && listIndex < static_cast<int>(scan_.list.size()))
    result = ModelRecordRead(working, scan_.list[listIndex].start, scan_.version, listIndex + 1, file_);
  if (result != kModelReadDone) {
    CoreMessageShow(PromptIcon::Error, "The model file is corrupted, and this model cannot be loaded (error " +
                                           std::to_string(result) + ")");
    // Discards whatever a failed read left behind; the editor goes on with a blank new model and
    // the function still returns true.
    EditorBlankModel(working);
    currentIndex = kModelIndexNew;
  }
  ComponentChoiceTake();
  ReactionTextsRebuild(kMaxReactions);
  stored = working;
  if (working.velocityParams.errorFlag)
    CoreMessageShow(PromptIcon::Warning, "There are errors in the sedimentation velocity part of this model:" +
                                             TableErrorsNamed(working, working.velocityParams));
  if (working.equilibriumParams.errorFlag)
    CoreMessageShow(PromptIcon::Warning, "There are errors in the equilibrium part of this model:" +
                                             TableErrorsNamed(working, working.equilibriumParams));
  return true;
}

void ModelEditorModel::CopyToNewModel() {
  working.name.clear();
  working.storedDate.fill(0);
  currentIndex = kModelIndexNew;
  // The unnamed copy becomes the reference, so leaving it untouched raises no question about
  // changes.
  stored = working;
}

std::unique_ptr<ModelRecord> ModelEditorModel::WorkingForWriter() const {
  auto record = std::make_unique<ModelRecord>(working);
  const bool listed = currentIndex >= 0 && currentIndex < static_cast<int>(scan_.list.size());
  // Only the copy is stamped; dating the working model itself would make it differ from the stored
  // one.
  if (listed && record->storedDate[2] == 0) record->DateStamp();
  return record;
}

void ModelEditorModel::Delete() {
  Trace("ME: OnDelete");
  // A negative index means that the working model is not an entry of the file, so there is nothing
  // to remove from it.
  if (currentIndex < 0) {
    CoreMessageShow(PromptIcon::Information,
                    working.IsEqual(stored) ? "There is no model to delete"
                                            : "This model has not been stored, and will not\nbe if you exit without "
                                              "saving the changes");
  } else {
    PromptRequest question;
    question.text = "OK to permanently delete the model " + working.name + "?";
    question.buttons = PromptButtons::YesNo;
    question.icon = PromptIcon::Question;
    if (CorePrompt(question) == PromptAnswer::Yes) {
      // The handle is given up before the writer runs, which receives its address along with the
      // directory.
      FileClose(file_);
      file_ = nullptr;
      ModelFileWriteFlags flags;
      flags.deleting = true;
      flags.purgeList = scan_.list;
      std::string error;
      // The writer gets a copy of the counter; the scan is refreshed by ModelListFill below.
      int counter = scan_.highestNumber;
      if (ModelFileWriteAt(WorkingForWriter(), &file_, modelDirectory_, kModelFileName, error, flags, nullptr,
                           counter) != kModelFileWriteDone)
        CoreMessageShow(PromptIcon::Error, error);
      // Keeps NewModelSetup from offering to store changes to the model just deleted.
      stored = working;
      Reopen();
      ModelListFill();
      NewModelSetup();
    }
  }
}

void ModelEditorModel::Purge() {
  ChoiceRequest box;
  box.caption = "Purge ModelInfo.txt";
  box.texts = {
      "The purge function will remove all but the latest instance of each model from your ModelInfo.txt "
      "file.\nYour old model file will be saved as ModelInfo_previous.txt.",
      "OK to proceed with the purge of ModelInfo.txt?"};
  box.buttons = {"Yes", "No"};
  // Button 0 is "Yes"; any other result leaves the file alone.
  if (CoreChoice(box).button != 0) {
    CoreMessageShow(PromptIcon::Information, "Model file was not changed");
    return;
  }
  FileClose(file_);
  file_ = nullptr;
  ModelFileWriteFlags flags;
  flags.purging = true;
  flags.purgeList = scan_.list;
  std::string error;
  int counter = scan_.highestNumber;
  // No record is passed: a purge works from the scanned list and leaves the working model out.
  if (ModelFileWriteAt(nullptr, &file_, modelDirectory_, kModelFileName, error, flags, nullptr, counter) ==
      kModelFileWriteDone) {
    char text[160];
    std::snprintf(text, sizeof text, "%5d model instances\n%5d models written\n%5d model instances purged",
                  flags.examined, flags.written, flags.purged);
    CoreMessageShow(PromptIcon::Information, text);
  } else {
    CoreMessageShow(PromptIcon::Error, error);
  }
  // Runs after success and failure alike, since the handle was closed above in both cases.
  Reopen();
  ModelListFill();
}

bool ModelEditorModel::Exit() {
  const int answer = ChangesStoreAsk();
  // False tells the caller to stay in the editor; the file is still open then.
  if (answer == kChangesStoreRefused || answer == kChangesCancelled) return false;
  FileClose(file_);
  file_ = nullptr;
  return true;
}

void ModelEditorModel::SpeciesCountSet(int count) {
  working.speciesCount = SpeciesCountLimit(count);
  // Rebuilds the texts of all possible reactions, not just those in use, and recomputes the
  // components along with them.
  ReactionTextsRebuild(kMaxReactions);
}

void ModelEditorModel::ReactionCountSet(int count) {
  working.reactionCount = ReactionCountLimit(count);
  if (currentIndex != kModelIndexStarting) ComponentsRecompute();
}

void ModelEditorModel::SpeciesNameSet(int species, const std::string& name) {
  // The index is used as given, so species must lie within speciesNames.
  working.speciesNames[species] = name;
  ReactionTextsRebuild(working.reactionCount);
}

std::vector<int> ModelEditorModel::StoichiometryEdit(int reaction, int species, const std::string& text, int& value,
                                                     bool* clamped) {
  bool limited = false;
  // value receives the number after limiting, which can differ from the text typed; limited
  // reports that.
  value = StoichiometryEntryRead(text, limited);
  if (clamped != nullptr) *clamped = limited;
  std::vector<int> zeroed = StoichiometrySet(working, reaction, species, value);
  if (currentIndex != kModelIndexStarting) ComponentsRecompute();
  return zeroed;
}

int ModelEditorModel::ComponentsRecompute() {
  const std::vector<int32_t> current = ComponentList(working);
  // A list that differs from the last derived one was changed from outside this method and becomes
  // the new choice. Otherwise the earlier choice stands: if {1, 2} was chosen and a reaction
  // reduced it to {1}, the next call still starts from {1, 2}.
  if (current != derivedComponents_) chosenComponents_ = current;
  // The qualifier is needed, as the member of the same name hides the free function.
  const int result = brunvel::ComponentsRecompute(working, chosenComponents_, rememberedLoads_);
  derivedComponents_ = ComponentList(working);
  return result;
}

void ModelEditorModel::ComponentChoiceTake() {
  // Has to run after a model is replaced and before its texts are rebuilt, or the recompute would
  // start from the previous model's choice and loads.
  chosenComponents_ = ComponentList(working);
  derivedComponents_ = chosenComponents_;
  rememberedLoads_.clear();
}

void ModelEditorModel::ReactionTextsRebuild(int count) {
  for (int r = 0; r < std::min(count, kMaxReactions); ++r) ReactionTextBuild(working, r);
  if (currentIndex != kModelIndexStarting) ComponentsRecompute();
}

void ModelEditorModel::StarterNotify(int what) {
  if (!starterNotify) return;
  // Closed while the callback runs, so the starter can work on the file without this handle in the
  // way.
  FileClose(file_);
  file_ = nullptr;
  starterNotify(what, currentIndex);
  Reopen();
}

bool ModelEditorModel::Reopen() {
  if (file_ != nullptr) return true;
  const int error = ::FileOpen(file_, path_.c_str(), "rb");
  if (error == 0) return true;
  // A null handle makes the next ModelListFill locate the file again.
  file_ = nullptr;
  CoreMessageShow(PromptIcon::Error, fmt::sprintf("Error %d reopening model file %s", error, path_));
  return false;
}

}  // namespace brunvel
