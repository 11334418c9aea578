/*
 * Opens, closes or toggles a UI root when the button on the same object is clicked. The root is
 * looked up by its id at each click and not kept, so it may be registered after Start has run.
 */
#include "game/controls/open_close_ui_button.h"

#include "engine/log.h"
#include "engine/ui/button.h"
#include "ui/ui_directory.h"

namespace Vantor {

void OpenCloseUIButton::Start() {
  if (targetUIId.empty()) Engine::Log::Error("Target UI Name is not specified!", GetObject());
  if (auto* button = GetComponent<Engine::Button>()) click_ = button->onClick.Scoped([this] { OnClick(); });
}

void OpenCloseUIButton::OnClick() {
  Tessary::UIDirectory* directory = Tessary::UIDirectory::Instance();
  // An unknown id and a missing directory both give null here and end in the warning.
  Tessary::UIRoot* target = directory && directory->Exists(targetUIId) ? directory->Get(targetUIId) : nullptr;
  if (!target) {
    Engine::Log::Warning("No UI is registered as \"" + targetUIId + "\"", GetObject());
    return;
  }
  switch (mode) {
    case Mode::Open: target->Open(); break;
    case Mode::Close: target->Close(); break;
    case Mode::Toggle: target->IsOpen() ? target->Close() : target->Open(); break;
  }
}

}  // namespace Vantor
