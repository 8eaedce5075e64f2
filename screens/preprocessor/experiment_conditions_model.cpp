// The experiment conditions dialog's decisions over a copy of the experiment
// database: field matching, choice lists, typed choices, a new database, and
// the entries of the run's experiment information.
#include "screens/preprocessor/experiment_conditions_model.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <fmt/printf.h>

#include "config/preference_set.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/prompt_services.h"
#include "files/experiment_info_section.h"
#include "util/text_helpers.h"
#include "util/value_text_formats.h"

namespace brunvel {

// Translates between a run's experiment entries and the dialog's fields, using a private copy of
// the experiment database and two maps between database and screen field numbers. Open must
// succeed first: it fills the maps and the sorted choice lists that the other methods index.
// InfoToScreen shows a run's entries, and ChoiceAdd extends a list and marks the copy as changed.
// Store turns the screen back into entries and, if needed, writes the database before it touches
// the run. The global database is replaced only after a successful write.
const ConditionsGroup kGroups[kConditionsGroups] = {
    {7, 0, 3},  {6, 3, 4},  {8, 7, 4},   {9, 11, 3},  {0, 14, 1},  {3, 15, 1},  {4, 16, 1},
    {5, 17, 1}, {1, 18, 1}, {10, 19, 1}, {11, 20, 1}, {12, 21, 1}, {13, 22, 1},
};
// The position in this table is also the position in the screen's numberText, so reordering it
// moves each text to another field.
const int kNumberFields[kConditionsNumbers] = {kStandardFieldPH,      kStandardFieldTemperature,
                                               kStandardFieldViscosityRatio, kStandardFieldDensity,
                                               kStandardFieldCompressibility, kStandardFieldPartialSpecificVolume};
const char* const kUnitNames[kUnitCount] = {"mg/ml", "mol/L", "wt %", "vol %"};

namespace {

// Choice texts of a new database, by group; the codes follow this order.
const std::vector<std::string> kDefaultChoices[kCompositionGroups] = {
    {"water", "methanol", "ethanol", "glycerol"},
    {},
    {"Ammonium chloride", "Ammonium sulfate", "Ammonium acetate", "Potassium phosphate, mono-basic",
     "Potassium phosphate, di-basic", "Sodium acetate", "Sodium phosphate, mono-basic", "Sodium phosphate, di-basic",
     "Sodium phosphate, tri-basic", "HEPES", "TRIS", "EDTA", "EGTA", "DTT", "Imidazole", "Beta mercapto-ethanol",
     "Sodium chloride", "Potassium chloride"},
    {"Urea", "Guanidine hydrochloride"},
};

PromptAnswer Tell(PromptIcon icon, const std::string& text, PromptButtons buttons = PromptButtons::Ok) {
  PromptRequest request;
  request.text = text;
  request.icon = icon;
  request.buttons = buttons;
  return CorePrompt(request);
}

// The reverse lookup of the group table by standard field number; -1 for a field that has no
// combos, which callers must test before indexing.
int GroupOfField(int standardField) {
  for (int g = 0; g < kConditionsGroups; ++g)
    if (kGroups[g].field == standardField) return g;
  return -1;
}

// Choice lists are kept in the order of a sorted list box: by text ignoring
// case, ties by exact text.
bool SortsBefore(const std::string& a, const std::string& b) {
  const int folded = StringCompareNoCase(a, b);
  return folded != 0 ? folded < 0 : a < b;
}

// The yes/no value of an entry lives in the first byte of its value.
bool FirstByte(double value) {
  unsigned char first = 0;
  std::memcpy(&first, &value, 1);
  return first != 0;
}

// A yes is not 1.0: on a little-endian machine the first byte of 1.0 is zero and would read back
// as no. Write the value here and read it with FirstByte.
double WithFirstByte(bool yes) {
  double value = 0.0;
  const unsigned char first = yes ? 1 : 0;
  std::memcpy(&value, &first, 1);
  return value;
}

// The text of a stored entry reads up to its first zero byte (deciphered
// texts keep their padding).
std::string EntryText(const std::string& stored) { return stored.substr(0, stored.find('\0')); }

}  // namespace

// Groups cover consecutive ranges of combos. Combo 5 falls in the second row, which starts at 3
// and has 4 combos, so the result is 1 and the combo's instance within the group is 5 - 3 = 2.
int ComboGroup(int k) {
  for (int g = 0; g < kConditionsGroups; ++g)
    if (k >= kGroups[g].firstCombo && k < kGroups[g].firstCombo + kGroups[g].size) return g;
  return -1;
}

// -1 stands for no counterpart. Until FieldMapBuild has run, no map entry may be used as an index.
ExperimentConditionsModel::ExperimentConditionsModel() : database_(std::make_unique<ExperimentDatabase>()) {
  std::fill(std::begin(databaseToScreen_), std::end(databaseToScreen_), -1);
  std::fill(std::begin(screenToDatabase_), std::end(screenToDatabase_), -1);
}

bool ExperimentConditionsModel::Open() {
  databaseChanged_ = false;
  created_ = false;
  // Emptied before the branch because DatabaseCreate inserts its default choices into these lists
  // without clearing them.
  for (auto& list : choices_) list.clear();
  if (!thePreferences.experimentDatabaseLoaded) {
    // Cancel leaves the global database and the preferences as they were, and the dialog gets no
    // database.
    if (Tell(PromptIcon::Information, "Creating a new experiment database", PromptButtons::OkCancel) !=
        PromptAnswer::Ok)
      return false;
    return DatabaseCreate();
  }
  *database_ = theExperimentDatabase;
  // The map has to exist before the choices are loaded, since each group finds its database field
  // through it.
  if (!FieldMapBuild(true)) return false;
  DatabaseToChoices();
  return true;
}

// Matches database fields and standard fields by name and appends the
// standard fields the database lacks; refuses, appending nothing, when they
// do not all fit.
bool ExperimentConditionsModel::FieldMapBuild(bool tell) {
  ExperimentField standard[kStandardExperimentFields];
  ExperimentStandardFieldsFill(standard);
  std::fill(std::begin(databaseToScreen_), std::end(databaseToScreen_), -1);
  std::fill(std::begin(screenToDatabase_), std::end(screenToDatabase_), -1);
  ExperimentDatabase& db = *database_;
  // Caps a stored count that exceeds the table, so the loops below stay inside it.
  const uint32_t nFields = std::min(db.nFields, ExperimentDatabase::kMaxFields);
  for (uint32_t j = 0; j < nFields; ++j) {
    const auto found = std::find_if(std::begin(standard), std::end(standard), [&](const ExperimentField& field) {
      // Names must match exactly, case included; a field spelled otherwise counts as unknown and
      // the standard one is appended beside it.
      return field.name == db.experimentFields[j].name;
    });
    if (found != std::end(standard)) {
      const int i = static_cast<int>(found - std::begin(standard));
      databaseToScreen_[j] = i;
      // If two database fields share a name, both lead to the same screen field, but the later one
      // wins here and receives what the screen writes.
      screenToDatabase_[i] = static_cast<int>(j);
    } else if (tell) {
      Tell(PromptIcon::Warning,
           fmt::sprintf("Warning: The field \"%s\" in your experimental database is no longer found on the screen.\n"
                        "No data will be lost, but you will not be able to edit that field, or use it on future data.",
                        db.experimentFields[j].name));
    }
  }
  const int missing = static_cast<int>(std::count(std::begin(screenToDatabase_), std::end(screenToDatabase_), -1));
  // Tested before the first append, which also keeps the index in the loop below within the table.
  if (nFields + missing > ExperimentDatabase::kMaxFields) {
    Tell(PromptIcon::Error, "Your experiment database has " + std::to_string(nFields) + " fields and no room for the " +
                                std::to_string(missing) +
                                " more that this screen needs, so the data for this experiment cannot be edited.");
    return false;
  }
  db.nFields = nFields;
  for (int i = 0; i < kStandardExperimentFields; ++i) {
    if (screenToDatabase_[i] >= 0) continue;
    // New fields go to the end, so the numbers of the existing ones, which entries refer to, do
    // not shift.
    db.experimentFields[db.nFields] = standard[i];
    screenToDatabase_[i] = static_cast<int>(db.nFields);
    databaseToScreen_[db.nFields] = i;
    ++db.nFields;
    databaseChanged_ = true;
  }
  for (const ConditionsGroup& group : kGroups) db.experimentFields[screenToDatabase_[group.field]].kind = 0;
  ExperimentFieldKindsFromNames(db);
  return true;
}

// A new database: the standard fields, the default choices of the
// composition groups and fresh key words, written at once.
bool ExperimentConditionsModel::DatabaseCreate() {
  // The reset on the next line clears the copy, so the path is taken from the global database and
  // put back.
  const std::string path = theExperimentDatabase.experimentDatabasePath;
  *database_ = ExperimentDatabase{};
  database_->experimentDatabasePath = path;
  database_->nFields = static_cast<uint32_t>(ExperimentStandardFieldsFill(database_->experimentFields));
  // The copy holds just the standard fields at this point, so each finds its match and nothing has
  // to be appended.
  FieldMapBuild(false);
  for (int g = 0; g < kCompositionGroups; ++g) {
    int code = 0;
    // Codes start at 1 because 0 on the screen means no choice. They follow the default order
    // while the list is sorted: the first group ends up as ethanol 3, glycerol 4, methanol 2,
    // water 1.
    for (const std::string& text : kDefaultChoices[g]) ChoiceInsert(g, text, ++code);
  }
  if (!ExperimentKeyWordsNew(*database_)) {
    Tell(PromptIcon::Error, "No random key could be drawn for the new experiment database, so it was not created.");
    return false;
  }
  ChoicesToDatabase();
  // Zero means success. The global database and the loaded preference change only after it, so a
  // failed write leaves both alone.
  if (ExperimentDatabaseWrite(*database_, path) != 0) return false;
  theExperimentDatabase = *database_;
  thePreferences.experimentDatabaseLoaded = true;
  databaseChanged_ = false;
  created_ = true;
  return true;
}

// Sorting can give a choice another position than it has in the database, which is why entries
// refer to choices by code and not by position.
void ExperimentConditionsModel::DatabaseToChoices() {
  for (int g = 0; g < kConditionsGroups; ++g) {
    choices_[g].clear();
    const ExperimentField& field = database_->experimentFields[screenToDatabase_[kGroups[g].field]];
    for (int c = 0; c < std::min<int>(field.nChoices, ExperimentField::kMaxChoices); ++c)
      ChoiceInsert(g, field.description[c], field.code[c]);
  }
}

// Each group's field gets the group's list in its sorted order; the lists of
// fields the screen does not show stay as they are.
void ExperimentConditionsModel::ChoicesToDatabase() {
  for (int g = 0; g < kConditionsGroups; ++g) {
    ExperimentField& field = database_->experimentFields[screenToDatabase_[kGroups[g].field]];
    // A group's field that the database keeps under another type is passed over, so its stored
    // contents are not replaced by a choice list.
    if (field.type != kFieldChoices) continue;
    const std::vector<ConditionsChoice>& list = choices_[g];
    field.nChoices = static_cast<uint16_t>(list.size());
    // Runs over the whole table, not just the list, so slots beyond the list's end lose their old
    // code and text.
    for (int c = 0; c < ExperimentField::kMaxChoices; ++c) {
      const bool used = c < static_cast<int>(list.size());
      field.code[c] = used ? static_cast<uint8_t>(list[c].code) : ExperimentField::kUnusedCode;
      field.description[c] = used ? list[c].text : std::string();
    }
  }
}

// Equal texts are not merged; the new one goes after those already there. The returned position
// holds until the next insertion at or before it. The changed flag is left alone, because loading
// a database also comes through here.
int ExperimentConditionsModel::ChoiceInsert(int group, const std::string& text, int code) {
  std::vector<ConditionsChoice>& list = choices_[group];
  const auto at = std::upper_bound(list.begin(), list.end(), text, [](const std::string& t, const ConditionsChoice& c) {
    return SortsBefore(t, c.text);
  });
  const int position = static_cast<int>(at - list.begin());
  list.insert(at, ConditionsChoice{text, code});
  return position;
}

// Gives the position in the sorted list, not the code, or -1. Case is ignored, so "edta" finds
// "EDTA".
int ExperimentConditionsModel::ChoiceFind(int group, const std::string& text) const {
  const std::vector<ConditionsChoice>& list = choices_[group];
  for (size_t c = 0; c < list.size(); ++c)
    if (StringCompareNoCase(list[c].text, text) == 0) return static_cast<int>(c);
  return -1;
}

// Does not look for an equal text, so use ChoiceFind first where duplicates are unwanted. The
// choice goes into the list only; the database copy receives it in Store. Returns the new
// position, or -1 after a message with nothing changed.
int ExperimentConditionsModel::ChoiceAdd(int group, const std::string& text) {
  const std::string& fieldName = database_->experimentFields[screenToDatabase_[kGroups[group].field]].name;
  std::vector<ConditionsChoice>& list = choices_[group];
  if (list.size() >= static_cast<size_t>(ExperimentField::kMaxChoices)) {
    Tell(PromptIcon::Warning, "The field \"" + fieldName +
                                  "\" already has 100 choices, the most your experiment database can keep.\n\"" + text +
                                  "\" was not added.");
    return -1;
  }
  if (text.size() > ExperimentField::kMaxDescriptionLength) {
    Tell(PromptIcon::Warning, "\"" + text + "\" is longer than 99 characters and was not added as a choice.");
    return -1;
  }
  // The new choice's code is the new count, unless an older choice already
  // has it (codes from another database); then the smallest free code.
  auto taken = [&list](int code) {
    return std::any_of(list.begin(), list.end(), [code](const ConditionsChoice& c) { return c.code == code; });
  };
  int code = static_cast<int>(list.size()) + 1;
  // Example: codes 1, 2 and 4 make the first try 3 + 1 = 4, which is taken. The loop then tries 1
  // and 2, also taken, and stops with 3. Sharing a code would make two choices indistinguishable
  // in a stored entry.
  for (int candidate = 1; taken(code) && candidate < ExperimentField::kUnusedCode; ++candidate) code = candidate;
  databaseChanged_ = true;
  return ChoiceInsert(group, text, code);
}

namespace {

// The entries of info whose field the map gives a number for, renumbered.
template <typename FieldMap>
ExperimentInfo EntriesRenumbered(const ExperimentInfo& info, FieldMap map) {
  ExperimentInfo result;
  result.fetch = info.fetch;
  result.warn = info.warn;
  const int n = std::min<int>(info.n, ExperimentInfo::kMaxEntries);
  for (int e = 0; e < n; ++e) {
    const int field = map(info.field[e]);
    // Dropped entries leave no gap, because the result's count advances only for kept ones: fields
    // mapped to 5, -1 and 2 give two entries, 5 and 2.
    if (field < 0) continue;
    const int r = result.n++;
    result.field[r] = static_cast<uint8_t>(field);
    result.instance[r] = info.instance[e];
    result.index[r] = info.index[e];
    result.value[r] = info.value[e];
    result.iUnit[r] = info.iUnit[e];
    result.text[r] = info.text[e];
  }
  return result;
}

}  // namespace

// Goes from standard field numbers to this database's own; numbers beyond the standard fields are
// dropped.
ExperimentInfo ExperimentConditionsModel::EntriesByDatabaseField(const ExperimentInfo& byKind) const {
  return EntriesRenumbered(byKind, [this](int kind) { return kind < kStandardExperimentFields ? screenToDatabase_[kind] : -1; });
}

// The opposite direction: entries of database fields without a place on the screen are dropped, so
// converting there and back need not return all of them.
ExperimentInfo ExperimentConditionsModel::EntriesByKind(const ExperimentInfo& byField) const {
  return EntriesRenumbered(byField, [this](uint32_t field) { return field < database_->nFields ? databaseToScreen_[field] : -1; });
}

// Expects entries numbered by database field and the choice lists already loaded. What no entry
// mentions keeps the default of a new screen.
ConditionsScreen ExperimentConditionsModel::InfoToScreen(const ExperimentInfo& info) const {
  ConditionsScreen screen;
  const int n = std::min<int>(info.n, ExperimentInfo::kMaxEntries);
  for (int e = 0; e < n; ++e) {
    const uint32_t f = info.field[e];
    if (f >= database_->nFields || databaseToScreen_[f] < 0) continue;
    const int s = databaseToScreen_[f];
    switch (database_->experimentFields[f].type) {
      case kFieldChoices: {
        const int g = GroupOfField(s);
        // An instance beyond the group's size has no combo and would otherwise land in the next
        // group's range.
        if (g < 0 || info.instance[e] >= kGroups[g].size) break;
        const int k = kGroups[g].firstCombo + info.instance[e];
        // The sign is a marker: -3 means choice 3 with an amount and a unit, 3 means the choice
        // alone. Widening to int first keeps the lowest 16-bit value from overflowing when
        // negated.
        const int code = std::abs(int{info.index[e]});
        const std::vector<ConditionsChoice>& list = choices_[g];
        const bool known =
            std::any_of(list.begin(), list.end(), [code](const ConditionsChoice& c) { return c.code == code; });
        // A code missing from the list becomes 0, no choice, and ScreenToInfo writes no entry for
        // such a combo.
        screen.comboCode[k] = known ? code : 0;
        if (info.index[e] < 0 && k < kAmountCombos) {
          screen.amountText[k] = DoubleTextCompact6(info.value[e]);
          // The mask keeps the unit within 0 to 3, the range of the four unit names.
          screen.comboUnit[k] = info.iUnit[e] & 3;
          screen.amountShown[k] = true;
        }
        break;
      }
      case kFieldFreeText:
        if (s == kLabNotebookField) screen.labNotebook = EntryText(info.text[e]);
        if (s == kCommentsField) screen.comments = EntryText(info.text[e]);
        break;
      case kFieldReal:
        for (int v = 0; v < kConditionsNumbers; ++v)
          if (kNumberFields[v] == s) screen.numberText[v] = DoubleTextCompact6(info.value[e]);
        break;
      case kFieldBool:
        if (s == kFlotationField) screen.flotation = FirstByte(info.value[e]);
        break;
      default:
        break;
    }
  }
  return screen;
}

// Collects the entries in a growing list first and checks the limits on that, so info is either
// replaced as a whole or, when the result is false, left untouched.
bool ExperimentConditionsModel::ScreenToInfo(const ConditionsScreen& screen, ExperimentInfo& info) const {
  struct Entry {
    int field;
    int instance;
    int index;
    double value;
    int unit;
    std::string text;
  };
  std::vector<Entry> entries;
  auto field = [this](int standard) { return screenToDatabase_[standard]; };
  for (int k = 0; k < kConditionsCombos; ++k) {
    // Without a choice the combo makes no entry, whatever its amount text says.
    if (screen.comboCode[k] == 0) continue;
    const ConditionsGroup& group = kGroups[ComboGroup(k)];
    if (k < kAmountCombos) {
      const std::string& amount = screen.amountText[k];
      entries.push_back({field(group.field),
                         k - group.firstCombo,
                         -screen.comboCode[k],
                         amount.empty() ? NO_VALUE : TextToDouble(amount),
                         screen.comboUnit[k],
                         {}});
    } else {
      entries.push_back({field(group.field), k - group.firstCombo, screen.comboCode[k], 0.0, 0, {}});
    }
  }
  // An empty number makes no entry, so a value left out stays different from an entered 0.
  for (int v = 0; v < kConditionsNumbers; ++v)
    if (!screen.numberText[v].empty())
      entries.push_back(
          {field(kNumberFields[v]), 0, kExperimentEntryNumber, TextToDouble(screen.numberText[v]), 0, {}});
  const std::pair<int, const std::string*> texts[] = {{kLabNotebookField, &screen.labNotebook},
                                                      {kCommentsField, &screen.comments}};
  for (const auto& [standard, text] : texts) {
    if (text->empty()) continue;
    // The limit is in bytes, so a text with multi-byte characters reaches it with fewer
    // characters.
    if (text->size() > static_cast<size_t>(kExperimentInfoMaxTextBytes)) {
      Tell(PromptIcon::Warning,
           std::string(standard == kLabNotebookField ? "The lab notebook reference is" : "The comments are") +
               " longer than 1024 characters, the most a run can keep. Please shorten the text.");
      return false;
    }
    entries.push_back({field(standard), 0, 0, 0.0, 0, *text});
  }
  // Written for no as well as yes, so even an otherwise empty screen gives one entry.
  entries.push_back({field(kFlotationField), 0, kExperimentEntryBoolean, WithFirstByte(screen.flotation), 0, {}});
  // The limit can be reached: all 23 combos, 6 numbers, 2 texts and the flotation entry would make
  // 32. It must be tested before the copy below, which fills fixed arrays and narrows the count to
  // a byte.
  if (entries.size() > static_cast<size_t>(ExperimentInfo::kMaxEntries)) {
    Tell(PromptIcon::Warning, "The data for this experiment make " + std::to_string(entries.size()) +
                                  " entries, but a run can keep at most 25.\n"
                                  "Please leave some of the choices or values empty.");
    return false;
  }
  ExperimentInfo result;
  // These two do not come from the screen, so they are carried over from the old information.
  result.fetch = info.fetch;
  result.warn = info.warn;
  result.n = static_cast<uint8_t>(entries.size());
  for (size_t e = 0; e < entries.size(); ++e) {
    result.field[e] = static_cast<uint8_t>(entries[e].field);
    result.instance[e] = static_cast<uint8_t>(entries[e].instance);
    result.index[e] = static_cast<int16_t>(entries[e].index);
    result.value[e] = entries[e].value;
    result.iUnit[e] = static_cast<uint8_t>(entries[e].unit);
    result.text[e] = entries[e].text;
  }
  info = result;
  return true;
}

// Works on a copy, so every failure leaves info as it was. The entries are made first because that
// step can refuse, and a refused screen should not cause a database write.
bool ExperimentConditionsModel::Store(const ConditionsScreen& screen, ExperimentInfo& info) {
  ExperimentInfo stored = info;
  if (!ScreenToInfo(screen, stored)) return false;
  // The database goes to disk before the run gets its entries, so the run does not refer to a new
  // field or choice code that the file lacks. If the write fails, the changed flag stays set and
  // the next Store tries again.
  if (databaseChanged_) {
    ChoicesToDatabase();
    if (ExperimentDatabaseWrite(*database_, database_->experimentDatabasePath) != 0) return false;
    theExperimentDatabase = *database_;
    databaseChanged_ = false;
  }
  info = stored;
  return true;
}

}  // namespace brunvel
