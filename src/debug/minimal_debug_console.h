// MinimalDebugConsole: the small read-out of development builds, frame rate and memory only. A box
// (256 by 56 at the reference size) 8 pixels below the top edge, centred, white text on half-clear
// black; shown at first. Escape or a click inside the box hides or shows it. Once a second, while
// shown: "FPS 60 (100%)\nMEM 12.3 MB", red below 25 % of the target frame rate, yellow below 80 %.
// Built without the console, it removes itself.
#pragma once

#include <string>

#include "debug/framerate_counter.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace Brindle::Debugging {

class MinimalDebugConsole : public Engine::Component {
 public:
  Engine::Weak<Engine::CanvasGroup> m_Look;  // the box and its text, faded out while hidden
  Engine::Weak<Engine::Text> m_Text;

  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);
  void ToggleVisible() { SetVisible(!visible_); }
  static std::string ReadOut(const FramerateCounter::Entry& entry, double megabytes);
  static Engine::Color ReadOutColor(const FramerateCounter::Entry& entry);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  FramerateCounter counter_;
  bool visible_ = true;
  Engine::Subscription escape_;
};

// Builds the read-out under parent (its own canvas above every scene when null); null when the
// console is not compiled in.
MinimalDebugConsole* BuildMinimalDebugConsole(Engine::Object* parent);

}  // namespace Brindle::Debugging
