/*
 * Sets up mixer groups, source routing and clips in one pass, then plays the clips through the
 * audio manager's static calls and reports outcomes as text keys, leaving the wording to the
 * receiver. Prepare has to run before the play methods, because it guarantees that music and
 * effect hold a clip. Update works apart from the buttons: it reads the manager's sources
 * directly, so the label also reflects sound that the board did not start.
 */
#include "ui/gallery/gallery_sound.h"

#include "engine/log.h"

#include "engine/audio/audio_mixer.h"
#include "engine/files.h"
#include "text_audio/audio_manager.h"
#include "ui/gallery/gallery_texts.h"

namespace Vantor::Gallery {

using Tessary::AudioManager;

std::string SoundBoard::VolumeParameter(const std::string& group) {
  auto* found = Engine::AudioMixer::Main().FindGroup(group);
  return found ? found->volumeParameter : std::string();
}

// The tables load first because the later steps fill only what is still empty: groups, output
// groups and clips.
void SoundBoard::Prepare() {
  auto* manager = AudioManager::Instance();
  auto& mixer = Engine::AudioMixer::Main();
  if (manager && Engine::Files::IsFile(Engine::Files::ReadOnlyDataPath() / "audio/sounds.json"))
    manager->LoadTables("audio/sounds.json");
  // Master stands for the whole set: if it exists, none of the four groups is added. It is created
  // first because the others name it as their parent.
  if (!mixer.FindGroup("Master")) {
    mixer.AddGroup("Master", "", "MasterVolume");
    mixer.AddGroup("Music", "Master", "MusicVolume");
    mixer.AddGroup("SFX", "Master", "SFXVolume");
    mixer.AddGroup("Voice", "Master", "VoiceVolume");
  }
  if (manager) {
    if (auto* s = manager->m_MusicSource.Get(); s && s->outputGroup.empty()) s->outputGroup = "Music";
    if (auto* s = manager->m_SFXSource.Get(); s && s->outputGroup.empty()) s->outputGroup = "SFX";
    if (auto* s = manager->m_VOSource.Get(); s && s->outputGroup.empty()) s->outputGroup = "Voice";
    if (!music) music = manager->m_TitleMusic;
    // A clip assigned before this call wins, then the title music, then the first additional
    // track.
    if (!music && !manager->m_additionalMusic.empty()) music = manager->m_additionalMusic.front().Clip();
    if (!effect && !manager->m_additionalSounds.empty()) effect = manager->m_additionalSounds.front().Clip();
  }
  // Without sound files the board still works, silently, with clips of plausible lengths.
  if (!music) music = Engine::AudioClip::Create("GalleryMusic", 90);
  if (!effect) effect = Engine::AudioClip::Create("GalleryChime", 0.6);
}

void SoundBoard::PlayMusic() {
  AudioManager::PlayMusic(music, true);
  if (report) report("UI/Gallery/Status/Music");
}

void SoundBoard::StopMusic() {
  AudioManager::FadeOutMusic();
  if (report) report("UI/Gallery/Status/MusicStopped");
}

void SoundBoard::PlayEffect() {
  AudioManager::PlaySFX(effect);
  if (report) report("UI/Gallery/Status/Effect");
}

void SoundBoard::PlayVoice() {
  // Checked before loading, so with voice-over off no clip is requested and only the status
  // changes.
  if (!AudioManager::IsVOEnabled()) {
    if (report) report("UI/Gallery/Status/VoiceEnglishOnly");
    return;
  }
  // The callbacks may run after the board is destroyed, so they hold a weak reference. The clip is
  // still played then; only the report is skipped.
  Engine::Weak<SoundBoard> self = this;
  AudioManager::LoadVoiceOver(
      kVoiceKey,
      [self](Engine::AudioClipPtr clip) {
        AudioManager::PlayVO(clip);
        if (self && self->report) self->report("UI/Gallery/Status/Voice");
      },
      [self] {
        Engine::Log::Info(std::string("No voice file for ") + kVoiceKey + " yet; `vantor-tool vo generate` makes them",
                          "Gallery");
        if (self && self->report) self->report("UI/Gallery/Status/NoVoice");
      });
}

void SoundBoard::Update() {
  auto* text = nowPlaying.Get();
  auto* manager = AudioManager::Instance();
  if (!text || !manager) return;
  // A channel faded out to nothing still plays, silently: it counts as silent.
  auto audible = [](const Engine::Weak<Engine::AudioSource>& source) {
    // A source that no longer exists also counts as silent. A gain of 0.0005 is silent, 0.01 is
    // audible.
    return source && source->IsPlaying() && source->EffectiveGain() > 0.001f;
  };
  auto state = [&](const Engine::Weak<Engine::AudioSource>& source) {
    return Say(audible(source) ? "UI/Gallery/Playing" : "UI/Gallery/Silent");
  };
  auto dot = [&](const Engine::Weak<Engine::AudioSource>& source) {
    return std::string(audible(source) ? "<color=#2E8B57>\u25CF</color> " : "<color=#A9B8CC>\u25CF</color> ");
  };
  std::string line = dot(manager->m_MusicSource) + Say("UI/Gallery/Music") + ": <b>" + state(manager->m_MusicSource) +
                     "</b>\n" + dot(manager->m_SFXSource) + Say("UI/Gallery/Effects") + ": <b>" +
                     state(manager->m_SFXSource) + "</b>\n" + dot(manager->m_VOSource) + Say("UI/Gallery/VoiceVolume") +
                     ": <b>" + state(manager->m_VOSource) + "</b>";
  // The line is rebuilt on each update, with its words looked up afresh, so a language switch
  // shows here too; the comparison avoids setting identical text again.
  if (text->GetText() != line) text->SetText(line);
}

}  // namespace Vantor::Gallery
