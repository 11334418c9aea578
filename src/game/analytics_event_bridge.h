// Hands the gameplay events of the progress model and the interview rules to the analytics
// manager: install one at start-up, after the analytics manager exists.
#pragma once

#include <functional>

#include "analytics/analytics_manager.h"
#include "content/gameplay_events.h"

namespace Vantor {

class AnalyticsEventBridge : public IGameplayEvents {
 public:
  // How the statistics event is sent (the analytics manager's update-stat event).
  using StatsPusher = std::function<void(const Tessary::BaseSaveState::StatCollection&, const Engine::Guid&)>;
  // Registers itself as the gameplay events' sink until destroyed.
  AnalyticsEventBridge(Tessary::IAnalyticsManager& analytics, StatsPusher pushStats);
  explicit AnalyticsEventBridge(Tessary::AnalyticsManager& analytics);
  ~AnalyticsEventBridge() override;
  AnalyticsEventBridge(const AnalyticsEventBridge&) = delete;
  AnalyticsEventBridge& operator=(const AnalyticsEventBridge&) = delete;

  void PushEvent(const std::string& name, const std::string& category, bool isOrdered,
                 const Engine::Guid& playthroughId, const std::vector<EventAttribute>& attributes) override;
  void PushUpdateStatEvent(const Tessary::BaseSaveState::StatCollection& stats,
                           const Engine::Guid& playthroughId) override;

 private:
  Tessary::IAnalyticsManager& analytics_;
  StatsPusher pushStats_;
};

}  // namespace Vantor
