// The hosting page as the browser build reads it, and the page's handle on the game.
//
// What the page may define, before the module loads (every member is optional):
//
//   window.vantorHost = {
//     apiConfig:  {...} or "JSON text",   // service addresses: restUrl, domain, userEventUrl,
//                                         //   activityStateUrl, sessionIdleTimeoutSec
//     gameConfig: {...} or "JSON text",   // game settings: displayLoginPromo (false: the partner
//                                         //   platform that hosts the page logs the player in)
//     accountPage(which) {},              // "login" or "register": the page shows its own form; when
//                                         //   this function exists the game's login dialog hands
//                                         //   both buttons to it
//     imageCaptureEnabled() {},           // the partner platform may now ask for screenshots
//     imageCaptured(base64Jpeg) {},       // a screenshot it asked for: Base64 of a JPEG
//   };
//
// What the game defines once it runs:
//
//   window.vantor.send(objectName, method, argument)  // a message to the game's objects of that name;
//                                                     //   true when one took it, e.g.
//                                                     //   vantor.send("PelionConnector", "CaptureImage")
//   window.vantor.describeUserAgent(text)             // what the game reads of a user agent (the
//                                                     //   browser's own without a text)
//
// The rest comes from the browser itself: the user agent (navigator.userAgent, with
// navigator.userAgentData's brands and platform where present) described as {"device": {model,
// vendor}, "os": {name, version}, "browser": {name, version}}, the URL query, the cookies the page
// can read, and the page's origin (the partner platform's address when the partner hosts the game).
#pragma once

#include "engine/host_page.h"

namespace Engine::Web {

class BrowserHostPage final : public IHostPage {
 public:
  BrowserHostPage();  // defines window.vantor
  std::string UserAgent() const override;
  std::string UrlQuery() const override;
  std::string Cookies() const override;
  std::string Origin() const override;
  std::optional<std::string> ApiConfig() const override;
  std::optional<std::string> GameConfig() const override;
  void EnableImageCapture() override;
  void SendImage(const std::string& base64Jpeg) override;
  bool HasAccountPage() const override;
  void RequestAccountPage(std::string_view which) override;
  // The share sheet where the browser shares files (phones), else a download of the file.
  bool OfferFile(const std::string& fileName, const std::string& bytes, std::string_view mimeType) override;
};

}  // namespace Engine::Web
