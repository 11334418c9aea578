// FSM<TId, TState>: a finite-state machine over states derived from BaseState<TId>, keyed by an
// enumeration. Goto exits the active state and enters the next; Update lets the active state name the
// next one. The machine owns its states.
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/event.h"
#include "util/base_state.h"

namespace Brindle {

// How an id reads in error texts: its to_string (found by argument-dependent lookup) when it has one,
// else its integer value.
template <typename TId>
std::string StateIdText(TId id) {
  if constexpr (requires { { to_string(id) } -> std::convertible_to<std::string>; })
    return to_string(id);
  else
    return std::to_string(static_cast<int64_t>(id));
}

template <typename TId, typename TState = BaseState<TId>>
  requires std::is_enum_v<TId> && std::is_base_of_v<BaseState<TId>, TState>
class FSM {
 public:
  Engine::Event<TState*> OnStateEnter;  // after a state's Enter()
  Engine::Event<TState*> OnStateExit;   // after a state's Exit()

  // Stores state under id and returns it; throws std::invalid_argument for a missing state or a taken id.
  TState& Add(TId id, std::unique_ptr<TState> state) {
    if (!state) throw std::invalid_argument("State with id '" + StateIdText(id) + "' is missing!");
    auto key = Key(id);
    if (states.count(key)) throw std::invalid_argument("State with id '" + StateIdText(id) + "' already exists!");
    TState& stored = *state;
    states.emplace(key, std::move(state));
    return stored;
  }

  // Exits the active state (if any) and enters the state of id; with no id, leaves no state active.
  // Going to the active state exits and re-enters it. An id without a state throws std::runtime_error
  // before anything changes.
  void Goto(std::optional<TId> id) {
    if (id && !states.count(Key(*id)))
      throw std::runtime_error("State with id '" + StateIdText(*id) + "' does not exist!");
    if (TState* current = ActiveState()) {
      current->Exit();
      OnStateExit.Raise(current);
    }
    activeStateId = id;
    if (TState* next = ActiveState()) {
      next->Enter();
      OnStateEnter.Raise(next);
    }
  }
  void Goto(TId id) { Goto(std::optional<TId>(id)); }  // to the state of id
  void Goto() { Goto(std::optional<TId>()); }          // to no state

  // Updates the active state and goes where it says.
  void Update() {
    if (TState* current = ActiveState())
      if (std::optional<TId> next = current->Update()) Goto(next);
  }

  TState* ActiveState() const {  // null when none is active
    if (!activeStateId) return nullptr;
    auto it = states.find(Key(*activeStateId));
    return it == states.end() ? nullptr : it->second.get();
  }
  std::optional<TId> ActiveStateId() const { return activeStateId; }  // none when no state is active
  std::vector<TState*> States() const {  // in id order
    std::vector<TState*> out;
    for (auto& [key, state] : states) out.push_back(state.get());
    return out;
  }

 private:
  static int64_t Key(TId id) { return static_cast<int64_t>(id); }
  std::map<int64_t, std::unique_ptr<TState>> states;
  std::optional<TId> activeStateId;
};

}  // namespace Brindle
