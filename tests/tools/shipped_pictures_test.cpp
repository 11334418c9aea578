// The shipped pictures, as the game decodes them: every SVG under assets/images/ decodes with the
// game's codec at its declared size, draws something, and holds no words (text comes from the
// string tables, so pictures never need translating).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/platform/sdl/sdl_media.h"
#include "engine/render/image_codec.h"
#include "source_dir.h"

namespace {

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ShippedPictures, EverySvgDecodesAtItsSizeDrawsSomethingAndHasNoText) {
  Engine::Sdl::Media media;
  const std::regex size(R"re(<svg[^>]*\bwidth="(\d+)"[^>]*\bheight="(\d+)")re");
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TestSupport::SourceDir() / "assets/images")) {
    if (entry.path().extension() != ".svg") continue;
    std::string name = entry.path().lexically_relative(TestSupport::SourceDir() / "assets/images").string();
    std::string svg = Slurp(entry.path());
    EXPECT_EQ(svg.find("<text"), std::string::npos) << name;
    std::smatch declared;
    ASSERT_TRUE(std::regex_search(svg, declared, size)) << name;
    std::string error;
    auto pixels = Engine::ImageCodec::DecodeBytes(svg, &error);
    ASSERT_TRUE(pixels) << name << ": " << error;
    EXPECT_EQ(pixels->width, std::stoi(declared[1])) << name;
    EXPECT_EQ(pixels->height, std::stoi(declared[2])) << name;
    bool drawn = false;
    for (int y = 0; y < pixels->height && !drawn; y += 2)
      for (int x = 0; x < pixels->width && !drawn; x += 2) drawn = (pixels->At(x, y) >> 24) != 0;
    EXPECT_TRUE(drawn) << name << " is empty";
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
