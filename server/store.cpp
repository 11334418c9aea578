#include "store.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

#include "engine/datetime.h"

namespace VantorServices {

std::string NowIso() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  return Engine::DateTime::FromUnixMilliseconds(ms.count()).ToIsoString();
}

// Whole milliseconds are divided as a double, so 1500 ms gives 1.5 and the fraction is kept.
double NowSeconds() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  return static_cast<double>(ms.count()) / 1000.0;
}

// Names are compared in lower case, so "Ann" is refused when "ann" exists. The early look gives
// the usual answer, and the catch below turns a clash at the insert into the same exception, so
// callers handle one type. The password hash is stored as given.
int64_t Store::AddUser(const std::string& name, const std::string& passwordHash) {
  auto c = db_.Connect();
  {
    Statement find(c, "SELECT uid FROM users WHERE lower(name) = lower(?)");
    if (find.Bind(1, name).Step()) throw std::invalid_argument("A user named \"" + name + "\" already exists");
  }
  try {
    Statement insert(c, "INSERT INTO users(name, password_hash, created) VALUES(?, ?, ?) RETURNING uid");
    return insert.Bind(1, name).Bind(2, passwordHash).Bind(3, NowIso()).RunReturningId();
  } catch (const UniqueViolation&) {  // made at the same moment through another instance
    throw std::invalid_argument("A user named \"" + name + "\" already exists");
  }
}

std::optional<std::pair<User, std::string>> Store::FindUser(const std::string& name) {
  auto c = db_.Connect();
  Statement find(c, "SELECT uid, name, password_hash FROM users WHERE lower(name) = lower(?)");
  if (!find.Bind(1, name).Step()) return std::nullopt;
  // The name comes from the row, so the caller gets the spelling used at registration rather than
  // the one typed.
  return std::make_pair(User{find.Int(0), find.Text(1)}, find.Text(2));
}

void Store::AddSession(const std::string& tokenHash, int64_t uid) {
  auto c = db_.Connect();
  double now = clock_();
  Statement insert(c, "INSERT INTO sessions(token_hash, uid, created, created_at, last_used) VALUES(?, ?, ?, ?, ?)");
  // created_at and last_used start equal, so both limits in SessionUser count from the login. They
  // come from clock_, the clock SessionUser compares them with; the text in created is not used
  // for expiry.
  insert.Bind(1, tokenHash).Bind(2, uid).Bind(3, NowIso()).Bind(4, now).Bind(5, now).Run();
}

std::optional<User> Store::SessionUser(const std::string& tokenHash) {
  auto c = db_.Connect();
  Statement find(c, "SELECT users.uid, users.name, sessions.created_at, sessions.last_used FROM sessions "
                      "JOIN users ON users.uid = sessions.uid WHERE sessions.token_hash = ?");
  if (!find.Bind(1, tokenHash).Step()) return std::nullopt;
  User user{find.Int(0), find.Text(1)};
  double now = clock_();
  double lastUsed = find.Real(3);
  // Writes here are housekeeping: when they fail (a full disk), the request still gets its answer.
  auto tryWrite = [](Statement& statement) {
    try {
      statement.Run();
    } catch (const DatabaseError&) {
    }
  };
  if (now - lastUsed > sessions_.idleSeconds || now - find.Real(2) > sessions_.absoluteSeconds) {
    Statement remove(c, "DELETE FROM sessions WHERE token_hash = ?");
    tryWrite(remove.Bind(1, tokenHash));
    return std::nullopt;
  }
  // Renewed at most once a minute, so that a load is no write.
  if (now - lastUsed >= kSessionRenewSeconds) {
    Statement renew(c, "UPDATE sessions SET last_used = ? WHERE token_hash = ?");
    tryWrite(renew.Bind(1, now).Bind(2, tokenHash));
  }
  return user;
}

// The count is the number of deleted rows, 0 when there were none. Sessions that have run out but
// were not asked for since are still rows, so they count too.
int Store::RevokeSessions(int64_t uid) {
  auto c = db_.Connect();
  Statement remove(c, "DELETE FROM sessions WHERE uid = ?");
  return remove.Bind(1, uid).Run();
}

void Store::RevokeSession(const std::string& tokenHash) {
  auto c = db_.Connect();
  Statement remove(c, "DELETE FROM sessions WHERE token_hash = ?");
  remove.Bind(1, tokenHash).Run();
}

// The key's count, its row locked until the transaction ends (made first when there is none), and
// with a count older than forgetAfterSeconds taken as none.
Store::ThrottleCount Store::LockThrottleCount(Connection& c, const std::string& key, double now) {
  Statement make(c, "INSERT INTO login_failures(key, failures, last_failure, locked_until) VALUES(?, 0, ?, 0) "
                    "ON CONFLICT(key) DO NOTHING");
  make.Bind(1, key).Bind(2, now).Run();
  Statement find(c, std::string("SELECT failures, last_failure, locked_until FROM login_failures WHERE key = ?") +
                        (c.Dialect() == SqlDialect::PostgreSQL ? " FOR UPDATE" : ""));
  if (!find.Bind(1, key).Step()) throw DatabaseError("A login count vanished while it was locked");
  if (now - find.Real(1) > throttle_.forgetAfterSeconds) return {};
  return {static_cast<int>(find.Int(0)), find.Real(2)};
}

void Store::CountFailure(Connection& c, const std::string& key, ThrottleCount count, int freeFailures, double now) {
  int failures = count.failures + 1;
  double wait = 0;
  if (failures > freeFailures) {
    int doublings = std::min(failures - freeFailures - 1, 30);
    wait = std::min(throttle_.maxDelaySeconds, throttle_.baseDelaySeconds * static_cast<double>(1u << doublings));
  }
  Statement update(c, "UPDATE login_failures SET failures = ?, last_failure = ?, locked_until = ? WHERE key = ?");
  update.Bind(1, failures).Bind(2, now).Bind(3, now + wait).Bind(4, key).Run();
}

namespace {
// The prefix keeps names and addresses apart in the one table. Lower case makes "Ann" and "ann"
// share a count, as they share an account in FindUser. tolower needs the byte as unsigned, since a
// negative value is outside its range.
std::string NameKey(const std::string& name) {
  std::string key = "name:";
  for (unsigned char c : name) key += static_cast<char>(std::tolower(c));
  return key;
}
std::string AddressKey(const std::string& address) { return "address:" + address; }
}  // namespace

double Store::CountLoginAttempt(const std::string& name, const std::string& address, bool knownAccount) {
  auto c = db_.Connect();
  double now = clock_();
  Transaction transaction(c);
  // Always the name's row first, so two attempts never wait for each other's rows in turn.
  ThrottleCount byName = LockThrottleCount(*c, NameKey(name), now);
  ThrottleCount byAddress;
  if (!knownAccount) byAddress = LockThrottleCount(*c, AddressKey(address), now);
  double wait = std::max(byName.lockedUntil, byAddress.lockedUntil) - now;
  if (wait > 0) return wait;  // refused and not counted; the rollback keeps the rows as they were
  CountFailure(*c, NameKey(name), byName, throttle_.freeFailuresPerName, now);
  if (!knownAccount) CountFailure(*c, AddressKey(address), byAddress, throttle_.freeFailuresPerAddress, now);
  transaction.Commit();
  return 0;
}

void Store::RecordLoginSuccess(const std::string& name) {
  auto c = db_.Connect();
  Statement remove(c, "DELETE FROM login_failures WHERE key = ?");
  remove.Bind(1, NameKey(name)).Run();
}

namespace {
// Works on the caller's connection, so SaveState can read the row back on the one it has just
// tried to write with.
std::optional<ActivityStateRecord> ReadState(Connection& db, int64_t uid, int64_t activityId) {
  Statement find(db, "SELECT state_format, serial_number, updated, state FROM activity_states "
                     "WHERE uid = ? AND activity_id = ?");
  if (!find.Bind(1, uid).Bind(2, activityId).Step()) return std::nullopt;
  return ActivityStateRecord{uid, activityId, find.Int(0), find.Int(1), find.Text(2), find.Text(3)};
}
}  // namespace

std::optional<ActivityStateRecord> Store::LoadState(int64_t uid, int64_t activityId) {
  auto c = db_.Connect();
  return ReadState(*c, uid, activityId);
}

// The time in the record is replaced by the server's own. A serial number of 0 or less skips the
// write and goes straight to reading what is stored.
std::pair<bool, ActivityStateRecord> Store::SaveState(const ActivityStateRecord& record) {
  auto c = db_.Connect();
  ActivityStateRecord saved = record;
  saved.updated = NowIso();
  // One conditional statement: the serial check and the write cannot be split by another save,
  // through this instance or any other on the same database.
  if (record.serialNumber > 0) {
    Statement upsert(c,
                     "INSERT INTO activity_states(uid, activity_id, state_format, serial_number, updated, state) "
                     "VALUES(?, ?, ?, ?, ?, ?) ON CONFLICT(uid, activity_id) DO UPDATE SET "
                     "state_format = excluded.state_format, serial_number = excluded.serial_number, "
                     "updated = excluded.updated, state = excluded.state "
                     "WHERE activity_states.serial_number < excluded.serial_number");
    upsert.Bind(1, saved.uid).Bind(2, saved.activityId).Bind(3, saved.stateFormat).Bind(4, saved.serialNumber);
    // A row count of 1 means inserted or replaced. With 7 stored, saving 8 gives 1, while saving 7
    // again fails the WHERE, gives 0 and falls through to return the stored record with false.
    if (upsert.Bind(5, saved.updated).Bind(6, saved.state).Run() == 1) return {true, saved};
  }
  if (auto stored = ReadState(*c, record.uid, record.activityId)) return {false, *stored};
  // Nothing is stored for this user and activity: the answer keeps the ids and format asked about,
  // with serial 0 and empty state, so a first save must use at least 1.
  ActivityStateRecord none = record;
  none.serialNumber = 0;
  none.state.clear();
  none.updated.clear();
  return {false, none};
}

int64_t Store::AddEventBatch(std::optional<int64_t> uid, const Dimensions& dimensions,
                             const std::vector<EventRecord>& events, const std::optional<std::string>& journalId,
                             bool* repeat) {
  auto c = db_.Connect();
  const std::string owner = uid ? std::to_string(*uid) : std::string("-1");
  if (repeat) *repeat = false;
  auto earlier = [&]() -> std::optional<int64_t> {
    Statement find(c, "SELECT batch_id FROM event_journals WHERE owner = ? AND journal_id = ?");
    if (!find.Bind(1, owner).Bind(2, *journalId).Step()) return std::nullopt;
    if (repeat) *repeat = true;
    return find.Int(0);
  };
  if (journalId)
    if (auto batchId = earlier()) return *batchId;
  try {
    Transaction transaction(c);
    Statement batch(c,
                    "INSERT INTO event_batches(uid, received, app_name, app_version, device_os, device_os_version, "
                    "device_vendor, device_model, browser_name, browser_version, utm_source, utm_campaign, utm_medium, "
                    "utm_term, utm_content, session_id) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id");
    if (uid) batch.Bind(1, *uid); else batch.BindNull(1);
    batch.Bind(2, NowIso());
    for (size_t i = 0; i < dimensions.size(); ++i) batch.Bind(static_cast<int>(i) + 3, dimensions[i]);
    int64_t batchId = batch.RunReturningId();
    // The journal is claimed first, so the same journal arriving through another instance at the
    // same moment fails here and is answered as the repeat it is.
    if (journalId) {
      Statement remember(c, "INSERT INTO event_journals(owner, journal_id, batch_id) VALUES(?, ?, ?)");
      remember.Bind(1, owner).Bind(2, *journalId).Bind(3, batchId).Run();
    }
    Statement insert(c, "INSERT INTO events(batch_id, ordered, position, client_timestamp, category, name) "
                        "VALUES(?, ?, ?, ?, ?, ?) RETURNING id");
    Statement add(c, "INSERT INTO event_attributes(event_id, position, name, value, value_type) VALUES(?, ?, ?, ?, ?)");
    for (const auto& event : events) {
      insert.Reset();
      insert.Bind(1, batchId).Bind(2, event.ordered ? 1 : 0).Bind(3, event.position).Bind(4, event.clientTimestamp);
      int64_t eventId = insert.Bind(5, event.category).Bind(6, event.name).RunReturningId();
      int position = 0;
      for (const auto& attribute : event.attributes) {
        add.Reset();
        add.Bind(1, eventId).Bind(2, position++).Bind(3, attribute.name).Bind(4, attribute.value);
        if (attribute.valueType) add.Bind(5, *attribute.valueType);
        else add.BindNull(5);  // VARCHAR: every parameter must be bound on PostgreSQL
        add.Run();
      }
    }
    transaction.Commit();
    return batchId;
  } catch (const UniqueViolation&) {
    if (!journalId) throw;
    if (auto batchId = earlier()) return *batchId;
    throw;
  }
}

PartnerPlayerRecord Store::AddPartnerPlayer(const std::string& name, const std::string& playerType,
                                            const std::string& userSessionHash, const std::string& pelionSessionHash) {
  auto c = db_.Connect();
  Statement insert(c, "INSERT INTO partner_players(name, player_type, user_session_hash, pelion_session_hash) "
                      "VALUES(?, ?, ?, ?) RETURNING id");
  return {insert.Bind(1, name).Bind(2, playerType).Bind(3, userSessionHash).Bind(4, pelionSessionHash).RunReturningId(),
          name, playerType};
}

// Both hashes must belong to the same row; one that matches alone gives nullopt.
std::optional<PartnerPlayerRecord> Store::PartnerPlayerBySessions(const std::string& userSessionHash,
                                                                  const std::string& pelionSessionHash) {
  auto c = db_.Connect();
  Statement find(c, "SELECT id, name, player_type FROM partner_players "
                      "WHERE user_session_hash = ? AND pelion_session_hash = ?");
  if (!find.Bind(1, userSessionHash).Bind(2, pelionSessionHash).Step()) return std::nullopt;
  return PartnerPlayerRecord{find.Int(0), find.Text(1), find.Text(2)};
}

std::vector<PartnerSessionRecord> Store::PartnerSessions(int64_t playerId, int64_t gameId, int limit, int offset) {
  auto c = db_.Connect();
  Statement find(c, "SELECT id, data, last_updated FROM partner_sessions WHERE player_id = ? AND game_id = ? "
                      "ORDER BY last_updated DESC, id DESC LIMIT ? OFFSET ?");
  // A limit of 0 becomes 1, one of 500 becomes 100, and a negative offset becomes 0. Sorting by id
  // after the time gives sessions of the same moment a fixed order, so pages do not overlap
  // because of ties.
  find.Bind(1, playerId).Bind(2, gameId).Bind(3, std::clamp(limit, 1, kPartnerSessionsPageMax)).Bind(4, std::max(offset, 0));
  std::vector<PartnerSessionRecord> sessions;
  while (find.Step()) sessions.push_back({find.Int(0), playerId, gameId, find.Text(1), find.Real(2)});
  return sessions;
}

PartnerSessionRecord Store::AddPartnerSession(int64_t playerId, int64_t gameId, const std::string& data) {
  auto c = db_.Connect();
  double now = NowSeconds();
  Statement insert(c, "INSERT INTO partner_sessions(player_id, game_id, data, last_updated) VALUES(?, ?, ?, ?) "
                      "RETURNING id");
  int64_t id = insert.Bind(1, playerId).Bind(2, gameId).Bind(3, data).Bind(4, now).RunReturningId();
  // Only the newest sessions are kept: the game continues from the newest one.
  Statement prune(c, "DELETE FROM partner_sessions WHERE player_id = ? AND game_id = ? AND id NOT IN "
                       "(SELECT id FROM partner_sessions WHERE player_id = ? AND game_id = ? "
                       "ORDER BY last_updated DESC, id DESC LIMIT ?)");
  // Player and game are bound twice, for the outer delete and for the inner list of rows to keep.
  // The new row is already in, so with 100 kept before, the one updated longest ago goes. The
  // inner order must stay the same as in PartnerSessions.
  prune.Bind(1, playerId).Bind(2, gameId).Bind(3, playerId).Bind(4, gameId).Bind(5, kPartnerSessionsKept).Run();
  return {id, playerId, gameId, data, now};
}

// The player is part of the WHERE, so an unknown id and another player's session both change 0
// rows and give nullopt. The new time moves the session to the front of the list and to the end of
// the line for pruning.
std::optional<PartnerSessionRecord> Store::UpdatePartnerSession(int64_t id, int64_t playerId, const std::string& data) {
  auto c = db_.Connect();
  double now = NowSeconds();
  Statement update(c, "UPDATE partner_sessions SET data = ?, last_updated = ? WHERE id = ? AND player_id = ?");
  if (update.Bind(1, data).Bind(2, now).Bind(3, id).Bind(4, playerId).Run() == 0) return std::nullopt;
  // The caller does not pass the game, so it is read back to complete the record.
  Statement find(c, "SELECT game_id FROM partner_sessions WHERE id = ?");
  find.Bind(1, id).Step();
  return PartnerSessionRecord{id, playerId, find.Int(0), data, now};
}

// Setting an answer again replaces its value rather than adding to it. The conflict branch leaves
// seq alone, so the answer keeps its place in GetPollResults.
void Store::SetPollResult(int64_t applicationId, const std::string& pollId, const std::string& answerId, double value) {
  auto c = db_.Connect();
  Statement upsert(c, "INSERT INTO poll_results(application_id, poll_id, answer_id, value) VALUES(?, ?, ?, ?) "
                        "ON CONFLICT(application_id, poll_id, answer_id) DO UPDATE SET value = excluded.value");
  upsert.Bind(1, applicationId).Bind(2, pollId).Bind(3, answerId).Bind(4, value).Run();
}

PollResults Store::GetPollResults(int64_t applicationId) {
  auto c = db_.Connect();
  Statement find(c, "SELECT poll_id, answer_id, value FROM poll_results WHERE application_id = ? ORDER BY seq");
  find.Bind(1, applicationId);
  PollResults results;
  while (find.Step()) {
    std::string poll = find.Text(0);
    // Groups rows by poll in the order they arrive: (p1, a), (p2, x), (p1, b) gives p1 with a and
    // b, then p2 with x. A map would sort the polls by id and lose that order.
    auto it = std::find_if(results.begin(), results.end(), [&](const auto& p) { return p.first == poll; });
    if (it == results.end()) it = results.insert(results.end(), {poll, {}});
    it->second.emplace_back(find.Text(1), find.Real(2));
  }
  return results;
}

}  // namespace VantorServices
