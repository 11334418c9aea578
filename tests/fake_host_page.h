// A hosting page set up by a test: what it tells the game is set field by field, what the game
// hands it is recorded. While a ScopedHostPage lives it is Engine::HostPage::Current().
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/host_page.h"

namespace TestSupport {

class FakeHostPage : public Engine::IHostPage {
 public:
  std::string userAgent = "{}", query, cookies, origin;
  std::optional<std::string> apiConfig, gameConfig;
  bool hasAccountPage = false;
  int imageCaptureEnabled = 0;           // times EnableImageCapture was called
  std::vector<std::string> images;       // SendImage's texts
  std::vector<std::string> accountPages; // RequestAccountPage's arguments

  std::string UserAgent() const override { return userAgent; }
  std::string UrlQuery() const override { return query; }
  std::string Cookies() const override { return cookies; }
  std::string Origin() const override { return origin; }
  std::optional<std::string> ApiConfig() const override { return apiConfig; }
  std::optional<std::string> GameConfig() const override { return gameConfig; }
  void EnableImageCapture() override { ++imageCaptureEnabled; }
  void SendImage(const std::string& base64Jpeg) override { images.push_back(base64Jpeg); }
  bool HasAccountPage() const override { return hasAccountPage; }
  void RequestAccountPage(std::string_view which) override { accountPages.emplace_back(which); }
};

// Installs a fresh FakeHostPage for the scope of a test and removes it afterwards.
class ScopedHostPage {
 public:
  ScopedHostPage() : page_(std::make_shared<FakeHostPage>()) { Engine::HostPage::Install(page_); }
  ~ScopedHostPage() { Engine::HostPage::Install(nullptr); }
  ScopedHostPage(const ScopedHostPage&) = delete;
  ScopedHostPage& operator=(const ScopedHostPage&) = delete;
  FakeHostPage* operator->() const { return page_.get(); }
  FakeHostPage& operator*() const { return *page_; }

 private:
  std::shared_ptr<FakeHostPage> page_;
};

}  // namespace TestSupport
