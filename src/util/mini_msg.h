// A message declaration of the message bus: a name and the type of the message's single argument.
//
// MiniMsg is a handle: copies refer to the same message, and messages are told apart by identity, never
// by name (two messages created with the same name are different messages).
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "util/type_name.h"

namespace Brindle {

class MiniMsg {
 public:
  static constexpr uint32_t DefaultMaxListeners = std::numeric_limits<uint32_t>::max();

  // A new message; the last three settings are fixed for the life of the message.
  explicit MiniMsg(std::string name, bool isListenerRequired = false, uint32_t maxListeners = DefaultMaxListeners,
                   bool isSingleUse = false);
  // A new message with the default settings, e.g. MiniMsg::Create("OnOpened").SetArgument<UIBase*>().
  static MiniMsg Create(std::string name) { return MiniMsg(std::move(name)); }

  // Sets the argument type and returns this message (the same identity).
  MiniMsg& SetArgument(TypeDescriptor type);
  template <typename T>
  MiniMsg& SetArgument() {
    return SetArgument(TypeDescriptor::Of<T>());
  }

  const std::string& Name() const { return state_->name; }                      // used in every error text
  const std::optional<TypeDescriptor>& ArgumentType() const { return state_->argumentType; }  // exact type
  bool IsListenerRequired() const { return state_->isListenerRequired; }  // broadcasting with no handler fails
  uint32_t MaxListeners() const { return state_->maxListeners; }         // registrations allowed
  bool IsSingleUse() const { return state_->isSingleUse; }               // handlers dropped after each broadcast

  const void* Identity() const { return state_.get(); }  // equal for copies of the same message
  friend bool operator==(const MiniMsg& a, const MiniMsg& b) { return a.state_ == b.state_; }

 private:
  struct State {
    std::string name;
    std::optional<TypeDescriptor> argumentType;
    bool isListenerRequired;
    uint32_t maxListeners;
    bool isSingleUse;
  };
  std::shared_ptr<State> state_;
};

}  // namespace Brindle
