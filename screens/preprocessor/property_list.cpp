// Groups and rows of a property grid.
#include "screens/preprocessor/property_list.h"

#include <fmt/format.h>

namespace brunvel {

// Holds a property grid as one flat vector in which each entry names its group by index, and turns
// typed values into display text. The factories set the kind and its one matching field;
// DisplayText reads the field that the kind selects. GroupAdd remembers its group for later RowAdd
// calls, so the order of calls shapes the tree. Entries are only appended or all cleared, which
// keeps the indices valid until Clear.
PropertyValue PropertyValue::Integer(int64_t value) {
  PropertyValue v;
  v.kind = Kind::Integer;
  v.integer = value;
  return v;
}

PropertyValue PropertyValue::Real(float value) {
  PropertyValue v;
  v.kind = Kind::Real;
  v.real = value;
  return v;
}

PropertyValue PropertyValue::Double(double value) {
  PropertyValue v;
  v.kind = Kind::Double;
  v.real = value;
  return v;
}

PropertyValue PropertyValue::Boolean(bool value) {
  PropertyValue v;
  v.kind = Kind::Boolean;
  v.boolean = value;
  return v;
}

PropertyValue PropertyValue::Text(std::string value) {
  PropertyValue v;
  v.kind = Kind::Text;
  v.text = std::move(value);
  return v;
}

std::string PropertyValue::DisplayText() const {
  switch (kind) {
    case Kind::None:
      return std::string();
    case Kind::Integer:
      return fmt::format("{}", integer);
    case Kind::Real:
      // Narrowing back to float gives the short form: 0.1f shows as 0.1, not with the extra digits
      // of its double value.
      return fmt::format("{}", static_cast<float>(real));
    case Kind::Double:
      return fmt::format("{}", real);
    case Kind::Boolean:
      return boolean ? "True" : "False";
    case Kind::Text:
      return text;
  }
  return std::string();
}

// After a nested group is added, RowAdd fills that one; further rows for the outer group need
// RowAddTo with its index.
int PropertyList::GroupAdd(const std::string& name, int parent) {
  PropertyEntry entry;
  entry.parent = parent;
  entry.group = true;
  entry.name = name;
  entries_.push_back(std::move(entry));
  lastGroup_ = static_cast<int>(entries_.size()) - 1;
  return lastGroup_;
}

void PropertyList::RowAdd(const std::string& name, PropertyValue value, const std::string& description) {
  RowAddTo(lastGroup_, name, std::move(value), description);
}

void PropertyList::RowAddTo(int group, const std::string& name, PropertyValue value, const std::string& description) {
  PropertyEntry entry;
  entry.parent = group;
  entry.name = name;
  entry.value = std::move(value);
  entry.description = description;
  entries_.push_back(std::move(entry));
}

void PropertyList::Clear() {
  entries_.clear();
  // Without this reset, the next RowAdd would point to a group that is gone.
  lastGroup_ = -1;
}

// The pointer leads into the vector, so adding an entry or calling Clear can invalidate it.
const PropertyEntry* PropertyList::Find(const std::string& name, int group) const {
  for (const PropertyEntry& entry : entries_) {
    if (entry.name == name && (group == -1 || entry.parent == group)) return &entry;
  }
  return nullptr;
}

int PropertyList::GroupIndex(const std::string& name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].group && entries_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Here -1 selects the top-level entries, whereas in Find it means no restriction.
std::vector<const PropertyEntry*> PropertyList::Children(int group) const {
  std::vector<const PropertyEntry*> children;
  for (const PropertyEntry& entry : entries_) {
    if (entry.parent == group) children.push_back(&entry);
  }
  return children;
}

}  // namespace brunvel
