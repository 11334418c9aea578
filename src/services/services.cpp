#include "services/services.h"

#include "analytics/analytics_routine.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "services/application_focus.h"

namespace Tessary {

Engine::Routine Services::HandleApplicationFocus(bool hasFocus) {
  if (!SaveManager || !SessionManager || !AnalyticsManager) co_return;
  Engine::DateTime now = Engine::DateTime::UtcNow();
  if (hasFocus) {
    SaveManager->ResetPlaytimeStopwatch();  // time away is not play time
    int64_t awaySeconds = (now.UnixMilliseconds() - suspendTime.UnixMilliseconds()) / 1000;
    if (awaySeconds > SessionIdleTimeoutSeconds) AnalyticsManager->RegenerateSession();
  } else {
    SaveManager->RecordPlaytimeStopwatch();  // the time played until now counts, saved or not
    suspendTime = now;
    auto upload = AnalyticsManager->SendEvents();  // not awaited: the game goes on meanwhile
    (void)upload;
  }
}

void Services::Clear() {
  // The upload routine points at the analytics manager: it goes first.
  if (Engine::Runtime* runtime = Engine::Runtime::Current())
    for (const char* name : {AnalyticsRoutine::OBJECT_NAME, ApplicationFocus::OBJECT_NAME})
      if (Engine::Object* object = runtime->Scenes().Persistent().Find(name)) Engine::Object::Destroy(object);
  SaveManager.reset();
  SessionManager.reset();
  AnalyticsManager.reset();
  PollManager.reset();
  SessionIdleTimeoutSeconds = 300;
  suspendTime = Engine::DateTime();
}

}  // namespace Tessary
