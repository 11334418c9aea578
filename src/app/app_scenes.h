// The scenes the vantor executable can open by name.
#pragma once

#include <string>

namespace Engine {
class SceneManager;
}

namespace Vantor::App {

// Registers every scene of the executable with the scene manager: "Demo" (the UI controls) and
// "Gallery" (every control, animation, timeline, sound and glossary link, in both languages).
void RegisterAppScenes(Engine::SceneManager& scenes, const std::string& language);

}  // namespace Vantor::App
