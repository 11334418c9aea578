// Where gameplay reports its events: the analytics manager implements IGameplayEvents and registers
// itself here; until then events are dropped.
#pragma once

#include <string>
#include <vector>

#include "engine/guid.h"
#include "saving/base_save_state.h"

namespace Vantor {

// One typed attribute of an event; every attribute the progress model sends is text ("VARCHAR").
struct EventAttribute {
  std::string name;
  std::string value;
  std::string type = "VARCHAR";
  friend bool operator==(const EventAttribute&, const EventAttribute&) = default;
};

class IGameplayEvents {
 public:
  virtual ~IGameplayEvents() = default;
  // Records an event of a category, ordered or not, for a play-through.
  virtual void PushEvent(const std::string& name, const std::string& category, bool isOrdered,
                         const Engine::Guid& playthroughId, const std::vector<EventAttribute>& attributes) = 0;
  // Reports the whole statistics collection of a play-through (after an achievement is set).
  virtual void PushUpdateStatEvent(const Tessary::BaseSaveState::StatCollection& stats,
                                   const Engine::Guid& playthroughId) = 0;
};

namespace GameplayEvents {
IGameplayEvents* Sink();             // the registered sink, or null
void SetSink(IGameplayEvents* sink);  // null unregisters
// Pushes to the registered sink, if any.
void Push(const std::string& name, const std::string& category, bool isOrdered, const Engine::Guid& playthroughId,
          const std::vector<EventAttribute>& attributes);
void PushUpdateStats(const Tessary::BaseSaveState::StatCollection& stats, const Engine::Guid& playthroughId);
}  // namespace GameplayEvents

}  // namespace Vantor
