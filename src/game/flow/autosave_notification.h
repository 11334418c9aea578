// AutosaveNotification: the "saving" mark shown while a save runs; it plays its timeline at every
// save begin and hides its content once the timeline has stopped.
#pragma once

#include "engine/event.h"
#include "engine/object.h"

namespace Engine {
class Timeline;
}

namespace Vantor {

class AutosaveNotification : public Engine::Component {
 public:
  Engine::Weak<Engine::Timeline> timeline;
  Engine::Weak<Engine::Object> content;

 protected:
  void Awake() override;  // listens to Vantor::SaveManager::OnSaveBegin
  void OnDestroy() override { saveBegin_.Reset(); }

 private:
  Engine::Routine ShowCR();
  Engine::Subscription saveBegin_;
};

}  // namespace Vantor
