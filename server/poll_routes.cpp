/*
 * Answers the poll results of one application as a JSON array, with one object per poll holding
 * its answers and their values.
 */
#include "request_util.h"
#include "routes.h"

namespace VantorServices {
namespace {

void Results(const Request& request, Response& response, Store& store) {
  auto applicationId = ParseInteger(request.matches[1]);
  // The route accepts any text without a slash, so "abc" gets this message; an application without
  // results gets [].
  if (!applicationId) return ReplyMessage(response, 400, "The application id must be an integer.");
  Json polls = Json::array();
  for (const auto& [pollId, answers] : store.GetPollResults(*applicationId)) {
    Json results = Json::array();
    for (const auto& [answerId, value] : answers) results.push_back(Json{{"name", answerId}, {"value", value}});
    polls.push_back(Json{{"id", pollId}, {"results", results}});
  }
  ReplyJson(response, 200, polls);
}

}  // namespace

void AddPollRoutes(Router& router, Store& store) {
  router.Get(R"(/polls/pollResults/([^/]{1,64}))",
             [&store](const Request& q, Response& r) { Results(q, r, store); });
}

}  // namespace VantorServices
