/*
 * Builds a hidden full-screen object with a centred card, then hangs buttons on that card.
 * Screen() has to run before ActionButton(), which finds the card by its child name "Panel".
 * Labels are created empty and take their wording from a string key held by a LocalizedText
 * component on the same object.
 */
#include "game/scenes/placeholder_panel.h"

#include "engine/ui/theme.h"
#include "engine/ui/widgets.h"
#include "game/contracts/autoplay_hint.h"
#include "text_audio/localized_text.h"

namespace Vantor::Placeholders {

namespace {
namespace T = Engine::Theme;

Engine::Text* Say(Engine::Object* parent, const std::string& name, const std::string& key, float size, bool bold) {
  Engine::Text* text = Engine::Widgets::Label(parent, name, "", size, T::kText, Engine::TextAlign::Center,
                                              Engine::VerticalAlign::Middle);
  text->bold = bold;
  text->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
  return text;
}
}  // namespace

Engine::Object* Screen(Engine::Object* parent, const std::string& name, const std::string& headingKey,
                       const std::string& bodyKey, bool portrait) {
  Engine::Object* screen = Engine::Object::Create(name, parent);
  screen->Transform().Stretch();
  Engine::Image* panel = Engine::Widgets::Card(screen, "Panel");
  Engine::Vec2 size = portrait ? Engine::Vec2{920, 1100} : Engine::Vec2{1280, 720};
  panel->GetObject()->Transform().Place({0.5f, 0.5f}, size);
  Engine::Text* heading = Say(panel->GetObject(), "Heading", headingKey, T::kTitleSize, true);
  heading->GetObject()->Transform().TopBand(64, 140, 64, 64);
  // An empty key leaves the panel without a "Body" child, rather than with a blank one.
  if (!bodyKey.empty()) {
    Engine::Text* body = Say(panel->GetObject(), "Body", bodyKey, T::kBodySize + 2, false);
    body->GetObject()->Transform().Stretch(96, 240, 96, 200);
  }
  // A caller that wants the screen visible at once has to activate it, as BuildInterviewScreen()
  // does.
  screen->SetActive(false);
  return screen;
}

Engine::Button* ActionButton(Engine::Object* screen, const std::string& name, const std::string& labelKey,
                             const std::string& stage, const std::string& action, int slot) {
  Engine::Object* panel = screen->Find("Panel");
  Engine::Button* button = Engine::Widgets::MakeButton(panel ? panel : screen, name, "",
                                                       slot == 0 ? Engine::Widgets::ButtonStyle::Primary
                                                                 : Engine::Widgets::ButtonStyle::Secondary);
  // Each slot shifts the button left by 392, its width of 360 plus a gap of 32: slot 0 has x =
  // -64, slot 1 has x = -456. The pivot matches the {1, 1} anchor, so the offset runs from corner
  // to corner.
  button->GetObject()->Transform().Place({1, 1}, {360, 96}, {-64.0f - slot * 392.0f, -64});
  button->GetObject()->Transform().pivot = {1, 1};
  if (Engine::Text* label = Engine::Widgets::LabelOf(button->GetObject())) {
    label->fontSize = T::kBodySize + 2;
    label->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(labelKey));
  }
  // The hint goes on the button's own object, where OpenPresidentSelection() looks for it.
  button->GetObject()->AddComponent<AutoplayHint>(stage, action);
  return button;
}

}  // namespace Vantor::Placeholders
