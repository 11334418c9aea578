/*
 * Looks up a response header by scanning the list from the front, so the first of several headers
 * with one name wins.
 */
#include "engine/http/web_response.h"

#include <algorithm>
#include <cctype>

namespace Engine {

std::optional<std::string> WebResponse::Header(std::string_view name) const {
  auto same = [&](const std::string& candidate) {
    // The four-iterator form compares lengths too, so a mere prefix does not match.
    return std::equal(candidate.begin(), candidate.end(), name.begin(), name.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
  };
  for (const auto& [key, value] : headers)
    if (same(key)) return value;
  return std::nullopt;
}

}  // namespace Engine
