/*
 * Uploads and downloads one save text for the logged-in user and activity over HTTP. Save and Load
 * build the request from what the auth service reports and hand it to the coroutines SendSave and
 * SendLoad, which await the answer and turn it into a result. An error met while building the
 * request comes back as a failed task, not as a throw from the call.
 */
#include "saving/manager/activity_state_service.h"

#include <charconv>
#include <stdexcept>

#include "engine/http/http.h"
#include "engine/log.h"

namespace Tessary {

namespace {
constexpr const char* LOG_CONTEXT = "TessaryStateService";

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

// The whole text must be a number that fits 32 bits: "12a" stops before its end and "2147483648"
// is out of range, so both throw.
int32_t ParseUserId(const std::string& text) {
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty())
    throw std::invalid_argument("The user id \"" + text + "\" is not an integer");
  return value;
}

Engine::Task<IStateService::SaveResult> SendSave(Engine::WebRequest request) {
  Engine::WebResponse response = co_await Engine::Http::Send(request);
  IStateService::SaveResult result;
  result.Success = response.IsSuccess();
  result.StatusCode = response.status;
  // The body of a failed answer is not parsed, so the status code alone tells the caller why, such
  // as 409 for a refused serial number.
  if (response.IsSuccess() && !IsBlank(response.body)) result.Message = ServerResponse::Read(response.body).message;
  co_return result;
}

Engine::Task<IStateService::LoadResult> SendLoad(Engine::WebRequest request) {
  Engine::WebResponse response = co_await Engine::Http::Send(request);
  IStateService::LoadResult result;
  result.StatusCode = response.status;
  // Having no stored save is a normal case: State becomes empty, SerialNumber keeps its default,
  // and SaveManager falls back on the local copy.
  if (response.status == 404) {
    result.Success = true;
    result.Message = "";
    result.State = "";
    result.Updated = Engine::DateTime::UtcNow();
    co_return result;
  }
  if (!response.IsSuccess()) co_return result;  // nothing is read from a failed request
  result.Success = true;
  if (!IsBlank(response.body)) {
    ServerResponse answer = ServerResponse::Read(response.body);
    result.Message = answer.message;
    result.State = answer.state;
    result.StateFormat = answer.stateFormat.value_or(0);
    result.SerialNumber = answer.serialNumber.value_or(0);
    if (answer.updated && !IsBlank(*answer.updated)) {
      // A date that cannot be parsed costs only Updated; the state and serial number read above
      // are kept.
      if (auto updated = Engine::DateTime::ParseIso(*answer.updated))
        result.Updated = *updated;
      else
        Engine::Log::Error("The activity-state answer's \"updated\" is not a date-time: " + *answer.updated,
                           LOG_CONTEXT);
    }
  }
  co_return result;
}
}  // namespace

ServerResponse ServerResponse::Read(const std::string& text) {
  ServerResponse response;
  // The outcome of the read is not passed on: members that were not filled stay null, and SendLoad
  // then uses 0 for the numbers.
  Serializer::Read(text, response, SerializerOptions{{}, true, LOG_CONTEXT});
  return response;
}

TessaryStateService::TessaryStateService(std::string baseUri, std::shared_ptr<IAuthService> authService)
    : baseUri_(std::move(baseUri)), authService_(std::move(authService)) {
  // Tests the member, since the parameter has already been moved from.
  if (!authService_) throw std::invalid_argument("authService");
}

Engine::Task<IStateService::SaveResult> TessaryStateService::Save(const std::string& saveData, int32_t version,
                                                                  int64_t serialVersion) {
  try {
    if (!authService_->IsLoggedIn()) throw NotSupportedError(NOT_LOGGED_IN);
    ActivityState body;
    body.userId = ParseUserId(authService_->UserId());
    body.activityId = authService_->ActivityId();
    body.stateFormat = version;
    body.serialNumber = serialVersion;
    body.state = saveData;
    // The body holds its own copy of saveData, so the caller's string need not outlive this call.
    return SendSave(authService_->CreateRequest("POST", baseUri_, "activityState", Serializer::Write(body)));
  } catch (...) {
    return Engine::Task<SaveResult>::FromException(std::current_exception());
  }
}

Engine::Task<IStateService::LoadResult> TessaryStateService::Load() {
  try {
    if (!authService_->IsLoggedIn()) throw NotSupportedError(NOT_LOGGED_IN);
    std::string endpoint = "activityState/user/" + std::to_string(ParseUserId(authService_->UserId())) +
                           "/activity/" + std::to_string(authService_->ActivityId());
    return SendLoad(authService_->CreateRequest("GET", baseUri_, endpoint, std::nullopt));
  } catch (...) {
    return Engine::Task<LoadResult>::FromException(std::current_exception());
  }
}

}  // namespace Tessary
