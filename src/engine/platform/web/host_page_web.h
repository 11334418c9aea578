// The hosting page as the browser build reads it. The page may define, before the module loads:
//
//   window.vantorHost = {
//     apiConfig:  {...} or "JSON text",   // service addresses: restUrl, domain, userEventUrl,
//                                         //   activityStateUrl, sessionIdleTimeoutSec
//     gameConfig: {...} or "JSON text",   // game settings: displayLoginPromo
//     accountPage(which) {},              // "login" or "register": the page shows its own form
//     imageCaptureEnabled() {},           // the partner platform may now ask for screenshots
//     imageCaptured(base64Jpeg) {},       // a screenshot it asked for
//   };
//
// Every member is optional. User agent, query and cookies come from the browser itself.
#pragma once

#include "engine/host_page.h"

namespace Engine::Web {

class BrowserHostPage final : public IHostPage {
 public:
  std::string UserAgent() const override;
  std::string UrlQuery() const override;
  std::string Cookies() const override;
  std::optional<std::string> ApiConfig() const override;
  std::optional<std::string> GameConfig() const override;
  void EnableImageCapture() override;
  void SendImage(const std::string& base64Jpeg) override;
  void RequestAccountPage(std::string_view which) override;
};

}  // namespace Engine::Web
