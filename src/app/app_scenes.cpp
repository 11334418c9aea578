/*
 * Registers the "Demo" and gallery scenes; the demo's builder copies language, so it can run after
 * this call returns.
 */
#include "app/app_scenes.h"

#include "app/demo_scene.h"
#include "engine/scene.h"
#include "ui/gallery/gallery_scene.h"

namespace Vantor::App {

void RegisterAppScenes(Engine::SceneManager& scenes, const std::string& language) {
  scenes.Register("Demo", [language](Engine::Scene& scene) { BuildDemoScene(scene, language); });
  RegisterGalleryScene(scenes, language);
}

}  // namespace Vantor::App
