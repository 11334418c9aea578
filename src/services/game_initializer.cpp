#include "services/game_initializer.h"

#include "analytics/analytics_manager.h"
#include "analytics/analytics_routine.h"
#include "analytics/device_info_provider.h"
#include "analytics/user_event_service.h"
#include "engine/log.h"
#include "saving/manager/activity_state_service.h"
#include "saving/manager/save_manager.h"
#include "services/application_focus.h"
#include "services/host_page_partner.h"
#include "services/platform_info.h"
#include "services/services.h"
#include "services/session_manager.h"
#include "services/tessary_drupal_service.h"

namespace Tessary {

namespace {
constexpr const char* LOG_CONTEXT = "GameInitializer";
}

std::shared_ptr<ILegacySaveStateDiskProvider> BaseGameInitializer::GetLegacySaveStateDiskProvider(
    std::shared_ptr<IAuthService> authService) const {
  return std::make_shared<DefaultLegacySaveStateDiskProvider>(std::move(authService));
}

std::shared_ptr<IPlatformProvider> BaseGameInitializer::CreatePlatformProvider() const {
  return std::make_shared<PlatformProvider>();
}

std::shared_ptr<IBrowserInfoProvider> BaseGameInitializer::CreateBrowserInfoProvider() const {
  // A configuration file wins over the host page, which is consulted only when no file was given.
  if (configFile_) return std::make_shared<BrowserInfoProvider>(configFile_->ToBrowserInfo());
  if (Engine::IHostPage* page = Engine::HostPage::Current()) return std::make_shared<HostPageBrowserInfoProvider>(*page);
  return std::make_shared<BrowserInfoProvider>();
}

std::shared_ptr<ICredentialStore> BaseGameInitializer::CreateCredentialStore(const IPlatformProvider& platform) const {
  switch (platform.Platform()) {
    case Engine::RuntimePlatform::Linux:
    case Engine::RuntimePlatform::Windows:
    case Engine::RuntimePlatform::MacOS:
      // The result can still be null on these platforms, so a caller has to allow for null
      // everywhere.
      return SystemCredentialStore(GameIdentifier());
    default:
      return nullptr;
  }
}

std::string BaseGameInitializer::PelionUrl() const {
  // The partner platform hosts the page the game runs in: its requests go back to the page's own site.
  if (Engine::IHostPage* page = Engine::HostPage::Current(); page && !page->Origin().empty()) return page->Origin();
  // Also used when there is a page but its origin is empty.
  return "https://partner.example.org";
}

std::shared_ptr<ISessionProvider> BaseGameInitializer::CreateSessionProvider() const {
  if (Engine::IHostPage* page = Engine::HostPage::Current()) return std::make_shared<HostPageSessionProvider>(*page);
  return std::make_shared<SessionProvider>();
}

std::shared_ptr<IPelionPage> BaseGameInitializer::CreatePelionPage() const {
  if (Engine::IHostPage* page = Engine::HostPage::Current()) return std::make_shared<HostPagePelionPage>(*page);
  return std::make_shared<NoPelionPage>();
}

// Gives null when the login is refused, while exceptions pass through to InitCR; both lead to the
// Drupal service there.
Engine::Task<std::shared_ptr<PelionService>> BaseGameInitializer::InitPelion(
    std::shared_ptr<IPlatformProvider> platformProvider) {
  std::shared_ptr<PelionService> service =
      PelionService::Create(std::move(platformProvider), CreateSessionProvider(), PelionGameId(), PelionUrl(),
                            CreatePelionPage());
  LoginResult login = co_await service->Login();
  if (login.Success && service->IsLoggedIn()) co_return service;
  co_return nullptr;
}

Engine::Task<void> BaseGameInitializer::Init() { return InitCR(); }

Engine::Task<void> BaseGameInitializer::InitCR() {
  try {
    std::shared_ptr<IPlatformProvider> platformProvider = CreatePlatformProvider();
    std::shared_ptr<IBrowserInfoProvider> browserInfoProvider = CreateBrowserInfoProvider();

    config_ = ServiceConfig{};
    config_.DrupalUrl = DrupalUrl();
    config_.UserEventUrl = UserEventServiceUrl();
    config_.UserStateUrl = StateServiceUrl();
    config_.Domain = GameIdentifier();
    config_.ActivityId = ActivityId();
    config_.ShowLogin = true;
    config_.SessionIdleTimeoutSeconds = Services::SessionIdleTimeoutSeconds;
    config_.TryLoadRemoteConfig(*browserInfoProvider);
    config_.HasOrganisationSite = config_.DrupalUrl != PLACEHOLDER_DRUPAL_URL;
    Services::SessionIdleTimeoutSeconds = config_.SessionIdleTimeoutSeconds;

    std::shared_ptr<IAuthService> authService;
    std::shared_ptr<TessaryDrupalService> drupalService;
    if (!config_.ShowLogin) {
      std::shared_ptr<PelionService> pelion;
      try {
        pelion = co_await InitPelion(platformProvider);
      } catch (const std::exception& e) {
        // Without the partner the organisation's services still let the player play and save.
        Engine::Log::Error(std::string("The partner platform could not be used: ") + e.what(), LOG_CONTEXT);
      }
      if (pelion) {
        authService = pelion;
        Services::SaveManager =
            std::make_shared<SaveManager>(pelion, pelion, SaveState(), GetLegacySaveStateDiskProvider(pelion));
      }
    }
    if (!authService) {
      drupalService = std::make_shared<TessaryDrupalService>(platformProvider, std::make_shared<LoginResponseProvider>(),
                                                             config_, CreateCredentialStore(*platformProvider));
      authService = drupalService;
      auto stateService = std::make_shared<TessaryStateService>(config_.UserStateUrl, drupalService);
      Services::SaveManager = std::make_shared<SaveManager>(drupalService, stateService, SaveState(),
                                                            GetLegacySaveStateDiskProvider(drupalService));
    }

    auto eventService = std::make_shared<TessaryUserEventService>(drupalService, config_.UserEventUrl);
    auto deviceInfo = std::make_shared<DeviceInfoProvider>(browserInfoProvider, platformProvider);
    Services::AnalyticsManager = std::make_shared<AnalyticsManager>(eventService, deviceInfo, GameIdentifier());

    Services::SessionManager =
        std::make_shared<SessionManager>(authService, Services::AnalyticsManager, Services::SaveManager);

    AnalyticsRoutine::Create(Services::AnalyticsManager.get());
    ApplicationFocus::Create();
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("The services could not all be started: ") + e.what(), LOG_CONTEXT);
  }
}

}  // namespace Tessary
