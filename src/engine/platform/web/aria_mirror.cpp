#include "engine/platform/web/aria_mirror.h"

#include <cstdlib>

#include "engine/render/display.h"
#include "engine/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/self_voicing.h"
#include "engine/ui/text.h"

// The page side lives in aria_mirror.js (linked with --js-library).
extern "C" {
void vantor_aria_attach(const char* layerSelector, const char* canvasSelector);
void vantor_aria_detach();
void vantor_aria_apply(const char* update);
void vantor_aria_announce(const char* text);
void vantor_aria_language(const char* code);
// The next page action: its kind (0: none left), the element's key and a text (malloc'ed, freed by
// the caller) and a number.
int vantor_aria_next_action(char** key, char** text, int* number);
}

namespace Engine::Web {

namespace {

constexpr int kActivate = 1, kFocus = 2, kText = 3, kKey = 4;

Key KeyNamed(const std::string& name) {
  if (name == "Tab") return Key::Tab;
  if (name == "Enter") return Key::Enter;
  if (name == "Escape") return Key::Escape;
  if (name == "ArrowUp") return Key::Up;
  if (name == "ArrowDown") return Key::Down;
  return Key::Other;
}

}  // namespace

AriaMirror::AriaMirror(Runtime& runtime, MirrorOptions options) : runtime_(runtime), options_(std::move(options)) {
  vantor_aria_attach(options_.layerSelector.c_str(), options_.canvasSelector.c_str());
  inputHook_ = runtime_.AddInputHook([this] { TakePageActions(); });
  frameHook_ = runtime_.AddEndOfFrameHook([this] { Refresh(); });
  EventSystem::Current().OnFocusChanged.Subscribe([this](Selectable*) { list_.MarkChanged(); }, this);
  Display::OnResized().Subscribe([this](Vec2, Vec2) { list_.MarkChanged(); }, this);
  SelfVoicing::OnLine().Subscribe([](const std::string& line) { vantor_aria_announce(line.c_str()); }, this);
  SelfVoicing::OnLinesWithdrawn().Subscribe([] { vantor_aria_announce(""); }, this);  // empties the live region
}

AriaMirror::~AriaMirror() {
  SelfVoicing::OnLine().UnsubscribeOwner(this);
  SelfVoicing::OnLinesWithdrawn().UnsubscribeOwner(this);
  Display::OnResized().UnsubscribeOwner(this);
  EventSystem::Current().OnFocusChanged.UnsubscribeOwner(this);
  if (inputHook_) runtime_.RemoveHook(inputHook_);
  if (frameHook_) runtime_.RemoveHook(frameHook_);
  vantor_aria_detach();
}

void AriaMirror::Activate(const MirrorEntry& entry) {
  EventSystem& events = EventSystem::Current();
  Object* object = entry.object.Get();
  if (!object) return;
  switch (entry.role) {
    case AccessibleRole::Link: {
      // A link is a run of a text: pressed where it is drawn.
      Vec2 centre{entry.x + entry.width * 0.5f, entry.y + entry.height * 0.5f};
      events.Click(Display::WindowToCanvas(centre));
      break;
    }
    case AccessibleRole::Button:
    case AccessibleRole::Toggle: events.Click(object); break;
    default:  // a text field or slider is used once it has focus
      if (auto* selectable = object->GetComponent<Selectable>()) events.SetFocus(selectable);
      break;
  }
}

void AriaMirror::TakePageActions() {
  EventSystem& events = EventSystem::Current();
  char* key = nullptr;
  char* text = nullptr;
  int number = 0;
  while (int kind = vantor_aria_next_action(&key, &text, &number)) {
    std::string keyText = key ? key : "", value = text ? text : "";
    std::free(key);
    std::free(text);
    key = text = nullptr;
    list_.MarkChanged();
    const MirrorEntry* entry = list_.Find(keyText);
    Object* object = entry ? entry->object.Get() : nullptr;
    if (!object) continue;  // the element was already gone from the screen
    auto* selectable = object->GetComponent<Selectable>();
    switch (kind) {
      case kActivate: Activate(*entry); break;
      case kFocus:
        if (entry->role == AccessibleRole::Link) events.FocusLink(object->GetComponent<Text>(), entry->link);
        else if (selectable && events.Focused() != selectable) events.SetFocus(selectable);
        break;
      case kText:
        if (auto* field = object->GetComponent<InputField>()) {
          if (events.Focused() != field) events.SetFocus(field);
          field->SetText(value);
          field->SetCaretPosition(static_cast<size_t>(std::max(number, 0)));
        }
        break;
      case kKey:
        if (selectable && events.Focused() != selectable) events.SetFocus(selectable);
        events.KeyDown(KeyNamed(value), KeyMods{number != 0, false, false});
        break;
      default: break;
    }
  }
}

void AriaMirror::Refresh() {
  if (options_.language) {
    std::string language = options_.language();
    if (!language.empty() && language != language_) {
      language_ = language;
      vantor_aria_language(language_.c_str());
      list_.MarkChanged();
    }
  }
  // The page never shows a control the screen no longer offers past the frame that changed it.
  std::string update = list_.EndFrame(Display::FrameChanged());
  if (!update.empty()) vantor_aria_apply(update.c_str());
}

}  // namespace Engine::Web
