// Shared pieces of the accounts and saving tests: a temporary data folder, a small game state, an
// in-memory credential store, and fakes of the account and state services.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/http/http.h"
#include "engine/http/scripted_web_transport.h"
#include "saving/auth_service.h"
#include "saving/base_save_state.h"
#include "saving/manager/state_service.h"
#include "services/system_credential_store.h"
#include "temp_data_folder.h"

namespace ServicesTest {

using TempDataFolder = TestSupport::TempDataFolder;

// A small game state: one number of its own besides the base keys.
class TestSaveState : public Tessary::BaseSaveState {
 public:
  int32_t Progress = 0;

 protected:
  void OnSerialize(Tessary::Serializer& s) override { s.Field("progress", Progress); }
  void OnReset() override { Progress = 0; }
};
TESSARY_REGISTER_SERIALIZABLE(TestSaveState, "Tests.TestSaveState");

// A credential store that keeps its secrets in memory.
class MemoryCredentialStore : public Tessary::ICredentialStore {
 public:
  std::map<std::string, std::string> secrets;
  std::optional<std::string> Read(const std::string& name) override {
    auto it = secrets.find(name);
    return it == secrets.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  void Write(const std::string& name, const std::string& secret) override { secrets[name] = secret; }
  void Delete(const std::string& name) override { secrets.erase(name); }
};

// An account service whose user is set by the test.
class FakeAuthService : public Tessary::IAuthService {
 public:
  std::string userId = "-1";
  int32_t activityId = 30;
  std::string UserId() const override { return userId; }
  std::optional<std::string> UserDisplayName() const override { return std::nullopt; }
  int32_t ActivityId() const override { return activityId; }
  bool IsLoggedIn() const override { return userId != "-1"; }
  bool ShowLoginPrompt() const override { return true; }
  Engine::Task<Tessary::LoginResult> Login(const std::string&, const std::string&) override {
    return Engine::Task<Tessary::LoginResult>::FromResult({});
  }
  Engine::Task<Tessary::LoginResult> Login() override { return Engine::Task<Tessary::LoginResult>::FromResult({}); }
  void Logout() override { userId = "-1"; }
  Engine::WebRequest CreateRequest(const std::string& method, const std::string& baseUri, const std::string& endpoint,
                                   const std::optional<std::string>& payload) override {
    Engine::WebRequest request;
    request.method = method;
    request.url = *Engine::Uri::Resolve(baseUri, endpoint);
    request.body = payload.value_or("");
    request.SetHeader("Authorization", IsLoggedIn() ? "Bearer token-" + userId : "Bearer anonymous");
    return request;
  }
};

// A remote store held in memory that refuses serial numbers not above the stored one, like the service.
class FakeStateService : public Tessary::IStateService {
 public:
  bool online = true;
  int offlineStatus = 0;  // the status of every answer while not online (0: no network; 401: login ended)
  std::optional<std::string> state;  // none: nothing stored
  int64_t serialNumber = 0;
  Engine::DateTime updated = Engine::DateTime::FromParts(2025, 5, 1, 12, 0, 0);
  int saves = 0;
  int loads = 0;

  Engine::Task<SaveResult> Save(const std::string& saveData, int32_t, int64_t serialVersion) override {
    ++saves;
    if (!online) return Engine::Task<SaveResult>::FromResult({false, offlineStatus, std::nullopt});
    if (serialVersion <= serialNumber) return Engine::Task<SaveResult>::FromResult({false, 409, std::nullopt});
    state = saveData;
    serialNumber = serialVersion;
    updated = Engine::DateTime::UtcNow();
    return Engine::Task<SaveResult>::FromResult({true, 200, std::nullopt});
  }
  Engine::Task<LoadResult> Load() override {
    ++loads;
    LoadResult result;
    result.StatusCode = offlineStatus;
    if (!online) return Engine::Task<LoadResult>::FromResult(result);
    result.Success = true;
    result.StatusCode = state ? 200 : 404;
    result.State = state.value_or("");
    result.SerialNumber = state ? serialNumber : 0;
    result.Updated = updated;
    return Engine::Task<LoadResult>::FromResult(result);
  }
};

// Installs a scripted web transport for the test's lifetime.
class ScriptedWeb {
 public:
  explicit ScriptedWeb(Engine::ScriptedWebTransport::Handler handler = {})
      : transport_(std::make_shared<Engine::ScriptedWebTransport>(std::move(handler))) {
    Engine::Http::SetTransport(transport_);
  }
  ~ScriptedWeb() { Engine::Http::SetTransport(nullptr); }
  Engine::ScriptedWebTransport& operator*() { return *transport_; }
  Engine::ScriptedWebTransport* operator->() { return transport_.get(); }

 private:
  std::shared_ptr<Engine::ScriptedWebTransport> transport_;
};

// A response with that status and body.
inline Engine::WebResponse Answer(int status, std::string body = "") {
  Engine::WebResponse response;
  response.status = status;
  response.body = std::move(body);
  if (status < 200 || status > 299) response.error = status == 0 ? "Connection refused" : "HTTP " + std::to_string(status);
  return response;
}

// The value of a request header; none when absent.
inline std::optional<std::string> HeaderOf(const Engine::WebRequest& request, const std::string& name) {
  for (const auto& [key, value] : request.headers)
    if (key == name) return value;
  return std::nullopt;
}

}  // namespace ServicesTest
