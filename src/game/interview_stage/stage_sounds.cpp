/*
 * Forwards sound ids to the static audio manager through one shared, stateless object created on
 * first use of Shared.
 */
#include "game/interview_stage/stage_sounds.h"

#include "text_audio/audio_manager.h"

namespace Vantor {

void AudioManagerSoundEffects::PlaySFXById(const std::string& id) { Tessary::AudioManager::PlaySFXById(id); }

AudioManagerSoundEffects& AudioManagerSoundEffects::Shared() {
  static AudioManagerSoundEffects shared;
  return shared;
}

}  // namespace Vantor
