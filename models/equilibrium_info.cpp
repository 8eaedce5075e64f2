// The equilibrium information kept as its changes from a plain block.
#include "models/equilibrium_info.h"

#include <algorithm>
#include <cstring>

namespace brunvel {

namespace {

using Block = MODELINFO::EQINFOTYPE;
constexpr size_t kWords = sizeof(Block) / sizeof(uint32_t);
static_assert(sizeof(Block) % sizeof(uint32_t) == 0, "the block is whole 32-bit words");

void ExpressionInit(MODELINFO::EQEXPRESSIONTYPE& expression) {
  const FRACTION zero{0, 1};
  expression.IRXN = 0;
  expression.ISPECIES = 0;
  expression.P = zero;
  expression.R.fill(zero);
  expression.Q.fill(zero);
}

const Block& FractionBlock() {
  static const std::unique_ptr<Block> block = [] {
    auto made = std::make_unique<Block>();
    made->CON.fill(FRACTION{0, 1});
    for (auto& expression : made->EEX) ExpressionInit(expression);
    for (auto& expression : made->J) ExpressionInit(expression);
    return made;
  }();
  return *block;
}

const Block& ZeroBlock() {
  static const std::unique_ptr<Block> block = std::make_unique<Block>();
  return *block;
}

uint32_t* WordsOf(Block& block) { return reinterpret_cast<uint32_t*>(&block); }
const uint32_t* WordsOf(const Block& block) { return reinterpret_cast<const uint32_t*>(&block); }

}  // namespace

struct EquilibriumInfo::State {
  bool zeroBase = false;
  std::vector<std::pair<uint32_t, uint32_t>> changes;
  std::once_flag made;
  std::unique_ptr<Block> block;  // the whole block, once made
};

const Block& EquilibriumInfo::get() const {
  if (!state_) return FractionBlock();
  State& state = *state_;
  const Block& base = state.zeroBase ? ZeroBlock() : FractionBlock();
  if (state.changes.empty() && !state.block) return base;
  std::call_once(state.made, [&state, &base] {
    if (state.block) return;
    state.block = std::make_unique<Block>(base);
    uint32_t* words = WordsOf(*state.block);
    for (const auto& [index, value] : state.changes) words[index] = value;
  });
  return *state.block;
}

Block& EquilibriumInfo::edit() {
  // A state of its own with changes is made whole in place (by get); a shared
  // or plain one is copied first.
  if (state_ && state_.use_count() == 1) get();
  if (!state_ || state_.use_count() > 1 || !state_->block) {
    auto fresh = std::make_shared<State>();
    fresh->block = std::make_unique<Block>(get());
    state_ = std::move(fresh);
  }
  return *state_->block;
}

void EquilibriumInfo::Clear() {
  state_ = std::make_shared<State>();
  state_->zeroBase = true;
}

EquilibriumInfoScratch::EquilibriumInfoScratch() {
  // One block per thread; it is always left as the fraction block.
  thread_local const std::unique_ptr<Block> scratch = std::make_unique<Block>(FractionBlock());
  block_ = scratch.get();
}

EquilibriumInfoScratch::~EquilibriumInfoScratch() {
  // A reader that stopped before Take still leaves the block as it found it.
  if (!taken_) std::memcpy(block_, &FractionBlock(), sizeof(Block));
}

EquilibriumInfo EquilibriumInfoScratch::Take(int components, int reactions, int species) {
  taken_ = false;
  const uint32_t* filled = WordsOf(*block_);
  const uint32_t* plain = WordsOf(FractionBlock());
  changes_.clear();
  const auto scan = [&](const void* first, size_t bytes) {
    const size_t from = static_cast<size_t>(static_cast<const uint32_t*>(first) - filled);
    const size_t to = std::min(from + bytes / sizeof(uint32_t), kWords);
    for (size_t w = from; w < to; ++w)
      if (filled[w] != plain[w]) changes_.emplace_back(static_cast<uint32_t>(w), filled[w]);
  };
  const Block& b = *block_;
  scan(&b.CON(1, 1), sizeof b.CON);  // the component rows are small: all of them
  for (int i = 1; i <= std::clamp(reactions, 0, kMaxReactions); ++i) scan(&b.EEX(i), sizeof b.EEX(i));
  for (int j = 1; j <= std::clamp(components, 0, kMaxComponents); ++j)
    for (int s = 1; s <= std::clamp(species, 0, kMaxSpecies); ++s) scan(&b.J(s, j), sizeof b.J(s, j));

  EquilibriumInfo info;
  info.state_ = std::make_shared<EquilibriumInfo::State>();
  info.state_->changes = changes_;
  uint32_t* words = WordsOf(*block_);
  for (const auto& [index, value] : changes_) words[index] = plain[index];
  taken_ = true;
  return info;
}

}  // namespace brunvel
