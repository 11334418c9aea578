// Shared set-up of the text and sound tests: a runtime, the two languages, a language manager and a
// language referencer, with the read-only data folder at the repository root.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_output.h"
#include "engine/files.h"
#include "engine/runtime.h"
#include "text_audio/language_manager.h"
#include "text_audio/language_referencer.h"
#include "source_dir.h"

namespace TextAudioTest {

using TestSupport::SourceDir;

inline Brindle::LanguagePtr MakeLanguage(const char* code, std::initializer_list<std::pair<const char*, const char*>> entries) {
  auto language = std::make_shared<Brindle::LocalizationLanguage>(Brindle::LanguageCode(code));
  for (auto& [k, v] : entries) language->Set(k, v);
  return language;
}

struct Languages {
  Engine::Runtime runtime;
  Brindle::LanguagePtr english = MakeLanguage("en", {{"Core/Loading/Loading", "Loading..."}, {"MyFindings/Next", "Next"}});
  Brindle::LanguagePtr spanish = MakeLanguage("es", {{"Core/Loading/Loading", "Cargando..."}, {"MyFindings/Next", ""}});
  Engine::Object* core = Engine::Object::Create("Core");
  Brindle::LanguageManager* manager =
      core->AddComponent<Brindle::LanguageManager>(std::vector<Brindle::LanguagePtr>{english, spanish}, english);
  Tessary::LanguageReferencer* referencer = core->AddComponent<Tessary::LanguageReferencer>(english, spanish);
  Languages() { Engine::Files::SetReadOnlyDataPath(SourceDir()); }
};

// While alive, the sound device records the names of the clips started on it.
struct HeardClips : Engine::IAudioOutput {
  std::vector<std::string> names;
  HeardClips() { Engine::AudioDevice::SetOutput(this); }
  ~HeardClips() override { Engine::AudioDevice::SetOutput(nullptr); }
  int StartVoice(const Engine::AudioClip& clip, float, bool, double) override {
    names.push_back(clip.name);
    return static_cast<int>(names.size());
  }
  void SetVoiceGain(int, float) override {}
  void PauseVoice(int, bool) override {}
  void StopVoice(int) override {}
  bool IsAudible() const override { return false; }
};

}  // namespace TextAudioTest
