// Runs the reference services (`vantor-services`) for integration tests, over loopback only.
//
// A harness owns a fresh temporary folder with its own database and a server process on a free
// 127.0.0.1 port. It can stop the server and start it again on the same port and database (for the
// offline cases), create accounts and partner players, seed poll results, and read back what the
// services stored. Every call blocks until done; none needs an Engine::Runtime.
//
//   Vantor::Testing::ServiceHarness services;            // started
//   int uid = services.AddUser("ada", "secret");
//   config.DrupalUrl = services.DrupalUrl();             // "http://127.0.0.1:PORT/services/rest/service_"
//   ...
//   services.Stop();  ... offline ...  services.Start();
//
// Wire facts the services keep (the clients may rely on them):
// - organisation site: POST {DrupalUrl resolved} "system/connect" and "service_user/login"; a login
//   answers {"__serializerVersion":2,"sessid":S,"session_name":"SESSvantor","user":{"uid":"7","name":N}}
//   with Set-Cookie "SESSvantor=S"; "uid" is always a JSON string of digits, "0" for the anonymous
//   answer of "system/connect" (with "sessid" "" then). Wrong name or password: 400 with "message".
//   Other services take "Authorization: Bearer S"; "Bearer anonymous" is accepted by the events service
//   only; an unknown session is 401.
// - activity state (ActivityStateUrl): "activityState" and "activityState/user/{u}/activity/{a}";
//   404 when nothing is stored, 409 when the serial number is not above the stored one, 403 when the
//   user in the body or path is not the session's user.
// - events (UserEventUrl): "clientUserEvents"; 400 with "message" for a malformed batch.
// - polls (PollUrl): "pollResults/{id}" answers a JSON array [{"id":P,"results":[{"name":A,"value":V}]}].
// - partner (PelionUrl, the server's root): "/api/players/logged-in" answers {"EntryID":"12",
//   "player_type":T} ("EntryID" is a JSON string); "/api/players-game-sessions?player_id=&player_type=
//   &game_id=" answers an array of {"EntryID":"3","d_last_updated":seconds,"data":base64}; POST to
//   "/api/players-game-sessions" or ".../{EntryID}" with a form body stores "data". Both need the
//   cookies "user_session" and "pelion_session" of AddPartnerPlayer; another player's session is 403.
#pragma once

#include <memory>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "service_harness/postgres_server.h"

namespace Vantor::Testing {

// A partner-platform player and the values of its two session cookies.
struct PartnerPlayer {
  std::string playerId;       // the partner's "EntryID" of the player
  std::string playerType;     // "player_type"
  std::string userSession;    // value of the cookie "user_session"
  std::string pelionSession;  // value of the cookie "pelion_session"
  std::string CookieHeader() const { return "user_session=" + userSession + ";pelion_session=" + pelionSession; }
};

// One activity state as the service stored it.
struct StoredActivityState {
  int userId = 0;
  int activityId = 0;
  int stateFormat = 0;
  int serialNumber = 0;
  std::string updated;  // "yyyy-MM-ddTHH:mm:ss.fffZ", set by the service on every accepted upload
  std::string state;    // the save text exactly as uploaded
};

// One attribute of a stored event; valueType is absent for VARCHAR, as on the wire.
struct StoredAttribute {
  std::string name;
  std::string value;
  std::optional<int> valueType;
};

// One stored event with the dimensions of the batch it came in.
struct StoredEvent {
  int64_t batchId = 0;         // events of one upload share it; batches are numbered in arrival order
  std::optional<int> userId;   // the uploading session's user; nullopt for "Bearer anonymous"
  bool ordered = false;        // came in "orderedEvents" (else "unorderedEvents")
  int position = 0;            // index within its list in the batch
  std::string clientTimestamp;
  std::string eventCategory;
  std::string eventName;
  std::vector<StoredAttribute> attributes;  // in upload order
  // Dimensions; an optional dimension that was left out (or null) is nullopt.
  std::optional<std::string> appName, appVersion, deviceOS, deviceOSVersion, deviceVendor, deviceModel,
      browserName, browserVersion, utmSource, utmCampaign, utmMedium, utmTerm, utmContent, sessionId;
};

// One game session stored at the partner platform.
struct StoredPartnerSession {
  std::string entryId;
  std::string playerId;
  int gameId = 0;
  std::string data;      // the Base64 text exactly as posted
  double lastUpdated = 0;  // seconds since 1970-01-01 UTC
};

class ServiceHarness {
 public:
  // Fresh folder and database; starts the server (throws if it cannot), with serverOptions added
  // to its command line (limits, deadlines). The database is a SQLite file, or a private PostgreSQL
  // server when VANTOR_TEST_STORAGE is "postgresql".
  explicit ServiceHarness(std::vector<std::string> serverOptions = {});
  // One more instance on a database that others use too (a postgresql:// URI).
  ServiceHarness(std::string database, std::vector<std::string> serverOptions);
  // Why the storage VANTOR_TEST_STORAGE asks for cannot be had here, or nullopt.
  static std::optional<std::string> StorageUnavailable();
  ~ServiceHarness();  // stops the server and removes the folder
  ServiceHarness(const ServiceHarness&) = delete;
  ServiceHarness& operator=(const ServiceHarness&) = delete;

  // ---- the server process ----
  void Start();    // starts it (again) on the same port and database; no-op when running
  void Stop();     // stops it and waits until the port is closed; no-op when stopped
  void Restart();  // Stop, then Start
  bool IsRunning() const;
  int Port() const;  // fixed for the harness's lifetime

  // ---- base addresses to configure the clients with ----
  std::string BaseUrl() const;           // "http://127.0.0.1:PORT/"
  std::string DrupalUrl() const;         // "http://127.0.0.1:PORT/services/rest/service_"
  std::string ActivityStateUrl() const;  // "http://127.0.0.1:PORT/state/"
  std::string UserEventUrl() const;      // "http://127.0.0.1:PORT/events/"
  std::string PollUrl() const;           // "http://127.0.0.1:PORT/polls/"
  std::string PelionUrl() const;         // "http://127.0.0.1:PORT" (the partner's paths are absolute)

  // ---- seeding (works whether or not the server is running) ----
  int AddUser(const std::string& name, const std::string& password);  // the new account's uid
  PartnerPlayer AddPartnerPlayer(const std::string& name, const std::string& playerType = "student");
  void SetPollResult(int applicationId, const std::string& pollId, const std::string& answerId, double value);
  void RevokeSessions(const std::string& name);  // ends every login of the account

  // ---- what the services stored ----
  std::optional<StoredActivityState> State(int userId, int activityId) const;
  std::vector<StoredEvent> Events() const;  // every stored event, by batch, ordered list first, then position
  std::vector<StoredPartnerSession> PartnerSessions(const std::string& playerId) const;

  std::filesystem::path Folder() const;        // the harness's temporary folder
  std::string DatabaseLocation() const;        // the SQLite file or PostgreSQL URI the server uses
  // The first column of each row of a query on the services' database.
  std::vector<std::string> QueryTexts(const std::string& sql) const;
  PostgresServer* Postgres() const { return postgres_.get(); }  // the private server, if any
  std::string ServerLog() const;               // everything the server wrote to stdout and stderr so far

 private:
  std::string RunTool(const std::vector<std::string>& args, const std::string& input) const;
  std::filesystem::path folder_;
  std::vector<std::string> serverOptions_;
  std::unique_ptr<PostgresServer> postgres_;
  std::string database_;
  int port_ = 0;    // 0 until the first start picks a free port
  int pid_ = -1;    // the server process while it runs
  int stdin_ = -1;  // the server's standard input: it stops by itself if this process dies
};

}  // namespace Vantor::Testing
