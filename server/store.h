// What the reference services keep: accounts, sessions, activity states, events, partner data, polls.
#pragma once

#include <array>
#include <cstdint>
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

// Every operation is one locked unit of work on the database, safe from any server thread.
class Store {
 public:
  explicit Store(Database& db) : db_(db) {}

  // Accounts and sessions. Tokens are only ever stored as their digest.
  int64_t AddUser(const std::string& name, const std::string& passwordHash);  // throws if the name is taken
  std::optional<std::pair<User, std::string>> FindUser(const std::string& name);  // the user and its hash
  void AddSession(const std::string& tokenHash, int64_t uid);
  std::optional<User> SessionUser(const std::string& tokenHash);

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
  std::vector<PartnerSessionRecord> PartnerSessions(int64_t playerId, int64_t gameId);  // newest first
  PartnerSessionRecord AddPartnerSession(int64_t playerId, int64_t gameId, const std::string& data);
  // Replaces the data of the player's own session; nullopt when no such session is the player's.
  std::optional<PartnerSessionRecord> UpdatePartnerSession(int64_t id, int64_t playerId, const std::string& data);

  // Polls: results per poll, polls and answers in the order they were first set.
  void SetPollResult(int64_t applicationId, const std::string& pollId, const std::string& answerId, double value);
  PollResults GetPollResults(int64_t applicationId);

 private:
  Database& db_;
};

}  // namespace VantorServices
