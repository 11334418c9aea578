/*
 * Runs the services binary in two ways: as a long-lived server, and as a short tool that seeds the
 * same database. Start spawns the server, learns its port from the first line of its output and
 * keeps the write end of its input open; Stop ends it and waits for it. Seeding methods go through
 * RunTool, which collects the tool's output and throws when it fails. Methods that read stored
 * data open the database directly, so they need no running server. The port and database stay the
 * same across restarts, which lets clients keep their addresses.
 */
#include "service_harness/service_harness.h"

#include "database.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

extern char** environ;

namespace Vantor::Testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kStartTimeout = std::chrono::seconds(30);
// Stop may use this twice: once after SIGTERM and once more after SIGKILL.
constexpr auto kStopTimeout = std::chrono::seconds(15);

fs::path MakeTempFolder() {
  std::string pattern = (fs::temp_directory_path() / "vantor-services-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
  return pattern;
}

// Starts the services binary with args; its stdin, stdout and stderr go to the given descriptors.
pid_t Spawn(const std::vector<std::string>& args, int in, int out, int err) {
  std::vector<std::string> all{VANTOR_SERVICES_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of all, which must not change or go away before posix_spawn
  // has run.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies on 0, 1 and 2 lose the close-on-exec flag, while the original pipe ends keep it and
  // vanish from the child.
  posix_spawn_file_actions_adddup2(&actions, in, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  // A child inherits the signal mask of the thread that spawns it. Starting with an empty mask
  // keeps a SIGTERM blocked in the test from being blocked in the server too, where Stop would
  // then have to wait for its timeout.
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns its error number and need not set errno, so rc is what gets reported.
  if (rc != 0) throw std::system_error(rc, std::generic_category(), "Cannot start " + all[0]);
  return pid;
}

// Waits for the child to end, up to timeout; its exit status, or nullopt when it is still running.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  while (true) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    // This is the raw wait status; callers need WIFEXITED and WEXITSTATUS to read it.
    if (done == pid) return status;
    // waitpid itself failed, for example because there is no such child. It counts as ended, so
    // callers do not go on waiting.
    if (done < 0) return -1;
    if (Clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // process management, not game time
  }
}

// Writes to a pipe whose reader may already have gone, without the SIGPIPE that would end this process.
void WriteQuietly(int fd, const std::string& text) {
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  // Blocks the signal for this thread only. A failed write then leaves it pending, and it has to
  // be consumed before the old mask returns or it would be delivered after all.
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  if (write(fd, text.data(), text.size()) < 0 && errno == EPIPE) {
    timespec none{};
    sigtimedwait(&pipeSignal, nullptr, &none);  // takes the pending signal away
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

bool PostgresRequested() {
  const char* storage = std::getenv("VANTOR_TEST_STORAGE");
  // Unset or any other value means SQLite.
  return storage && std::string(storage) == "postgresql";
}

}  // namespace

std::optional<std::string> ServiceHarness::StorageUnavailable() {
  return PostgresRequested() ? PostgresServer::Unavailable() : std::nullopt;
}

ServiceHarness::ServiceHarness(std::vector<std::string> serverOptions)
    : ServiceHarness(std::string(), std::move(serverOptions)) {}

ServiceHarness::ServiceHarness(std::string database, std::vector<std::string> serverOptions)
    : folder_(MakeTempFolder()), serverOptions_(std::move(serverOptions)), database_(std::move(database)) {
  try {
    // An empty database means the harness chooses its own storage. A given one is used as it is,
    // even when the environment asks for PostgreSQL.
    if (database_.empty() && PostgresRequested()) {
      postgres_ = std::make_unique<PostgresServer>();
      database_ = postgres_->Uri();
    }
    if (database_.empty()) database_ = (folder_ / "services.db").string();
    Start();
  } catch (...) {
    // The destructor does not run when the constructor throws, so the folder is removed here; a
    // private PostgreSQL server is cleaned up by its own member's destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    throw;
  }
}

ServiceHarness::~ServiceHarness() {
  try {
    // The server must end before its folder goes. postgres_ is destroyed after this body, so the
    // database also outlives the server that uses it.
    Stop();
  } catch (...) {
  }
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void ServiceHarness::Start() {
  if (IsRunning()) return;
  int input[2], output[2];
  // Close-on-exec matters for input[1]: if a child held a copy of that write end, the server would
  // not see its input end when this process dies.
  if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe");
  // Appending keeps the output of earlier runs, so ServerLog covers every start of this harness.
  int log = open((folder_ / "server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  // port_ is 0 on the first start, which lets the server pick; later starts pass the port it
  // picked then.
  std::vector<std::string> args = {"--port", std::to_string(port_), "--db", database_, "--stop-on-input-end"};
  args.insert(args.end(), serverOptions_.begin(), serverOptions_.end());
  pid_t pid = Spawn(args, input[0], output[1], log);
  close(input[0]);
  // With this copy closed, a server that exits early ends the pipe, and the loop below stops at
  // once instead of waiting for the timeout.
  close(output[1]);
  close(log);
  // The first line names the port once the server accepts connections.
  std::string line;
  auto deadline = Clock::now() + kStartTimeout;
  // The line may arrive in pieces, so reading goes on until a newline. The deadline covers all
  // pieces together; running out of time, an error or the end of output leaves the loop with
  // whatever has come.
  while (line.find('\n') == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd wait{output[0], POLLIN, 0};
    char buffer[256];
    ssize_t n = left > 0 && poll(&wait, 1, static_cast<int>(left)) > 0 ? read(output[0], buffer, sizeof buffer) : 0;
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  close(output[0]);
  auto colon = line.rfind(':');
  int port = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
  if (line.find("listening") == std::string::npos || port <= 0) {
    kill(pid, SIGKILL);
    WaitFor(pid, kStopTimeout);
    close(input[1]);
    throw std::runtime_error("vantor-services did not start; its log:\n" + ServerLog());
  }
  // Members change only after success, so a failed Start leaves the harness stopped and its
  // earlier port in place.
  port_ = port;
  pid_ = pid;
  stdin_ = input[1];
}

void ServiceHarness::Stop() {
  if (pid_ < 0) return;
  kill(pid_, SIGTERM);
  // Waiting also reaps the process. SIGKILL follows only when the server has not ended in time.
  if (!WaitFor(pid_, kStopTimeout)) {
    kill(pid_, SIGKILL);
    WaitFor(pid_, kStopTimeout);
  }
  // Closed only after the wait, so that the shutdown is brought about by SIGTERM and not by the
  // end of input.
  close(stdin_);
  stdin_ = -1;
  pid_ = -1;
}

void ServiceHarness::Restart() {
  Stop();
  Start();
}

// Tells whether a Start has succeeded without a Stop since; it does not probe the process.
bool ServiceHarness::IsRunning() const { return pid_ >= 0; }
int ServiceHarness::Port() const { return port_; }

std::string ServiceHarness::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
// Ends without a slash on purpose for the clients: resolving "system/connect" against it replaces
// "service_" and gives ".../services/rest/system/connect".
std::string ServiceHarness::DrupalUrl() const { return BaseUrl() + "services/rest/service_"; }
std::string ServiceHarness::ActivityStateUrl() const { return BaseUrl() + "state/"; }
std::string ServiceHarness::UserEventUrl() const { return BaseUrl() + "events/"; }
std::string ServiceHarness::PollUrl() const { return BaseUrl() + "polls/"; }
std::string ServiceHarness::PelionUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Runs one command of the binary on the harness's database and returns its standard output. It
// throws with the tool's error output unless the tool exits with 0.
std::string ServiceHarness::RunTool(const std::vector<std::string>& args, const std::string& input) const {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe");
  fs::path errors = folder_ / "tool.err";
  int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  std::vector<std::string> all = args;
  all.insert(all.end(), {"--db", database_});
  pid_t pid = Spawn(all, in[0], out[1], err);
  close(in[0]);
  // ReadAll returns only when no write end is left open, so the parent's copy must go first.
  close(out[1]);
  close(err);
  WriteQuietly(in[1], input);
  // Gives the tool the end of its input.
  close(in[1]);
  // Read before waiting: a tool with more output than the pipe holds would block and not exit. The
  // 60 seconds below therefore count from the end of the output.
  std::string text = ReadAll(out[0]);
  close(out[0]);
  auto status = WaitFor(pid, std::chrono::seconds(60));
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    std::ifstream file(errors);
    std::stringstream reason;
    reason << file.rdbuf();
    throw std::runtime_error("vantor-services " + args.front() + " failed: " + reason.str());
  }
  return text;
}

int ServiceHarness::AddUser(const std::string& name, const std::string& password) {
  // The password travels over standard input, not in the argument list. The tool prints the new
  // uid, and stoi throws if the output does not begin with a number.
  return std::stoi(RunTool({"add-user", name}, password + "\n"));
}

PartnerPlayer ServiceHarness::AddPartnerPlayer(const std::string& name, const std::string& playerType) {
  std::istringstream lines(RunTool({"add-partner-player", name, "--type", playerType}, ""));
  PartnerPlayer player;
  player.playerType = playerType;
  for (std::string line; std::getline(lines, line);) {
    // Splits at the first "=", so a value may contain more of them: "user_session=ab==" gives the
    // value "ab==". Lines without one are skipped.
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "player_id") player.playerId = value;
    if (key == "user_session") player.userSession = value;
    if (key == "pelion_session") player.pelionSession = value;
  }
  if (player.playerId.empty() || player.userSession.empty() || player.pelionSession.empty())
    throw std::runtime_error("vantor-services add-partner-player printed no player");
  return player;
}

void ServiceHarness::SetPollResult(int applicationId, const std::string& pollId, const std::string& answerId,
                                   double value) {
  std::ostringstream text;
  // 17 significant digits bring any double back unchanged: 0.1 is passed as "0.10000000000000001".
  text.precision(17);
  text << value;
  RunTool({"set-poll-result", std::to_string(applicationId), pollId, answerId, text.str()}, "");
}

void ServiceHarness::RevokeSessions(const std::string& name) { RunTool({"revoke-sessions", name}, ""); }

std::optional<StoredActivityState> ServiceHarness::State(int userId, int activityId) const {
  VantorServices::Database db(database_, 1);
  auto c = db.Connect();
  VantorServices::Statement query(c, "SELECT state_format, serial_number, updated, state FROM activity_states "
                                     "WHERE uid = ? AND activity_id = ?");
  // Parameters are numbered from 1 but result columns from 0. No row means that nothing is stored
  // for this user and activity.
  if (!query.Bind(1, userId).Bind(2, activityId).Step()) return std::nullopt;
  return StoredActivityState{userId, activityId, static_cast<int>(query.Int(0)), static_cast<int>(query.Int(1)),
                             query.Text(2), query.Text(3)};
}

std::vector<StoredEvent> ServiceHarness::Events() const {
  VantorServices::Database db(database_, 1);
  auto c = db.Connect();
  VantorServices::Statement query(
      c, "SELECT e.id, b.id, b.uid, e.ordered, e.position, e.client_timestamp, e.category, e.name, "
         "b.app_name, b.app_version, b.device_os, b.device_os_version, b.device_vendor, b.device_model, "
         "b.browser_name, b.browser_version, b.utm_source, b.utm_campaign, b.utm_medium, b.utm_term, "
         "b.utm_content, b.session_id FROM events e JOIN event_batches b ON b.id = e.batch_id "
         "ORDER BY b.id, e.ordered DESC, e.position");
  std::vector<StoredEvent> events;
  std::vector<int64_t> ids;
  while (query.Step()) {
    StoredEvent e;
    // The row's id is kept beside events, at the same index, because StoredEvent has no field for
    // it and the attributes below refer to it.
    ids.push_back(query.Int(0));
    e.batchId = query.Int(1);
    if (!query.IsNull(2)) e.userId = static_cast<int>(query.Int(2));
    e.ordered = query.Int(3) != 0;
    e.position = static_cast<int>(query.Int(4));
    e.clientTimestamp = query.Text(5);
    e.eventCategory = query.Text(6);
    e.eventName = query.Text(7);
    // The order must match the SELECT list: columns 0 to 7 belong to the event and its batch, so
    // appName is column 8 and sessionId column 21. A new dimension has to be added in both places
    // and in the loop's count.
    std::optional<std::string>* dims[] = {&e.appName,       &e.appVersion,     &e.deviceOS,    &e.deviceOSVersion,
                                          &e.deviceVendor,  &e.deviceModel,    &e.browserName, &e.browserVersion,
                                          &e.utmSource,     &e.utmCampaign,    &e.utmMedium,   &e.utmTerm,
                                          &e.utmContent,    &e.sessionId};
    for (int i = 0; i < 14; ++i) *dims[i] = query.OptionalText(8 + i);
    events.push_back(std::move(e));
  }
  VantorServices::Statement attributes(
      c, "SELECT event_id, name, value, value_type FROM event_attributes ORDER BY event_id, position");
  std::map<int64_t, size_t> index;
  for (size_t i = 0; i < ids.size(); ++i) index[ids[i]] = i;
  while (attributes.Step()) {
    auto found = index.find(attributes.Int(0));
    // The server may store a batch between the two queries; attributes of an event that the first
    // query did not see are left out.
    if (found == index.end()) continue;
    StoredAttribute a{attributes.Text(1), attributes.Text(2), std::nullopt};
    if (!attributes.IsNull(3)) a.valueType = static_cast<int>(attributes.Int(3));
    events[found->second].attributes.push_back(std::move(a));
  }
  return events;
}

std::vector<StoredPartnerSession> ServiceHarness::PartnerSessions(const std::string& playerId) const {
  VantorServices::Database db(database_, 1);
  auto c = db.Connect();
  VantorServices::Statement query(
      c, "SELECT id, game_id, data, last_updated FROM partner_sessions WHERE player_id = ? ORDER BY id");
  // The id is text on the wire but a number in the table; stoll throws when playerId is not
  // numeric.
  query.Bind(1, static_cast<int64_t>(std::stoll(playerId)));
  std::vector<StoredPartnerSession> sessions;
  while (query.Step())
    sessions.push_back({std::to_string(query.Int(0)), playerId, static_cast<int>(query.Int(1)), query.Text(2),
                        query.Real(3)});
  return sessions;
}

std::vector<std::string> ServiceHarness::QueryTexts(const std::string& sql) const {
  VantorServices::Database db(database_, 1);
  auto c = db.Connect();
  VantorServices::Statement query(c, sql);
  std::vector<std::string> texts;
  while (query.Step()) texts.push_back(query.Text(0));
  return texts;
}

fs::path ServiceHarness::Folder() const { return folder_; }
std::string ServiceHarness::DatabaseLocation() const { return database_; }

std::string ServiceHarness::ServerLog() const {
  std::ifstream file(folder_ / "server.log");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace Vantor::Testing
