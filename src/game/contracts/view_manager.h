// ViewManager: the base of every screen of the game scene that the game director drives.
//
// The director holds one view manager per stage and talks to it only through the interfaces in this
// folder. A screen never opens another screen: when the player is done it raises one of the static
// events of stage_events.h, and the director opens the next stage.
#pragma once

#include "engine/object.h"

namespace Vantor {

class ViewManager : public Engine::Component {
 public:
  // Hides the view and resets it for its next visit. Does nothing by default.
  virtual void CloseView() {}
};

}  // namespace Vantor
