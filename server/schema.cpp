#include "schema.h"

#include <string>

#include "teacher/teacher_schema.h"

namespace VantorServices {
namespace {

// Column types of the two dialects: ids, other integers, reals.
struct Types {
  const char* id;       // an automatically numbered primary key
  const char* integer;  // 64-bit
  const char* real;
  const char* ref;      // a column holding another table's id
};

// Fills the dialect's type names into one script. Referenced tables come before those that refer
// to them, since PostgreSQL rejects a reference to a table that does not exist yet. IF NOT EXISTS
// leaves an existing table as it is, so a column changed here reaches new databases only; existing
// ones need a migration step.
std::string Tables(const Types& t, bool sqlite) {
  std::string I = t.integer, R = t.real, ID = t.id, REF = t.ref;
  return std::string() +
         // User names are unique regardless of case.
         "CREATE TABLE IF NOT EXISTS users(uid " + ID + ", name TEXT NOT NULL" +
         (sqlite ? " UNIQUE COLLATE NOCASE" : "") + ", password_hash TEXT NOT NULL, created TEXT NOT NULL);\n" +
         (sqlite ? "" : "CREATE UNIQUE INDEX IF NOT EXISTS users_by_name ON users(lower(name));\n") +
         "CREATE TABLE IF NOT EXISTS sessions(token_hash TEXT PRIMARY KEY, uid " + REF +
         " NOT NULL REFERENCES users(uid), created TEXT NOT NULL, created_at " + R + " NOT NULL DEFAULT 0, last_used " +
         R + " NOT NULL DEFAULT 0);\n"
         "CREATE INDEX IF NOT EXISTS sessions_by_user ON sessions(uid);\n"
         "CREATE TABLE IF NOT EXISTS login_failures(key TEXT PRIMARY KEY, failures " + I +
         " NOT NULL, last_failure " + R + " NOT NULL, locked_until " + R + " NOT NULL);\n"
         "CREATE TABLE IF NOT EXISTS activity_states(uid " + I + " NOT NULL, activity_id " + I +
         " NOT NULL, state_format " + I + " NOT NULL, serial_number " + I +
         " NOT NULL, updated TEXT NOT NULL, state TEXT NOT NULL, PRIMARY KEY(uid, activity_id));\n"
         "CREATE TABLE IF NOT EXISTS event_batches(id " + ID + ", uid " + I +
         ", received TEXT NOT NULL, app_name TEXT, app_version TEXT, device_os TEXT, device_os_version TEXT, "
         "device_vendor TEXT, device_model TEXT, browser_name TEXT, browser_version TEXT, utm_source TEXT, "
         "utm_campaign TEXT, utm_medium TEXT, utm_term TEXT, utm_content TEXT, session_id TEXT);\n"
         "CREATE TABLE IF NOT EXISTS event_journals(owner TEXT NOT NULL, journal_id TEXT NOT NULL, batch_id " + REF +
         " NOT NULL REFERENCES event_batches(id), PRIMARY KEY(owner, journal_id));\n"
         "CREATE TABLE IF NOT EXISTS events(id " + ID + ", batch_id " + REF +
         " NOT NULL REFERENCES event_batches(id), ordered " + I + " NOT NULL, position " + I +
         " NOT NULL, client_timestamp TEXT NOT NULL, category TEXT NOT NULL, name TEXT NOT NULL);\n"
         "CREATE TABLE IF NOT EXISTS event_attributes(event_id " + REF + " NOT NULL REFERENCES events(id), position " +
         I + " NOT NULL, name TEXT NOT NULL, value TEXT, value_type " + I + ", PRIMARY KEY(event_id, position));\n"
         "CREATE TABLE IF NOT EXISTS partner_players(id " + ID +
         ", name TEXT NOT NULL, player_type TEXT NOT NULL, user_session_hash TEXT NOT NULL UNIQUE, "
         "pelion_session_hash TEXT NOT NULL);\n"
         "CREATE TABLE IF NOT EXISTS partner_sessions(id " + ID + ", player_id " + REF +
         " NOT NULL REFERENCES partner_players(id), game_id " + I + " NOT NULL, data TEXT NOT NULL, last_updated " + R +
         " NOT NULL);\n"
         // seq keeps the order in which answers were first set.
         "CREATE TABLE IF NOT EXISTS poll_results(seq " + ID + ", application_id " + I +
         " NOT NULL, poll_id TEXT NOT NULL, answer_id TEXT NOT NULL, value " + R +
         " NOT NULL, UNIQUE(application_id, poll_id, answer_id));\n"
         "CREATE TABLE IF NOT EXISTS schema_version(version " + I + " NOT NULL);\n";
}

bool HasTable(Connection& connection, const std::string& table) {
  Statement find(connection, connection.Dialect() == SqlDialect::SQLite
                                 ? "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"
                                 : "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                                   "AND table_name = ?");
  return find.Bind(1, table).Step();
}

bool HasColumn(Connection& connection, const std::string& table, const std::string& column) {
  Statement columns(connection, "SELECT name FROM pragma_table_info(?)");  // SQLite only
  columns.Bind(1, table);
  while (columns.Step())
    if (columns.Text(0) == column) return true;
  return false;
}

// SQLite files made before the version table: sessions without their times (such old sessions
// count as ended), poll results without their order column (the row order is kept).
void MigrateUnversionedSqlite(Connection& connection) {
  // The table test comes first because a fresh file is also version 0 and has nothing to alter.
  if (HasTable(connection, "sessions") && !HasColumn(connection, "sessions", "last_used")) {
    // SQLite adds a NOT NULL column only with a non-null default; existing rows take the 0.
    connection.Execute("ALTER TABLE sessions ADD COLUMN created_at REAL NOT NULL DEFAULT 0");
    connection.Execute("ALTER TABLE sessions ADD COLUMN last_used REAL NOT NULL DEFAULT 0");
  }
  if (HasTable(connection, "poll_results") && !HasColumn(connection, "poll_results", "seq")) {
    // SQLite cannot add a primary key column to an existing table, so the table is renamed,
    // created anew and filled, and the old one dropped.
    connection.Execute("ALTER TABLE poll_results RENAME TO poll_results_old");
    connection.Execute(
        "CREATE TABLE poll_results(seq INTEGER PRIMARY KEY AUTOINCREMENT, application_id INTEGER NOT NULL, "
        "poll_id TEXT NOT NULL, answer_id TEXT NOT NULL, value REAL NOT NULL, UNIQUE(application_id, poll_id, answer_id))");
    // seq is left out and numbered on insertion: old rows with rowid 3, 7 and 9 get seq 1, 2 and
    // 3.
    connection.Execute("INSERT INTO poll_results(application_id, poll_id, answer_id, value) "
                       "SELECT application_id, poll_id, answer_id, value FROM poll_results_old ORDER BY rowid");
    connection.Execute("DROP TABLE poll_results_old");
  }
}

}  // namespace

void PrepareSchema(Connection& connection) {
  bool sqlite = connection.Dialect() == SqlDialect::SQLite;
  if (!sqlite) connection.Execute("SELECT pg_advisory_lock(7254001)");  // one instance at a time
  try {
    Transaction transaction(connection);
    int version = 0;
    if (HasTable(connection, "schema_version")) {
      Statement read(connection, "SELECT version FROM schema_version");
      if (read.Step()) version = static_cast<int>(read.Int(0));
    }
    if (version > kSchemaVersion)
      throw DatabaseError("The database's layout is version " + std::to_string(version) + ", newer than this server's " +
                          std::to_string(kSchemaVersion) + "; run a newer vantor-services against it.");
    if (version < kSchemaVersion) {
      if (sqlite && version == 0) MigrateUnversionedSqlite(connection);
      Types types = sqlite ? Types{"INTEGER PRIMARY KEY AUTOINCREMENT", "INTEGER", "REAL", "INTEGER"}
                           : Types{"BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY", "BIGINT", "DOUBLE PRECISION",
                                   "BIGINT"};
      connection.Execute(Tables(types, sqlite));
      connection.Execute(TeacherTables(types.id, types.ref));
      connection.Execute("DELETE FROM schema_version");
      Statement write(connection, "INSERT INTO schema_version(version) VALUES(?)");
      write.Bind(1, kSchemaVersion).Run();
    }
    transaction.Commit();
  } catch (...) {
    if (!sqlite) connection.Execute("SELECT pg_advisory_unlock(7254001)");
    throw;
  }
  if (!sqlite) connection.Execute("SELECT pg_advisory_unlock(7254001)");
}

}  // namespace VantorServices
