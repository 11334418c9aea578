#include "services/pelion_service.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "analytics/not_implemented_error.h"
#include "engine/base64.h"
#include "engine/http/http.h"
#include "engine/log.h"
#include "engine/render/display.h"
#include "engine/scene.h"
#include "services/web_request_error.h"

namespace Tessary {

namespace {
constexpr const char* LOG_CONTEXT = "PelionService";

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

// The false argument makes the parser return a discarded value instead of throwing its own error,
// so malformed text surfaces as the message below, which the callers' catch blocks copy into their
// results.
nlohmann::json ParseJson(const std::string& text) {
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) throw std::invalid_argument("The partner platform answered with text that is not JSON");
  return json;
}

// A member as text: strings as they are, numbers in their JSON form; "" when absent or null.
std::string MemberText(const nlohmann::json& object, const char* name) {
  if (!object.is_object()) return "";
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return "";
  // Lets an id arrive as text or number: "42" and 42 both give 42. Calling dump() on a string
  // would keep its quotes.
  return it->is_string() ? it->get<std::string>() : it->dump();
}
}  // namespace

std::string SessionProvider::GetPelion() const {
  throw NotImplementedError("The partner session cookies are only readable from a hosting page");
}
std::string SessionProvider::GetUser() const {
  throw NotImplementedError("The partner session cookies are only readable from a hosting page");
}

void NoPelionPage::EnableImageCapture() {
  throw NotImplementedError("Image capture for the partner platform needs a hosting page");
}
void NoPelionPage::SendImage(const std::string&) {
  throw NotImplementedError("Sending images to the partner platform needs a hosting page");
}

std::shared_ptr<PelionService> PelionService::Create(std::shared_ptr<IPlatformProvider> platformProvider,
                                                     std::shared_ptr<ISessionProvider> sessionProvider, int32_t gameId,
                                                     std::string url, std::shared_ptr<IPelionPage> page) {
  if (!sessionProvider) throw std::invalid_argument("sessionProvider");
  if (!page) throw std::invalid_argument("page");
  // The constructor is private, so make_shared cannot reach it. Shared ownership has to exist
  // before any coroutine runs, because each one calls shared_from_this().
  std::shared_ptr<PelionService> service(
      new PelionService(std::move(platformProvider), std::move(sessionProvider), gameId, std::move(url), page));
  Engine::Object* connector = Engine::Object::Create(CONNECTOR_NAME);
  Engine::Object::DontDestroyOnLoad(connector);
  auto* component = connector->AddComponent<PelionConnector>();
  // The connector stores only a weak pointer, so this scene object does not keep the service
  // alive.
  component->SetService(service);
  component->SetScreenCapture(&PelionConnector::CaptureScreenJpeg);
  // Set before EnableImageCapture(), which may throw: the service is then released and its
  // destructor can find and destroy the connector.
  service->connectorObject_ = connector;
  page->EnableImageCapture();
  return service;
}

PelionService::PelionService(std::shared_ptr<IPlatformProvider> platformProvider,
                             std::shared_ptr<ISessionProvider> sessionProvider, int32_t gameId, std::string url,
                             std::shared_ptr<IPelionPage> page)
    : baseUri_(std::move(url)),
      gameId_(gameId),
      sessionProvider_(std::move(sessionProvider)),
      platformProvider_(std::move(platformProvider)),
      page_(std::move(page)) {}

PelionService::~PelionService() {
  // The weak handle gives null when the scene object is already gone, and then there is nothing to
  // destroy.
  if (auto* connector = connectorObject_.Get()) Engine::Object::Destroy(connector);
}

std::optional<std::string> PelionService::UserDisplayName() const {
  throw NotImplementedError("The partner platform does not provide a display name");
}

int32_t PelionService::ActivityId() const {
  throw NotImplementedError("The partner platform does not provide an activity number");
}

Engine::Task<LoginResult> PelionService::Login(const std::string&, const std::string&) {
  // The error travels inside the returned task, so a caller meets it on awaiting the task and not
  // at the call itself.
  return Engine::Task<LoginResult>::FromException(
      std::make_exception_ptr(NotImplementedError("The partner platform has no password login")));
}

void PelionService::Logout() {
  playerType_.reset();
  // "-1" is the value IsLoggedIn() compares against, so the service counts as logged out from here
  // on.
  playerId_ = "-1";
}

Engine::WebRequest PelionService::CreateRequest(const std::string& method, const std::string& baseUri,
                                                const std::string& endpoint,
                                                const std::optional<std::string>& payload) {
  std::optional<std::string> url = Engine::Uri::Resolve(baseUri, endpoint);
  if (!url) throw std::invalid_argument("The partner platform address is not an absolute URI: " + baseUri);
  Engine::WebRequest request;
  request.method = method;
  request.url = *url;
  // A missing or blank payload leaves the request without body and content type, as in the GET
  // calls below.
  if (payload && !IsBlank(*payload)) {
    request.body = *payload;
    request.contentType = "application/x-www-form-urlencoded";
  }
  // Browsers do not let scripts set a Cookie header and attach cookies themselves, so it is
  // written only elsewhere. A missing platform provider counts as not being in a browser. The
  // session provider may throw here; Login, Load and Save turn that into a failed result.
  bool inBrowser = platformProvider_ && platformProvider_->Platform() == Engine::RuntimePlatform::WebGL;
  if (!inBrowser)
    request.SetHeader("Cookie", "user_session=" + sessionProvider_->GetUser() + ";pelion_session=" +
                                    sessionProvider_->GetPelion());
  return request;
}

void PelionService::SendImage(const std::string& base64Jpeg) { page_->SendImage(base64Jpeg); }

std::string PelionService::SessionsQuery() const {
  // The ids come from the partner's answers; escaped so that they stay values of their parameters.
  return "/api/players-game-sessions?player_id=" + Engine::Uri::EscapeComponent(playerId_) +
         "&player_type=" + Engine::Uri::EscapeComponent(playerType_.value_or("")) +
         "&game_id=" + std::to_string(gameId_);
}

Engine::Task<void> PelionService::GetSaveId() {
  // Holds the service across the co_await, since the last outside reference may be dropped while
  // the request is under way.
  auto self = shared_from_this();
  std::string body = co_await SendForText(CreateRequest("GET", baseUri_, SessionsQuery(), std::nullopt));
  nlohmann::json sessions = ParseJson(body);
  if (!sessions.is_array()) throw std::invalid_argument("The partner's game sessions are not a JSON array");
  if (!sessions.empty()) {
    // Only the first session of the list is considered; a blank or missing id leaves saveId_ as it
    // is.
    std::string entry = MemberText(sessions[0], "EntryID");
    if (!IsBlank(entry)) saveId_ = entry;
  }
}

Engine::Task<LoginResult> PelionService::Login() { return LoginCR(); }

Engine::Task<LoginResult> PelionService::LoginCR() {
  auto self = shared_from_this();
  try {
    Engine::WebResponse response = co_await Engine::Http::Send(
        CreateRequest("GET", baseUri_, "/api/players/logged-in", std::nullopt));
    if (!response.IsSuccess()) throw WebRequestError(response);
    nlohmann::json player = ParseJson(response.body);
    std::string entry = MemberText(player, "EntryID");
    // An answer without a player id names nobody; it must not log anybody in.
    if (IsBlank(entry) || entry == "-1") throw std::invalid_argument("The partner platform named no player");
    playerId_ = entry;
    auto type = player.find("player_type");
    if (type != player.end() && type->is_string())
      playerType_ = type->get<std::string>();
    else
      playerType_.reset();
    auto token = player.find("form_token");
    formToken_ = token != player.end() && token->is_string() ? std::optional(token->get<std::string>()) : std::nullopt;
    co_await GetSaveId();
    co_return LoginResult{response.IsSuccess(), response.status, ""};
  } catch (const std::exception& e) {
    co_return LoginResult{false, 0, e.what()};
  }
}

Engine::Task<IStateService::LoadResult> PelionService::Load() { return LoadCR(); }

Engine::Task<IStateService::LoadResult> PelionService::LoadCR() {
  auto self = shared_from_this();
  try {
    Engine::WebResponse response =
        co_await Engine::Http::Send(CreateRequest("GET", baseUri_, SessionsQuery(), std::nullopt));
    if (!response.IsSuccess()) throw WebRequestError(response);
    nlohmann::json sessions = ParseJson(response.body);
    if (!sessions.is_array()) throw std::invalid_argument("The partner's game sessions are not a JSON array");
    if (sessions.empty()) {
      IStateService::LoadResult result;
      result.Success = true;
      result.StatusCode = 404;
      result.Message = NO_SAVES;
      co_return result;
    }
    const nlohmann::json& first = sessions[0];
    std::string entry = MemberText(first, "EntryID");
    if (!IsBlank(entry)) saveId_ = entry;
    auto updated = first.find("d_last_updated");
    if (updated == first.end() || !updated->is_number())
      throw std::invalid_argument("The game session has no \"d_last_updated\" number");
    std::optional<Engine::DateTime> lastUpdated = Engine::DateTime::FromUnixSeconds(updated->get<double>());
    if (!lastUpdated) throw std::invalid_argument("The game session's \"d_last_updated\" is not a time of the years 1 to 9999");
    auto data = first.find("data");
    if (data == first.end() || !data->is_string()) throw std::invalid_argument("The game session has no \"data\" text");
    std::optional<std::string> bytes = Engine::Base64::Decode(data->get<std::string>());
    if (!bytes) throw std::invalid_argument("The game session's \"data\" is not Base64");
    PelionServerState stored;
    if (!Serializer::Read(*bytes, stored, SerializerOptions{{}, true, LOG_CONTEXT}))
      throw std::invalid_argument("The stored game session could not be read");

    IStateService::LoadResult result;
    result.Success = response.IsSuccess();
    result.StatusCode = response.status;
    result.Message = "";
    result.State = stored.state;
    result.StateFormat = stored.stateFormat;
    result.SerialNumber = stored.serialNumber;
    result.Updated = *lastUpdated;
    co_return result;
  } catch (const std::exception& e) {
    IStateService::LoadResult result;
    result.Success = false;
    result.StatusCode = 0;
    result.Message = e.what();
    co_return result;
  }
}

Engine::Task<IStateService::SaveResult> PelionService::Save(const std::string& saveData, int32_t version,
                                                            int64_t serialVersion) {
  return SaveCR(saveData, version, serialVersion);
}

Engine::Task<IStateService::SaveResult> PelionService::SaveCR(std::string saveData, int32_t version,
                                                              int64_t serialVersion) {
  auto self = shared_from_this();
  IStateService::LoadResult stored = co_await LoadCR();
  // Without the stored serial number there is nothing to check ours against: nothing is sent.
  if (!stored.Success) co_return IStateService::SaveResult{false, stored.StatusCode, stored.Message};
  if (stored.SerialNumber >= serialVersion) co_return IStateService::SaveResult{false, 409, SERIAL_CONFLICT};
  try {
    std::string data = Engine::Base64::Encode(Serializer::Write(PelionServerState{saveData, version, serialVersion}));
    // Form values are percent-encoded, so the Base64 text's "+" and "/" arrive as they were sent.
    // The login's form token goes with every form: another site's page, which cannot read it, cannot post one.
    std::string dataField = "&data=" + Engine::Uri::EscapeComponent(data);
    if (formToken_) dataField += "&token=" + Engine::Uri::EscapeComponent(*formToken_);
    Engine::WebRequest request =
        saveId_ ? CreateRequest("POST", baseUri_, "/api/players-game-sessions/" + Engine::Uri::EscapeComponent(*saveId_),
                                "id=" + Engine::Uri::EscapeComponent(*saveId_) + dataField)
                : CreateRequest("POST", baseUri_, "/api/players-game-sessions",
                                "game_id=" + std::to_string(gameId_) + dataField);
    Engine::WebResponse response = co_await Engine::Http::Send(request);
    if (!response.IsSuccess()) throw WebRequestError(response);
    ParseJson(response.body);
    co_return IStateService::SaveResult{true, response.status, ""};
  } catch (const std::exception& e) {
    co_return IStateService::SaveResult{false, 0, e.what()};
  }
}

void PelionConnector::CaptureImage() { StartRoutine(CaptureImageCR()); }

bool PelionConnector::ReceivePageMessage(std::string_view method, std::string_view) {
  // False reports that the message was not handled here.
  if (method != "CaptureImage") return false;
  CaptureImage();
  return true;
}

std::string PelionConnector::CaptureScreenJpeg() {
  std::string error;
  std::optional<std::string> jpeg = Engine::Display::CaptureFrame(Engine::ImageFormat::Jpeg, 85, &error);
  if (!jpeg) throw std::runtime_error("The screen could not be captured as JPEG: " + error);
  return *jpeg;
}

Engine::Routine PelionConnector::CaptureImageCR() {
  co_await Engine::EndOfFrame();
  // Locked only after the wait, because the service may disappear before the frame ends. The lock
  // then holds it through capture and sending.
  auto service = service_.lock();
  if (!service) co_return;
  try {
    if (!capture_) throw NotImplementedError("There is no screen to capture in this build");
    service->SendImage(Engine::Base64::Encode(capture_()));
  } catch (const std::exception& e) {
    // The page's message has no result to carry an error back, so a failure ends in the log.
    Engine::Log::Error(std::string("The screen could not be handed to the partner platform: ") + e.what(), this);
  }
}

}  // namespace Tessary
