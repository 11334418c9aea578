/*
 * Makes a readable type name in three steps: demangle the runtime's name, delete the
 * anonymous-namespace markers, then drop each identifier followed by "::".
 */
#include "util/type_name.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace Brindle {

namespace {

std::string Demangle(const char* mangled) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. On failure the
  // mangled text is returned instead.
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Drops every "name::" qualifier, wherever it appears (template arguments included).
std::string StripQualifiers(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  size_t i = 0;
  while (i < name.size()) {
    if (IsIdentifierChar(name[i])) {
      size_t end = i;
      while (end < name.size() && IsIdentifierChar(name[end])) ++end;
      // In "A::B<C::D>" both A and C are followed by "::", which leaves "B<D>".
      bool qualifier = end + 1 < name.size() && name[end] == ':' && name[end + 1] == ':';
      if (qualifier) {
        i = end + 2;
      } else {
        out.append(name, i, end - i);
        i = end;
      }
    } else if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      i += 2;  // a leading "::"
    } else {
      out.push_back(name[i++]);
    }
  }
  return out;
}

}  // namespace

std::string BareTypeName(const std::type_info& type) {
  std::string name = Demangle(type.name());
  // Removed first because StripQualifiers would keep its words and parentheses: "(anonymous
  // namespace)::Foo" would become "(anonymous namespace)Foo".
  const std::string anonymous = "(anonymous namespace)::";
  for (size_t at = name.find(anonymous); at != std::string::npos; at = name.find(anonymous, at))
    name.erase(at, anonymous.size());
  return StripQualifiers(name);
}

}  // namespace Brindle
