#include "services/application_focus.h"

#include "engine/application.h"
#include "engine/runtime.h"
#include "services/services.h"

namespace Tessary {

ApplicationFocus* ApplicationFocus::Create() {
  if (Engine::Runtime* runtime = Engine::Runtime::Current())
    if (Engine::Object* existing = runtime->Scenes().Persistent().Find(OBJECT_NAME))
      if (auto* handler = existing->GetComponent<ApplicationFocus>()) return handler;
  return Engine::Object::Create(OBJECT_NAME)->AddComponent<ApplicationFocus>();
}

void ApplicationFocus::Awake() {
  GetObject()->SetName(OBJECT_NAME);
  if (!GetObject()->Parent()) Engine::Object::DontDestroyOnLoad(GetObject());
}

void ApplicationFocus::OnEnable() {
  Engine::Application::OnFocusChanged().Subscribe(
      [this](bool hasFocus) { StartRoutine(Services::HandleApplicationFocus(hasFocus)); }, this);
}

void ApplicationFocus::OnDisable() { Engine::Application::OnFocusChanged().UnsubscribeOwner(this); }

}  // namespace Tessary
