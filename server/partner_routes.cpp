#include "crypto.h"
#include "engine/base64.h"
#include "request_util.h"
#include "routes.h"

namespace VantorServices {
namespace {

// The partner platform answers in its own plain JSON.
void PartnerError(httplib::Response& response, int status, const std::string& message) {
  ReplyJson(response, status, Json{{"message", message}});
}

// The player whose two session cookies the request carries, or nullopt after answering 401.
std::optional<PartnerPlayerRecord> RequirePlayer(const httplib::Request& request, httplib::Response& response,
                                                 Store& store) {
  auto user = CookieValue(request, "user_session");
  auto pelion = CookieValue(request, "pelion_session");
  if (user && pelion && !user->empty() && !pelion->empty())
    if (auto player = store.PartnerPlayerBySessions(Sha256Hex(*user), Sha256Hex(*pelion))) return player;
  PartnerError(response, 401, "Not logged in to the partner platform.");
  return std::nullopt;
}

Json SessionJson(const PartnerSessionRecord& session) {
  return Json{{"EntryID", std::to_string(session.id)},
              {"player_id", std::to_string(session.playerId)},
              {"game_id", session.gameId},
              {"d_last_updated", session.lastUpdated},
              {"data", session.data}};
}

void LoggedIn(const httplib::Request& request, httplib::Response& response, Store& store) {
  auto player = RequirePlayer(request, response, store);
  if (!player) return;
  ReplyJson(response, 200, Json{{"EntryID", std::to_string(player->id)}, {"player_type", player->playerType}});
}

void ListSessions(const httplib::Request& request, httplib::Response& response, Store& store) {
  auto player = RequirePlayer(request, response, store);
  if (!player) return;
  auto playerId = ParseInteger(request.get_param_value("player_id"));
  auto gameId = ParseInteger(request.get_param_value("game_id"));
  if (!playerId || !gameId) return PartnerError(response, 400, "\"player_id\" and \"game_id\" must be integers.");
  if (*playerId != player->id) return PartnerError(response, 403, "The sessions of another player cannot be read.");
  Json list = Json::array();
  for (const auto& session : store.PartnerSessions(player->id, *gameId)) list.push_back(SessionJson(session));
  ReplyJson(response, 200, list);
}

// The form's "data": Base64 of the stored record; nullopt after answering 400.
std::optional<std::string> RequireData(const std::map<std::string, std::string>& form, httplib::Response& response) {
  auto data = form.find("data");
  if (data == form.end() || data->second.empty()) {
    PartnerError(response, 400, "Missing form field \"data\".");
    return std::nullopt;
  }
  if (!Engine::Base64::Decode(data->second)) {
    PartnerError(response, 400, "Form field \"data\" is not Base64.");
    return std::nullopt;
  }
  return data->second;
}

// Reads a whole form body. Form routes read it themselves, so a large save is not cut off by the HTTP
// library's own small limit for form bodies; the server's body limit still applies before this.
std::string ReadBody(const httplib::ContentReader& reader) {
  std::string body;
  reader([&body](const char* data, size_t length) {
    body.append(data, length);
    return true;
  });
  return body;
}

void CreateSession(const httplib::Request& request, httplib::Response& response, Store& store,
                   const std::string& body) {
  auto player = RequirePlayer(request, response, store);
  if (!player) return;
  auto form = ParseForm(body);
  auto gameId = ParseInteger(form["game_id"]);
  if (!gameId) return PartnerError(response, 400, "Form field \"game_id\" must be an integer.");
  auto data = RequireData(form, response);
  if (!data) return;
  ReplyJson(response, 200, SessionJson(store.AddPartnerSession(player->id, *gameId, *data)));
}

void UpdateSession(const httplib::Request& request, httplib::Response& response, Store& store,
                   const std::string& body) {
  auto player = RequirePlayer(request, response, store);
  if (!player) return;
  auto id = ParseInteger(request.matches[1].str());
  auto form = ParseForm(body);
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

void AddPartnerRoutes(httplib::Server& server, Store& store) {
  server.Get("/api/players/logged-in", [&store](const httplib::Request& q, httplib::Response& r) { LoggedIn(q, r, store); });
  server.Get("/api/players-game-sessions",
             [&store](const httplib::Request& q, httplib::Response& r) { ListSessions(q, r, store); });
  server.Post("/api/players-game-sessions",
              [&store](const httplib::Request& q, httplib::Response& r, const httplib::ContentReader& reader) {
                CreateSession(q, r, store, ReadBody(reader));
              });
  server.Post(R"(/api/players-game-sessions/([0-9]{1,12}))",
              [&store](const httplib::Request& q, httplib::Response& r, const httplib::ContentReader& reader) {
                UpdateSession(q, r, store, ReadBody(reader));
              });
}

}  // namespace VantorServices
