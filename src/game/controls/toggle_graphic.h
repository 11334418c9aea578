// ToggleGraphic: shows onGraphic while its toggle is on and offGraphic while it is off.
#pragma once

#include "engine/event.h"
#include "engine/object.h"

namespace Engine {
class Toggle;
}

namespace Vantor {

class ToggleGraphic : public Engine::Component {
 public:
  Engine::Weak<Engine::Object> onGraphic;
  Engine::Weak<Engine::Object> offGraphic;
  Engine::Weak<Engine::Toggle> toggle;  // the toggle on the same object when unset

  void Refresh();

 protected:
  void Start() override;  // binds the toggle (fields are set by then)
  void OnEnable() override { Refresh(); }
  void OnDestroy() override { changed_.Reset(); }

 private:
  Engine::Subscription changed_;
};

}  // namespace Vantor
