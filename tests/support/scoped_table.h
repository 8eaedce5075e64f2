// Gives a test its own copy of one of the core's service tables: whatever the
// test installs in the table is undone when the object goes, the other tables
// untouched.
#pragma once

namespace brunvel::testing {

template <class Table>
class ScopedTable {
 public:
  explicit ScopedTable(Table& table) : table_(table), saved_(table) {}
  ~ScopedTable() { table_ = saved_; }
  ScopedTable(const ScopedTable&) = delete;
  ScopedTable& operator=(const ScopedTable&) = delete;

 private:
  Table& table_;
  Table saved_;
};

}  // namespace brunvel::testing
