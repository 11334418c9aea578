/*
 * Builds a throwaway PostgreSQL cluster and drives it through the installed command line programs.
 * The constructor checks that a server can be had, makes the folder, picks a port, runs initdb and
 * then starts the server through pg_ctl. Start and Stop share one flag that changes only after
 * pg_ctl has succeeded, so repeated calls do nothing. The programs' output goes to log files in
 * the folder, and a failure turns such a log into the exception's text.
 */
#include "service_harness/postgres_server.h"

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace Vantor::Testing {
namespace {

namespace fs = std::filesystem;

// The newest installed server's programs folder, or "" when there is none.
fs::path BinFolder() {
  std::vector<fs::path> found;
  // With an error code, a missing folder gives an empty loop instead of an exception.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec))
    if (fs::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path() / "bin");
  if (found.empty()) return {};
  // Compares versions as numbers: as text "9" would sort after "16". The version is the name of
  // the folder above "bin".
  std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
    return std::stoi(a.parent_path().filename().string()) < std::stoi(b.parent_path().filename().string());
  });
  return found.back();
}

int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  // sin_port stays 0 from the initialiser, which makes the kernel choose an unused port;
  // getsockname then reads the choice back. The socket is closed before returning so that
  // PostgreSQL can bind the port itself.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Runs a program and waits for it; PostgreSQL refuses to run as root, so as root it runs as "postgres".
int Run(const std::vector<std::string>& args, const fs::path& output) {
  pid_t pid = fork();
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid == 0) {
    if (geteuid() == 0) {
      const passwd* user = getpwnam("postgres");
      // The group must change first: once the user id is no longer root, setgid would be refused.
      if (!user || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0) _exit(126);
    }
    // Opened after the change of user, so the log belongs to the user the program runs as.
    FILE* log = std::fopen(output.c_str(), "a");
    if (log) {
      dup2(fileno(log), 1);
      dup2(fileno(log), 2);
    }
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output that the
    // child copied from the test process.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A program ended by a signal gives -1, so callers need only compare with 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::optional<std::string> PostgresServer::Unavailable() {
  if (BinFolder().empty())
    return "PostgreSQL is not installed (Debian package \"postgresql\"): the PostgreSQL storage is not tested";
  if (geteuid() == 0 && !getpwnam("postgres")) return "there is no \"postgres\" user to run the test server as";
  return std::nullopt;
}

PostgresServer::PostgresServer() {
  // Also guarantees that the "postgres" user looked up below exists when running as root.
  if (auto why = Unavailable()) throw std::runtime_error(*why);
  std::string pattern = (fs::temp_directory_path() / "vantor-postgres-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
  folder_ = pattern;
  if (geteuid() == 0) {
    const passwd* user = getpwnam("postgres");
    // mkdtemp makes the folder accessible to its owner only, so the "postgres" user could not
    // enter it while root owns it.
    if (chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0)
      throw std::system_error(errno, std::generic_category(), "chown");
  }
  port_ = FreePort();
  fs::path bin = BinFolder();
  if (Run({(bin / "initdb").string(), "-D", (folder_ / "data").string(), "-A", "trust", "-U", "vantor", "-E", "UTF8",
           "--no-sync"},
          folder_ / "initdb.log") != 0) {
    std::ifstream log(folder_ / "initdb.log");
    std::stringstream text;
    text << log.rdbuf();
    throw std::runtime_error("initdb failed:\n" + text.str());
  }
  Start();
}

PostgresServer::~PostgresServer() {
  try {
    Stop();
  } catch (...) {
  }
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void PostgresServer::PgCtl(const std::string& action) const {
  fs::path bin = BinFolder();
  // -w makes pg_ctl wait, up to 30 seconds, until the start or stop is complete; callers can
  // connect as soon as Start returns.
  std::vector<std::string> args = {(bin / "pg_ctl").string(), "-D", (folder_ / "data").string(), "-w", "-t", "30"};
  if (action == "start") {
    args.insert(args.end(), {"-l", (folder_ / "server.log").string(), "-o",
                             "-p " + std::to_string(port_) + " -k " + folder_.string() +
                                 " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200",
                             "start"});
  } else {
    args.insert(args.end(), {"-m", "fast", "stop"});
  }
  if (Run(args, folder_ / "pg_ctl.log") != 0) {
    std::ifstream log(folder_ / "server.log");
    std::stringstream text;
    text << log.rdbuf();
    throw std::runtime_error("pg_ctl " + action + " failed:\n" + text.str());
  }
}

void PostgresServer::Start() {
  if (running_) return;
  PgCtl("start");
  running_ = true;
}

void PostgresServer::Stop() {
  if (!running_) return;
  PgCtl("stop");
  // If pg_ctl throws, the flag stays true and a later Stop, such as the destructor's, tries again.
  running_ = false;
}

std::string PostgresServer::Uri() const {
  return "postgresql://vantor@127.0.0.1:" + std::to_string(port_) + "/postgres";
}

}  // namespace Vantor::Testing
