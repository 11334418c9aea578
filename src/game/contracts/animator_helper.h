// AnimatorHelper: the lengths of what an animator plays now, by which screens time their waits
// ("wait the current state's length, one frame, then the current clip's length"). A null animator,
// or a layer it does not have, gives 0.
#pragma once

#include <string>

namespace Engine {
class Animator;
}

namespace Vantor {

struct AnimatorHelper {
  // Seconds of the clip playing on layer 0, on the given layer, or on the layer of that name.
  static float GetCurrentAnimationDuration(const Engine::Animator* animator);
  static float GetCurrentAnimationDuration(const Engine::Animator* animator, int layerIndex);
  static float GetCurrentAnimationDuration(const Engine::Animator* animator, const std::string& layerName);
  // Seconds of one play of the current state on the layer of that name.
  static float GetCurrentAnimationStateDuration(const Engine::Animator* animator, const std::string& layerName);
  // Logs "Animation Duration: {0}" / "{0} - Animation Duration: {1}".
  static void DebugAnimationDuration(float duration);
  static void DebugAnimationDuration(const std::string& name, float duration);
};

}  // namespace Vantor
