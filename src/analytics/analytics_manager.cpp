#include "analytics/analytics_manager.h"

#include <algorithm>
#include <deque>
#include <iterator>

#include "analytics/client_event_json.h"
#include "analytics/journal_limits.h"
#include "analytics/not_implemented_error.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/wait.h"
#include "saving/storage_problems.h"

namespace Tessary {

namespace {
constexpr const char* LOG_CONTEXT = "AnalyticsManager";
using ValueType = ClientEvent::Attribute::ValueTypeEnum;

// Cuts blanks at both ends and keeps those inside: " a b " gives "a b", and text of nothing but
// blanks gives an empty string.
std::string Trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

// The session id of the hosting page's cookie, when it has a usable one.
std::optional<Engine::Guid> TryGetSessionFromCookie(const IDeviceInfoProvider* deviceInfo) {
  if (!deviceInfo) return std::nullopt;
  std::optional<std::string> cookies = deviceInfo->BrowserInfo().GetCookies();
  if (!cookies) return std::nullopt;
  std::string_view rest(*cookies);
  // Takes the cookies one by one at each ';' and splits at the first '=', so a value may contain
  // further '=' signs. The first cookie with the right name decides: if its value is no GUID the
  // search ends there and the caller makes a new id.
  while (!rest.empty()) {
    size_t end = rest.find(';');
    std::string part = Trim(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    size_t equals = part.find('=');
    if (equals == std::string::npos || Trim(std::string_view(part).substr(0, equals)) != AnalyticsManager::SESSION_COOKIE)
      continue;
    if (auto id = Engine::Guid::Parse(Trim(std::string_view(part).substr(equals + 1)))) return id;
    Engine::Log::Warning("Session id found in cookie is not in a valid GUID format!", LOG_CONTEXT);
    return std::nullopt;
  }
  return std::nullopt;
}

// A journal read back from its file.
struct StoredJournal {
  // Kept together with its path because deleting, splitting and setting aside all act on the file
  // the journal was read from.
  EventBatchJournal journal;
  Engine::Files::Path path;
};

// Renames a journal file to "<name>.damaged" (or "<name>.damaged-N"), never overwriting an earlier one.
void SetAside(const Engine::Files::Path& path, const std::string& reason) {
  Engine::Files::Path aside = path;
  aside += ".damaged";
  // Tries "x.json.damaged", then "x.json.damaged-2", "-3" and so on until a name is free. None of
  // these ends in ".json", the ending RunPass asks for when it lists journals.
  for (int n = 2; Engine::Files::Exists(aside); ++n) {
    aside = path;
    aside += ".damaged-" + std::to_string(n);
  }
  std::string error;
  if (Engine::Files::Rename(path, aside, &error))
    Engine::Log::Warning("The journal " + path.filename().string() + " " + reason + "; it is kept aside as " +
                             aside.filename().string(),
                         LOG_CONTEXT);
  else
    Engine::Log::Error("The journal " + path.filename().string() + " " + reason + " and cannot be kept aside: " + error,
                       LOG_CONTEXT);
}

// Statuses by which the service refuses what a journal holds (sending it again cannot help).
bool RefusesTheContent(int status) { return status == 400 || status == 413 || status == 415 || status == 422; }

// Reads every journal file of the folder. A file that is not a journal is kept aside under
// "<name>.damaged" (never deleted) so that it cannot stop every later pass.
std::vector<StoredJournal> ReadJournals(const std::vector<Engine::Files::Path>& files) {
  std::vector<StoredJournal> journals;
  for (const auto& path : files) {
    std::string error;
    std::optional<std::string> text = Engine::Files::ReadAllText(path, &error);
    // A file that cannot be read may be readable later, so it is left in place and not set aside
    // like a damaged one.
    if (!text) {
      Engine::Log::Warning("Cannot read the journal " + path.filename().string() + ": " + error, LOG_CONTEXT);
      continue;
    }
    try {
      journals.push_back({EventBatchJournal::FromJson(*text), path});
    } catch (const EventRecordFormatError& e) {
      SetAside(path, std::string("is damaged (") + e.what() + ")");
    }
  }
  return journals;
}
}  // namespace

// What a running pass or the periodic routine shares with the manager; manager is null once it is gone.
struct AnalyticsManager::PassState {
  // A coroutine must read this again after a wait, because the manager can be destroyed while it
  // is suspended.
  AnalyticsManager* manager = nullptr;
};

AnalyticsManager::AnalyticsManager(std::shared_ptr<IUserEventService> userEventService,
                                   std::shared_ptr<IDeviceInfoProvider> deviceInfo, std::string appName)
    : userEventService_(std::move(userEventService)),
      deviceInfo_(std::move(deviceInfo)),
      appName_(std::move(appName)),
      journalFolder_(Engine::Files::PersistentDataPath() / JOURNAL_FOLDER),
      passState_(std::make_shared<PassState>()) {
  if (!userEventService_) throw std::invalid_argument("AnalyticsManager needs an events client");
  if (!deviceInfo_) throw std::invalid_argument("AnalyticsManager needs a device information provider");
  // Must be set before SendEvents below, since RunPass gives up when it finds no manager here.
  passState_->manager = this;
  sessionId_ = TryGetSessionFromCookie(deviceInfo_.get()).value_or(Engine::Guid::NewGuid());
  std::string error;
  // Failing here is logged but does not stop the manager: events are still collected in memory and
  // can be sent to the log only as write errors.
  if (!Engine::Files::CreateDirectories(journalFolder_, &error))
    Engine::Log::Error("Cannot create the journal folder: " + error, LOG_CONTEXT);
  // currentJournal_ is still empty at this point, so this pass has no journal of its own to close.
  SendEvents();  // journals left from earlier runs
  StartNewJournal();
}

// The last events are written first, while the members are still there. The hook is removed only
// from the runtime that is still current, because the one it was added to may be gone. Clearing
// the pointer last makes waiting coroutines stop when they next look.
AnalyticsManager::~AnalyticsManager() {
  FlushJournal();
  if (writeHook_ && Engine::Runtime::Current() == writeHookRuntime_) Engine::Runtime::Current()->RemoveHook(writeHook_);
  passState_->manager = nullptr;
}

void AnalyticsManager::StartNewJournal() {
  EventBatchJournal journal = EventBatchJournal::Create(userEventService_->UserId());
  ClientDimensions& d = journal.Batch.Dimensions;
  d.AppName = appName_;
  d.AppVersion = Engine::Application::Version();
  d.SessionId = sessionId_.ToString();
  d.DeviceOS = deviceInfo_->DeviceOS();
  d.DeviceOSVersion = deviceInfo_->DeviceOSVersion();
  d.DeviceVendor = deviceInfo_->DeviceVendor();
  d.DeviceModel = deviceInfo_->DeviceModel();
  d.BrowserName = deviceInfo_->BrowserName();
  d.BrowserVersion = deviceInfo_->BrowserVersion();
  d.UtmSource = deviceInfo_->UtmSource();
  d.UtmCampaign = deviceInfo_->UtmCampaign();
  d.UtmMedium = deviceInfo_->UtmMedium();
  d.UtmTerm = deviceInfo_->UtmTerm();
  d.UtmContent = deviceInfo_->UtmContent();
  FlushJournal();  // the closed journal's last events
  if (currentJournal_ && unwritten_) unsaved_.push_back({currentJournal_->FileName(), currentText_->Text()});
  currentJournal_ = std::move(journal);
  currentText_.emplace(*currentJournal_);
  unwritten_ = unsynced_ = false;
}

bool AnalyticsManager::WriteJournalFile(const std::string& fileName, const std::string& text, bool durable) {
  std::string error;
  const Engine::Files::Path path = journalFolder_ / fileName;
  const bool ok = durable ? Engine::Files::WriteAllText(path, text, &error)
                          : Engine::Files::WriteAllTextUnsynced(path, text, &error);
  if (!ok) {
    if (!writeFailing_) {
      Engine::Log::Error("Cannot write the journal " + fileName + " (its events stay in memory): " + error, LOG_CONTEXT);
      StorageProblems::Report(error);
    }
    writeFailing_ = true;
    return false;
  }
  if (writeFailing_) Engine::Log::Info("The journals can be written again", LOG_CONTEXT);
  writeFailing_ = false;
  return true;
}

void AnalyticsManager::WriteJournalsInMemory() {
  while (!unsaved_.empty() && WriteJournalFile(unsaved_.front().fileName, unsaved_.front().text, true))
    unsaved_.erase(unsaved_.begin());
}

void AnalyticsManager::RetryWrites() {
  FlushJournal();
  if (!unwritten_) WriteJournalsInMemory();
}

void AnalyticsManager::FlushJournal() {
  if (!currentJournal_ || (!unwritten_ && !unsynced_)) return;
  const std::string fileName = currentJournal_->FileName();
  bool ok = true;
  if (unwritten_) {
    ok = WriteJournalFile(fileName, currentText_->Text(), true);
  } else {
    std::string error;
    if (!Engine::Files::SyncFile(journalFolder_ / fileName, &error))
      Engine::Log::Error("Cannot flush the journal " + fileName + ": " + error, LOG_CONTEXT);
  }
  lastDurableWrite_ = Engine::Clock::Current().MonotonicSeconds();
  if (!ok) return;  // still unwritten: tried again later
  unwritten_ = unsynced_ = false;
  WriteJournalsInMemory();
}

void AnalyticsManager::WriteAtEndOfFrame() {
  const bool durableDue = Engine::Clock::Current().MonotonicSeconds() - lastDurableWrite_ >= DURABLE_WRITE_INTERVAL;
  if (durableDue || !unwritten_) return FlushJournal();
  // Safe from a killed process at once; flushed to disk by the end of a frame DURABLE_WRITE_INTERVAL on.
  if (!WriteJournalFile(currentJournal_->FileName(), currentText_->Text(), false)) return;
  unwritten_ = false;
  unsynced_ = true;
  WriteJournalsInMemory();
}

void AnalyticsManager::ScheduleWrite() {
  unwritten_ = true;
  if (writeHook_) return;  // the end-of-frame write is already due
  Engine::Runtime* runtime = Engine::Runtime::Current();
  if (!runtime) return FlushJournal();  // no frame loop: every event is written as it comes
  std::weak_ptr<PassState> state = passState_;
  writeHookRuntime_ = runtime;
  writeHook_ = runtime->AddEndOfFrameHook([state, runtime] {
    auto alive = state.lock();
    AnalyticsManager* self = alive ? alive->manager : nullptr;
    if (!self) return;
    if (self->unwritten_ || self->unsynced_) self->WriteAtEndOfFrame();
    // The flush to disk is still to come; after a failed write the next event tries again.
    if ((self->unwritten_ || self->unsynced_) && !self->writeFailing_) return;
    runtime->RemoveHook(self->writeHook_);
    self->writeHook_ = 0;
  });
}

void AnalyticsManager::Record(const std::string& name, const std::string& category, bool isOrdered,
                              std::vector<ClientEvent::Attribute> attributes) {
  ClientEvent event(category, name);
  event.Attributes = std::move(attributes);
  // The event is turned into text once, for the size checks and for the file. A refused event
  // throws here, before the journal or its text has changed.
  const std::string text = EventJson::EventText(event, {ClientEventSerializationContext::DestinationEnum::Journal});
  if (std::optional<std::string> refusal = JournalLimits::RefusalOf(event, text.size()))
    throw std::invalid_argument("The event cannot be recorded: " + *refusal);
  // A full journal is closed; the event opens the next one.
  if (currentJournal_->Batch.EventCount() >= JournalLimits::MAX_JOURNAL_EVENTS ||
      currentText_->Size() + text.size() + 1 > JournalLimits::MAX_JOURNAL_BYTES)
    StartNewJournal();
  // The text is what reaches the disk and the list is what EventCount sees, so both must take the
  // event, in the same ordered or unordered part. This follows the check above because
  // StartNewJournal replaces both.
  currentText_->AppendText(text, isOrdered);
  auto& list = isOrdered ? currentJournal_->Batch.OrderedEvents : currentJournal_->Batch.UnorderedEvents;
  list.push_back(std::move(event));
  ScheduleWrite();
}

void AnalyticsManager::PushEvent(const std::string& name, const std::string& category, bool isOrdered,
                                 const std::vector<EventAttribute>& attributes) {
  std::vector<ClientEvent::Attribute> converted;
  converted.reserve(attributes.size());
  for (const auto& attribute : attributes) converted.push_back(attribute.ToClientAttribute());
  Record(name, category, isOrdered, std::move(converted));
}

void AnalyticsManager::PushEvent(const std::string& name, const std::string& category, bool isOrdered,
                                 const Engine::Guid& playthroughId, const std::vector<EventAttribute>& attributes) {
  std::vector<EventAttribute> all = attributes;
  // Added after the caller's attributes, on a copy; an attribute of the same name passed by the
  // caller is not replaced.
  all.push_back(EventAttribute::Create("playthroughId", playthroughId.ToString()));
  PushEvent(name, category, isOrdered, all);
}

void AnalyticsManager::PushNewGameEvent(const Engine::Guid& playthroughId) {
  PushEvent("startGame", "game", true, playthroughId, {});
}

void AnalyticsManager::PushResumeGameEvent(const Engine::Guid& playthroughId) {
  PushEvent("resumeGame", "game", true, playthroughId, {});
}

void AnalyticsManager::PushAppLaunchEvent() { PushEvent("appLaunch", "game", false, std::vector<EventAttribute>{}); }

// Codes are compared exactly, so "EN" and "en-US" throw just like an unknown language, and nothing
// is recorded. PushLanguageChangedEventByName takes a name as it is.
void AnalyticsManager::PushLanguageChangedEvent(const std::string& languageCode) {
  if (languageCode == "en") return PushLanguageChangedEventByName("English");
  if (languageCode == "es") return PushLanguageChangedEventByName("Spanish");
  throw NotImplementedError("Language not supported! Add support or use PushLanguageChangedEvent(string) instead.");
}

void AnalyticsManager::PushLanguageChangedEventByName(const std::string& languageName) {
  PushEvent("languageChange", "game", false, {EventAttribute::Create("language", languageName)});
}

// Lists the integer stats first, then the text ones, then isComplete and playthroughId. Integers
// travel as decimal text marked BIGINT, so 42 becomes "42".
std::vector<ClientEvent::Attribute> AnalyticsManager::StatAttributes(const BaseSaveState::StatCollection& stats,
                                                                     bool isGameComplete,
                                                                     const Engine::Guid& playthroughId) {
  std::vector<ClientEvent::Attribute> attributes;
  for (const auto& [name, value] : stats.IntEntries())
    attributes.push_back({name, std::to_string(value), ValueType::BIGINT});
  for (const auto& [name, value] : stats.StringEntries()) attributes.push_back({name, value, ValueType::VARCHAR});
  attributes.push_back(EventAttribute::Create("isComplete", isGameComplete).ToClientAttribute());
  attributes.push_back({"playthroughId", playthroughId.ToString(), ValueType::VARCHAR});
  return attributes;
}

void AnalyticsManager::PushUpdateStatEvent(const BaseSaveState::StatCollection& stats,
                                           const Engine::Guid& playthroughId) {
  PushUpdateStatEvent(stats, false, playthroughId);
}

void AnalyticsManager::PushUpdateStatEvent(const BaseSaveState::StatCollection& stats, bool isGameComplete,
                                           const Engine::Guid& playthroughId) {
  // The completion flag also decides the list: final stats are recorded as ordered, those taken
  // during play as unordered.
  Record("updateStats", "game", isGameComplete, StatAttributes(stats, isGameComplete, playthroughId));
}

// Records two ordered events, the final stats first and completeGame second, so a reader of the
// ordered list meets the stats before the end of the game.
void AnalyticsManager::PushCompleteGameEvent(const Engine::Guid& playthroughId,
                                             const BaseSaveState::StatCollection& stats, int32_t score,
                                             double playtimeSeconds) {
  PushUpdateStatEvent(stats, true, playthroughId);
  PushEvent("completeGame", "game", true, playthroughId,
            {EventAttribute::Create("score", score), EventAttribute::Create("durationSeconds", playtimeSeconds)});
}

void AnalyticsManager::RegenerateSession() {
  // The id must change before the new journal is made, because StartNewJournal copies it. The
  // closed journal keeps the old id, and the page's cookie is not read again.
  sessionId_ = Engine::Guid::NewGuid();
  StartNewJournal();
}

// Looking at the newest pass is enough: it waits for the one before it, so once it is done the
// earlier ones are too.
bool AnalyticsManager::IsSending() const { return lastPass_.Valid() && !lastPass_.IsCompleted(); }

Engine::Task<SendEventsResult> AnalyticsManager::SendEvents() {
  // Each pass is handed the one before it: if A is running, B waits for A, and a C started
  // meanwhile waits for B.
  Engine::Task<SendEventsResult> pass = RunPass(passState_, lastPass_);
  lastPass_ = pass;
  return pass;
}

Engine::Task<SendEventsResult> AnalyticsManager::RunPass(std::shared_ptr<PassState> state,
                                                         Engine::Task<SendEventsResult> previous) {
  // One pass at a time: a pass that started while another ran goes through the folder only after it,
  // so the two never hold the same journal.
  if (previous.Valid() && !previous.IsCompleted()) {
    auto previousState = previous.State();
    // Named rather than a temporary: g++ 12 destroys the captures of a temporary awaited here twice.
    Engine::Until previousDone([previousState] { return previousState->completed; });
    co_await previousDone;
  }
  AnalyticsManager* self = state->manager;
  if (!self) co_return SendEventsResult{false, 0, std::string("The analytics manager was shut down")};
  std::shared_ptr<IUserEventService> service = self->userEventService_;
  Engine::Files::Path folder = self->journalFolder_;
  // Close the current journal: it stays on disk and takes part in this pass.
  if (self->currentJournal_) self->StartNewJournal();
  self->WriteJournalsInMemory();

  std::vector<Engine::Files::Path> files = Engine::Files::ListFiles(folder, ".json");
  // A journal still in memory has more events than its file: it goes once it is written whole (the
  // service would take a second upload of the same journal id as a repeat).
  std::erase_if(files, [self](const Engine::Files::Path& file) {
    return std::any_of(self->unsaved_.begin(), self->unsaved_.end(),
                       [&](const UnsavedJournal& unsaved) { return unsaved.fileName == file.filename().string(); });
  });
  if (files.empty()) co_return SendEventsResult{true, 200, std::string("No journals to send")};
  std::vector<StoredJournal> journals = ReadJournals(files);
  std::stable_sort(journals.begin(), journals.end(), [](const StoredJournal& a, const StoredJournal& b) {
    return a.journal.CreatedTimestamp() < b.journal.CreatedTimestamp();
  });
  std::deque<StoredJournal> work(std::make_move_iterator(journals.begin()), std::make_move_iterator(journals.end()));

  while (!work.empty()) {
    StoredJournal stored = std::move(work.front());
    work.pop_front();
    const EventBatchJournal& journal = stored.journal;
    if (journal.Batch.EventCount() == 0) continue;
    // Only the journals of whoever is logged in now (the anonymous ones when nobody is).
    if (journal.userId != (service->IsLoggedIn() ? service->UserId() : std::string("-1"))) continue;
    SendEventsResult result = co_await service->SendJournal(journal.Batch, journal.id);
    std::string error;
    if (result.Success) {
      if (!Engine::Files::Delete(stored.path, &error))
        Engine::Log::Error("Cannot delete the sent journal " + journal.id + ": " + error, LOG_CONTEXT);
      continue;
    }
    if (result.StatusCode == 413 && journal.Batch.EventCount() > 1) {
      // Too large for the service: its two halves replace it on disk, then go next.
      auto [first, second] = journal.Split();
      const Engine::Files::Path firstPath = folder / first.FileName(), secondPath = folder / second.FileName();
      if (Engine::Files::WriteAllText(firstPath, first.ToJson(), &error) &&
          Engine::Files::WriteAllText(secondPath, second.ToJson(), &error)) {
        Engine::Files::Delete(stored.path);
        Engine::Log::Info("The journal " + journal.id + " was too large for the events service; it is split in " +
                              first.id + " and " + second.id,
                          LOG_CONTEXT);
        work.push_front(StoredJournal{std::move(second), secondPath});
        work.push_front(StoredJournal{std::move(first), firstPath});
        continue;
      }
      Engine::Files::Delete(firstPath);
      Engine::Log::Error("Cannot split the journal " + journal.id + ": " + error, LOG_CONTEXT);
      co_return result;
    }
    if (RefusesTheContent(result.StatusCode)) {
      SetAside(stored.path, "was refused by the events service (" + std::to_string(result.StatusCode) + " " +
                                result.Message.value_or("") + ")");
      continue;
    }
    // Not this journal's fault (no network, a server error, an expired session, a busy service):
    // everything stays for a later pass.
    co_return result;
  }
  co_return SendEventsResult{true, 202, std::string()};
}

Engine::Routine AnalyticsManager::SendEventsPeriodically() { return PeriodicUpload(passState_); }

Engine::Routine AnalyticsManager::PeriodicUpload(std::shared_ptr<PassState> state) {
  while (state->manager) {
    co_await Engine::SecondsRealtime(SEND_EVENTS_INTERVAL);
    AnalyticsManager* self = state->manager;
    if (!self) break;
    if (self->writeFailing_) self->RetryWrites();  // the disk may allow it by now
    const EventBatchJournal& journal = *self->currentJournal_;
    if (journal.Batch.EventCount() >= static_cast<size_t>(SEND_EVENTS_MIN_EVENTS) ||
        journal.AgeSeconds() >= SEND_EVENTS_MIN_AGE) {
      self->SendEvents();
      co_await Engine::NextFrame();
    }
  }
}

}  // namespace Tessary
