// A model's exact-fraction equilibrium information: a block of about 1.9 MB
// of which a model uses a few kilobytes. It is kept as the words that differ
// from a plain block (every fraction 0/1, or every byte 0) and made whole on
// first reading, once for every copy that shares it, so a model file of
// hundreds of models costs little until one model's block is used.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/data/records/model_records.h"

namespace brunvel {

class EquilibriumInfo {
 public:
  // The whole block (made on first use; safe from several threads).
  const MODELINFO::EQINFOTYPE& get() const;
  // The block for writing; unshared first when needed.
  MODELINFO::EQINFOTYPE& edit();
  // Every fraction 0/1.
  void Init() { state_.reset(); }
  // Every byte zero (every fraction 0/0).
  void Clear();
  bool filled() const { return state_ != nullptr; }

 private:
  friend class EquilibriumInfoScratch;
  struct State;
  std::shared_ptr<State> state_;
};

// A reader's block to fill: it starts as every fraction 0/1, and Take keeps
// only what the model's elements changed. One block per thread, reused.
class EquilibriumInfoScratch {
 public:
  EquilibriumInfoScratch();
  ~EquilibriumInfoScratch();
  EquilibriumInfoScratch(const EquilibriumInfoScratch&) = delete;
  EquilibriumInfoScratch& operator=(const EquilibriumInfoScratch&) = delete;

  MODELINFO::EQINFOTYPE& block() {
    taken_ = false;
    return *block_;
  }
  // The information of a model of these counts: its component rows, reaction
  // expressions and species-by-component expressions as filled; the block is
  // back to 0/1 afterwards.
  EquilibriumInfo Take(int components, int reactions, int species);

 private:
  MODELINFO::EQINFOTYPE* block_;
  std::vector<std::pair<uint32_t, uint32_t>> changes_;  // word index, value
  bool taken_ = true;  // the block is back to 0/1
};

}  // namespace brunvel
