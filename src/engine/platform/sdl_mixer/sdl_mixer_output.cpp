/*
 * Plays the engine's audio clips through SDL_mixer. StartVoice decodes a clip on first use, plays
 * it on a free channel and returns a voice number, which the other calls turn back into a channel.
 * Channels are reused while voice numbers are not, so two maps are compared to detect a voice that
 * has lost its channel. Install owns the single device object and lends it to AudioDevice by raw
 * pointer, which must be withdrawn before the object dies.
 */
#include "engine/platform/sdl_mixer/sdl_mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/log.h"

namespace Engine {
namespace {
constexpr int kChannels = 32;
std::unique_ptr<SdlMixerOutput> installed;
// Adding 0.5 rounds to the nearest step: with a maximum of 128, gain 0.7 gives 89.6 and so volume
// 90.
int ToMixVolume(float gain) { return static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

std::unique_ptr<SdlMixerOutput> SdlMixerOutput::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  // 1024 sample frames at 44100 Hz is about 23 ms per buffer. A smaller buffer lowers the delay
  // but risks gaps.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (error) *error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SdlMixerOutput>(new SdlMixerOutput());
}

SdlMixerOutput::~SdlMixerOutput() {
  if (&AudioDevice::Output() == this) AudioDevice::SetOutput(nullptr);  // clips destroyed later must not reach it
  // Playback stops before the chunks are freed, and the chunks are freed before the device closes.
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The cache is keyed by the clip's address, so ForgetClip must run before another clip can take
// that address.
Mix_Chunk* SdlMixerOutput::ChunkFor(const AudioClip& clip) {
  if (clip.path.empty()) return nullptr;  // a clip made in code has no sound to play
  if (auto it = chunks_.find(&clip); it != chunks_.end()) return it->second;
  std::string file = clip.path.string();
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) Log::Warning("Sound '" + file + "' cannot be decoded: " + Mix_GetError());
  chunks_[&clip] = chunk;  // a failure is remembered too, so it is reported once
  return chunk;
}

int SdlMixerOutput::ChannelOf(int voice) const {
  auto it = voiceChannel_.find(voice);
  if (it == voiceChannel_.end()) return -1;
  auto owner = channelVoice_.find(it->second);
  // If voice 1 ended on channel 0 and voice 5 then started there, channelVoice_[0] is 5. Voice 1
  // now gets -1, so a late stop cannot cut off voice 5.
  return owner != channelVoice_.end() && owner->second == voice ? it->second : -1;
}

int SdlMixerOutput::StartVoice(const AudioClip& clip, float gain, bool loop, double offset) {
  (void)offset;  // voices always start at the beginning of their clip
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return -1;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) return -1;  // every channel busy: this sound is skipped
  // A channel keeps the volume of its previous sound, so the gain is set on every start.
  Mix_Volume(channel, ToMixVolume(gain));
  int voice = nextVoice_++;
  voiceChannel_[voice] = channel;
  channelVoice_[channel] = voice;
  return voice;
}

void SdlMixerOutput::SetVoiceGain(int voice, float gain) {
  if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, ToMixVolume(gain));
}

void SdlMixerOutput::PauseVoice(int voice, bool paused) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  if (paused) Mix_Pause(channel);
  else Mix_Resume(channel);
}

void SdlMixerOutput::StopVoice(int voice) {
  if (int channel = ChannelOf(voice); channel >= 0) {
    Mix_HaltChannel(channel);
    channelVoice_.erase(channel);
  }
  // Erased even when the channel was lost, since this is the only place a voice's entry is
  // removed.
  voiceChannel_.erase(voice);
}

void SdlMixerOutput::ForgetClip(const AudioClip& clip) {
  auto it = chunks_.find(&clip);
  if (it == chunks_.end()) return;
  // Channels still holding the chunk are halted before it is freed. The null test keeps a clip
  // that failed to decode from matching channels with no chunk.
  for (int c = 0; c < kChannels; ++c)
    if (it->second && Mix_GetChunk(c) == it->second) Mix_HaltChannel(c);
  if (it->second) Mix_FreeChunk(it->second);
  chunks_.erase(it);
}

namespace SdlMixer {

bool Install() {
  if (installed) return true;
  std::string error;
  installed = SdlMixerOutput::Open(&error);
  if (!installed) {
    Log::Warning("No audio device (" + error + "); the game plays silently");
    return false;
  }
  AudioDevice::SetOutput(installed.get());
  return true;
}

void Uninstall() {
  // Withdraws the pointer first, so the engine does not hold a destroyed output.
  AudioDevice::SetOutput(nullptr);
  installed.reset();
}

}  // namespace SdlMixer
}  // namespace Engine
