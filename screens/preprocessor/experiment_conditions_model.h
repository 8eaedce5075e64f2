// What the experiment conditions dialog decides without widgets: how its
// screen fields match the fields of the user's experiment database, the choice
// lists of its combo-box groups, choices typed by the user, a new database,
// and the conversion between the run's experiment information and the values
// on the screen. It edits a copy of the database and commits it only when the
// dialog stores, so a cancelled dialog leaves the database as it was.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "files/cell_records.h"
#include "files/experiment_database.h"

namespace brunvel {

inline constexpr int kConditionsCombos = 23;
inline constexpr int kConditionsGroups = 13;
// Groups 0..3 are compositions: each combo box has an amount with a unit.
inline constexpr int kCompositionGroups = 4;
inline constexpr int kAmountCombos = 14;
// The number fields in the order their entries are stored.
inline constexpr int kConditionsNumbers = 6;
inline constexpr int kUnitCount = 4;

struct ConditionsGroup {
  int field;       // standard field shown by the group's combo boxes
  int firstCombo;  // first combo box of the group
  int size;        // number of combo boxes
};
extern const ConditionsGroup kGroups[kConditionsGroups];
// The standard field of each number field (pH, temperature, viscosity ratio,
// density, compressibility, partial specific volume).
extern const int kNumberFields[kConditionsNumbers];
inline constexpr int kLabNotebookField = 2;
inline constexpr int kCommentsField = 19;
inline constexpr int kFlotationField = kStandardFieldFlotation;
// The unit names of amounts, by unit index.
extern const char* const kUnitNames[kUnitCount];

int ComboGroup(int k);

struct ConditionsChoice {
  std::string text;
  int code = 0;
};

// The values the dialog's controls hold.
struct ConditionsScreen {
  int comboCode[kConditionsCombos] = {};  // item data of the selected item; 0 when none is selected
  std::string amountText[kAmountCombos];
  int comboUnit[kAmountCombos] = {};
  bool amountShown[kAmountCombos] = {};  // the record gave the box an amount and unit
  std::string numberText[kConditionsNumbers];
  std::string labNotebook;
  std::string comments;
  bool flotation = false;
};

class ExperimentConditionsModel {
 public:
  ExperimentConditionsModel();

  // Prepares the dialog over the process's database: matches its fields with
  // the screen's (warning about fields the screen does not know), appends the
  // standard fields it lacks, and when no database is loaded offers to create
  // one and writes it at once. False when the dialog is to end cancelled: the
  // user declined the new database, it could not be written, or the standard
  // fields do not fit in the database's 25.
  bool Open();

  // The sorted choice list of a group, as its combo boxes show it.
  const std::vector<ConditionsChoice>& choices(int group) const { return choices_[group]; }
  // Position of the choice whose text equals text, ignoring case; -1 when none.
  int ChoiceFind(int group, const std::string& text) const;
  // Adds a typed text as a new choice of the group with the next code; its
  // position in the sorted list, or -1 when the field's 100 choices are all
  // taken (the user is told and nothing changes).
  int ChoiceAdd(int group, const std::string& text);

  ConditionsScreen InfoToScreen(const ExperimentInfo& info) const;
  // The entries the screen gives. False, with the user told why and info
  // unchanged, when they exceed the record's 25 entries or a text its 1024 bytes.
  bool ScreenToInfo(const ConditionsScreen& screen, ExperimentInfo& info) const;
  // What OK does: builds the entries and, when the database changed, writes
  // it and makes it the process's database. False (nothing stored) when the
  // entries do not fit or the database could not be written.
  bool Store(const ConditionsScreen& screen, ExperimentInfo& info);

  // A caller that speaks of entries by their standard kind (pH 14,
  // temperature 15, ...) rather than by the database's field numbers converts
  // through these once the dialog is open; entries of a kind or field the
  // other side does not know are left out.
  ExperimentInfo EntriesByDatabaseField(const ExperimentInfo& byKind) const;
  ExperimentInfo EntriesByKind(const ExperimentInfo& byField) const;

  bool databaseChanged() const { return databaseChanged_; }
  // Open created a new database: the run's entries name none of its choices.
  bool created() const { return created_; }
  const ExperimentDatabase& database() const { return *database_; }

 private:
  bool FieldMapBuild(bool tell);
  bool DatabaseCreate();
  void DatabaseToChoices();
  void ChoicesToDatabase();
  int ChoiceInsert(int group, const std::string& text, int code);

  std::unique_ptr<ExperimentDatabase> database_;  // the copy being edited
  int databaseToScreen_[ExperimentDatabase::kMaxFields];
  int screenToDatabase_[kStandardExperimentFields];
  bool databaseChanged_ = false;
  bool created_ = false;
  std::vector<ConditionsChoice> choices_[kConditionsGroups];
};

}  // namespace brunvel
