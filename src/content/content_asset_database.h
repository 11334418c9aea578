// The catalogue of authored content records, found by kind and string id.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Brindle {

// Base of every authored content record.
class ContentAsset {
 public:
  virtual ~ContentAsset() = default;
};

// A record the catalogue can find by id.
class ContentAssetDatabaseObject : public ContentAsset {
 public:
  std::string Id;
};

// Holds records of every kind, mixed, in authoring order; ids need only be unique within a kind.
class ContentAssetDatabase {
 public:
  std::vector<std::unique_ptr<ContentAssetDatabaseObject>> Objects;

  // The first record of kind T (or derived) whose Id equals id exactly; null when there is none.
  template <typename T>
  T* Get(std::string_view id) const {
    for (const auto& object : Objects)
      if (auto* typed = dynamic_cast<T*>(object.get()); typed && typed->Id == id) return typed;
    return nullptr;
  }
  // Every record of kind T, in Objects order.
  template <typename T>
  std::vector<T*> Get() const {
    std::vector<T*> found;
    for (const auto& object : Objects)
      if (auto* typed = dynamic_cast<T*>(object.get())) found.push_back(typed);
    return found;
  }
  // How many records of kind T there are.
  template <typename T>
  size_t Count() const {
    return Get<T>().size();
  }
};

}  // namespace Brindle
