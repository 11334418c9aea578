// How the decision, briefing and results screens time their transitions: waiting for an animation
// layer ("its current state's length, then its current clip's length") and running a transition
// with the input blocked.
#pragma once

#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace Vantor::ViewTiming {

// Waits the current state's length of the layer, then the length of the clip playing then.
Engine::Routine WaitForLayer(Engine::Weak<Engine::Animator> animator, std::string layer);
// The same with one frame between the two waits.
Engine::Routine WaitForLayerWithFrame(Engine::Weak<Engine::Animator> animator, std::string layer);
// Starts routine on owner inside the game manager's input blocker with its extra buffer (plainly
// when there is no game manager).
Engine::RoutineHandle RunBlocked(Engine::Component& owner, Engine::Routine routine);

// The director's banner routines, or one frame's wait when the game scene has no director.
Engine::Routine CloseBanner();
Engine::Routine OpenBanner(std::string key);
// Opens the banner at once (with a back action when one is given); nothing without a director.
void OpenBannerNow(const std::string& key, std::function<void()> onBack = {});
// Starts, without waiting for it, the director's banner routine that waits for another animation.
void OpenBannerAfter(Engine::Component& owner, Engine::Weak<Engine::Animator> animator, std::string layer, std::string key);

}  // namespace Vantor::ViewTiming
