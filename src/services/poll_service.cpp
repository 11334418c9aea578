/*
 * Records poll answers through the analytics manager and downloads poll results over HTTP. An
 * answer becomes one analytics event; a download builds a GET request from the base address and
 * the application id, then hands it to a free coroutine that awaits the response.
 */
#include "services/poll_service.h"

#include <stdexcept>

#include "engine/http/http.h"
#include "services/web_request_error.h"

namespace Tessary {

TessaryPollService::TessaryPollService(std::string url, int32_t applicationId,
                                       std::shared_ptr<IAnalyticsManager> analyticsManager)
    : baseUri_(std::move(url)), applicationId_(applicationId), analyticsManager_(std::move(analyticsManager)) {
  // Tests the member, because the parameter has already been moved from.
  if (!analyticsManager_) throw std::invalid_argument("analyticsManager");
}

void TessaryPollService::SubmitResponse(const Engine::Guid& playthroughId, const std::string& pollId,
                                        const std::string& answerId) {
  analyticsManager_->PushEvent("poll", "poll", false, playthroughId,
                               {EventAttribute::Create("poll_id", pollId), EventAttribute::Create("answer_id", answerId)});
}

namespace {
// Takes the request by value and touches no member, so a download under way does not depend on the
// service object.
Engine::Task<IPollService::FetchResult> Fetch(Engine::WebRequest request) {
  Engine::WebResponse response = co_await Engine::Http::Send(request);
  if (!response.IsSuccess()) throw WebRequestError(std::move(response));
  co_return IPollService::FetchResult{true, response.status, std::nullopt, std::move(response.body)};
}
}  // namespace

Engine::Task<IPollService::FetchResult> TessaryPollService::FetchData() {
  std::optional<std::string> url = Engine::Uri::Resolve(baseUri_, "pollResults/" + std::to_string(applicationId_));
  // A bad address fails the returned task instead of throwing here, so callers handle it where
  // they await, like a failed request.
  if (!url)
    return Engine::Task<FetchResult>::FromException(
        std::make_exception_ptr(std::invalid_argument("The poll service address is not an absolute URI: " + baseUri_)));
  Engine::WebRequest request;
  request.method = "GET";
  request.url = *url;
  request.SetHeader("Content-Type", "application/json");
  return Fetch(std::move(request));
}

}  // namespace Tessary
