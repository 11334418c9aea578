// What the reference services keep: accounts, sessions, activity states, events, partner data, polls.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "database.h"

namespace VantorServices {

std::string NowIso();    // the current UTC time as "yyyy-MM-ddTHH:mm:ss.fffZ"
double NowSeconds();     // the current time in seconds since 1970-01-01 UTC

struct User {
  int64_t uid = 0;
  std::string name;
};

struct ActivityStateRecord {
  int64_t uid = 0;
  int64_t activityId = 0;
  int64_t stateFormat = 0;
  int64_t serialNumber = 0;
  std::string updated;
  std::string state;
};

// The batch dimensions, in wire order (kDimensionKeys names them).
inline constexpr std::array<const char*, 14> kDimensionKeys = {
    "appName",      "appVersion",  "deviceOS",  "deviceOSVersion", "deviceVendor", "deviceModel", "browserName",
    "browserVersion", "utmSource", "utmCampaign", "utmMedium",     "utmTerm",      "utmContent",  "sessionId"};
using Dimensions = std::array<std::optional<std::string>, kDimensionKeys.size()>;

struct EventAttributeRecord {
  std::string name;
  std::optional<std::string> value;
  std::optional<int> valueType;  // absent for VARCHAR
};

struct EventRecord {
  bool ordered = false;
  int position = 0;
  std::string clientTimestamp;
  std::string category;
  std::string name;
  std::vector<EventAttributeRecord> attributes;
};

struct PartnerPlayerRecord {
  int64_t id = 0;
  std::string name;
  std::string playerType;
};

struct PartnerSessionRecord {
  int64_t id = 0;
  int64_t playerId = 0;
  int64_t gameId = 0;
  std::string data;
  double lastUpdated = 0;
};

using PollResults = std::vector<std::pair<std::string, std::vector<std::pair<std::string, double>>>>;

// How long a login lasts: it ends after idleSeconds without a request, and absoluteSeconds after
// it was made, whichever comes first. A request renews the idle time at most once a minute
// (kSessionRenewSeconds), so the idle time counts from up to a minute before the last request.
inline constexpr double kSessionRenewSeconds = 60;
struct SessionPolicy {
  double idleSeconds = 24 * 3600.0;
  double absoluteSeconds = 30 * 24 * 3600.0;
};

// Failed logins, counted per account name and, for names that are no account, per client address
// (a school's players share one address: attempts on a real account never lock out the others).
// After the free failures in a row, each further failure makes that name or address wait
// baseDelaySeconds, doubled per failure, at most maxDelaySeconds. A count is forgotten
// forgetAfterSeconds after its last failure.
struct LoginThrottle {
  int freeFailuresPerName = 5;
  int freeFailuresPerAddress = 50;
  double baseDelaySeconds = 1.0;
  double maxDelaySeconds = 900.0;
  double forgetAfterSeconds = 3600.0;
};

// Partner sessions answered per request, and kept per player and game (the oldest go first).
inline constexpr int kPartnerSessionsPerPage = 20;
inline constexpr int kPartnerSessionsPageMax = 100;
inline constexpr int kPartnerSessionsKept = 100;

// Every operation is one locked unit of work on the database, safe from any server thread.
class Store {
 public:
  using Clock = std::function<double()>;  // seconds since 1970-01-01 UTC
  explicit Store(Database& db, SessionPolicy sessions = {}, LoginThrottle throttle = {}, Clock clock = NowSeconds)
      : db_(db), sessions_(sessions), throttle_(throttle), clock_(std::move(clock)) {}

  const SessionPolicy& Sessions() const { return sessions_; }

  // Accounts and sessions. Tokens are only ever stored as their digest.
  int64_t AddUser(const std::string& name, const std::string& passwordHash);  // throws if the name is taken
  std::optional<std::pair<User, std::string>> FindUser(const std::string& name);  // the user and its hash
  void AddSession(const std::string& tokenHash, int64_t uid);
  // The session's user while the session lasts (a use renews its idle time); an ended session is
  // removed. Works on a database that cannot be written: the renewal is then left for later.
  std::optional<User> SessionUser(const std::string& tokenHash);
  int RevokeSessions(int64_t uid);  // ends every session of the user; how many there were
  void RevokeSession(const std::string& tokenHash);  // ends that one session, if it exists

  // Login throttling. CountLoginAttempt is called before the password is checked: in one
  // transaction it gives the seconds the name (or, for a name that is no account, the address) must
  // still wait, and when that is 0 counts the attempt as a failure, so attempts sent together
  // cannot pass the limit together. A right password then clears the name's count with
  // RecordLoginSuccess (the address's count stays: one real login does not clear made-up ones).
  double CountLoginAttempt(const std::string& name, const std::string& address, bool knownAccount);
  void RecordLoginSuccess(const std::string& name);

  // Activity states. SaveState stores the record only if its serial number is above the stored one
  // (above 0 when nothing is stored) and gives the record as it stands afterwards and whether it was stored.
  std::optional<ActivityStateRecord> LoadState(int64_t uid, int64_t activityId);
  std::pair<bool, ActivityStateRecord> SaveState(const ActivityStateRecord& record);

  // Events: one batch with its dimensions, in one transaction; the new batch's number.
  // A batch sent with a journal id that the same caller already sent is not stored again: the
  // number of the batch stored the first time comes back, with *repeat set.
  int64_t AddEventBatch(std::optional<int64_t> uid, const Dimensions& dimensions, const std::vector<EventRecord>& events,
                        const std::optional<std::string>& journalId = std::nullopt, bool* repeat = nullptr);

  // Partner platform.
  PartnerPlayerRecord AddPartnerPlayer(const std::string& name, const std::string& playerType,
                                       const std::string& userSessionHash, const std::string& pelionSessionHash);
  std::optional<PartnerPlayerRecord> PartnerPlayerBySessions(const std::string& userSessionHash,
                                                             const std::string& pelionSessionHash);
  // One page of the player's sessions of a game, newest first.
  std::vector<PartnerSessionRecord> PartnerSessions(int64_t playerId, int64_t gameId, int limit = kPartnerSessionsPerPage,
                                                    int offset = 0);
  PartnerSessionRecord AddPartnerSession(int64_t playerId, int64_t gameId, const std::string& data);
  // Replaces the data of the player's own session; nullopt when no such session is the player's.
  std::optional<PartnerSessionRecord> UpdatePartnerSession(int64_t id, int64_t playerId, const std::string& data);

  // Polls: results per poll, polls and answers in the order they were first set.
  void SetPollResult(int64_t applicationId, const std::string& pollId, const std::string& answerId, double value);
  PollResults GetPollResults(int64_t applicationId);

 private:
  struct ThrottleCount {
    int failures = 0;
    double lockedUntil = 0;
  };
  ThrottleCount LockThrottleCount(Connection& c, const std::string& key, double now);
  void CountFailure(Connection& c, const std::string& key, ThrottleCount count, int freeFailures, double now);

  Database& db_;
  SessionPolicy sessions_;
  LoginThrottle throttle_;
  Clock clock_;
};

}  // namespace VantorServices
