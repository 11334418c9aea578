// Sound effects of the interview stage, played through the audio manager by id.
#pragma once

#include <string>

#include "game/interview/interview_rule_ports.h"

namespace Vantor {

class AudioManagerSoundEffects : public ISoundEffects {
 public:
  void PlaySFXById(const std::string& id) override;
  static AudioManagerSoundEffects& Shared();  // the one the stage uses unless a test plugs in another
};

}  // namespace Vantor
