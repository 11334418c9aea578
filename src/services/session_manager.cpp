/*
 * Ends a player's session across three services in a fixed order: upload the events, log out,
 * start a new analytics session, reset the save state. A failed upload is logged and does not stop
 * the remaining steps.
 */
#include "services/session_manager.h"

#include <stdexcept>

#include "engine/log.h"

namespace Tessary {

SessionManager::SessionManager(std::shared_ptr<IAuthService> authService,
                               std::shared_ptr<IAnalyticsManager> analyticsManager,
                               std::shared_ptr<ISaveManager> saveManager)
    : authService_(std::move(authService)),
      analyticsManager_(std::move(analyticsManager)),
      saveManager_(std::move(saveManager)) {
  // The members are tested because the parameters were moved from above.
  if (!authService_) throw std::invalid_argument("authService");
  if (!analyticsManager_) throw std::invalid_argument("analyticsManager");
  if (!saveManager_) throw std::invalid_argument("saveManager");
}

namespace {
// A free coroutine owning copies of the pointers, so the services stay alive across the await even
// if the SessionManager is destroyed meanwhile.
Engine::Task<void> LogoutCR(std::shared_ptr<IAuthService> auth, std::shared_ptr<IAnalyticsManager> analytics,
                            std::shared_ptr<ISaveManager> saves) {
  try {
    co_await analytics->SendEvents();
  } catch (const std::exception& e) {
    // The attempt's outcome does not matter here: the journals stay on disk for a later upload.
    Engine::Log::Warning(std::string("Events could not be sent before logging out: ") + e.what(), "SessionManager");
  }
  // Runs only after the upload has finished or failed, so the user is still logged in while the
  // events are sent.
  auth->Logout();
  analytics->RegenerateSession();
  saves->SaveState().Reset();
}
}  // namespace

Engine::Task<void> SessionManager::Logout() { return LogoutCR(authService_, analyticsManager_, saveManager_); }

}  // namespace Tessary
