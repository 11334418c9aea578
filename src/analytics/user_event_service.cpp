/*
 * Uploads event batches as JSON by POST and turns the answer into a SendEventsResult. SendEvents
 * goes through SendJournal, which builds the complete request at once and hands it to the
 * coroutine Post, where the waiting happens. Authorization is borrowed from the account service
 * when a user is logged in; without one, events go out as anonymous. HTTP failures come back as
 * unsuccessful results, while errors in building the request come back as a failed task.
 */
#include "analytics/user_event_service.h"

#include <nlohmann/json.hpp>

#include "analytics/client_event_json.h"
#include "engine/http/http.h"
#include "engine/log.h"
#include "saving/auth_service.h"

namespace Tessary {

namespace {
constexpr const char* EVENTS_ENDPOINT = "clientUserEvents";

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

// The "message" of a JSON answer such as {"message":"…"}; nullopt when there is none or the body is no JSON.
std::optional<std::string> ReadMessage(const std::string& body) {
  // A blank body is a normal answer without a message, so it is passed over without the warning
  // below.
  if (IsBlank(body)) return std::nullopt;
  auto json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Engine::Log::Warning("The events service answered with a body that is not a JSON object", "TessaryUserEventService");
    return std::nullopt;
  }
  auto message = json.find("message");
  if (message == json.end() || !message->is_string()) return std::nullopt;
  return message->get<std::string>();
}

// Takes the request by value so that the coroutine owns it across the wait; a reference could
// outlive the caller's object.
Engine::Task<SendEventsResult> Post(Engine::WebRequest request) {
  Engine::WebResponse response = co_await Engine::Http::Send(request);
  if (response.IsSuccess()) co_return SendEventsResult{true, response.status, ReadMessage(response.body)};
  std::optional<std::string> message;
  // Only a 400 answer has its body searched for a message. Other failures, and a 400 without a
  // usable message, fall back to the prefixed transport error, so a failed result always carries a
  // message.
  if (response.status == 400) message = ReadMessage(response.body);
  if (!message) message = std::string(TessaryUserEventService::REQUEST_ERROR_PREFIX) + response.error;
  co_return SendEventsResult{false, response.status, message};
}
}  // namespace

TessaryUserEventService::TessaryUserEventService(std::shared_ptr<IAuthService> drupalService, std::string userEventUrl)
    : drupalService_(std::move(drupalService)), baseUri_(std::move(userEventUrl)) {}

TessaryUserEventService::TessaryUserEventService(std::string userEventUrl)
    : TessaryUserEventService(nullptr, std::move(userEventUrl)) {}

bool TessaryUserEventService::IsLoggedIn() const { return drupalService_ && drupalService_->IsLoggedIn(); }

std::string TessaryUserEventService::UserId() const { return drupalService_ ? drupalService_->UserId() : "-1"; }

std::string TessaryUserEventService::BearerToken() const {
  // IsLoggedIn is also false when there is no account service, so this return protects the pointer
  // used below.
  if (!IsLoggedIn()) return "Bearer anonymous";
  // The account service knows the session id; its requests carry it as the bearer token.
  Engine::WebRequest accountRequest = drupalService_->CreateRequest("POST", baseUri_, EVENTS_ENDPOINT, std::nullopt);
  for (const auto& [name, value] : accountRequest.headers)
    if (name == "Authorization") return value;
  return "Bearer anonymous";
}

// Throws std::invalid_argument when the address cannot be resolved; SendJournal turns that into a
// failed task.
Engine::WebRequest TessaryUserEventService::CreateRequest(const std::string& method, const std::string& baseUri,
                                                          const std::string& endpoint,
                                                          const std::optional<std::string>& payload) const {
  std::optional<std::string> url = Engine::Uri::Resolve(baseUri, endpoint);
  if (!url) throw std::invalid_argument("The events service address is not an absolute URI: " + baseUri);
  Engine::WebRequest request;
  request.method = method;
  request.url = *url;
  // A missing or blank payload leaves the body unset, though the Content-Type header below is
  // added either way.
  if (payload && !IsBlank(*payload)) {
    request.body = *payload;
    request.contentType = "application/json";
  }
  // The token is looked up for each request, so a login or logout takes effect from the next one.
  request.SetHeader("Authorization", BearerToken());
  request.SetHeader("Content-Type", "application/json");
  return request;
}

Engine::Task<SendEventsResult> TessaryUserEventService::SendEvents(const ClientEventBatch& batch) {
  // The empty id means that no journal header is added.
  return SendJournal(batch, std::string());
}

// This is not a coroutine: the batch is serialized before the function returns, so the caller may
// change or destroy it while the upload is still running.
Engine::Task<SendEventsResult> TessaryUserEventService::SendJournal(const ClientEventBatch& batch,
                                                                    const std::string& journalId) {
  try {
    Engine::WebRequest request = CreateRequest(
        "POST", baseUri_, EVENTS_ENDPOINT, EventJson::WriteBatch(batch, {ClientEventSerializationContext::DestinationEnum::Server}));
    if (!journalId.empty()) request.SetHeader(JOURNAL_ID_HEADER, journalId);
    return Post(std::move(request));
  } catch (...) {
    // Callers therefore meet build errors where they await the task, not at the call itself.
    return Engine::Task<SendEventsResult>::FromException(std::current_exception());
  }
}

}  // namespace Tessary
