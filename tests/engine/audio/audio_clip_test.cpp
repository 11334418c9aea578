/*
 * Checks how clips get their format and length, from fixture files and from byte strings assembled
 * in memory. The builders write just enough of an MPEG or WAVE stream for ReadInfo to work on, so
 * that single header fields can be varied. Bad input has to come back as an empty result with a
 * message.
 */
#include <cstdlib>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "source_dir.h"

namespace {

std::filesystem::path Fixture(const std::string& name) {
  return TestSupport::SourceDir() / "tests/engine/audio/fixtures" / name;
}

// MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz: 417 bytes and 1152 samples each.
std::string MpegFrames(int frames, bool withTag) {
  std::string bytes;
  // An ID3v2 header is 10 bytes and ends with the size of the tag body, here 5, matched by the 5
  // zero bytes after it. The explicit length is needed because the literal contains zero bytes.
  if (withTag) bytes += std::string("ID3\x03\x00\x00\x00\x00\x00\x05", 10) + std::string(5, '\0');
  for (int i = 0; i < frames; ++i) {
    std::string frame(417, '\0');
    // Four header bytes start the frame; the other 413 of its 417 bytes stay zero.
    frame[0] = '\xFF', frame[1] = '\xFB', frame[2] = '\x90', frame[3] = '\x00';
    bytes += frame;
  }
  return bytes;
}

TEST(AudioClip, ReadsLengthsFromFiles) {
  struct Case {
    const char* file;
    Engine::AudioFormat format;
    double seconds;
  };
  for (const Case& c : {Case{"tone_half_second.wav", Engine::AudioFormat::Wav, 0.5},
                        Case{"tone_1250ms.ogg", Engine::AudioFormat::OggVorbis, 1.25}}) {
    std::string error;
    auto clip = Engine::AudioClip::Load(Fixture(c.file), &error);
    ASSERT_TRUE(clip) << c.file << ": " << error;
    EXPECT_EQ(clip->info.format, c.format) << c.file;
    EXPECT_NEAR(clip->length, c.seconds, 1e-3) << c.file;
    EXPECT_EQ(clip->name, Fixture(c.file).stem().string());
  }
}

TEST(AudioClip, CountsMpegFramesAfterATag) {
  for (bool tag : {false, true}) {
    // The length must be the same with and without the tag: 100 * 1152 / 44100, about 2.612
    // seconds.
    auto info = Engine::AudioClip::ReadInfo(MpegFrames(100, tag));
    ASSERT_TRUE(info) << "tag " << tag;
    EXPECT_EQ(info->format, Engine::AudioFormat::Mpeg);
    EXPECT_EQ(info->sampleRate, 44100);
    EXPECT_NEAR(info->lengthSeconds, 100 * 1152 / 44100.0, 1e-9);
  }
}

// A WAVE header with the given channels and rate, and a second of 16-bit data.
std::string Wave(uint16_t channels, uint32_t rate) {
  // WAVE fields are little-endian, low byte first: 32000 is 0x7D00 and becomes 00 7D 00 00.
  auto le16 = [](uint32_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; };
  auto le32 = [&](uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); };
  // It stays 32000 whatever the arguments are, so the data keeps its size and a bad header differs
  // only in the channels or the rate.
  uint32_t byteRate = 2 * 2 * 8000;  // what a stereo 8 kHz file would say
  std::string fmt = le16(1) + le16(channels) + le32(rate) + le32(byteRate) + le16(4) + le16(16);
  std::string data(byteRate, '\0');
  // The RIFF size counts all that follows it: "WAVE", the fmt chunk header and its 16 bytes, the
  // data chunk header and the data, 32036 in all.
  return "RIFF" + le32(4 + 8 + 16 + 8 + byteRate) + "WAVE" + "fmt " + le32(16) + fmt + "data" + le32(byteRate) + data;
}

TEST(AudioClip, RejectsWavesWithoutChannelsOrRate) {
  // The sound header has to pass first, which shows that the refusals below come from the changed
  // field.
  ASSERT_TRUE(Engine::AudioClip::ReadInfo(Wave(2, 8000)));
  for (auto [channels, rate, reason] : {std::tuple{0, 8000, "0 channels"}, std::tuple{2, 0, "0 Hz"}}) {
    std::string error;
    EXPECT_FALSE(Engine::AudioClip::ReadInfo(Wave(channels, rate), &error)) << reason;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST(AudioClip, RejectsWhatIsNotSound) {
  // The list covers no bytes at all, a RIFF header without chunks, a lone Ogg marker, plain text,
  // and set bits that look like an MPEG sync word without making a valid header.
  for (std::string bytes : {std::string(), std::string("RIFF\x10\0\0\0WAVE", 12), std::string("OggS"),
                            std::string("{\"json\": true}"), std::string(64, '\xFF')}) {
    std::string error;
    EXPECT_FALSE(Engine::AudioClip::ReadInfo(bytes, &error)) << bytes;
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  EXPECT_FALSE(Engine::AudioClip::Load(Fixture("missing.wav"), &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
