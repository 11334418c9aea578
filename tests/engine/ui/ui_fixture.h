// A test fixture for UI tests: an engine on the virtual clock, a 1920x1080 window, and a font with
// exact metrics (every character half its size wide) so layout can be checked to the pixel.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/canvas.h"
#include "engine/render/display.h"
#include "engine/render/font.h"
#include "engine/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Engine::Testing {

// Every glyph advances half the pixel size; visible glyphs are solid boxes.
class FixedFont final : public Font {
 public:
  explicit FixedFont(int px) : Font(px, px * 0.8f, px * 0.2f, static_cast<float>(px)) {}

 protected:
  Glyph RenderGlyph(char32_t cp) override;
};

class UiTest : public testing::Test {
 protected:
  UiTest();
  ~UiTest() override;

  EventSystem& Events() { return EventSystem::Current(); }
  // A full-screen root with a Canvas.
  Object* Screen(const char* name = "Screen");
  // An object with an Image at a rectangle of its parent (top-left pivot).
  Image* Box(Object* parent, const char* name, Rect rect, Color color = {1, 1, 1, 1});
  // A plain component-less object at a rectangle of its parent.
  Object* Place(Object* parent, const char* name, Rect rect);

  std::filesystem::path assets_, savedAssets_;
  Runtime runtime;
};

}  // namespace Engine::Testing
