/*
 * Finds the format, channels, sample rate and length of a sound from its headers, without decoding
 * any samples. Load reads the whole file into memory and ReadInfo picks a reader by the first
 * bytes, not by the extension; what is neither RIFF nor Ogg is tried as MPEG. Each reader returns
 * nullopt on failure and writes the reason if the caller passed a place for it.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/audio/audio_output.h"
#include "engine/files.h"

namespace Engine {
namespace {

// Puts the lowest byte first whatever the machine's byte order: 44 AC 00 00 in hex gives 44100.
// The casts to uint8_t stop a negative char from spreading its sign bit. The caller must make sure
// that four bytes exist at this position.
uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint64_t Le64(const std::string& b, size_t at) {
  return static_cast<uint64_t>(Le32(b, at)) | static_cast<uint64_t>(Le32(b, at + 4)) << 32;
}

std::optional<AudioFileInfo> ReadWav(const std::string& b, std::string* error) {
  // ReadInfo has already matched "RIFF"; the form type follows the four size bytes. Twelve bytes
  // is also where the first chunk starts.
  if (b.size() < 12 || b.compare(8, 4, "WAVE") != 0) {
    if (error) *error = "not a WAVE file";
    return std::nullopt;
  }
  AudioFileInfo info{AudioFormat::Wav};
  uint32_t byteRate = 0;
  size_t at = 12;
  // Walks the chunks, each an id of 4 bytes, a size of 4 bytes and a body, and skips those it does
  // not need.
  while (at + 8 <= b.size()) {
    std::string id = b.substr(at, 4);
    uint64_t size = Le32(b, at + 4);
    size_t body = at + 8;
    if (id == "fmt " && body + 16 <= b.size()) {
      info.channels = Le16(b, body + 2);
      info.sampleRate = static_cast<int>(Le32(b, body + 4));
      byteRate = Le32(b, body + 8);
    } else if (id == "data") {
      // The length needs the byte rate, so a data chunk that comes before a usable format chunk
      // ends the search with an error.
      if (byteRate == 0) break;
      if (info.channels == 0 || info.sampleRate == 0) {
        if (error) *error = info.channels == 0 ? "WAVE file with 0 channels" : "WAVE file with a sample rate of 0 Hz";
        return std::nullopt;
      }
      uint64_t available = std::min<uint64_t>(size, b.size() - body);  // a truncated file plays what it has
      // At 176400 bytes per second, 352800 bytes last 2 seconds.
      info.lengthSeconds = static_cast<double>(available) / byteRate;
      return info;
    }
    // Chunks are padded to an even length: a body of 5 bytes takes up 6, but its size field says
    // 5.
    at = body + size + (size & 1);
  }
  if (error) *error = byteRate == 0 ? "WAVE file without a usable format chunk" : "WAVE file without sound data";
  return std::nullopt;
}

std::optional<AudioFileInfo> ReadOgg(const std::string& b, std::string* error) {
  // The identification header sits in the first page: 0x01 "vorbis", version, channels, rate.
  if (b.size() < 27) {
    if (error) *error = "Ogg file too short";
    return std::nullopt;
  }
  size_t segments = static_cast<uint8_t>(b[26]);
  // The page header is 27 bytes, followed by a table with one byte per segment. With one segment
  // the packet starts at 28, the channel count is at 39 and the rate at 40.
  size_t packet = 27 + segments;
  // Sixteen bytes reach just to the end of the rate field, so the reads below stay inside the
  // data.
  if (packet + 16 > b.size() || b[packet] != 1 || b.compare(packet + 1, 6, "vorbis") != 0) {
    if (error) *error = "Ogg file without a Vorbis stream";
    return std::nullopt;
  }
  AudioFileInfo info{AudioFormat::OggVorbis};
  info.channels = static_cast<uint8_t>(b[packet + 11]);
  info.sampleRate = static_cast<int>(Le32(b, packet + 12));
  // The rate is a divisor below, and a stored value too large for int shows up here as negative.
  if (info.sampleRate <= 0 || info.channels == 0) {
    if (error) *error = info.channels == 0 ? "Ogg Vorbis stream with 0 channels" : "Ogg Vorbis stream with no sample rate";
    return std::nullopt;
  }
  // The length is the granule position (samples) of the last page.
  for (size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
    // The search runs backwards from 27 bytes before the end, room for a whole page header, so
    // reading the granule position cannot pass the end.
    if (b.compare(at, 4, "OggS") == 0) {
      uint64_t granule = Le64(b, at + 6);
      // All bits set means that no packet ends on this page, so the search goes on to an earlier
      // one. A position of 96000 at 48000 Hz gives 2 seconds.
      if (granule != ~0ull) {
        info.lengthSeconds = static_cast<double>(granule) / info.sampleRate;
        return info;
      }
    }
    // Tested before the decrement, because an unsigned index would wrap around below 0.
    if (at == 0) break;
  }
  if (error) *error = "Ogg file without a final page";
  return std::nullopt;
}

// Steps from frame header to frame header and adds up their samples, so files with a varying bit
// rate get the right length too.
std::optional<AudioFileInfo> ReadMpeg(const std::string& b, std::string* error) {
  size_t at = 0;
  if (b.size() >= 10 && b.compare(0, 3, "ID3") == 0) {  // skip the tag: its size is 4 syncsafe bytes
    // Each size byte carries 7 bits: 00 00 02 01 means 2 * 128 + 1 = 257, so the search starts at
    // 267 with the 10 byte tag header.
    at = 10 + ((static_cast<size_t>(b[6] & 0x7F) << 21) | (static_cast<size_t>(b[7] & 0x7F) << 14) |
               (static_cast<size_t>(b[8] & 0x7F) << 7) | static_cast<size_t>(b[9] & 0x7F));
  }
  // In kbit/s, indexed by version (1 first, then 2 and 2.5 together), layer minus one, and the
  // header's bit rate index.
  static const int kBitrates[2][3][16] = {
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};
  static const int kRates[3] = {44100, 48000, 32000};
  AudioFileInfo info{AudioFormat::Mpeg};
  uint64_t samples = 0;
  int frames = 0;
  while (at + 4 <= b.size()) {
    auto h0 = static_cast<uint8_t>(b[at]), h1 = static_cast<uint8_t>(b[at + 1]), h2 = static_cast<uint8_t>(b[at + 2]);
    // A frame starts with 11 set bits: the whole first byte and the top three of the second.
    if (h0 != 0xFF || (h1 & 0xE0) != 0xE0) {
      if (frames > 0) break;  // trailing tag or junk after the last frame
      ++at;                   // look for the first frame
      continue;
    }
    int version = (h1 >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    // The field counts down: 3 is layer 1 and 1 is layer 3. The reserved value 0 becomes 4 and is
    // refused below.
    int layer = 4 - ((h1 >> 1) & 3);
    int bitrateIndex = h2 >> 4, rateIndex = (h2 >> 2) & 3, padding = (h2 >> 1) & 1;
    // Reserved values cannot start a frame, and bit rate index 0 (free format) gives no rate to
    // compute the frame's length from.
    if (version == 1 || layer == 4 || rateIndex == 3 || bitrateIndex == 0 || bitrateIndex == 15) {
      if (frames > 0) break;
      ++at;
      continue;
    }
    bool mpeg1 = version == 3;
    // Version 2 halves the table's rate and 2.5 quarters it: 44100 becomes 22050 or 11025.
    int rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    int bitrate = kBitrates[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000;
    int perFrame = layer == 1 ? 384 : (layer == 3 && !mpeg1) ? 576 : 1152;
    // The distance to the next header in bytes, rounded down. Layer 3 of version 1 at 128 kbit/s
    // and 44100 Hz without padding: 144 * 128000 / 44100 gives 417.
    size_t length = layer == 1 ? static_cast<size_t>((12 * bitrate / rate + padding) * 4)
                               : static_cast<size_t>(perFrame / 8 * bitrate / rate + padding);
    if (length < 4) break;
    if (frames == 0) {
      info.sampleRate = rate;
      // Channel mode 3 is mono; the other modes have two channels. Rate and channels are taken
      // from the first frame alone.
      info.channels = ((static_cast<uint8_t>(b[at + 3]) >> 6) == 3) ? 1 : 2;
    }
    samples += static_cast<uint64_t>(perFrame);
    ++frames;
    at += length;
  }
  if (frames == 0) {
    if (error) *error = "no MPEG audio frames found";
    return std::nullopt;
  }
  // At least one frame was read, so the sample rate is set and not zero.
  info.lengthSeconds = static_cast<double>(samples) / info.sampleRate;
  return info;
}

}  // namespace

AudioClip::~AudioClip() {
  // Only clips from Load have a path; one from Create has no file and skips the output unless a
  // path was set on it.
  if (!path.empty()) AudioDevice::Output().ForgetClip(*this);
}

AudioFormat AudioClip::FormatOfExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  // tolower is undefined for negative values, hence the unsigned char. ".WAV" and ".wav" then
  // match alike.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".wav") return AudioFormat::Wav;
  if (ext == ".ogg") return AudioFormat::OggVorbis;
  if (ext == ".mp3") return AudioFormat::Mpeg;
  return AudioFormat::Unknown;
}

std::optional<AudioFileInfo> AudioClip::ReadInfo(const std::string& bytes, std::string* error) {
  if (bytes.size() >= 4 && bytes.compare(0, 4, "RIFF") == 0) return ReadWav(bytes, error);
  if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0) return ReadOgg(bytes, error);
  return ReadMpeg(bytes, error);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path, std::string* error) {
  std::string reason;
  auto bytes = Files::ReadAllText(path, &reason);
  if (!bytes) {
    // The caller gets a message even when the file layer gave none.
    if (error) *error = reason.empty() ? "cannot read the file" : reason;
    return nullptr;
  }
  auto info = ReadInfo(*bytes, &reason);
  if (!info) {
    if (error) *error = reason;
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = path.stem().string();
  clip->path = path;
  clip->info = *info;
  clip->length = info->lengthSeconds;
  return clip;
}

// Makes a clip of a given length with no file behind it; path stays empty and no audio data is
// read.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, double lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->length = lengthSeconds;
  clip->info.lengthSeconds = lengthSeconds;
  return clip;
}

}  // namespace Engine
