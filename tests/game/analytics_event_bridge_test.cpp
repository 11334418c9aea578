// Gameplay events reach the analytics manager with their attributes as text.
#include <gtest/gtest.h>

#include "game/analytics_event_bridge.h"

namespace {

// Records what the bridge forwards, in order, and sends nothing anywhere.
class FakeAnalytics : public Tessary::IAnalyticsManager {
 public:
  Engine::Guid SessionId() const override { return {}; }
  // The overload without a play-through id fails the test when reached, so an event that lost its
  // id cannot pass unnoticed.
  void PushEvent(const std::string&, const std::string&, bool, const std::vector<Tessary::EventAttribute>&) override {
    ADD_FAILURE() << "gameplay events carry their play-through";
  }
  void PushEvent(const std::string& name, const std::string& category, bool isOrdered, const Engine::Guid& id,
                 const std::vector<Tessary::EventAttribute>& attributes) override {
    pushed.push_back({name, category, isOrdered, id, attributes});
  }
  // Already completed when returned, so a caller never waits on it.
  Engine::Task<Tessary::SendEventsResult> SendEvents() override {
    return Engine::Task<Tessary::SendEventsResult>::FromResult(Tessary::SendEventsResult{});
  }
  void RegenerateSession() override {}
  struct Pushed {
    std::string name, category;
    bool isOrdered;
    Engine::Guid id;
    std::vector<Tessary::EventAttribute> attributes;
  };
  std::vector<Pushed> pushed;
};

}  // namespace

TEST(AnalyticsEventBridge, ForwardsEventsWhileInstalled) {
  FakeAnalytics analytics;
  int statsPushed = 0;
  Engine::Guid id = Engine::Guid::NewGuid();
  {
    // The bridge forwards only while this object lives, hence the inner block: its end uninstalls
    // the bridge before the last push.
    Vantor::AnalyticsEventBridge bridge(analytics, [&](const auto& stats, const Engine::Guid& playthrough) {
      // A missing stat would store -1 and a callback that never ran would leave 0, so the 1
      // checked below proves both the call and the value.
      statsPushed = stats.GetInt("FoundAllMoments", -1);
      EXPECT_EQ(playthrough, id);
    });
    Vantor::GameplayEvents::Push("ahaMomentFound", "game", true, id, {{"ahaMoment", "jobs"}, {"ahaMomentNodeId", "4"}});
    Tessary::BaseSaveState::StatCollection stats;
    stats.SetInt("FoundAllMoments", 1);
    Vantor::GameplayEvents::PushUpdateStats(stats, id);
  }
  Vantor::GameplayEvents::Push("ignored", "game", true, id, {});  // uninstalled: dropped
  EXPECT_EQ(statsPushed, 1);
  // One entry means that the stats update went to the callback rather than to PushEvent, and that
  // the late event was dropped.
  ASSERT_EQ(analytics.pushed.size(), 1u);
  const auto& event = analytics.pushed[0];
  EXPECT_EQ(event.name, "ahaMomentFound");
  EXPECT_EQ(event.category, "game");
  EXPECT_TRUE(event.isOrdered);
  EXPECT_EQ(event.id, id);
  ASSERT_EQ(event.attributes.size(), 2u);
  EXPECT_EQ(event.attributes[1], Tessary::EventAttribute::Create("ahaMomentNodeId", std::string("4")));
}
