// The partner learning platform: recognises a player who arrives logged in to the partner's site
// (from its two session cookies) and keeps the save in the partner's game-session store. It is both
// the account service and the state service, so the save manager works over it unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/platform_providers.h"
#include "engine/host_page.h"
#include "engine/object.h"
#include "engine/task.h"
#include "saving/auth_service.h"
#include "saving/manager/state_service.h"
#include "saving/serializer.h"

namespace Tessary {

// The values of the partner's two session cookies.
class ISessionProvider {
 public:
  virtual ~ISessionProvider() = default;
  virtual std::string GetPelion() const = 0;  // the "pelion_session" cookie
  virtual std::string GetUser() const = 0;    // the "user_session" cookie
};

// Reads the cookies from the hosting page; this build has none, so both raise NotImplementedError.
class SessionProvider : public ISessionProvider {
 public:
  std::string GetPelion() const override;
  std::string GetUser() const override;
};

// What the service needs of the hosting page besides the cookies.
class IPelionPage {
 public:
  virtual ~IPelionPage() = default;
  virtual void EnableImageCapture() = 0;                       // lets the page ask for screenshots
  virtual void SendImage(const std::string& base64Jpeg) = 0;  // hands a screenshot to the page
};

// This build has no hosting page: both operations raise NotImplementedError.
class NoPelionPage : public IPelionPage {
 public:
  void EnableImageCapture() override;
  void SendImage(const std::string& base64Jpeg) override;
};

// The record kept at the partner, Base64 of its JSON text in the game session's "data".
struct PelionServerState {
  std::string state;        // the save text
  int32_t stateFormat = 0;  // the save-state version
  int64_t serialNumber = 0;
  void Serialize(Serializer& s) {
    s.Field("state", state);
    s.Field("stateFormat", stateFormat);
    s.Field("serialNumber", serialNumber);
  }
};

class PelionService : public IAuthService, public IStateService, public std::enable_shared_from_this<PelionService> {
 public:
  static constexpr const char* CONNECTOR_NAME = "PelionConnector";
  static constexpr const char* SERIAL_CONFLICT = "Serial number conflict!";
  static constexpr const char* NO_SAVES = "Empty response from server, assuming no saves are present";

  // Creates it with its "PelionConnector" scene object (kept across scene loads) and enables the
  // page's image capture; without a hosting page that fails with NotImplementedError.
  static std::shared_ptr<PelionService> Create(std::shared_ptr<IPlatformProvider> platformProvider,
                                               std::shared_ptr<ISessionProvider> sessionProvider, int32_t gameId,
                                               std::string url,
                                               std::shared_ptr<IPelionPage> page = std::make_shared<NoPelionPage>());
  ~PelionService() override;

  // ---- account ----
  std::string UserId() const override { return playerId_; }
  std::optional<std::string> UserDisplayName() const override;  // not provided: NotImplementedError
  int32_t ActivityId() const override;                          // not provided: NotImplementedError
  bool IsLoggedIn() const override { return playerId_ != "-1"; }
  bool ShowLoginPrompt() const override { return false; }
  Engine::Task<LoginResult> Login(const std::string& user, const std::string& pass) override;  // NotImplementedError
  // Learns the player from the partner's cookies and finds the player's stored game session.
  Engine::Task<LoginResult> Login() override;
  void Logout() override;  // forgets the player (the session id is kept); sends nothing
  Engine::WebRequest CreateRequest(const std::string& method, const std::string& baseUri, const std::string& endpoint,
                                   const std::optional<std::string>& payload) override;

  // ---- state ----
  Engine::Task<IStateService::LoadResult> Load() override;
  // Refuses (409, without a request) a serial number not above the stored one.
  Engine::Task<IStateService::SaveResult> Save(const std::string& saveData, int32_t version,
                                               int64_t serialVersion) override;

  void SendImage(const std::string& base64Jpeg);  // hands a screenshot to the hosting page

  const std::optional<std::string>& SaveId() const { return saveId_; }
  const std::optional<std::string>& PlayerType() const { return playerType_; }
  int32_t GameId() const { return gameId_; }
  const std::string& BaseUri() const { return baseUri_; }

 private:
  PelionService(std::shared_ptr<IPlatformProvider> platformProvider, std::shared_ptr<ISessionProvider> sessionProvider,
                int32_t gameId, std::string url, std::shared_ptr<IPelionPage> page);
  std::string SessionsQuery() const;
  Engine::Task<void> GetSaveId();
  Engine::Task<LoginResult> LoginCR();
  Engine::Task<IStateService::LoadResult> LoadCR();
  Engine::Task<IStateService::SaveResult> SaveCR(std::string saveData, int32_t version, int64_t serialVersion);

  std::string baseUri_;
  int32_t gameId_;
  std::string playerId_ = "-1";
  std::optional<std::string> saveId_;
  std::optional<std::string> playerType_;
  std::optional<std::string> formToken_;  // the logged-in answer's "form_token", sent with each form
  std::shared_ptr<ISessionProvider> sessionProvider_;
  std::shared_ptr<IPlatformProvider> platformProvider_;
  std::shared_ptr<IPelionPage> page_;
  Engine::Weak<Engine::Object> connectorObject_;
};

// The hosting page's handle on the partner service: a component on the "PelionConnector" object,
// which the page addresses by name (its message "CaptureImage").
class PelionConnector : public Engine::Component, public Engine::IPageMessageReceiver {
 public:
  // Makes a JPEG of the whole screen as it is at the end of a frame; the service sets one that
  // captures the engine's frame.
  using ScreenCapture = std::function<std::string()>;

  void SetService(std::weak_ptr<PelionService> service) { service_ = std::move(service); }
  void SetScreenCapture(ScreenCapture capture) { capture_ = std::move(capture); }
  // At the end of the current frame, captures the screen as JPEG and hands its Base64 to the service.
  void CaptureImage();
  bool ReceivePageMessage(std::string_view method, std::string_view argument) override;  // "CaptureImage"

  // The engine's frame as it is now, as JPEG (throws when it cannot be encoded).
  static std::string CaptureScreenJpeg();

 private:
  Engine::Routine CaptureImageCR();
  std::weak_ptr<PelionService> service_;
  ScreenCapture capture_;
};

}  // namespace Tessary
