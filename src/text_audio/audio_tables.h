// The records of the audio manager's tables: clips by id, button sound profiles, and the settings
// that voice-over loading uses.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"

namespace Tessary {

// A clip found by a string id.
struct AudioClipWithId {
  std::string m_soundId = "sound";
  Engine::AudioClipPtr m_clip;
  const std::string& SoundId() const { return m_soundId; }
  const Engine::AudioClipPtr& Clip() const { return m_clip; }
};

// The sounds of one button profile: hover, click and disabled click.
struct SelectableStateSounds {
  enum class ClickState { Hover = 0, Click = 1, Disabled = 2 };
  std::string m_profileId = "default";
  Engine::AudioClipPtr m_hoverSound;
  Engine::AudioClipPtr m_clickSound;
  Engine::AudioClipPtr m_disabledSound;
  const std::string& ProfileId() const { return m_profileId; }
  // Plays the clip of that state as a one-shot on the audio manager's sound-effect channel.
  void PlaySFX(ClickState state) const;
};

// File types of voice-over files.
enum class AudioType { MPEG, OGGVORBIS, WAV, AIFF };

// Gender variants of a voice-over key.
enum class Gender : uint8_t { Unassigned = 0, Male = 1, Female = 2, NonBinary = 3 };

}  // namespace Tessary
