// Ref<T>: a value box, e.g. for a routine to hand back a result through a parameter, and the helpers
// Dispose, Replace and Swap for variables holding disposable values.
//
// "Set" means the value tests true (a non-null pointer, a non-empty smart pointer or optional).
// Disposing calls the value's Dispose() when it has one, then resets the variable to an empty T
// (which frees what an owning smart pointer holds).
#pragma once

#include <concepts>
#include <utility>

namespace Brindle {

template <typename T>
concept DisposableHandle = requires(T& x) {
  { static_cast<bool>(x) };
  x = T{};
};

template <typename T>
class Ref {
 public:
  T Value{};  // the boxed value; empty by default

  Ref() = default;
  Ref(T value) : Value(std::move(value)) {}  // from T
  operator T&() { return Value; }             // to T
  operator const T&() const { return Value; }

  // Disposes x if it is set and leaves it empty.
  static void Dispose(T& x)
    requires DisposableHandle<T>
  {
    if (!static_cast<bool>(x)) return;
    if constexpr (requires { x->Dispose(); }) x->Dispose();
    x = T{};
  }
  // Stores y in x, disposing the old value first if it is set and is not y.
  static void Replace(T& x, T y)
    requires DisposableHandle<T>
  {
    if (static_cast<bool>(x) && !(x == y)) Dispose(x);
    x = std::move(y);
  }
  static void Swap(T& a, T& b) {  // exchanges a and b
    using std::swap;
    swap(a, b);
  }
  static void Dispose(Ref& x) { Dispose(x.Value); }  // the same helpers on a box's Value
  static void Replace(Ref& x, T y) { Replace(x.Value, std::move(y)); }
  static void Swap(Ref& a, Ref& b) { Swap(a.Value, b.Value); }
};

}  // namespace Brindle
