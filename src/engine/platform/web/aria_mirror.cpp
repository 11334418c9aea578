#include "engine/platform/web/aria_mirror.h"

#include <cstdlib>

#include "engine/platform/web/aria_diff.h"
#include "engine/render/display.h"
#include "engine/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/self_voicing.h"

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
constexpr long kRebuildFrames = 30;  // the list is rebuilt at least this often, for changes nothing drew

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
  EventSystem::Current().OnFocusChanged.Subscribe([this](Selectable*) { dirty_ = true; }, this);
  Display::OnResized().Subscribe([this](Vec2, Vec2) { dirty_ = true; }, this);
  SelfVoicing::OnLine().Subscribe([](const std::string& line) { vantor_aria_announce(line.c_str()); }, this);
}

AriaMirror::~AriaMirror() {
  SelfVoicing::OnLine().UnsubscribeOwner(this);
  Display::OnResized().UnsubscribeOwner(this);
  EventSystem::Current().OnFocusChanged.UnsubscribeOwner(this);
  if (inputHook_) runtime_.RemoveHook(inputHook_);
  if (frameHook_) runtime_.RemoveHook(frameHook_);
  vantor_aria_detach();
}

const MirrorEntry* AriaMirror::Find(const std::string& key) const {
  for (const auto& entry : entries_)
    if (entry.key == key) return &entry;
  return nullptr;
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
    dirty_ = true;
    const MirrorEntry* entry = Find(keyText);
    Object* object = entry ? entry->object.Get() : nullptr;
    if (!object) continue;  // the element was already gone from the screen
    auto* selectable = object->GetComponent<Selectable>();
    switch (kind) {
      case kActivate: Activate(*entry); break;
      case kFocus:
        if (selectable && events.Focused() != selectable) events.SetFocus(selectable);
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
  ++frame_;
  if (options_.language) {
    std::string language = options_.language();
    if (!language.empty() && language != language_) {
      language_ = language;
      vantor_aria_language(language_.c_str());
      dirty_ = true;
    }
  }
  // The tree is listed again in the frame that changed it: page actions, focus, or anything the
  // screen drew; now and then in any case, for changes nothing drew. The page never shows a control
  // the screen no longer offers for longer than that frame.
  if (!dirty_ && !Display::FrameChanged() && frame_ - lastBuilt_ < kRebuildFrames) return;
  dirty_ = false;
  lastBuilt_ = frame_;
  std::vector<MirrorEntry> next = MirrorEntries(Accessibility::Tree(), keys_);
  std::string update = MirrorUpdate(entries_, next);
  if (!update.empty()) vantor_aria_apply(update.c_str());
  entries_ = std::move(next);
  if (frame_ % 600 == 0) keys_.Forget();
}

}  // namespace Engine::Web
