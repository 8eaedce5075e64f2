// Reading and writing one record of the model file "ModelInfo.txt".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "models/model_record.h"

namespace brunvel {

inline constexpr int kModelFileVersion = 16;

// Results of ModelRecordRead.
inline constexpr int kModelReadDone = 0;
inline constexpr int kModelReadEnd = 1;      // end of file or a line missing
inline constexpr int kModelReadDamaged = 2;  // counts or values out of range

// Where the reader's messages go: collected into `messages` when given,
// otherwise shown (OK box) as they arise.
struct ModelReadMessages {
  std::vector<std::string>* messages = nullptr;
  void Add(const std::string& text) const;
};

// Reads one record starting at position. ordinal becomes the model number of
// files without header fields. The record is partly filled on a result other
// than kModelReadDone.
int ModelRecordRead(ModelRecord& record, int64_t position, int version, int ordinal, FILE* stream,
                    const ModelReadMessages& messages = {});
int ModelParamTableRead(char letter, const ModelRecord& record, int version, FILE* stream, ModelParamTable& table,
                        const ModelReadMessages& messages = {});
int EquilibriumInfoRead(ModelRecord& record, int version, FILE* stream, const ModelReadMessages& messages = {});
// Reads reactionCount fractions into R, then after the "|" speciesParts
// fractions into Q. False on a malformed fraction (zero denominator, a number
// beyond 32 bits).
bool FractionFieldsRead(int reactionCount, int speciesParts, const std::string& text, size_t start,
                        MODELINFO::EQEXPRESSIONTYPE& element);
// Reads lines up to and including the next empty line; returns their count.
int ModelRecordSkip(FILE* stream);

// Writes one record at the stream's position. The record is changed: a
// non-kinetic model is put into the species order of its equilibrium
// information, groups and analytic codes are rebuilt, empty brief names and
// symbols are filled. The header carries numberOverride when above 0.
// Returns 0, or the EQUILIBRIUMINFO_BUILD status when the model has no valid
// equilibrium information (nothing is written then).
int ModelRecordWrite(bool newModel, int numberOverride, bool check, ModelRecord& record, FILE* stream);
// check is passed to ModelParamTableCheck as its show argument.
void ModelParamTableWrite(bool newModel, bool check, const ModelRecord& record, const char* analysisText,
                          ModelParamTable& table, FILE* stream);
void ModelHeaderLineWrite(int number, const std::string& statusWord, int a, int b, int c, FILE* stream);
// The placeholder equilibrium lines of a kinetic model, which no reader takes.
void EquilibriumTextsPlaceholder(const ModelRecord& record, std::vector<std::string>& cons,
                                 std::vector<std::string>& rxn, std::vector<std::string>& dc);

}  // namespace brunvel
