// ScreenRegistry: how each screen's builder adds its objects to the game's scenes.
//
// The scene builders of src/game/scenes assemble "Boot", "Core", "Frontend", "Game" and
// "TEST_Interview". Every screen comes from this registry, so a screen plugs in (or is replaced)
// without any change to the director or the scene builders:
//
//   // in the screen's own library
//   void RegisterBriefingScreens(Vantor::ScreenRegistry& registry) {
//     registry.RegisterView(Vantor::GameView::PresidentialRoom, [](const Vantor::ScreenContext& context) {
//       return BuildPresidentialRoom(context);   // returns the PresidentialRoomViewManager it made
//     });
//     registry.RegisterScenePart(Vantor::SceneNames::Game, Vantor::ScenePartNames::Certificate, ...);
//   }
//
// and one line calling it in RegisterShippedScreens() (src/game/scenes/shipped_screens.cpp).
// A view builder must return an object of the interface its GameView names (IntroductionViewManager
// for Introduction, ...); the director reaches it only through that interface.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Object;
class Scene;
}  // namespace Engine

namespace Vantor {

class ViewManager;

// The scene names of the game (the game manager's defaults).
namespace SceneNames {
inline constexpr const char* Boot = "Boot";
inline constexpr const char* Core = "Core";
inline constexpr const char* Frontend = "Frontend";
inline constexpr const char* Game = "Game";
inline constexpr const char* Interview = "TEST_Interview";
}  // namespace SceneNames

// Parts the scene builders build in this order (a missing one is logged). Other part names may be
// registered freely; they are built after these, in registration order.
namespace ScenePartNames {
inline constexpr const char* Loader = "Loader";            // Core: the "Loader" UI root
inline constexpr const char* Dialogs = "Dialogs";          // Core: login, conflict and disconnected dialogs
inline constexpr const char* Settings = "Settings";        // Core: the "Settings" UI root
inline constexpr const char* FrontEnd = "FrontEnd";        // Frontend: front-end controller, splash, title, credits
inline constexpr const char* Certificate = "Certificate";  // Game: the "Certificate" UI root
inline constexpr const char* InterviewScreen = "Interview";  // TEST_Interview: the "Interview" root and its controller
}  // namespace ScenePartNames

// The five views of the game scene the director drives.
enum class GameView { Introduction, PresidentialRoom, Interview, Suggestion, Results };
const char* GameViewName(GameView view);  // "Introduction", ...

// Where a builder puts its objects.
struct ScreenContext {
  Engine::Scene* scene = nullptr;    // the scene being built
  Engine::Object* canvas = nullptr;  // the scene's full-screen UI root: screens go under it
  bool portrait = false;             // the canvas is taller than wide (lay out for 1080x1920)
};

using ViewBuilder = std::function<ViewManager*(const ScreenContext&)>;
using ScenePartBuilder = std::function<void(const ScreenContext&)>;

class ScreenRegistry {
 public:
  static ScreenRegistry& Instance();  // the registry of the program

  // Registers (or replaces) the builder of one of the director's views.
  void RegisterView(GameView view, ViewBuilder builder);
  bool HasView(GameView view) const;
  // Runs the view's builder; null when none is registered or the builder made nothing.
  ViewManager* BuildView(GameView view, const ScreenContext& context) const;

  // Registers (or replaces, keeping its place) a named part of a scene.
  void RegisterScenePart(const std::string& sceneName, const std::string& partName, ScenePartBuilder builder);
  bool HasScenePart(const std::string& sceneName, const std::string& partName) const;
  // Runs one part's builder; false when it is not registered.
  bool BuildScenePart(const std::string& sceneName, const std::string& partName, const ScreenContext& context) const;
  // The part names registered for a scene, in registration order.
  std::vector<std::string> ScenePartNamesOf(const std::string& sceneName) const;

  void Clear();  // forgets everything (tests)

 private:
  std::map<GameView, ViewBuilder> views_;
  std::map<std::string, std::vector<std::pair<std::string, ScenePartBuilder>>> parts_;
};

}  // namespace Vantor
