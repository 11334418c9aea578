/*
 * Builds a screen set from classes, ids or live screens by reducing them to id strings, so later
 * membership tests compare strings alone.
 */
#include "ui/screen_state.h"

#include "ui/ui_base.h"
#include "ui/ui_errors.h"

namespace Tessary {

const ScreenType& ScreenState::BASE_TYPE() {
  static const ScreenType type = ScreenType::Of<UIBase>();
  return type;
}

bool ScreenState::IsValidType(const ScreenType& type) { return type.isScreen; }

void ScreenState::CheckType(const ScreenType& type) {
  if (!IsValidType(type)) throw ArgumentException("Type `" + type.name + "' does not inherit from `UIRoot'");
}

ScreenState::ScreenState(const std::vector<ScreenType>& types) {
  // The whole list is checked before anything is added, so a bad type throws before the first id
  // is stored.
  for (const auto& type : types) CheckType(type);
  for (const auto& type : types) m_ids.Add(type.name);
}

ScreenState::ScreenState(const std::vector<std::string>& ids) { m_ids.AddRange(ids); }

ScreenState::ScreenState(const std::vector<UIBase*>& screens) {
  // Null entries are skipped, so the state may hold fewer ids than the list has screens.
  for (auto* screen : screens)
    if (screen) m_ids.Add(screen->Id());
}

bool ScreenState::Contains(const UIBase* screen) const { return screen && m_ids.Contains(screen->Id()); }

std::vector<UIBase*> ScreenState::GetMatches(const std::vector<UIBase*>& screens) const {
  std::vector<UIBase*> matches;
  for (auto* screen : screens)
    if (Contains(screen)) matches.push_back(screen);
  return matches;
}

std::string ScreenState::ToString() const {
  // The sort changes the stored set, so iterating after this call gives alphabetical order, no
  // longer insertion order.
  m_ids.Sort();
  std::string text = "[ScreenState] ";
  bool first = true;
  for (const auto& id : m_ids) {
    if (!first) text += ", ";
    text += id;
    first = false;
  }
  return text;
}

}  // namespace Tessary
