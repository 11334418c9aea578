// Start-up of the shared services: builds them in a fixed order from the configuration (built-in
// addresses, overridden by the hosting page or the desktop configuration file), publishes them in
// Services, and starts the objects that live for the whole run: the periodic analytics upload and
// the application-focus handler (ApplicationFocus).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "analytics/platform_providers.h"
#include "engine/object.h"
#include "engine/task.h"
#include "saving/auth_service.h"
#include "saving/base_save_state.h"
#include "saving/legacy_save_provider.h"
#include "services/config_file.h"
#include "services/system_credential_store.h"
#include "services/pelion_service.h"
#include "services/service_config.h"

namespace Tessary {

// What the boot scene's start-up runs once.
class IGameInitializer {
 public:
  virtual ~IGameInitializer() = default;
  virtual Engine::Task<void> Init() = 0;
};

// The base of a game's initializer component. The four addresses default to placeholders under the
// reserved domain example.org, so without a configuration the game plays anonymously with local saves.
class BaseGameInitializer : public Engine::Component, public IGameInitializer {
 public:
  // The site's built-in address: a placeholder, so no login is offered until a configuration names the site.
  static constexpr const char* PLACEHOLDER_DRUPAL_URL = "https://www.example.org/services/rest/service_";
  virtual std::string DrupalUrl() const { return PLACEHOLDER_DRUPAL_URL; }
  virtual std::string StateServiceUrl() const { return "https://state.example.org/"; }
  virtual std::string UserEventServiceUrl() const { return "https://events.example.org/"; }
  // The site of the page that hosts a browser build (the partner hosts the game), else a placeholder.
  virtual std::string PelionUrl() const;
  virtual std::string GameIdentifier() const = 0;
  virtual int32_t ActivityId() const = 0;
  virtual int32_t PelionGameId() const = 0;
  virtual std::shared_ptr<BaseSaveState> SaveState() const = 0;  // a new, empty state of the game's class
  virtual std::shared_ptr<ILegacySaveStateDiskProvider> GetLegacySaveStateDiskProvider(
      std::shared_ptr<IAuthService> authService) const;
  // Builds and publishes the services; an error is logged and leaves the services not yet built null.
  Engine::Task<void> Init() override;

  // The desktop configuration file's two texts, used in place of a hosting page's (before Init).
  void SetConfigFile(ServiceConfigFile file) { configFile_ = std::move(file); }
  const ServiceConfig& Config() const { return config_; }  // the configuration Init used

 protected:
  // Platform adapters; overridable so that a test or another build can supply its own.
  virtual std::shared_ptr<IPlatformProvider> CreatePlatformProvider() const;
  virtual std::shared_ptr<IBrowserInfoProvider> CreateBrowserInfoProvider() const;
  // The protected store for the session cookie: the desktop keyring when there is one, else null.
  virtual std::shared_ptr<ICredentialStore> CreateCredentialStore(const IPlatformProvider& platform) const;
  // The partner's cookies and image capture: through the hosting page when there is one, else the
  // pageless versions that raise NotImplementedError.
  virtual std::shared_ptr<ISessionProvider> CreateSessionProvider() const;
  virtual std::shared_ptr<IPelionPage> CreatePelionPage() const;

  // The partner service when its silent login names a player, else null.
  Engine::Task<std::shared_ptr<PelionService>> InitPelion(std::shared_ptr<IPlatformProvider> platformProvider);

 private:
  Engine::Task<void> InitCR();
  std::optional<ServiceConfigFile> configFile_;
  ServiceConfig config_;
};

}  // namespace Tessary
