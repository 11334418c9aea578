// Small steps the login and connection dialogs share: playing a show timeline, and waiting for a
// hide timeline to finish before a dialog really closes.
#pragma once

#include "engine/anim/timeline.h"
#include "engine/routine.h"

namespace Tessary::DialogTimelines {

// Restarts the timeline when there is one.
void Play(const Engine::Weak<Engine::Timeline>& timeline);
// Plays the timeline (when there is one) and ends once it has stopped playing.
Engine::Routine PlayAndWait(Engine::Weak<Engine::Timeline> timeline);
// Shows or hides an optional object.
void Show(const Engine::Weak<Engine::Object>& object, bool shown);

}  // namespace Tessary::DialogTimelines
