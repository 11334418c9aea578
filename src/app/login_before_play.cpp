#include "app/login_before_play.h"

#include <istream>
#include <map>
#include <ostream>
#include <string>

#include "engine/runtime.h"
#include "services/login_response.h"
#include "services/platform_info.h"
#include "services/tessary_drupal_service.h"

namespace Vantor::App {
namespace {

// Keeps the session cookie in memory for this run only.
class MemoryCredentialStore : public Engine::ICredentialStore {
 public:
  std::optional<std::string> Read(const std::string& name) override {
    auto found = secrets_.find(name);
    if (found == secrets_.end()) return std::nullopt;
    return found->second;
  }
  void Write(const std::string& name, const std::string& secret) override { secrets_[name] = secret; }
  void Delete(const std::string& name) override { secrets_.erase(name); }

 private:
  std::map<std::string, std::string> secrets_;
};

constexpr double kLoginSeconds = 600;  // game seconds the login may take on the virtual clock

}  // namespace

bool LogInBeforePlay(Engine::Runtime& runtime, const AppOptions& options, GameSceneOptions& gameOptions,
                     std::istream& in, std::ostream& err) {
  if (!gameOptions.config) {
    err << "vantor: --login needs --config FILE, the services to log in to\n";
    return false;
  }
  std::string password;
  std::getline(in, password);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (password.empty()) {
    err << "vantor: --login reads the password from standard input, which gave none\n";
    return false;
  }
  Tessary::ServiceConfig config;
  config.TryLoadRemoteConfig(gameOptions.config->ToBrowserInfo());
  auto store = std::make_shared<MemoryCredentialStore>();
  Tessary::TessaryDrupalService service(std::make_shared<Tessary::PlatformProvider>(),
                                        std::make_shared<Tessary::LoginResponseProvider>(), config, store);
  auto login = service.Login(options.login, password);
  if (!runtime.RunUntil([&] { return login.IsCompleted(); }, kLoginSeconds)) {
    err << "vantor: the login as " << options.login << " got no answer from " << config.DrupalUrl << "\n";
    return false;
  }
  Tessary::LoginResult result = login.IsFaulted() ? Tessary::LoginResult{} : login.Result();
  if (!result.Success || !store->Read(Tessary::TessaryDrupalService::COOKIE_KEY)) {
    err << "vantor: the login as " << options.login << " failed: " << result.Message << " (status " << result.StatusCode
        << ")\n";
    return false;
  }
  gameOptions.credentialStore = store;
  return true;
}

}  // namespace Vantor::App
