// The Gallery scene: every UI control, an animated panel on a screen-state manager, a timeline with
// labels, rich text with glossary links in English and Spanish, buttons that play music, an effect
// and a voice line, volume settings per mixer parameter, and the shared dialogs. It is the visual
// test of the presentation layer and lays itself out for landscape or portrait canvases.
#pragma once

#include <string>

namespace Engine {
class Scene;
class SceneManager;
}  // namespace Engine

namespace Vantor {

// Registers the scene "Gallery"; it starts in language ("en" or "es") and can switch at run time.
void RegisterGalleryScene(Engine::SceneManager& scenes, std::string language = "en");
// Fills a scene with the gallery, laid out for the current canvas size.
void BuildGalleryScene(Engine::Scene& scene, const std::string& language);

}  // namespace Vantor
