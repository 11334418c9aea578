// The root of a game-scene screen: an object stretched over the scene's canvas holding the view and
// the animator that runs its pages.
#pragma once

#include <filesystem>
#include <string>

#include "engine/anim/animator.h"
#include "engine/object.h"
#include "game/contracts/screen_registry.h"

namespace Vantor::Paper {

template <typename View>
View* CreateViewRoot(const ScreenContext& context, const std::string& name, const std::filesystem::path& animatorFile) {
  Engine::Object* root = Engine::Object::Create(name, context.canvas);
  root->Transform().Stretch();
  auto* view = root->AddComponent<View>();
  view->animatorPrimary = root->AddComponent<Engine::Animator>(animatorFile);
  return view;
}

}  // namespace Vantor::Paper
