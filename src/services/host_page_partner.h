// The partner platform's needs of the hosting page in a browser build: the two session cookies as
// the page can read them, and the page's image capture.
#pragma once

#include <string>

#include "engine/host_page.h"
#include "services/pelion_service.h"

namespace Tessary {

// The "pelion_session" and "user_session" cookies from the page's cookie text; empty when the page
// cannot read them (absent, or HttpOnly: inside a browser they travel with each request by themselves).
class HostPageSessionProvider : public ISessionProvider {
 public:
  explicit HostPageSessionProvider(Engine::IHostPage& page) : page_(page) {}
  std::string GetPelion() const override;
  std::string GetUser() const override;

 private:
  Engine::IHostPage& page_;
};

// Image capture handed to the page (vantorHost.imageCaptureEnabled / imageCaptured).
class HostPagePelionPage : public IPelionPage {
 public:
  explicit HostPagePelionPage(Engine::IHostPage& page) : page_(page) {}
  void EnableImageCapture() override { page_.EnableImageCapture(); }
  void SendImage(const std::string& base64Jpeg) override { page_.SendImage(base64Jpeg); }

 private:
  Engine::IHostPage& page_;
};

}  // namespace Tessary
