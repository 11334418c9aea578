#include "database.h"

namespace VantorServices {
namespace {

const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users(
  uid INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,
  created TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(
  token_hash TEXT PRIMARY KEY,
  uid INTEGER NOT NULL REFERENCES users(uid),
  created TEXT NOT NULL,
  created_at REAL NOT NULL DEFAULT 0,
  last_used REAL NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS sessions_by_user ON sessions(uid);
CREATE TABLE IF NOT EXISTS login_failures(
  key TEXT PRIMARY KEY,
  failures INTEGER NOT NULL,
  last_failure REAL NOT NULL,
  locked_until REAL NOT NULL);
CREATE TABLE IF NOT EXISTS activity_states(
  uid INTEGER NOT NULL,
  activity_id INTEGER NOT NULL,
  state_format INTEGER NOT NULL,
  serial_number INTEGER NOT NULL,
  updated TEXT NOT NULL,
  state TEXT NOT NULL,
  PRIMARY KEY(uid, activity_id));
CREATE TABLE IF NOT EXISTS event_batches(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  uid INTEGER,
  received TEXT NOT NULL,
  app_name TEXT, app_version TEXT, device_os TEXT, device_os_version TEXT, device_vendor TEXT,
  device_model TEXT, browser_name TEXT, browser_version TEXT, utm_source TEXT, utm_campaign TEXT,
  utm_medium TEXT, utm_term TEXT, utm_content TEXT, session_id TEXT);
CREATE TABLE IF NOT EXISTS event_journals(
  owner TEXT NOT NULL,
  journal_id TEXT NOT NULL,
  batch_id INTEGER NOT NULL REFERENCES event_batches(id),
  PRIMARY KEY(owner, journal_id));
CREATE TABLE IF NOT EXISTS events(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  batch_id INTEGER NOT NULL REFERENCES event_batches(id),
  ordered INTEGER NOT NULL,
  position INTEGER NOT NULL,
  client_timestamp TEXT NOT NULL,
  category TEXT NOT NULL,
  name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS event_attributes(
  event_id INTEGER NOT NULL REFERENCES events(id),
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  value TEXT,
  value_type INTEGER,
  PRIMARY KEY(event_id, position));
CREATE TABLE IF NOT EXISTS partner_players(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  player_type TEXT NOT NULL,
  user_session_hash TEXT NOT NULL UNIQUE,
  pelion_session_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS partner_sessions(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id INTEGER NOT NULL REFERENCES partner_players(id),
  game_id INTEGER NOT NULL,
  data TEXT NOT NULL,
  last_updated REAL NOT NULL);
CREATE TABLE IF NOT EXISTS poll_results(
  application_id INTEGER NOT NULL,
  poll_id TEXT NOT NULL,
  answer_id TEXT NOT NULL,
  value REAL NOT NULL,
  PRIMARY KEY(application_id, poll_id, answer_id));
)sql";

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw DatabaseError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

Statement::Statement(Database& db, const char* sql) : db_(db.Handle()) {
  if (sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr) != SQLITE_OK) Fail(db_, "Preparing a statement failed");
}
Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::Bind(int index, int64_t value) {
  if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) Fail(db_, "Binding failed");
  return *this;
}
Statement& Statement::Bind(int index, double value) {
  if (sqlite3_bind_double(statement_, index, value) != SQLITE_OK) Fail(db_, "Binding failed");
  return *this;
}
Statement& Statement::Bind(int index, const std::string& value) {
  if (sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
    Fail(db_, "Binding failed");
  return *this;
}
Statement& Statement::Bind(int index, const std::optional<std::string>& value) {
  return value ? Bind(index, *value) : BindNull(index);
}
Statement& Statement::BindNull(int index) {
  if (sqlite3_bind_null(statement_, index) != SQLITE_OK) Fail(db_, "Binding failed");
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(db_, "A statement failed");
}

void Statement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_, column); }
double Statement::Real(int column) const { return sqlite3_column_double(statement_, column); }
std::string Statement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(statement_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement_, column)) : std::string();
}
std::optional<std::string> Statement::OptionalText(int column) const {
  if (IsNull(column)) return std::nullopt;
  return Text(column);
}

Database::Database(const std::filesystem::path& file) {
  int rc = sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError("Cannot open the database " + file.string() + ": " + message);
  }
  sqlite3_busy_timeout(db_, 10000);
  Execute("PRAGMA journal_mode=WAL");
  Execute("PRAGMA foreign_keys=ON");
  Execute("PRAGMA synchronous=NORMAL");
  AddSessionTimes();
  Execute(kSchema);
}

// Databases made before sessions expired lack their times; such old sessions count as ended.
void Database::AddSessionTimes() {
  bool hasSessions = false, hasTimes = false;
  {
    Statement columns(*this, "SELECT name FROM pragma_table_info('sessions')");
    while (columns.Step()) {
      hasSessions = true;
      if (columns.Text(0) == "last_used") hasTimes = true;
    }
  }
  if (!hasSessions || hasTimes) return;
  Execute("ALTER TABLE sessions ADD COLUMN created_at REAL NOT NULL DEFAULT 0");
  Execute("ALTER TABLE sessions ADD COLUMN last_used REAL NOT NULL DEFAULT 0");
}

Database::~Database() { sqlite3_close(db_); }

void Database::Execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw DatabaseError("SQL failed: " + message);
  }
}

int64_t Database::LastInsertId() { return sqlite3_last_insert_rowid(db_); }
int Database::Changes() { return sqlite3_changes(db_); }

}  // namespace VantorServices
