// Readable names of C++ types for error texts: the bare class name, without namespaces.
#pragma once

#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Brindle {

// The demangled name of a type with every namespace and enclosing-class qualifier removed,
// e.g. "Vantor::UIBase" -> "UIBase", "std::vector<Brindle::FNVHash>" -> "vector<FNVHash>".
std::string BareTypeName(const std::type_info& type);

// Names a type for messages. Specialize it to give a type a different name.
template <typename T>
struct TypeNameOf {
  static std::string Get() { return BareTypeName(typeid(T)); }
};
template <>
struct TypeNameOf<std::string> {
  static std::string Get() { return "string"; }
};

// The bare class name of T; pointers, references and const are looked through ("UIBase*" -> "UIBase").
template <typename T>
std::string TypeName() {
  return TypeNameOf<std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<T>>>>::Get();
}

// A type as a value: its identity (exact type, compared by equality) and its bare name.
struct TypeDescriptor {
  std::type_index type;
  std::string name;

  template <typename T>
  static TypeDescriptor Of() {
    return TypeDescriptor{std::type_index(typeid(T)), TypeName<T>()};
  }
  template <typename T>
  bool Is() const {
    return type == std::type_index(typeid(T));
  }
  friend bool operator==(const TypeDescriptor& a, const TypeDescriptor& b) { return a.type == b.type; }
};

}  // namespace Brindle
