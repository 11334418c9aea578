// A message handler with an identity: a callable taking one argument, the name of its function (used in
// error texts) and a signed 32-bit identity hash by which handler lists recognise it.
//
// Identity:
//  - a member function bound to an object: hashed from (object address, member-function pointer), so
//    binding the same function of the same object twice gives the same identity;
//  - a free function: hashed from its address;
//  - any other callable (a lambda): an identity the caller supplies, e.g. IdentityOf(owner, "key").
// Two handlers with equal identity hashes are the same handler to a handler list.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Brindle {

namespace detail {
// 32-bit FNV-1a over raw bytes, folded into a signed value.
inline uint32_t HashBytes(const void* data, size_t size, uint32_t hash = 2166136261u) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 16777619u;
  }
  return hash;
}
}  // namespace detail

template <typename T>
class MsgHandler {
 public:
  using Function = std::function<void(const T&)>;

  // A member function of target, e.g. MsgHandler<UIBase*>(this, &UIBase::HandleRootOpened, "HandleRootOpened").
  template <typename C, typename M>
    requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, C*, const T&>
  MsgHandler(C* target, M method, std::string name)
      : name_(std::move(name)), identity_(IdentityOfMember(target, method)), function_([target, method](const T& a) {
          std::invoke(method, target, a);
        }) {}

  // A free (or static member) function.
  template <typename R, typename A>
    requires std::is_invocable_v<R (*)(A), const T&>
  MsgHandler(R (*function)(A), std::string name)
      : name_(std::move(name)), identity_(IdentityOfFree(function)), function_([function](const T& a) { function(a); }) {}

  // Any callable, recognised by the identity the caller gives it.
  MsgHandler(std::string name, int32_t identity, Function function)
      : name_(std::move(name)), identity_(identity), function_(std::move(function)) {}

  const std::string& Name() const { return name_; }     // the handler function's name, for error texts
  int32_t Identity() const { return identity_; }         // equal for the same bound function
  const Function& Callable() const { return function_; }
  void operator()(const T& argument) const { function_(argument); }

  // An identity for a callable without one: the owner's address and a key naming the callable.
  static int32_t IdentityOf(const void* owner, std::string_view key) {
    uint32_t h = detail::HashBytes(&owner, sizeof owner);
    return static_cast<int32_t>(detail::HashBytes(key.data(), key.size(), h));
  }

 private:
  template <typename C, typename M>
  static int32_t IdentityOfMember(C* target, M method) {
    const void* object = target;
    unsigned char bytes[sizeof(M)];
    std::memcpy(bytes, &method, sizeof(M));
    uint32_t h = detail::HashBytes(&object, sizeof object);
    return static_cast<int32_t>(detail::HashBytes(bytes, sizeof bytes, h));
  }
  template <typename F>
  static int32_t IdentityOfFree(F function) {
    unsigned char bytes[sizeof(F)];
    std::memcpy(bytes, &function, sizeof(F));
    return static_cast<int32_t>(detail::HashBytes(bytes, sizeof bytes, 0x9747b28cu));
  }

  std::string name_;
  int32_t identity_;
  Function function_;
};

}  // namespace Brindle
