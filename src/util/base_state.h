// BaseState<TId>: a state of an FSM. Enter and Exit run as the machine moves in and out of the state;
// Update runs each time the machine updates and may name the state to go to next.
#pragma once

#include <optional>

namespace Brindle {

template <typename TId>
class BaseState {
 public:
  virtual ~BaseState() = default;
  virtual void Enter() = 0;
  virtual std::optional<TId> Update() { return std::nullopt; }  // the next state, or none to stay
  virtual void Exit() = 0;
};

}  // namespace Brindle
