// The "Demo" scene: every UI control in the shared look, in English or Spanish, landscape or portrait.
#pragma once

#include <string>

namespace Engine {
class Scene;
}

namespace Vantor::App {

// Fills the scene with the demo screen laid out for the current canvas size.
void BuildDemoScene(Engine::Scene& scene, const std::string& language);

}  // namespace Vantor::App
