// An analytics manager that records what it is asked to do.
#pragma once

#include <string>
#include <vector>

#include "analytics/analytics_manager.h"

namespace ServicesTest {

// Stands in for the analytics manager by keeping pushed events in a list and counting uploads and
// session changes, so a test can read them back from its public fields.
class FakeAnalytics : public Tessary::IAnalyticsManager {
 public:
  struct Pushed {
    std::string name, category;
    bool ordered;
    std::vector<Tessary::EventAttribute> attributes;
  };
  std::vector<Pushed> events;
  int sends = 0;
  int regenerations = 0;
  Engine::Guid session = Engine::Guid::NewGuid();

  Engine::Guid SessionId() const override { return session; }
  void PushEvent(const std::string& name, const std::string& category, bool isOrdered,
                 const std::vector<Tessary::EventAttribute>& attributes) override {
    events.push_back({name, category, isOrdered, attributes});
  }
  void PushEvent(const std::string& name, const std::string& category, bool isOrdered, const Engine::Guid& playthroughId,
                 const std::vector<Tessary::EventAttribute>& attributes) override {
    // Works on a copy, since the caller's list is const, and puts the playthrough id last among
    // the recorded attributes.
    auto all = attributes;
    all.push_back(Tessary::EventAttribute::Create("playthroughId", playthroughId.ToString()));
    events.push_back({name, category, isOrdered, all});
  }
  Engine::Task<Tessary::SendEventsResult> SendEvents() override {
    ++sends;
    // The task is already complete when returned and reports a failure with status 0. The recorded
    // events stay in the list.
    return Engine::Task<Tessary::SendEventsResult>::FromResult({false, 0, "offline"});
  }
  void RegenerateSession() override {
    ++regenerations;
    session = Engine::Guid::NewGuid();
  }
};

}  // namespace ServicesTest
