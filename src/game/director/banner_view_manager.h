// BannerViewManager: the banner across the top of the game screens, with an optional back arrow.
// Its animator shows it while the bool parameter `activeBool` is true; the director's banner
// routines time their waits on the layer `positionAnimationLayer`.
#pragma once

#include <functional>
#include <string>

#include "engine/event.h"
#include "engine/object.h"

namespace Engine {
class Animator;
class Button;
}  // namespace Engine
namespace Brindle {
class LocalizedText;
}

namespace Vantor {

class BannerViewManager : public Engine::Component {
 public:
  Engine::Weak<Engine::Animator> animatorBanner;  // show/hide animation
  Engine::Weak<Engine::Button> backButton;        // optional back arrow
  Engine::Weak<Brindle::LocalizedText> textKey;   // the banner's text
  Engine::Event<> OnBack;                         // the current back action
  std::string activeBool = "Active";
  std::string positionAnimationLayer = "Position";

  bool IsBannerActive() const { return isBannerActive; }
  void OpenBanner(const std::string& key);                                // shows key, no back arrow
  void OpenBanner(const std::string& key, std::function<void()> onBack);  // shows key with a back action
  void CloseBanner();  // warns and does nothing when the banner is not shown
  void Back();         // runs the back action once, then forgets it
  float BannerAnimationStateDuration() const;  // the current state's length on positionAnimationLayer
  float BannerAnimationDuration() const;       // the current clip's length on positionAnimationLayer

 protected:
  void Start() override;  // binds the back button
  void OnDestroy() override;

 private:
  void SetBackButton(bool shown);
  bool isBannerActive = false;
  Engine::Subscription backClick_;
};

}  // namespace Vantor
