// The annotations a content import reads to fill record fields from the columns of a content
// source. Declarations only: the program never evaluates them.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace Brindle {

// A value field: the source column (Key) and the value used when the column is empty (Default).
struct ContentValueAttribute {
  using Value = std::variant<std::monostate, std::string, float, int, bool, double, std::vector<std::string>,
                             std::vector<float>, std::vector<int>, std::vector<bool>, std::vector<double>>;
  std::string Key;
  Value Default;
  ContentValueAttribute() = default;
  explicit ContentValueAttribute(std::string key) : Key(std::move(key)) {}
  ContentValueAttribute(std::string key, Value fallback) : Key(std::move(key)), Default(std::move(fallback)) {}
};

// A link field: the source column naming another record, and the record used when it is empty.
struct ContentLinkAttribute {
  std::string Key;
  std::string DefaultAsset;
  explicit ContentLinkAttribute(std::string key, std::string defaultAsset = "")
      : Key(std::move(key)), DefaultAsset(std::move(defaultAsset)) {}
};

// A collection of records, with the functions the import runs before and after filling it.
struct ContentCollectionAttribute {
  std::string PreImportFunction;
  std::string PostImportFunction;
};

}  // namespace Brindle
