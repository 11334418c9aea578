// What the analytics and account clients ask of the platform: which platform this is, and what the
// hosting web page tells a browser build (user agent, URL query, cookies, the two configuration texts).
#pragma once

#include <optional>
#include <string>

#include "engine/application.h"

namespace Tessary {

// Which platform the game runs on.
class IPlatformProvider {
 public:
  virtual ~IPlatformProvider() = default;
  virtual Engine::RuntimePlatform Platform() const = 0;  // the platform identifier of this device
};

// What the hosting page of a browser build reports; every value is nullopt outside a browser.
class IBrowserInfoProvider {
 public:
  virtual ~IBrowserInfoProvider() = default;
  virtual std::optional<std::string> GetUserAgent() const = 0;   // user-agent description as JSON
  virtual std::optional<std::string> GetURLParams() const = 0;   // the page's URL query string
  virtual std::optional<std::string> GetCookies() const = 0;     // the page's cookies, "a=1; b=2"
  virtual std::optional<std::string> GetAPIConfig() const = 0;   // service configuration JSON
  virtual std::optional<std::string> GetGameConfig() const = 0;  // game configuration JSON
};

}  // namespace Tessary
