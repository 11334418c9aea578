#include "crypto.h"
#include "engine/base64.h"
#include "request_util.h"
#include "routes.h"

namespace VantorServices {
namespace {

// The partner platform answers in its own plain JSON.
void PartnerError(Response& response, int status, const std::string& message) {
  ReplyJson(response, status, Json{{"message", message}});
}

// The player whose two session cookies the request carries, or nullopt after answering 401.
std::optional<PartnerPlayerRecord> RequirePlayer(const Request& request, Response& response,
                                                 Store& store) {
  auto user = CookieValue(request, "user_session");
  auto pelion = CookieValue(request, "pelion_session");
  // Empty cookies are turned away before hashing. The store is searched by digest, matching what
  // AddPartnerPlayer saved, and both sessions must belong to the same lookup.
  if (user && pelion && !user->empty() && !pelion->empty())
    if (auto player = store.PartnerPlayerBySessions(Sha256Hex(*user), Sha256Hex(*pelion))) return player;
  PartnerError(response, 401, "Not logged in to the partner platform.");
  return std::nullopt;
}

// The token the player's forms carry: the logged-in answer gives it to the game's page, which
// another site's page cannot read, so no page of another site can post a form in the player's name.
std::string FormToken(const std::string& pelionSession) { return Sha256Hex("form token " + pelionSession); }

// False after answering 403 when the form's "token" is not the player's.
bool RequireFormToken(const Request& request, const std::map<std::string, std::string>& form, Response& response) {
  auto pelion = CookieValue(request, "pelion_session");
  auto token = form.find("token");
  if (pelion && token != form.end() && SameSecret(token->second, FormToken(*pelion))) return true;
  PartnerError(response, 403, "The form's \"token\" is not this player's.");
  return false;
}

// Both ids go out as decimal strings, so session 42 has the EntryID "42"; game_id keeps the type
// it has in the record.
Json SessionJson(const PartnerSessionRecord& session) {
  return Json{{"EntryID", std::to_string(session.id)},
              {"player_id", std::to_string(session.playerId)},
              {"game_id", session.gameId},
              {"d_last_updated", session.lastUpdated},
              {"data", session.data}};
}

void LoggedIn(const Request& request, Response& response, Store& store) {
  auto player = RequirePlayer(request, response, store);
  if (!player) return;
  ReplyJson(response, 200, Json{{"EntryID", std::to_string(player->id)}, {"player_type", player->playerType},
                                {"form_token", FormToken(*CookieValue(request, "pelion_session"))}});
}

void ListSessions(const Request& request, Response& response, Store& store) {
  auto player = RequirePlayer(request, response, store);
  if (!player) return;
  auto playerId = ParseInteger(request.Param("player_id"));
  auto gameId = ParseInteger(request.Param("game_id"));
  if (!playerId || !gameId) return PartnerError(response, 400, "\"player_id\" and \"game_id\" must be integers.");
  // The parameter cannot select another player; it only has to agree with the cookies.
  if (*playerId != player->id) return PartnerError(response, 403, "The sessions of another player cannot be read.");
  // Pages of the newest sessions first: "limit" (1 to the page maximum) and "offset".
  std::optional<int64_t> limit = kPartnerSessionsPerPage, offset = 0;
  // HasParam separates a missing parameter, which keeps its default, from one that is present but
  // unreadable, which leaves nullopt and gets 400.
  if (request.HasParam("limit")) limit = ParseInteger(request.Param("limit"));
  if (request.HasParam("offset")) offset = ParseInteger(request.Param("offset"));
  if (!limit || !offset || *limit < 1 || *limit > kPartnerSessionsPageMax || *offset < 0 || *offset > 1'000'000)
    return PartnerError(response, 400,
                        "\"limit\" must be 1 to " + std::to_string(kPartnerSessionsPageMax) + " and \"offset\" 0 or more.");
  Json list = Json::array();
  // The range check above must come first: it keeps the offset small enough for the cast to int.
  for (const auto& session :
       store.PartnerSessions(player->id, *gameId, static_cast<int>(*limit), static_cast<int>(*offset)))
    list.push_back(SessionJson(session));
  ReplyJson(response, 200, list);
}

// The form's "data": Base64 of the stored record; nullopt after answering 400.
std::optional<std::string> RequireData(const std::map<std::string, std::string>& form, Response& response) {
  auto data = form.find("data");
  if (data == form.end() || data->second.empty()) {
    PartnerError(response, 400, "Missing form field \"data\".");
    return std::nullopt;
  }
  // Decoding only tests the text. The function returns it still encoded, and that is the form
  // handed to the store.
  if (!Engine::Base64::Decode(data->second)) {
    PartnerError(response, 400, "Form field \"data\" is not Base64.");
    return std::nullopt;
  }
  return data->second;
}

void CreateSession(const Request& request, Response& response, Store& store) {
  auto player = RequirePlayer(request, response, store);
  if (!player) return;
  auto form = ParseForm(request.body);
  if (!RequireFormToken(request, form, response)) return;
  auto gameId = ParseInteger(form["game_id"]);
  if (!gameId) return PartnerError(response, 400, "Form field \"game_id\" must be an integer.");
  auto data = RequireData(form, response);
  if (!data) return;
  ReplyJson(response, 200, SessionJson(store.AddPartnerSession(player->id, *gameId, *data)));
}

void UpdateSession(const Request& request, Response& response, Store& store) {
  auto player = RequirePlayer(request, response, store);
  if (!player) return;
  auto id = ParseInteger(request.matches[1]);
  auto form = ParseForm(request.body);
  if (!RequireFormToken(request, form, response)) return;
  if (!id) return PartnerError(response, 404, "No such game session.");
  if (auto formId = form.find("id"); formId != form.end() && ParseInteger(formId->second) != id)
    return PartnerError(response, 400, "Form field \"id\" does not match the session in the path.");
  auto data = RequireData(form, response);
  if (!data) return;
  auto updated = store.UpdatePartnerSession(*id, player->id, *data);
  if (!updated) return PartnerError(response, 404, "No such game session.");
  ReplyJson(response, 200, SessionJson(*updated));
}

}  // namespace

void AddPartnerRoutes(Router& router, Store& store) {
  router.Get("/api/players/logged-in", [&store](const Request& q, Response& r) { LoggedIn(q, r, store); });
  router.Get("/api/players-game-sessions",
             [&store](const Request& q, Response& r) { ListSessions(q, r, store); });
  router.Post("/api/players-game-sessions",
              [&store](const Request& q, Response& r) { CreateSession(q, r, store); }, {Lane::Worker, Body::Form});
  router.Post(R"(/api/players-game-sessions/([0-9]{1,12}))",
              [&store](const Request& q, Response& r) { UpdateSession(q, r, store); }, {Lane::Worker, Body::Form});
}

}  // namespace VantorServices
