// ScreenState: the set of screens on show, as screen ids in the order they were added (no repeats).
// Screens are UIBase components managed by a UIMgr (see ui_mgr.h).
#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "util/type_name.h"
#include "util/uniq_list.h"

namespace Tessary {

class UIBase;

// A screen class as a value: its identity, its bare name (the id of a screen without an override)
// and whether it is UIBase or derives from it.
struct ScreenType {
  std::type_index type;
  std::string name;
  bool isScreen = false;

  template <typename T>
  static ScreenType Of() {
    return ScreenType{std::type_index(typeid(T)), Brindle::TypeName<T>(),
                      std::is_same_v<T, UIBase> || std::is_base_of_v<UIBase, T>};
  }
  friend bool operator==(const ScreenType& a, const ScreenType& b) { return a.type == b.type; }
};

class ScreenState {
 public:
  static const ScreenType& BASE_TYPE();  // UIBase

  ScreenState() = default;
  // From screen classes; each must be a screen type (ArgumentException otherwise).
  explicit ScreenState(const std::vector<ScreenType>& types);
  explicit ScreenState(const std::vector<std::string>& ids);
  ScreenState(std::initializer_list<std::string> ids) : ScreenState(std::vector<std::string>(ids)) {}
  explicit ScreenState(const std::vector<UIBase*>& screens);  // their Ids

  static bool IsValidType(const ScreenType& type);
  // Throws ArgumentException "Type `X' does not inherit from `UIRoot'" for a type that is not a screen.
  static void CheckType(const ScreenType& type);

  bool Contains(const std::string& id) const { return m_ids.Contains(id); }
  bool Contains(const ScreenType& type) const { return m_ids.Contains(type.name); }
  bool Contains(const UIBase* screen) const;
  bool SetEquals(const ScreenState& other) const { return m_ids.SetEquals(other.m_ids); }
  bool Empty() const { return m_ids.Empty(); }
  int Count() const { return m_ids.Count(); }

  // The ids in insertion order.
  auto begin() const { return m_ids.begin(); }
  auto end() const { return m_ids.end(); }
  std::vector<std::string> Ids() const { return std::vector<std::string>(m_ids.begin(), m_ids.end()); }

  // Each of screens (in their order) whose Id is in the state.
  std::vector<UIBase*> GetMatches(const std::vector<UIBase*>& screens) const;

  // Sorts the ids alphabetically (in place) and returns "[ScreenState] " + the ids joined by ", ".
  std::string ToString() const;

 private:
  mutable Brindle::UniqList<std::string> m_ids;
};

}  // namespace Tessary
