/*
 * Passes gameplay events on to the analytics manager, converting their attributes on the way, and
 * holds the place of GameplayEvents' sink while it lives. Statistics take a separate route through
 * a function supplied at construction.
 */
#include "game/analytics_event_bridge.h"

namespace Vantor {

AnalyticsEventBridge::AnalyticsEventBridge(Tessary::IAnalyticsManager& analytics, StatsPusher pushStats)
    : analytics_(analytics), pushStats_(std::move(pushStats)) {
  GameplayEvents::SetSink(this);
}

AnalyticsEventBridge::AnalyticsEventBridge(Tessary::AnalyticsManager& analytics)
    : AnalyticsEventBridge(analytics, [&analytics](const auto& stats, const Engine::Guid& id) {
        analytics.PushUpdateStatEvent(stats, id);
      }) {}

void AnalyticsEventBridge::PushUpdateStatEvent(const Tessary::BaseSaveState::StatCollection& stats,
                                               const Engine::Guid& playthroughId) {
  // With an empty function the statistics event is dropped silently.
  if (pushStats_) pushStats_(stats, playthroughId);
}

AnalyticsEventBridge::~AnalyticsEventBridge() {
  // If another sink has been installed since, it stays registered.
  if (GameplayEvents::Sink() == this) GameplayEvents::SetSink(nullptr);
}

void AnalyticsEventBridge::PushEvent(const std::string& name, const std::string& category, bool isOrdered,
                                     const Engine::Guid& playthroughId, const std::vector<EventAttribute>& attributes) {
  std::vector<Tessary::EventAttribute> converted;
  converted.reserve(attributes.size());
  for (const EventAttribute& attribute : attributes)
    converted.push_back(Tessary::EventAttribute::Create(attribute.name, attribute.value));  // all text
  analytics_.PushEvent(name, category, isOrdered, playthroughId, converted);
}

}  // namespace Vantor
