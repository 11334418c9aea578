// Small components that give controls their sounds, and the switcher of mixer snapshots.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/pointer_events.h"

namespace Tessary {

// On a button or other control: click plays the profile's Click sound (Disabled when the control is
// not interactable), pointer enter plays Hover (only when interactable).
class ClickableUISFX : public Engine::Component,
                       public Engine::IPointerClickHandler,
                       public Engine::IPointerEnterHandler,
                       public Engine::ISubmitHandler {
 public:
  std::string m_StateSoundsProfile = "default";
  void OnPointerClick(const Engine::PointerEvent& event) override;
  void OnPointerEnter(const Engine::PointerEvent& event) override;
  void OnSubmitted() override;  // Enter or Space on the focused control sounds like a click
};

// On a slider: Hover on pointer enter, Click when a drag begins, Disabled when it ends (all only when
// interactable). Removes itself when created in a scene without an audio manager.
class SliderSFX : public Engine::Component,
                  public Engine::IPointerEnterHandler,
                  public Engine::IBeginDragHandler,
                  public Engine::IEndDragHandler {
 public:
  std::string m_StateSoundsProfile = "default";
  void OnPointerEnter(const Engine::PointerEvent& event) override;
  void OnBeginDrag(const Engine::PointerEvent& event) override;
  void OnEndDrag(const Engine::PointerEvent& event) override;

 protected:
  void Awake() override;
};

// Moves the main mixer to a snapshot over transitionDuration; on activation (when switchOnEnable is
// set) it does so at the end of that frame.
class AudioMixerSnapshotSwitcher : public Engine::Component {
 public:
  std::string snapshot;            // the name of a snapshot of the main mixer
  float transitionDuration = 0.5f;
  bool switchOnEnable = true;
  void Transition();               // an unknown snapshot is logged and changes nothing

 protected:
  void OnEnable() override;

 private:
  Engine::Routine TransitionAtEndOfFrameCR();
};

// Whether a control on the object counts as interactable (one without an interactable flag does).
bool IsControlInteractable(const Engine::Object& object);

}  // namespace Tessary

namespace Halden::UI {

// A button's own sounds, played as one-shots on an AudioSource of its object.
class ButtonSounds : public Engine::Component,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerUpHandler,
                     public Engine::IPointerEnterHandler,
                     public Engine::IPointerClickHandler {
 public:
  Engine::AudioClipPtr downSfx, upSfx, disabledClickSfx, hoverSfx;
  void OnPointerDown(const Engine::PointerEvent& event) override;
  void OnPointerUp(const Engine::PointerEvent& event) override;
  void OnPointerEnter(const Engine::PointerEvent& event) override;
  void OnPointerClick(const Engine::PointerEvent& event) override;

 private:
  void PlayOneShot(const Engine::AudioClipPtr& clip);
};

// A toggle's own sounds: the source of its object is stopped and plays the clip for the new state.
// Place it after the Toggle on the object, so it hears the click once the toggle has changed.
class ToggleSounds : public Engine::Component, public Engine::IPointerClickHandler, public Engine::IPointerEnterHandler {
 public:
  Engine::AudioClipPtr clickOnSfx, clickOffSfx, disabledClickSfx, hoverSfx;
  void OnPointerClick(const Engine::PointerEvent& event) override;
  void OnPointerEnter(const Engine::PointerEvent& event) override;

 private:
  void Play(const Engine::AudioClipPtr& clip);
};

}  // namespace Halden::UI
