// URI references: resolution against a base URI (RFC 3986, section 5), parts, and escaping.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine::Uri {

// The five components of a URI reference; a component that is absent is nullopt (an empty path is "").
struct Parts {
  std::optional<std::string> scheme;     // without the ":"
  std::optional<std::string> authority;  // without the "//": userinfo@host:port
  std::string path;
  std::optional<std::string> query;      // without the "?"
  std::optional<std::string> fragment;   // without the "#"
};

Parts Split(std::string_view reference);  // splits any reference into its components
std::string Join(const Parts& parts);     // puts the components back together
bool IsAbsolute(std::string_view uri);    // has a scheme
// Resolves reference against base by the standard algorithm: "system/connect" against
// "https://site/services/rest/service_" gives "https://site/services/rest/system/connect", and
// "/api/x" against "https://site/a/b" gives "https://site/api/x". nullopt when base has no scheme.
std::optional<std::string> Resolve(std::string_view base, std::string_view reference);
// The host of an absolute URI ("example.org" from "https://user@example.org:8443/x"); empty if none.
std::string Host(std::string_view uri);
// Percent-encodes everything but the unreserved characters (letters, digits, "-", ".", "_", "~").
std::string EscapeComponent(std::string_view text);

}  // namespace Engine::Uri
