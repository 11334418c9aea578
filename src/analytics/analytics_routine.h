// The scene object that keeps the periodic analytics upload running for the whole run.
#pragma once

#include "engine/object.h"

namespace Tessary {

class AnalyticsManager;

// Names its object "AnalyticsRoutine", keeps it across scene loads and, once started, runs the
// manager's periodic upload for as long as the object lives.
class AnalyticsRoutine : public Engine::Component {
 public:
  static constexpr const char* OBJECT_NAME = "AnalyticsRoutine";

  explicit AnalyticsRoutine(AnalyticsManager* manager = nullptr) : manager_(manager) {}
  // A new root object carrying the component for that manager.
  static AnalyticsRoutine* Create(AnalyticsManager* manager);

  void SetManager(AnalyticsManager* manager) { manager_ = manager; }  // before the component starts

 protected:
  void Awake() override;
  void Start() override;

 private:
  AnalyticsManager* manager_;
};

}  // namespace Tessary
