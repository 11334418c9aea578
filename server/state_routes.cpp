/*
 * Serves the saving and loading of a user's activity state over HTTP. Each request passes
 * RequireUser first, which answers 401 itself, then has its input checked, and is refused with 403
 * when the user it names is not the session's. Only then do Save and Load reach the store, and
 * both build their answer with StateAnswer. The store accepts or refuses a save by its serial
 * number, and a refusal becomes 409.
 */
#include "request_util.h"
#include "routes.h"

namespace VantorServices {
namespace {

Json StateAnswer(const ActivityStateRecord& record, bool withState, const std::string& message) {
  Json answer = Json::object();
  answer["__serializerVersion"] = 2;
  answer["userId"] = record.uid;
  answer["activityId"] = record.activityId;
  answer["stateFormat"] = record.stateFormat;
  answer["serialNumber"] = record.serialNumber;
  answer["updated"] = record.updated;
  if (withState) answer["state"] = record.state;
  if (!message.empty()) answer["message"] = message;
  return answer;
}

// The logged-in user, or nullopt after answering 401 (anonymous callers have no stored state).
std::optional<User> RequireUser(const Request& request, Response& response, Store& store) {
  auto caller = IdentifyCaller(request, response, store);
  if (!caller) return std::nullopt;
  if (!caller->user) {
    ReplyMessage(response, 401, "Activity states need a logged-in user.");
    return std::nullopt;
  }
  return caller->user;
}

void Save(const Request& request, Response& response, Store& store) {
  auto user = RequireUser(request, response, store);
  if (!user) return;
  auto body = ReadJsonObject(request, response);
  if (!body) return;
  MemberReader members(*body);
  auto userId = members.Int("userId");
  auto activityId = members.Int("activityId");
  auto stateFormat = members.Int("stateFormat");
  auto serialNumber = members.Counter("serialNumber");
  // Only the type is checked: the client's time is dropped and SaveState gets an empty one.
  members.String("updated", false, true);
  auto state = members.String("state");
  // Reads after a first error return nullopt without replacing it, so the required members may be
  // dereferenced only past this test.
  if (!members.Ok()) return ReplyMessage(response, 400, members.error);
  if (*userId != user->uid) return ReplyMessage(response, 403, "The state of another user cannot be written.");
  auto [stored, record] = store.SaveState({user->uid, *activityId, *stateFormat, *serialNumber, "", *state});
  // On refusal record holds the stored state: sending 5 when 5 is stored gives 409 with
  // serialNumber 5.
  if (!stored)
    return ReplyJson(response, 409,
                     StateAnswer(record, false,
                                 "Serial number " + std::to_string(*serialNumber) + " is not above the stored " +
                                     std::to_string(record.serialNumber) + "."));
  ReplyJson(response, 200, StateAnswer(record, false, "Saved."));
}

void Load(const Request& request, Response& response, Store& store) {
  auto user = RequireUser(request, response, store);
  if (!user) return;
  auto userId = ParseInteger(request.matches[1]);
  auto activityId = ParseInteger(request.matches[2]);
  // The route lets through at most 12 digits, and 999999999999 still fits an int64_t, so no number
  // overflows here.
  if (!userId || !activityId) return ReplyMessage(response, 400, "The user and activity must be integers.");
  if (*userId != user->uid) return ReplyMessage(response, 403, "The state of another user cannot be read.");
  auto record = store.LoadState(*userId, *activityId);
  if (!record) return ReplyMessage(response, 404, "No state is stored for this user and activity.");
  ReplyJson(response, 200, StateAnswer(*record, true, ""));
}

}  // namespace

void AddStateRoutes(Router& router, Store& store) {
  // The handlers keep a reference to store, so it must outlive the router.
  router.Post("/state/activityState", [&store](const Request& q, Response& r) { Save(q, r, store); });
  router.Get(R"(/state/activityState/user/([0-9]{1,12})/activity/([0-9]{1,12}))",
             [&store](const Request& q, Response& r) { Load(q, r, store); });
}

}  // namespace VantorServices
