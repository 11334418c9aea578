// The gallery's sound board: music, an effect and a voice line played through the AudioManager, the
// mixer groups whose exposed parameters the volume sliders set, and a live "now playing" line.
#pragma once

#include <functional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/object.h"
#include "engine/ui/text.h"

namespace Vantor::Gallery {

class SoundBoard : public Engine::Component {
 public:
  // The voice line the gallery plays: the president's welcome-back line.
  static constexpr const char* kVoiceKey = "Content/Presidents/Kennedy/ReturnDialogue";
  // The mixer groups whose exposed volume parameters the sliders set, with the label key of each.
  static constexpr const char* kGroups[4][2] = {{"Master", "UI/Gallery/Master"},
                                                {"Music", "UI/Gallery/Music"},
                                                {"SFX", "UI/Gallery/Effects"},
                                                {"Voice", "UI/Gallery/VoiceVolume"}};
  // The exposed parameter of a group's volume; empty when the mixer has no such group or parameter.
  static std::string VolumeParameter(const std::string& group);

  Engine::Weak<Engine::Text> nowPlaying;     // "Music playing · Voice silent"
  Engine::AudioClipPtr music, effect;        // from the sound tables, or silent stand-ins without them
  std::function<void(const std::string& statusKey)> report;  // tells the status line

  // Sets up the mixer groups (unless the sound tables did) and the audio manager's channels.
  void Prepare();
  void PlayMusic();
  void StopMusic();
  void PlayEffect();
  void PlayVoice();

 protected:
  void Update() override;  // refreshes nowPlaying
};

}  // namespace Vantor::Gallery
