/*
 * Keeps the functions that build screens, views by enum value and scene parts by scene and part
 * name, and runs them on request. Registration has to come before building, since a build call
 * looks up what is stored at that moment. An entry holding an empty function counts as not
 * registered for the Has and Build calls.
 */
#include "game/contracts/screen_registry.h"

#include <algorithm>

#include "game/contracts/view_manager.h"

namespace Vantor {

const char* GameViewName(GameView view) {
  switch (view) {
    case GameView::Introduction: return "Introduction";
    case GameView::PresidentialRoom: return "PresidentialRoom";
    case GameView::Interview: return "Interview";
    case GameView::Suggestion: return "Suggestion";
    case GameView::Results: return "Results";
  }
  return "?";
}

ScreenRegistry& ScreenRegistry::Instance() {
  // Created on the first call, so it exists even for code that registers before main.
  static ScreenRegistry registry;
  return registry;
}

void ScreenRegistry::RegisterView(GameView view, ViewBuilder builder) { views_[view] = std::move(builder); }

bool ScreenRegistry::HasView(GameView view) const {
  auto it = views_.find(view);
  return it != views_.end() && it->second;
}

ViewManager* ScreenRegistry::BuildView(GameView view, const ScreenContext& context) const {
  auto it = views_.find(view);
  // Calling an empty std::function would throw, so one is treated like a missing entry.
  return it != views_.end() && it->second ? it->second(context) : nullptr;
}

void ScreenRegistry::RegisterScenePart(const std::string& sceneName, const std::string& partName,
                                       ScenePartBuilder builder) {
  auto& list = parts_[sceneName];
  // The list is a vector searched by name, because a map keyed by part name would lose the
  // registration order.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == partName; });
  if (it != list.end()) it->second = std::move(builder);
  else list.emplace_back(partName, std::move(builder));
}

bool ScreenRegistry::HasScenePart(const std::string& sceneName, const std::string& partName) const {
  auto found = parts_.find(sceneName);
  if (found == parts_.end()) return false;
  return std::any_of(found->second.begin(), found->second.end(),
                     [&](const auto& p) { return p.first == partName && p.second; });
}

bool ScreenRegistry::BuildScenePart(const std::string& sceneName, const std::string& partName,
                                    const ScreenContext& context) const {
  auto found = parts_.find(sceneName);
  if (found == parts_.end()) return false;
  for (const auto& [name, builder] : found->second)
    if (name == partName && builder) {
      builder(context);
      return true;
    }
  return false;
}

std::vector<std::string> ScreenRegistry::ScenePartNamesOf(const std::string& sceneName) const {
  std::vector<std::string> names;
  // A part registered with an empty builder is still listed here, though BuildScenePart returns
  // false for it.
  if (auto found = parts_.find(sceneName); found != parts_.end())
    for (const auto& part : found->second) names.push_back(part.first);
  return names;
}

void ScreenRegistry::Clear() {
  views_.clear();
  parts_.clear();
}

}  // namespace Vantor
