// The web page that hosts a browser build: what it tells the game (user agent, URL query, cookies,
// the two configuration texts) and what the game hands to it (screenshots for the partner platform,
// the login and register buttons). Outside a browser there is no page: Current() is null.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class IHostPage {
 public:
  virtual ~IHostPage() = default;
  // The browser described as JSON: {"device": {"model", "vendor"}, "os": {"name", "version"},
  // "browser": {"name", "version"}}, each member a text or absent.
  virtual std::string UserAgent() const = 0;
  virtual std::string UrlQuery() const = 0;                   // the page address's query, without "?"
  virtual std::string Cookies() const = 0;                    // the cookies the page can read, "a=1; b=2"
  virtual std::optional<std::string> ApiConfig() const = 0;   // the service configuration JSON text, if given
  virtual std::optional<std::string> GameConfig() const = 0;  // the game configuration JSON text, if given
  virtual void EnableImageCapture() = 0;                      // the page may now ask for screenshots
  virtual void SendImage(const std::string& base64Jpeg) = 0;  // a screenshot the page asked for
  // The player pressed a button the page handles itself ("login" or "register").
  virtual void RequestAccountPage(std::string_view which) = 0;
};

namespace HostPage {
IHostPage* Current();                          // the hosting page; null outside a browser
void Install(std::shared_ptr<IHostPage> page);  // set by the browser backend at start-up (null removes it)
// The value of the cookie with that name in "a=1; b=2" (percent-decoded); empty when absent.
std::string CookieValue(std::string_view cookies, std::string_view name);
}  // namespace HostPage

}  // namespace Engine
