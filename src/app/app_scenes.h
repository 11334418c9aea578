// The scenes the vantor executable can open by name.
#pragma once

#include <string>

namespace Engine {
class SceneManager;
}

namespace Vantor::App {

// Registers every scene of the executable ("Demo": the UI controls) with the scene manager.
void RegisterAppScenes(Engine::SceneManager& scenes, const std::string& language);

}  // namespace Vantor::App
