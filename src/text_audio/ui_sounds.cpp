/*
 * Answers pointer, submit and drag events with sounds, and moves the main mixer between snapshots.
 * ClickableUISFX and SliderSFX hand a profile name and a ClickState to AudioManager, while
 * ButtonSounds and ToggleSounds play their own clips on an AudioSource of their object. The
 * pointer and drag handlers check IsControlInteractable first; OnSubmitted plays Click without
 * that check.
 */
#include "text_audio/ui_sounds.h"

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "engine/wait.h"
#include "text_audio/audio_manager.h"

namespace Tessary {

using ClickState = SelectableStateSounds::ClickState;

bool IsControlInteractable(const Engine::Object& object) {
  auto* control = object.GetComponent<Engine::Selectable>();
  return !control || control->interactable;
}

void ClickableUISFX::OnPointerClick(const Engine::PointerEvent&) {
  AudioManager::PlayButtonSFX(m_StateSoundsProfile, IsControlInteractable(*GetObject()) ? ClickState::Click : ClickState::Disabled);
}

void ClickableUISFX::OnSubmitted() { AudioManager::PlayButtonSFX(m_StateSoundsProfile, ClickState::Click); }

void ClickableUISFX::OnPointerEnter(const Engine::PointerEvent&) {
  if (IsControlInteractable(*GetObject())) AudioManager::PlayButtonSFX(m_StateSoundsProfile, ClickState::Hover);
}

void SliderSFX::Awake() {
  if (!AudioManager::Instance()) Engine::Object::Destroy(this);
}

void SliderSFX::OnPointerEnter(const Engine::PointerEvent&) {
  if (IsControlInteractable(*GetObject())) AudioManager::PlayButtonSFX(m_StateSoundsProfile, ClickState::Hover);
}

void SliderSFX::OnBeginDrag(const Engine::PointerEvent&) {
  if (IsControlInteractable(*GetObject())) AudioManager::PlayButtonSFX(m_StateSoundsProfile, ClickState::Click);
}

void SliderSFX::OnEndDrag(const Engine::PointerEvent&) {
  // Disabled serves as the end-of-drag sound here; the slider itself is still interactable.
  if (IsControlInteractable(*GetObject())) AudioManager::PlayButtonSFX(m_StateSoundsProfile, ClickState::Disabled);
}

void AudioMixerSnapshotSwitcher::Transition() {
  auto* target = Engine::AudioMixer::Main().FindSnapshot(snapshot);
  if (!target) {
    Engine::Log::Warning("Audio mixer snapshot '" + snapshot + "' does not exist", this);
    return;
  }
  Engine::AudioMixer::Main().TransitionToSnapshot(*target, transitionDuration);
}

void AudioMixerSnapshotSwitcher::OnEnable() {
  // The switch is put off to the end of the frame, so snapshot and transitionDuration are read
  // then and values set earlier in the frame still count.
  if (switchOnEnable) StartRoutine(TransitionAtEndOfFrameCR());
}

Engine::Routine AudioMixerSnapshotSwitcher::TransitionAtEndOfFrameCR() {
  co_await Engine::EndOfFrame();
  Transition();
}

}  // namespace Tessary

namespace Halden::UI {

void ButtonSounds::PlayOneShot(const Engine::AudioClipPtr& clip) {
  // An unset clip returns before the lookup, so a button without sounds never gains an
  // AudioSource.
  if (!clip) return;
  auto* source = GetComponent<Engine::AudioSource>();
  // The source is added for the first clip played; later calls find it again.
  if (!source) source = GetObject()->AddComponent<Engine::AudioSource>();
  source->PlayOneShot(clip);
}

void ButtonSounds::OnPointerDown(const Engine::PointerEvent&) {
  if (Tessary::IsControlInteractable(*GetObject())) PlayOneShot(downSfx);
}
void ButtonSounds::OnPointerUp(const Engine::PointerEvent&) {
  if (Tessary::IsControlInteractable(*GetObject())) PlayOneShot(upSfx);
}
void ButtonSounds::OnPointerEnter(const Engine::PointerEvent&) {
  if (Tessary::IsControlInteractable(*GetObject())) PlayOneShot(hoverSfx);
}
void ButtonSounds::OnPointerClick(const Engine::PointerEvent&) {
  // The test is reversed from the other handlers: an interactable button already sounds on down
  // and up, so a click adds a sound only when it is not interactable.
  if (!Tessary::IsControlInteractable(*GetObject())) PlayOneShot(disabledClickSfx);
}

void ToggleSounds::Play(const Engine::AudioClipPtr& clip) {
  if (!clip) return;
  auto* source = GetComponent<Engine::AudioSource>();
  if (!source) source = GetObject()->AddComponent<Engine::AudioSource>();
  // Toggle sounds share one source and cut each other off: a click during the hover sound stops it
  // and starts the click clip.
  source->Stop();
  source->SetClip(clip);
  source->Play();
}

void ToggleSounds::OnPointerClick(const Engine::PointerEvent&) {
  if (!Tessary::IsControlInteractable(*GetObject())) {
    Play(disabledClickSfx);
    // Returning here keeps a toggle that cannot be changed from playing an on or off sound.
    return;
  }
  auto* toggle = GetComponent<Engine::Toggle>();
  // Reads the state after the click: a toggle just switched on plays clickOnSfx. An object without
  // a Toggle plays clickOffSfx.
  Play(toggle && toggle->IsOn() ? clickOnSfx : clickOffSfx);
}

void ToggleSounds::OnPointerEnter(const Engine::PointerEvent&) {
  if (Tessary::IsControlInteractable(*GetObject())) Play(hoverSfx);
}

}  // namespace Halden::UI
