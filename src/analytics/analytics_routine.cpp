/*
 * Ties the manager's periodic upload to a scene object that outlives scene loads.
 */
#include "analytics/analytics_routine.h"

#include "analytics/analytics_manager.h"
#include "engine/log.h"

namespace Tessary {

AnalyticsRoutine* AnalyticsRoutine::Create(AnalyticsManager* manager) {
  Engine::Object* object = Engine::Object::Create(OBJECT_NAME);
  return object->AddComponent<AnalyticsRoutine>(manager);
}

void AnalyticsRoutine::Awake() {
  GetObject()->SetName(OBJECT_NAME);
  if (!GetObject()->Parent()) Engine::Object::DontDestroyOnLoad(GetObject());
}

void AnalyticsRoutine::Start() {
  // The manager is read once here, so a SetManager call after this neither starts the upload nor
  // redirects it.
  if (!manager_) {
    Engine::Log::Warning("AnalyticsRoutine has no analytics manager; periodic uploads are off", this);
    return;
  }
  StartRoutine(manager_->SendEventsPeriodically());
}

}  // namespace Tessary
