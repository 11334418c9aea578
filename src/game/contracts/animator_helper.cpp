/*
 * Reads clip and state lengths from an animator, turning unusable input into 0 instead of passing
 * it on. The clip overloads funnel into the one taking a layer index, so its checks cover them.
 */
#include "game/contracts/animator_helper.h"

#include "engine/anim/animator.h"
#include "engine/log.h"

namespace Vantor {

float AnimatorHelper::GetCurrentAnimationDuration(const Engine::Animator* animator) {
  return GetCurrentAnimationDuration(animator, 0);
}

float AnimatorHelper::GetCurrentAnimationDuration(const Engine::Animator* animator, int layerIndex) {
  if (!animator || layerIndex < 0 || layerIndex >= animator->LayerCount()) return 0;
  return animator->GetCurrentClipLength(layerIndex);
}

float AnimatorHelper::GetCurrentAnimationDuration(const Engine::Animator* animator, const std::string& layerName) {
  // A negative index from the lookup is caught by the range check in the index overload.
  return animator ? GetCurrentAnimationDuration(animator, animator->GetLayerIndex(layerName)) : 0;
}

float AnimatorHelper::GetCurrentAnimationStateDuration(const Engine::Animator* animator, const std::string& layerName) {
  if (!animator) return 0;
  int layer = animator->GetLayerIndex(layerName);
  // State lengths have no index overload to check the range, so a negative index is tested here.
  return layer < 0 ? 0 : animator->GetCurrentStateLength(layer);
}

void AnimatorHelper::DebugAnimationDuration(float duration) {
  Engine::Log::Info("Animation Duration: " + std::to_string(duration));
}

void AnimatorHelper::DebugAnimationDuration(const std::string& name, float duration) {
  Engine::Log::Info(name + " - Animation Duration: " + std::to_string(duration));
}

}  // namespace Vantor
