// The gallery's animations, authored here as data: the animated panel's state graph, the
// timeline with labels, and the glossary pop-up's show and hide timelines.
#pragma once

#include <memory>

#include "engine/anim/animator_controller.h"
#include "engine/anim/timeline_asset.h"

namespace Vantor::Gallery {

// "IsOpen" drives Closed -> Opening -> Open and back through Closing; the clips fade and slide the
// child "Frame/Sheet".
std::shared_ptr<const Engine::AnimatorController> PanelAnimator();
// Three seconds: labels "Briefing", "Interviews" and "Decision" on the track "Labels" (bound to
// "Labels"), and the child "Track/Marker" moved along 0..travel units.
std::shared_ptr<const Engine::TimelineAsset> StoryTimeline();
// Opacity of the child "Card" from 0 to 1 (show) or 1 to 0 (hide).
std::shared_ptr<const Engine::TimelineAsset> FadeTimeline(bool show, double seconds);

}  // namespace Vantor::Gallery
