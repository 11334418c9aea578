// FrontendBase: the front end as other screens see it. The settings panel and the game manager reach
// the live front end only through Instance() and these three announcements.
#pragma once

#include "engine/event.h"
#include "engine/object.h"

namespace Tessary {

class FrontendBase : public Engine::Component {
 public:
  ~FrontendBase() override;

  // The front end created last; null once it has been destroyed.
  static FrontendBase* Instance();

  // Raised when a front end starts, so screens that outlive it (the settings panel) can follow it.
  static inline Engine::Event<FrontendBase*> Started;

  virtual Engine::Event<>& OnNewGame() = 0;        // a new play-through is ready to start
  virtual Engine::Event<>& OnContinueGame() = 0;   // the saved play-through is ready to go on
  virtual Engine::Event<>& OnSaveRetrieved() = 0;  // the player's save has been read

 protected:
  FrontendBase();
};

}  // namespace Tessary
