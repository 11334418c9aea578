// The web page that hosts a browser build: what it tells the game (user agent, URL query, cookies,
// its origin, the two configuration texts), what the game hands to it (screenshots for the partner
// platform, the login and register buttons), and the messages it sends to objects of the game by
// name. Outside a browser there is no page: Current() is null.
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
  virtual std::string Origin() const = 0;                     // "https://host:port" of the page; empty if unknown
  virtual std::optional<std::string> ApiConfig() const = 0;   // the service configuration JSON text, if given
  virtual std::optional<std::string> GameConfig() const = 0;  // the game configuration JSON text, if given
  virtual void EnableImageCapture() = 0;                      // the page may now ask for screenshots
  virtual void SendImage(const std::string& base64Jpeg) = 0;  // a screenshot the page asked for
  // True when the page shows its own login and register forms (it handles RequestAccountPage).
  virtual bool HasAccountPage() const = 0;
  // The player pressed a button the page handles itself ("login" or "register").
  virtual void RequestAccountPage(std::string_view which) = 0;
  // Gives the player a file made by the game (a download, or the share sheet on a phone); true when
  // the page did. Without a page that can, false.
  virtual bool OfferFile(const std::string& /*fileName*/, const std::string& /*bytes*/, std::string_view /*mimeType*/) {
    return false;
  }
};

// A component the hosting page can address through its object's name.
class IPageMessageReceiver {
 public:
  virtual ~IPageMessageReceiver() = default;
  // Handles one message from the page; false when the method is not one it knows.
  virtual bool ReceivePageMessage(std::string_view method, std::string_view argument) = 0;
};

namespace HostPage {
IHostPage* Current();                          // the hosting page; null outside a browser
void Install(std::shared_ptr<IHostPage> page);  // set by the browser backend at start-up (null removes it)
// The value of the cookie with that name in "a=1; b=2" (percent-decoded); empty when absent.
std::string CookieValue(std::string_view cookies, std::string_view name);
// Hands a message from the page to the receivers on the active objects of that name in the loaded
// scenes (the persistent one included). False, with a warning in the log, when no receiver took it
// (no such object, an unknown method, or a receiver that failed).
bool Deliver(std::string_view objectName, std::string_view method, std::string_view argument = {});
}  // namespace HostPage

}  // namespace Engine
