// ToText: the display text of a value, as the utilities print items (ToString() when the type has one,
// shortest round-trip form for floating point, stream output otherwise).
#pragma once

#include <concepts>
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/number_text.h"

namespace Brindle {

template <typename T>
concept HasToString = requires(const T& value) {
  { value.ToString() } -> std::convertible_to<std::string>;
};

template <typename T>
std::string ToText(const T& value) {
  if constexpr (HasToString<T>) {
    return value.ToString();
  } else if constexpr (std::is_pointer_v<T> && HasToString<std::remove_pointer_t<T>>) {
    return value ? value->ToString() : std::string();
  } else if constexpr (std::is_convertible_v<const T&, std::string>) {
    return std::string(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_floating_point_v<T>) {
    return Engine::ShortestNumberText(value);
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);
  } else {
    std::ostringstream out;
    out << value;
    return out.str();
  }
}

}  // namespace Brindle
