// The platform adapters the services are built on: which platform this is, and what the hosting page
// (or, on desktop, the configuration file) tells.
#pragma once

#include <optional>
#include <string>

#include "analytics/platform_providers.h"
#include "engine/host_page.h"

namespace Tessary {

// The platform as the engine reports it; the editor counts as Android.
class PlatformProvider : public IPlatformProvider {
 public:
  Engine::RuntimePlatform Platform() const override;
};

// Outside a browser there is no hosting page: every value is null, except the two configuration
// texts, which a desktop build may take from its configuration file.
class BrowserInfoProvider : public IBrowserInfoProvider {
 public:
  BrowserInfoProvider() = default;
  BrowserInfoProvider(std::optional<std::string> apiConfig, std::optional<std::string> gameConfig)
      : apiConfig_(std::move(apiConfig)), gameConfig_(std::move(gameConfig)) {}

  std::optional<std::string> GetUserAgent() const override { return std::nullopt; }
  std::optional<std::string> GetURLParams() const override { return std::nullopt; }
  std::optional<std::string> GetCookies() const override { return std::nullopt; }
  std::optional<std::string> GetAPIConfig() const override { return apiConfig_; }
  std::optional<std::string> GetGameConfig() const override { return gameConfig_; }

 private:
  std::optional<std::string> apiConfig_;
  std::optional<std::string> gameConfig_;
};

// In a browser build: everything as the hosting page tells it (Engine::HostPage).
class HostPageBrowserInfoProvider : public IBrowserInfoProvider {
 public:
  explicit HostPageBrowserInfoProvider(Engine::IHostPage& page) : page_(page) {}
  std::optional<std::string> GetUserAgent() const override { return page_.UserAgent(); }
  std::optional<std::string> GetURLParams() const override { return page_.UrlQuery(); }
  std::optional<std::string> GetCookies() const override { return page_.Cookies(); }
  std::optional<std::string> GetAPIConfig() const override { return page_.ApiConfig(); }
  std::optional<std::string> GetGameConfig() const override { return page_.GameConfig(); }

 private:
  Engine::IHostPage& page_;
};

}  // namespace Tessary
