#include "database.h"

#include "postgres_connection.h"
#include "schema.h"
#include "sqlite_connection.h"

namespace VantorServices {

bool Database::IsPostgresLocation(const std::string& location) {
  return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

Database::Database(const std::string& location, int poolSize)
    : dialect_(IsPostgresLocation(location) ? SqlDialect::PostgreSQL : SqlDialect::SQLite) {
  if (dialect_ == SqlDialect::SQLite) {
    connections_.push_back(OpenSqlite(location));
  } else {
    // At least one is opened even for a poolSize of 0, since Connect would otherwise wait forever.
    for (int i = 0; i < std::max(1, poolSize); ++i) connections_.push_back(OpenPostgres(location));
  }
  PrepareSchema(*connections_.front());
  for (auto& connection : connections_) idle_.push_back(connection.get());
}

Database::~Database() = default;

Database::Lease Database::Connect() {
  std::unique_lock lock(mutex_);
  available_.wait(lock, [this] { return !idle_.empty(); });
  Connection* connection = idle_.back();
  idle_.pop_back();
  // Unlocked first, so a slow reconnect does not hold up other threads.
  lock.unlock();
  // A connection that lost its server (a restart) is made again before use; if the server is
  // still away, the request fails and the next one tries again.
  if (connection->Broken()) {
    try {
      connection->Reconnect();
    } catch (...) {
      // No Lease exists yet to return the connection; without this each failure would shrink the
      // pool.
      Release(connection);
      throw;
    }
  }
  return Lease(*this, *connection);
}

Database::Lease::~Lease() {
  if (db_) db_->Release(connection_);
}

void Database::Release(Connection* connection) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(connection);
  }
  available_.notify_one();
}

std::string Database::Health() {
  try {
    auto lease = Connect();
    Statement probe(lease, "SELECT 1");
    if (!probe.Step() || probe.Int(0) != 1) return "the database gave a wrong answer";
  } catch (const std::exception& error) {
    return error.what();
  }
  try {  // a row written and removed again, which a full disk or a read-only database refuses
    auto lease = Connect();
    Transaction transaction(lease);
    Statement(lease, "INSERT INTO login_failures(key, failures, last_failure, locked_until) "
                     "VALUES('health probe', 0, 0, 0) ON CONFLICT(key) DO NOTHING").Run();
    Statement(lease, "DELETE FROM login_failures WHERE key = 'health probe'").Run();
    transaction.Commit();
    return "ok";
  } catch (const std::exception& error) {
    return std::string("cannot write: ") + error.what();
  }
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
  // IMMEDIATE takes SQLite's write lock now instead of at the first write.
  connection_.Execute(connection_.Dialect() == SqlDialect::SQLite ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
  if (done_) return;
  try {
    connection_.Execute("ROLLBACK");
  } catch (...) {
  }
}

void Transaction::Commit() {
  connection_.Execute("COMMIT");
  // Reached only if COMMIT did not throw; otherwise the destructor still tries to roll back.
  done_ = true;
}

}  // namespace VantorServices
