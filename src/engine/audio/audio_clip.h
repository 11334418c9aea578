// AudioClip: a sound the engine can play, with its length read from the file (wav, ogg or mp3).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

// The formats clips are read from.
enum class AudioFormat { Unknown, Wav, OggVorbis, Mpeg };

// What the header of an audio file says about its sound.
struct AudioFileInfo {
  AudioFormat format = AudioFormat::Unknown;
  int sampleRate = 0;
  int channels = 0;
  double lengthSeconds = 0;
};

class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();  // lets the sound device free what it decoded for this clip

  std::string name;             // how code refers to it (voice lines are named by their key)
  double length = 0;            // seconds
  std::filesystem::path path;   // the file it came from; empty for clips made in code
  AudioFileInfo info;

  // A clip of a file; null (with the reason in *error) when the file is missing or not a sound we read.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path, std::string* error = nullptr);
  // A clip without a file (silent on every device), for generated sounds and tests.
  static std::shared_ptr<AudioClip> Create(std::string name, double lengthSeconds);

  // The format and length of a file's bytes; nullopt (with the reason in *error) when they do not parse.
  static std::optional<AudioFileInfo> ReadInfo(const std::string& bytes, std::string* error = nullptr);
  // The format a file extension names (".wav", ".ogg", ".mp3"); Unknown otherwise.
  static AudioFormat FormatOfExtension(const std::filesystem::path& path);
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace Engine
