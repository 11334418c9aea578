/*
 * Speaks an English and a Spanish phrase through one synthesizer and checks the voice chosen for
 * each language code and that samples were made.
 */
#include "engine/platform/speech/espeak_synthesizer.h"

#include <gtest/gtest.h>

namespace {

TEST(EspeakSynthesizer, SpeaksEachLanguageInItsOwnVoice) {
  auto synth = Engine::Speak::EspeakSynthesizer::Create(Engine::Speak::EspeakSynthesizer::Output::Silent);
  // Stops here when no synthesizer could be made, before it is dereferenced.
  ASSERT_TRUE(synth);
  synth->Speak("Continue, button", "en");
  EXPECT_EQ(synth->Voice(), "en-us");
  long english = synth->SamplesMade();
  EXPECT_GT(english, 1000);
  synth->Speak("Continuar, botón", "es");
  EXPECT_EQ(synth->Voice(), "es-419");
  EXPECT_GT(synth->SamplesMade(), 1000);
  EXPECT_FALSE(synth->IsSpeaking());  // the silent output has finished when Speak returns
}

}  // namespace
