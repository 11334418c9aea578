/*
 * Tests the game's online services from end to end: configuration, login, loading and saving the
 * state, and uploading one event. RunSteps goes through them in that order with the real service
 * classes, because each step needs the ones before it, and the first failure marks the rest as
 * skipped. Run prepares the data folder first and restores the process-wide settings afterwards.
 * The check does write to the services: a save under a new serial number and one analytics event.
 */
#include "doctor/doctor_check.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <iomanip>
#include <limits>

#include "analytics/analytics_manager.h"
#include "content/runtime_challenge.h"
#include "engine/files.h"
#include "engine/http/http.h"
#include "engine/log.h"
#include "engine/platform/curl/curl_transport.h"
#include "engine/runtime.h"
#include "game/startup/vantor_game_initializer.h"
#include "saving/manager/activity_state_service.h"
#include "services/config_file.h"
#include "services/game_initializer.h"
#include "services/login_response.h"
#include "services/tessary_drupal_service.h"

namespace Tools::Doctor {

namespace {
using namespace Tessary;

// The game's built-in identity and addresses, which the configuration file overrides member by member.
using BuiltInAddresses = Vantor::VantorGameInitializer;

// Prints the report lines.
class Report {
 public:
  explicit Report(std::ostream& out) : out_(out) {}
  void Ok(const std::string& step, const std::string& detail) { Line(step, "OK", detail); }
  // Also sets the flag that Run reads, so a reported failure gives exit status 1 whatever RunSteps
  // returns.
  void Failed(const std::string& step, const std::string& detail) {
    Line(step, "FAILED", detail);
    failed_ = true;
  }
  // Skipped steps do not count as failures; the failure that caused them has already been
  // reported.
  void Skip(std::initializer_list<const char*> steps) {
    for (const char* step : steps) Line(step, "SKIPPED", "");
  }
  bool HasFailed() const { return failed_; }

 private:
  // A width holds for one output only, so it is set for each field. Padding to 12 and 8 makes the
  // detail start in column 21. The flush shows a finished step while the next one may still be
  // waiting for an answer.
  void Line(const std::string& step, const char* status, const std::string& detail) {
    out_ << std::left << std::setw(12) << step << std::setw(8) << status << detail << "\n";
    out_.flush();
  }
  std::ostream& out_;
  bool failed_ = false;
};

// Status 0 means that no reply came. Status 404 with the message "not found" gives "status 404:
// not found".
std::string StatusText(int status, const std::optional<std::string>& message) {
  std::string text = status == 0 ? "no answer" : "status " + std::to_string(status);
  if (message && !message->empty()) text += ": " + *message;
  return text;
}

// Restores what the check changed in the process-wide engine state.
struct EngineStateGuard {
  // The old values are captured when the guard is built, so it must exist before anything changes
  // them.
  Engine::Files::Path previousData = Engine::Files::PersistentDataPath();
  std::shared_ptr<Engine::IWebTransport> previousTransport = Engine::Http::GetTransport();
  std::optional<Engine::Files::Path> temporary;
  // The old data path is put back before the temporary folder goes, so the engine is not left
  // pointing at a deleted folder. The error code keeps a failed removal from throwing out of the
  // destructor.
  ~EngineStateGuard() {
    Engine::Http::SetTransport(previousTransport);
    Engine::Files::SetPersistentDataPath(previousData);
    if (temporary) {
      std::error_code ec;
      std::filesystem::remove_all(*temporary, ec);
    }
  }
};

int RunSteps(const Options& options, Report& report) {
  // ---- configuration ----
  ServiceConfig config;
  std::shared_ptr<IBrowserInfoProvider> page;
  try {
    ServiceConfigFile file = ServiceConfigFile::Load(options.configFile);
    page = std::make_shared<BrowserInfoProvider>(file.ToBrowserInfo());
    BuiltInAddresses builtIn;
    config.DrupalUrl = builtIn.DrupalUrl();
    config.UserEventUrl = builtIn.UserEventServiceUrl();
    config.UserStateUrl = builtIn.StateServiceUrl();
    config.Domain = builtIn.GameIdentifier();
    config.ActivityId = builtIn.ActivityId();
    // Runs after the built-in values are set, so that the file's values can replace them.
    config.TryLoadRemoteConfig(*page);
  } catch (const std::exception& e) {
    report.Failed("config", e.what());
    report.Skip({"login", "load", "save", "event", "upload"});
    return 1;
  }
  report.Ok("config", "site " + config.DrupalUrl + ", state " + config.UserStateUrl + ", events " + config.UserEventUrl);

  // Declared before the services and the analytics manager, so these local objects are released
  // while the runtime still exists.
  Engine::Runtime runtime;
  auto transport = Engine::CurlTransport::Install();
  auto platform = std::make_shared<PlatformProvider>();
  // Drives the runtime for one task, with the time limit applied to each step separately rather
  // than to the whole check.
  auto finish = [&](auto task) { return runtime.RunUntilComplete(task, options.stepTimeoutSeconds); };

  // ---- login ----
  // No credential store: the check never remembers the session on this computer.
  auto drupal = std::make_shared<TessaryDrupalService>(platform, std::make_shared<LoginResponseProvider>(), config);
  try {
    LoginResult login = finish(drupal->Login(options.user, options.password));
    // Both the reply and the service's own session state must confirm the login, as the later
    // steps use that session.
    if (!login.Success || !drupal->IsLoggedIn()) {
      report.Failed("login", StatusText(login.StatusCode, login.Message));
      report.Skip({"load", "save", "event", "upload"});
      return 1;
    }
    report.Ok("login", "user " + options.user + " (id " + drupal->UserId() + ")");
  } catch (const std::exception& e) {
    report.Failed("login", e.what());
    report.Skip({"load", "save", "event", "upload"});
    return 1;
  }

  // ---- load and save back ----
  // The stored copy goes back exactly as it came, under the next serial number, so the check leaves
  // the player's progress as it found it. With nothing stored yet, a new game's state is stored.
  auto stateService = std::make_shared<TessaryStateService>(config.UserStateUrl, drupal);
  try {
    IStateService::LoadResult load = finish(stateService->Load());
    if (!load.Success) {
      report.Failed("load", StatusText(load.StatusCode, load.Message));
      report.Skip({"save", "event", "upload"});
      return 1;
    }
    std::string text = load.State.value_or("");
    int32_t format = load.StateFormat;
    // Status 404 reaches this point as a successful load and means that the player has no stored
    // state. The new game brings its own format version along with its text.
    if (load.StatusCode == 404) {
      std::shared_ptr<BaseSaveState> newGame = BuiltInAddresses().SaveState();
      text = Serializer::Write<BaseSaveState>(*newGame);
      format = newGame->Version();
      report.Ok("load", "nothing stored yet (status 404)");
    } else {
      report.Ok("load", StatusText(load.StatusCode, std::nullopt) + ", serial " + std::to_string(load.SerialNumber));
    }
    // Adding 1 to the largest int32_t, 2147483647, would overflow, so the check stops before
    // writing.
    if (load.SerialNumber == std::numeric_limits<int32_t>::max()) {
      report.Failed("save", "the stored serial number is at its limit; nothing was written");
      report.Skip({"event", "upload"});
      return 1;
    }
    // A stored serial of 41 is saved back as 42.
    const int32_t serial = load.SerialNumber + 1;
    IStateService::SaveResult save = finish(stateService->Save(text, format, serial));
    if (!save.Success) {
      // Status 409 is how the service refuses a serial number, so it is spelled out before the
      // general status text.
      report.Failed("save", std::string(save.StatusCode == 409 ? "refused serial number; " : "") +
                                StatusText(save.StatusCode, save.Message));
      report.Skip({"event", "upload"});
      return 1;
    }
    report.Ok("save", "serial " + std::to_string(serial) + (load.StatusCode == 404 ? ", a new game" : ", unchanged"));
  } catch (const std::exception& e) {
    report.Failed("save", e.what());
    report.Skip({"event", "upload"});
    return 1;
  }

  // ---- one event, uploaded ----
  auto events = std::make_shared<TessaryUserEventService>(drupal, config.UserEventUrl);
  auto device = std::make_shared<DeviceInfoProvider>(page, platform);
  AnalyticsManager analytics(events, device, config.Domain);
  // Lets any sending the new manager has under way finish first, so the test event does not get
  // mixed up with it.
  runtime.RunUntil([&] { return !analytics.IsSending(); }, options.stepTimeoutSeconds);
  analytics.PushEvent("doctorCheck", "game", false, {EventAttribute::Create("tool", "vantor-tool doctor")});
  runtime.Step();  // events are written at the end of their frame
  // Noted before the upload, so the check below looks at the file that holds this event whichever
  // journal is current by then.
  std::string journal = analytics.CurrentJournal().id;
  Engine::Files::Path journalFile = analytics.JournalFolder() / analytics.CurrentJournal().FileName();
  if (!Engine::Files::IsFile(journalFile)) {
    report.Failed("event", "the journal " + journalFile.string() + " was not written");
    report.Skip({"upload"});
    return 1;
  }
  report.Ok("event", "journal " + journal);
  try {
    SendEventsResult sent = finish(analytics.SendEvents());
    // A successful reply is not enough: the journal file must also be gone, which shows that this
    // event's journal was the one taken.
    if (!sent.Success || Engine::Files::Exists(journalFile)) {
      report.Failed("upload", sent.Success ? "the journal was not taken" : StatusText(sent.StatusCode, sent.Message));
      return 1;
    }
    report.Ok("upload", StatusText(sent.StatusCode, sent.Message));
  } catch (const std::exception& e) {
    report.Failed("upload", e.what());
    return 1;
  }
  return 0;
}
}  // namespace

int Run(const Options& options, std::ostream& out) {
  Report report(out);
  // Built before the data path changes and outside RunSteps, so cleanup happens after the services
  // there have been destroyed.
  EngineStateGuard guard;
  if (options.dataDir) {
    // A folder given by the caller is kept afterwards, because the guard removes only one recorded
    // as temporary.
    Engine::Files::SetPersistentDataPath(*options.dataDir);
  } else {
    // A fresh folder only this user can enter, with a name nobody can take first.
    std::string pattern = (std::filesystem::temp_directory_path() / "vantor-doctor-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the pattern holds the real folder name
    // afterwards.
    if (!::mkdtemp(pattern.data())) {
      report.Failed("config", std::string("cannot make a temporary folder: ") + std::strerror(errno));
      return 1;
    }
    // Recorded before the folder is used, so the guard removes it on whichever path this function
    // ends.
    guard.temporary = pattern;
    Engine::Files::SetPersistentDataPath(*guard.temporary);
  }
  int status = RunSteps(options, report);
  return status == 0 && !report.HasFailed() ? 0 : 1;
}

}  // namespace Tools::Doctor
