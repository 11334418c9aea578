// A dictionary that an asset store can keep: the entries live in m_dict while the program runs and
// are copied into two parallel arrays (keys, stored values) before the asset is stored, and back
// after it is loaded. Used by the glossary and the localization tables.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Brindle {

// Base of the wrapper a value is stored in when the store cannot keep the value type in an array.
struct SerializableDictionaryStorageBase {
  virtual ~SerializableDictionaryStorageBase() = default;
};

// The wrapped stored form of one value.
template <typename TValue>
struct SerializableDictionaryStorage : SerializableDictionaryStorageBase {
  TValue data{};
};

template <typename TKey, typename TValue, typename TValueStorage>
class SerializableDictionaryBase {
 public:
  using Dictionary = std::unordered_map<TKey, TValue>;
  virtual ~SerializableDictionaryBase() = default;

  // ---- the dictionary itself ----
  TValue& operator[](const TKey& key) { return m_dict[key]; }
  const TValue& at(const TKey& key) const { return m_dict.at(key); }
  void Add(const TKey& key, TValue value) { m_dict.emplace(key, std::move(value)); }  // keeps an existing entry
  bool Remove(const TKey& key) { return m_dict.erase(key) != 0; }
  bool ContainsKey(const TKey& key) const { return m_dict.count(key) != 0; }
  bool TryGetValue(const TKey& key, TValue& value) const {
    auto it = m_dict.find(key);
    if (it == m_dict.end()) return false;
    value = it->second;
    return true;
  }
  void Clear() { m_dict.clear(); }
  size_t Count() const { return m_dict.size(); }
  auto begin() const { return m_dict.begin(); }
  auto end() const { return m_dict.end(); }
  // Clears the dictionary and copies every pair of other in.
  void CopyFrom(const Dictionary& other) { m_dict = other; }

  // ---- storage ----
  // Fills the two arrays from the dictionary, in its enumeration order.
  void OnBeforeSerialize() {
    m_keys.emplace();
    m_values.emplace();
    m_keys->reserve(m_dict.size());
    m_values->resize(m_dict.size());
    size_t i = 0;
    for (const auto& [key, value] : m_dict) {
      m_keys->push_back(key);
      SetValue(*m_values, i++, value);
    }
  }
  // Refills the dictionary from the arrays when both exist with the same length (a repeated key
  // keeps the last value), then drops them; otherwise leaves the dictionary as it is.
  void OnAfterDeserialize() {
    if (!m_keys || !m_values || m_keys->size() != m_values->size()) return;
    m_dict.clear();
    for (size_t i = 0; i < m_keys->size(); ++i) m_dict[(*m_keys)[i]] = GetValue(*m_values, i);
    m_keys.reset();
    m_values.reset();
  }

  std::optional<std::vector<TKey>> m_keys;             // stored keys (only around storing)
  std::optional<std::vector<TValueStorage>> m_values;  // stored values (only around storing)

 protected:
  virtual TValue GetValue(const std::vector<TValueStorage>& storage, size_t i) const = 0;
  virtual void SetValue(std::vector<TValueStorage>& storage, size_t i, const TValue& value) const = 0;
  Dictionary m_dict;
};

// Stores values directly.
template <typename TKey, typename TValue>
class SerializableDictionary : public SerializableDictionaryBase<TKey, TValue, TValue> {
 protected:
  TValue GetValue(const std::vector<TValue>& storage, size_t i) const override { return storage[i]; }
  void SetValue(std::vector<TValue>& storage, size_t i, const TValue& value) const override { storage[i] = value; }
};

// Stores each value wrapped in a SerializableDictionaryStorage<TValue>.
template <typename TKey, typename TValue>
class WrappedSerializableDictionary
    : public SerializableDictionaryBase<TKey, TValue, SerializableDictionaryStorage<TValue>> {
  using Storage = SerializableDictionaryStorage<TValue>;

 protected:
  TValue GetValue(const std::vector<Storage>& storage, size_t i) const override { return storage[i].data; }
  void SetValue(std::vector<Storage>& storage, size_t i, const TValue& value) const override { storage[i].data = value; }
};

}  // namespace Brindle
