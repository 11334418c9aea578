// The registry of the shared services every screen uses, filled once at start-up, and the handling
// of the application losing and regaining focus.
#pragma once

#include <cstdint>
#include <memory>

#include "analytics/analytics_manager.h"
#include "engine/datetime.h"
#include "engine/routine.h"
#include "saving/manager/save_manager.h"
#include "services/poll_manager.h"
#include "services/session_manager.h"

namespace Tessary {

class Services final {
 public:
  Services() = delete;

  static inline std::shared_ptr<Tessary::SaveManager> SaveManager;          // set by the initializer
  static inline std::shared_ptr<Tessary::SessionManager> SessionManager;    // set by the initializer
  static inline std::shared_ptr<Tessary::AnalyticsManager> AnalyticsManager;  // set by the initializer
  static inline std::shared_ptr<Tessary::PollManager> PollManager;          // set only by a game that uses polls
  // Seconds away after which a returning player gets a new analytics session.
  static inline int32_t SessionIdleTimeoutSeconds = 300;
  // When the application last lost focus; the minimum date-time until then.
  static inline Engine::DateTime suspendTime;

  // One step: on losing focus adds the time played so far to the save state, remembers the time and
  // starts an upload of the events; on regaining focus restarts the play-time stopwatch (time away is
  // not play time) and, after a long absence, starts a new analytics session.
  // Does nothing until the save, session and analytics managers all exist.
  static Engine::Routine HandleApplicationFocus(bool hasFocus);

  // Empties the registry, removes the analytics upload routine and the focus handler and restores the defaults (for a new
  // run, and for tests).
  static void Clear();
};

}  // namespace Tessary
