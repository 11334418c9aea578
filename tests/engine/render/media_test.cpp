#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform/sdl/sdl_media.h"
#include "engine/render/font.h"
#include "engine/render/image_codec.h"
#include "engine/render/picture.h"

namespace Engine {
namespace {

// A fresh read-only data folder with fonts/ and images/, and SDL media for the test's length.
class MediaTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("vantor_media_" + std::to_string(getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "fonts");
    std::filesystem::create_directories(root_ / "images");
    saved_ = Files::ReadOnlyDataPath();
    Files::SetReadOnlyDataPath(root_);
    Fonts::ClearCache();
    Pictures::ClearCache();
  }
  void TearDown() override {
    Files::SetReadOnlyDataPath(saved_);
    Fonts::ClearCache();
    Pictures::ClearCache();
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& relative, const std::string& bytes) {
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }
  std::filesystem::path root_, saved_;
  Sdl::Media media_;
};

TEST_F(MediaTest, TheDefaultFontHasEverySpanishGlyph) {
  ASSERT_TRUE(media_.Ok());
  Font& font = Fonts::Get({}, 32);  // not in the empty assets folder: found in the system's DejaVu folder
  EXPECT_TRUE(Fonts::IsLoaded({}));
  EXPECT_GT(font.LineHeight(), 32);
  const Glyph& box = font.GetGlyph(0xE000);  // a private-use character the face lacks
  for (char32_t c : std::u32string(U"\u00E1\u00E9\u00ED\u00F3\u00FA\u00FC\u00F1\u00C1\u00C9\u00CD\u00D3\u00DA\u00DC\u00D1\u00BF\u00A1\u00AB\u00BB\u20AC")) {
    SCOPED_TRACE(static_cast<uint32_t>(c));
    const Glyph& g = font.GetGlyph(c);
    EXPECT_FALSE(g.coverage.empty());
    EXPECT_GT(g.advance, 0);
    EXPECT_NE(g.coverage, box.coverage);  // a real glyph, not the missing-glyph box
  }
  // Bold is its own, wider face.
  EXPECT_GT(Fonts::Get({true, false}, 32).MeasureWidth("Decision"), font.MeasureWidth("Decision"));
}

TEST_F(MediaTest, EveryFamilyLoadsItsFourFacesByNameOrShortName) {
  ASSERT_TRUE(media_.Ok());
  for (std::string_view family : {Fonts::kDefaultFamily, Fonts::kSerif, Fonts::kCondensed, Fonts::kMono})
    for (FontStyle style : {FontStyle{false, false}, FontStyle{true, false}, FontStyle{false, true}, FontStyle{true, true}}) {
      SCOPED_TRACE(Fonts::FileName(family, style));
      Fonts::Get(style, 30, family);
      EXPECT_TRUE(Fonts::IsLoaded(style, family));
    }
  EXPECT_EQ(Fonts::FileName("Serif", {true, true}), "DejaVuSerif-BoldItalic.ttf");
  EXPECT_EQ(Fonts::FileName("Condensed", {false, true}), "DejaVuSansCondensed-Oblique.ttf");
  Font& mono = Fonts::Get({}, 30, "Mono");
  EXPECT_FLOAT_EQ(mono.Advance('i'), mono.Advance('W'));
  EXPECT_LT(Fonts::Get({}, 30, "Condensed").MeasureWidth("Decision"), Fonts::Get({}, 30).MeasureWidth("Decision"));
}

TEST_F(MediaTest, MissingOrBrokenFontsAreReportedOnceAndTextStillLaysOut) {
  Fonts::RegisterFamily("Serif Test", "NoSuchFace");
  Write("fonts/Broken.ttf", "this is not a font");
  Fonts::RegisterFamily("Broken Test", "Broken");
  // A real face cut off at nine tenths still opens in the font library, but draws nothing past the cut.
  auto face = Files::ReadAllText("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(face);
  Write("fonts/Cut.ttf", face->substr(0, face->size() * 9 / 10));
  Fonts::RegisterFamily("Cut Test", "Cut");
  LogCapture log;
  Font& missing = Fonts::Get({}, 30, "Serif Test");
  Fonts::Get({}, 40, "Serif Test");
  Font& broken = Fonts::Get({}, 30, "Broken Test");
  EXPECT_EQ(log.Matching(LogLevel::Error, "Font file not found").size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, (root_ / "fonts" / "NoSuchFace.ttf").string()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Font file could not be opened: " + (root_ / "fonts" / "Broken.ttf").string()));
  Font& cut = Fonts::Get({}, 30, "Cut Test");
  EXPECT_FALSE(Fonts::IsLoaded({}, "Cut Test"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, (root_ / "fonts" / "Cut.ttf").string() + " (the table"));
  EXPECT_GT(cut.LineHeight(), 0);  // the game goes on with the stand-in
  EXPECT_FALSE(Fonts::IsLoaded({}, "Serif Test"));
  EXPECT_GT(missing.MeasureWidth("hello"), 0);  // plausible metrics keep layout and hit-testing working
  EXPECT_GT(broken.LineHeight(), 0);
  EXPECT_TRUE(missing.GetGlyph('h').coverage.empty());
}

TEST_F(MediaTest, PicturesLoadAndBadFilesAreReportedByName) {
  PixelBuffer pixels(3, 2, PackPixel(10, 20, 30, 255));
  pixels.At(2, 1) = PackPixel(0, 0, 0, 0);
  auto png = ImageCodec::EncodeBytes(pixels, ImageFormat::Png);
  ASSERT_TRUE(png);
  Write("images/tile.png", *png);
  Write("images/garbage.png", "not a picture at all");
  LogCapture log;
  PictureRef tile = Pictures::Load("tile.png");
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->Pixels().pixels, pixels.pixels);
  EXPECT_EQ(Pictures::Load("tile.png"), tile);  // cached
  EXPECT_FALSE(Pictures::Load("absent.png"));
  EXPECT_FALSE(Pictures::Load("absent.png"));
  EXPECT_FALSE(Pictures::Load("garbage.png"));
  EXPECT_FALSE(Pictures::Load("../outside.png"));
  EXPECT_EQ(log.Matching(LogLevel::Error, (root_ / "images" / "absent.png").string()).size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be decoded"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "garbage.png"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "../outside.png"));
}

TEST_F(MediaTest, SvgPicturesAreRasterized) {
  PictureRef svg = Pictures::FromBytes(
      "flag.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'><rect width='20' height='10' fill='#ff0000'/></svg>");
  ASSERT_TRUE(svg);
  EXPECT_EQ(svg->Width(), 20);
  EXPECT_EQ(svg->Height(), 10);
  EXPECT_EQ(svg->Pixels().At(10, 5), PackPixel(255, 0, 0, 255));
}

TEST_F(MediaTest, SvgPicturesAreRasterisedAtTheirDrawnSizeOnceWhileCached) {
  // A circle on a transparent square: rasterised at 400 x 400 its edge is sharp, where a resampled
  // 20 x 20 copy would be a blur several pixels wide.
  PictureRef dot = Pictures::FromBytes(
      "dot.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><circle cx='10' cy='10' r='10' fill='#0000ff'/></svg>");
  ASSERT_TRUE(dot && dot->IsVector());
  uint64_t before = Pictures::ScaledCopiesMade();
  const PixelBuffer& big = dot->At(400, 400);
  EXPECT_EQ(Pictures::ScaledCopiesMade(), before + 1);
  int soft = 0;  // pixels along the middle row that are neither clear nor solid
  for (int x = 0; x < 400; ++x) {
    uint32_t a = big.At(x, 200) >> 24;
    if (a > 10 && a < 245) ++soft;
  }
  EXPECT_LE(soft, 4);
  dot->At(400, 400);
  dot->At(400, 400);
  EXPECT_EQ(Pictures::ScaledCopiesMade(), before + 1);  // never again while cached

  // The cache is bounded: over the bound, the least recently drawn copy goes.
  size_t oneCopy = 400 * 400 * 4;
  Pictures::SetScaledCacheLimit(oneCopy + oneCopy / 2);
  dot->At(300, 300);
  dot->At(399, 399);
  EXPECT_LE(Pictures::ScaledCacheBytes(), oneCopy + oneCopy / 2);
  dot->At(399, 399);
  uint64_t now = Pictures::ScaledCopiesMade();
  dot->At(400, 400);  // went out: made again
  EXPECT_EQ(Pictures::ScaledCopiesMade(), now + 1);
  Pictures::SetScaledCacheLimit(size_t{40} << 20);
}

TEST_F(MediaTest, AnSvgPictureIsDrawnAtItsDrawnSizeWithoutDecodingItsOwnSize) {
  // 4000 x 2000 at its own size would be 32 MB; drawn at 40 x 20 it costs one small copy.
  Write("images/wide.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 400 200' width=\"4000px\" height='2000'>"
        "<rect width='400' height='200' fill='#00ff00'/></svg>");
  PictureRef wide = Pictures::Load("wide.svg");
  ASSERT_TRUE(wide && wide->IsVector());
  EXPECT_EQ(wide->Width(), 4000);
  EXPECT_EQ(wide->Height(), 2000);
  size_t before = Pictures::ScaledCacheBytes();
  EXPECT_EQ(wide->At(40, 20).At(20, 10), PackPixel(0, 255, 0, 255));
  EXPECT_EQ(Pictures::ScaledCacheBytes(), before + 40 * 20 * 4);
  // Without a width and height the view box gives the size; asked for, its pixels are decoded then.
  PictureRef boxed = Pictures::FromBytes(
      "boxed.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 30 12'><rect width='30' height='12' fill='#ff0000'/></svg>");
  ASSERT_TRUE(boxed);
  EXPECT_EQ(boxed->Width(), 30);
  EXPECT_EQ(boxed->Height(), 12);
  EXPECT_EQ(boxed->Pixels().At(15, 6), PackPixel(255, 0, 0, 255));
}

TEST_F(MediaTest, PicturesNothingUsesAreFreedWithTheirCopies) {
  Write("images/kept.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10'/></svg>");
  Write("images/dropped.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10'/></svg>");
  PictureRef kept = Pictures::Load("kept.svg");
  kept->At(100, 100);
  const Picture* dropped = Pictures::Load("dropped.svg").get();
  dropped->At(200, 200);
  size_t both = Pictures::ScaledCacheBytes();
  Pictures::ReleaseUnused();
  EXPECT_EQ(Pictures::ScaledCacheBytes(), both - 200 * 200 * 4);  // only the unused one's copy went
  EXPECT_EQ(Pictures::Load("kept.svg"), kept);                    // still the same picture
  PictureRef again = Pictures::Load("dropped.svg");               // read again from its file
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Width(), 10);
}

TEST_F(MediaTest, EncodesPngAndJpeg) {
  PixelBuffer pixels(16, 8, PackPixel(200, 40, 40, 255));
  auto png = ImageCodec::EncodeBytes(pixels, ImageFormat::Png);
  auto jpeg = ImageCodec::EncodeBytes(pixels, ImageFormat::Jpeg, 80);
  ASSERT_TRUE(png && jpeg);
  EXPECT_EQ(png->substr(1, 3), "PNG");
  EXPECT_EQ(static_cast<unsigned char>((*jpeg)[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>((*jpeg)[1]), 0xD8);
  auto decoded = ImageCodec::DecodeBytes(*jpeg);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 16);
  EXPECT_NEAR(static_cast<int>(decoded->At(4, 4) & 0xFF), 200, 6);
  std::string error;
  EXPECT_FALSE(ImageCodec::EncodeBytes(PixelBuffer(), ImageFormat::Png, 90, &error));
  EXPECT_EQ(error, "the picture is empty");
}

TEST(ImageCodecWithoutBackend, EncodesPngAndFailsOtherwiseWithAReason) {
  ASSERT_EQ(ImageCodec::Current(), nullptr);
  std::string error;
  auto png = ImageCodec::EncodeBytes(PixelBuffer(2, 2), ImageFormat::Png, 90, &error);  // needs no backend
  ASSERT_TRUE(png) << error;
  EXPECT_EQ(png->substr(1, 3), "PNG");
  EXPECT_FALSE(ImageCodec::EncodeBytes(PixelBuffer(2, 2), ImageFormat::Jpeg, 90, &error));
  EXPECT_EQ(error, "no image codec is installed");
  EXPECT_FALSE(ImageCodec::DecodeBytes("x", &error));
}

// Frames with opaque, translucent and transparent rows come back as they were (translucent colours
// within the rounding of straight alpha), at sizes that are not multiples of anything.
TEST_F(MediaTest, PngKeepsEveryKindOfRow) {
  for (auto [width, height] : {std::pair{1, 1}, std::pair{37, 5}, std::pair{1920, 3}}) {
    SCOPED_TRACE(width);
    PixelBuffer frame(width, height, PackPixel(12, 200, 90, 255));
    if (height > 1) {
      for (int x = 0; x < width; ++x) frame.At(x, 1) = PackPixel(64, 32, 16, 128);  // translucent, premultiplied
      frame.At(width - 1, 2) = PackPixel(0, 0, 0, 0);                              // one transparent pixel
    }
    auto png = ImageCodec::EncodeBytes(frame, ImageFormat::Png);
    ASSERT_TRUE(png);
    auto decoded = ImageCodec::DecodeBytes(*png);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, width);
    ASSERT_EQ(decoded->height, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (int k = 0; k < 32; k += 8)
          ASSERT_NEAR(static_cast<int>((decoded->At(x, y) >> k) & 0xFF), static_cast<int>((frame.At(x, y) >> k) & 0xFF), 1)
              << x << "," << y;
  }
}

}  // namespace
}  // namespace Engine
