#include "debug/minimal_debug_console.h"

#include <cstdio>

#include "debug/debug_console.h"
#include "engine/application.h"
#include "engine/render/canvas.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"

namespace Brindle::Debugging {

std::string MinimalDebugConsole::ReadOut(const FramerateCounter::Entry& entry, double megabytes) {
  char text[64];
  std::snprintf(text, sizeof text, "FPS %02d (%02d%%)\nMEM %.1f MB", entry.FramesPerSecond,
                static_cast<int>(entry.PercentOfDesired * 100 + 0.5f), megabytes);
  return text;
}

Engine::Color MinimalDebugConsole::ReadOutColor(const FramerateCounter::Entry& entry) {
  if (entry.PercentOfDesired < 0.25f) return Engine::Color::Hex(0xE5484D);
  if (entry.PercentOfDesired < 0.8f) return Engine::Color::Hex(0xF2C94C);
  return Engine::Color::Hex(0xFFFFFF);
}

void MinimalDebugConsole::Awake() {
  if (!DebugConsole::IsDevelopmentBuild()) {
    Engine::Object::Destroy(GetObject());
    return;
  }
  counter_.onNewEntry = [this](const FramerateCounter::Entry& entry) {
    if (!visible_) return;
    if (auto* text = m_Text.Get()) {
      text->SetText(ReadOut(entry, DebugConsole::MemoryMegabytes()));
      text->color = ReadOutColor(entry);
    }
  };
  escape_ = Engine::EventSystem::Current().OnKeyDown.Scoped([this](Engine::Key key, Engine::KeyMods) {
    if (key == Engine::Key::Escape) ToggleVisible();
  });
}

void MinimalDebugConsole::OnDestroy() { escape_.Reset(); }

void MinimalDebugConsole::Update() { counter_.Tick(Engine::Time::unscaledTime, Engine::Application::TargetFrameRate()); }

void MinimalDebugConsole::SetVisible(bool visible) {
  visible_ = visible;
  if (auto* look = m_Look.Get()) look->alpha = visible ? 1 : 0;
}

MinimalDebugConsole* BuildMinimalDebugConsole(Engine::Object* parent) {
  if (!DebugConsole::IsDevelopmentBuild()) return nullptr;
  using namespace Engine;
  Object* root = Object::Create("MinimalDebugConsole", parent);
  if (!parent) {
    root->AddComponent<Canvas>()->sortOrder = 1000;  // above every scene
    Object::DontDestroyOnLoad(root);
  }
  root->Transform().Stretch();
  // The box stays a click target while hidden, so a click there shows it again.
  Object* box = Object::Create("Box", root);
  box->Transform().Place({0.5f, 0}, {256, 56}, {0, 8});
  auto* hit = box->AddComponent<Image>();
  hit->color = {0, 0, 0, 0};
  hit->raycastTarget = true;
  auto* click = box->AddComponent<Button>();
  click->targetGraphic = hit;
  Object* look = Object::Create("Look", box);
  look->Transform().Stretch();
  auto* group = look->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  Image* background = Widgets::Panel(look, "Background", Color{0, 0, 0, 0.5f});
  background->raycastTarget = false;
  Text* text = Widgets::Label(look, "Text", "FPS --\nMEM --", 18, Color::Hex(0xFFFFFF), TextAlign::Left, VerticalAlign::Middle);
  text->family = "DejaVu Sans Mono";
  text->wrap = false;
  text->GetObject()->Transform().Stretch(8, 8, 8, 8);
  auto* overlay = root->AddComponent<MinimalDebugConsole>();
  overlay->m_Look = group;
  overlay->m_Text = text;
  Weak<MinimalDebugConsole> weak(overlay);
  click->onClick.Subscribe([weak] {
    if (auto* o = weak.Get()) o->ToggleVisible();
  });
  return overlay;
}

}  // namespace Brindle::Debugging
