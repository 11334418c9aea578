// The espeak-ng speech synthesiser: speaks through the sound device, or (for tests and machines
// without one) only synthesises, counting the samples it made.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/speech.h"

namespace Engine::Speak {

class EspeakSynthesizer final : public SpeechSynthesizer {
 public:
  enum class Output { Device, Silent };
  // The synthesiser, or null (with the reason logged) when espeak-ng cannot start.
  static std::shared_ptr<EspeakSynthesizer> Create(Output output = Output::Device);
  ~EspeakSynthesizer() override;

  void Speak(std::string_view text, std::string_view language) override;
  void Stop() override;
  bool IsSpeaking() const override;
  // Silent output: samples synthesised by the last Speak, and the voice it used.
  long SamplesMade() const { return samples_; }
  const std::string& Voice() const { return voice_; }

 private:
  explicit EspeakSynthesizer(Output output) : output_(output) {}
  Output output_;
  long samples_ = 0;
  std::string voice_;
};

}  // namespace Engine::Speak
