/*
 * Puts UI tests on fixed ground: a scratch asset folder with placeholder font files, a loader that
 * turns them into FixedFont, and a 1920x1080 window. The constructor swaps these into process-wide
 * settings and the destructor puts back the data path and clears the loader. Screen makes the
 * canvas root that Place and Box then fill.
 */
#include "ui_fixture.h"

#include <fstream>

#include <unistd.h>

#include "engine/files.h"

namespace Engine::Testing {

Glyph FixedFont::RenderGlyph(char32_t cp) {
  Glyph g;
  // At 20 px a glyph advances 10 and is 9 wide, so neighbours stay one pixel apart.
  g.advance = PixelSize() * 0.5f;
  if (cp == ' ' || cp == '\n') return g;
  g.width = std::max(1, PixelSize() / 2 - 1);
  g.height = static_cast<int>(PixelSize() * 0.7f);
  g.top = g.height;
  g.coverage.assign(static_cast<size_t>(g.width) * g.height, 255);
  return g;
}

UiTest::UiTest() {
  // The process id and test name keep tests running side by side out of each other's folder.
  assets_ = std::filesystem::temp_directory_path() /
            ("vantor_ui_" + std::to_string(getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(assets_ / "fonts");
  for (FontStyle style : {FontStyle{false, false}, FontStyle{true, false}, FontStyle{false, true}, FontStyle{true, true}})
    std::ofstream(assets_ / "fonts" / Fonts::FileName(Fonts::kDefaultFamily, style)) << "fixed";
  savedAssets_ = Files::ReadOnlyDataPath();
  Files::SetReadOnlyDataPath(assets_);
  // The loader ignores the file's bytes, so the placeholder text is enough.
  Fonts::SetLoader([](const std::shared_ptr<const std::string>&, int px, std::string*) {
    return std::unique_ptr<Font>(new FixedFont(px));
  });
  Display::SetWindowSize(1920, 1080);
}

UiTest::~UiTest() {
  Fonts::SetLoader({});
  Files::SetReadOnlyDataPath(savedAssets_);
  std::filesystem::remove_all(assets_);
}

Object* UiTest::Screen(const char* name) {
  Object* root = runtime.Scenes().ActiveScene()->CreateRoot(name);
  root->AddComponent<Canvas>();
  return root;
}

Object* UiTest::Place(Object* parent, const char* name, Rect rect) {
  Object* o = Object::Create(name, parent);
  o->Transform().Place({0, 0}, rect.Size(), rect.Position());
  o->Transform().pivot = {0, 0};
  return o;
}

Image* UiTest::Box(Object* parent, const char* name, Rect rect, Color color) {
  auto* image = Place(parent, name, rect)->AddComponent<Image>();
  image->color = color;
  return image;
}

}  // namespace Engine::Testing
