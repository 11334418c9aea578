// MiniMsngr: a small typed publish/subscribe bus. Handlers register for a message (MiniMsg) with a signed
// 32-bit priority; a broadcast calls every handler of that message, lowest priority value first, with one
// argument of the message's declared type. Handlers may register, deregister and broadcast from inside a
// broadcast: changes to a message's handler list take effect when its outermost broadcast ends.
//
// Misuse raises one of the nested exceptions below; every check runs before anything changes.
// A message's argument type is meant to be set once; handlers registered under an earlier type are
// dropped when the first handler of the new type registers. Main thread only.
//
//   static MiniMsg OnOpened = MiniMsg::Create("OnOpened").SetArgument<UIBase*>();
//   bus.Register<UIBase*>(OnOpened, {this, &UIBase::HandleRootOpened, "HandleRootOpened"}, INT32_MIN);
//   bus.Broadcast<UIBase*>(OnOpened, screen);  // name T: a Screen* argument would not match UIBase*
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "util/mini_msg.h"
#include "util/msg_handler.h"
#include "util/prioritized_action.h"
#include "util/type_name.h"

namespace Brindle {

class MiniMsngr {
 public:
  // A handler's argument type does not match the message's (or the message has none).
  template <typename T>
  class InvalidHandlerException : public std::runtime_error {
   public:
    InvalidHandlerException(const MiniMsg& msg, const MsgHandler<T>& handler)
        : std::runtime_error(Text(msg, handler.Name(), TypeName<T>())) {}
  };
  // A broadcast's argument type does not match the message's (or the message has none).
  class InvalidBroadcastException : public std::runtime_error {
   public:
    explicit InvalidBroadcastException(const MiniMsg& msg);
  };
  // The message already has its maximum number of handlers.
  class ExceededListenerLimitException : public std::runtime_error {
   public:
    explicit ExceededListenerLimitException(const MiniMsg& msg);
  };
  // The message requires a handler and has none.
  class NoListenerException : public std::runtime_error {
   public:
    explicit NoListenerException(const MiniMsg& msg);
  };

  MiniMsngr() = default;  // an empty bus
  MiniMsngr(const MiniMsngr&) = delete;
  MiniMsngr& operator=(const MiniMsngr&) = delete;

  // Adds handler to msg's handlers. The same handler (equal identity) registered again keeps its first priority.
  template <typename T>
  void Register(const MiniMsg& msg, const MsgHandler<T>& handler, int32_t priority = 0) {
    if (!IsValid<T>(msg)) throw InvalidHandlerException<T>(msg, handler);
    if (IsExceeded(msg, GetListenerCount(msg))) throw ExceededListenerLimitException(msg);
    auto& slot = m_registry[msg.Identity()];
    if (!slot.list || !dynamic_cast<PrioritizedAction<T>*>(slot.list.get()))  // new, or made for an older argument type
      slot = Slot{msg, std::make_shared<PrioritizedAction<T>>()};
    static_cast<PrioritizedAction<T>&>(*slot.list).Register(handler, priority);
  }

  // Removes handler from msg's handlers; nothing happens if it is not registered.
  template <typename T>
  void Deregister(const MiniMsg& msg, const MsgHandler<T>& handler) {
    if (!IsValid<T>(msg)) throw InvalidHandlerException<T>(msg, handler);
    if (auto list = TypedList<T>(msg)) list->Deregister(handler);
  }

  // Calls msg's handlers, lowest priority first, with argument. T is the argument's static type unless
  // named. A handler's exception ends the broadcast and reaches the caller.
  template <typename T>
  void Broadcast(const MiniMsg& msg, const T& argument) {
    if (!IsValid<T>(msg)) throw InvalidBroadcastException(msg);
    if (!IsRequiredSatisfied(msg, GetListenerCount(msg))) throw NoListenerException(msg);
    auto list = TypedList<T>(msg);  // held: a handler may clear or destroy this bus
    if (!list) return;
    bool singleUse = msg.IsSingleUse();
    list->Invoke(argument);
    if (singleUse) list->Clear();
  }

  void Clear();                                // forgets every handler list
  int GetListenerCount(const MiniMsg& msg) const;  // active handlers of msg (pending additions left out)

  // True when msg's argument type is exactly T (a base or derived type does not match).
  template <typename T>
  static bool IsValid(const MiniMsg& msg) {
    return msg.ArgumentType() && msg.ArgumentType()->template Is<T>();
  }
  static bool IsExceeded(const MiniMsg& msg, int count);           // count has reached MaxListeners
  static bool IsRequiredSatisfied(const MiniMsg& msg, int count);  // not required, or count > 0

 private:
  struct Slot {
    MiniMsg msg{""};  // keeps the message, so its identity is never reused while its list exists
    std::shared_ptr<BasePrioritizedAction> list;
  };

  template <typename T>
  std::shared_ptr<PrioritizedAction<T>> TypedList(const MiniMsg& msg) const {
    auto it = m_registry.find(msg.Identity());
    if (it == m_registry.end()) return nullptr;
    return std::dynamic_pointer_cast<PrioritizedAction<T>>(it->second.list);
  }
  static std::string Text(const MiniMsg& msg, const std::string& handlerName, const std::string& typeName);

  std::map<const void*, Slot> m_registry;
};

}  // namespace Brindle
