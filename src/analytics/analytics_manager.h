// The analytics manager: records every gameplay event into a journal file, uploads the journals of
// the current user from time to time, and deletes each journal the events service took.
//
// Journals live in "AnalyticsJournals" inside the persistent data folder, one "<guid>.json" each, so
// events survive a crash, a closed game or a missing network and are sent at a later start.
// Recording is cheap: the events of one frame are written together at the very end of that frame
// (at once when no frame loop runs), and a process killed after that loses none of them. That write
// is also flushed to disk (safe from a power cut) when the last such flush is DURABLE_WRITE_INTERVAL
// old; otherwise the flush follows at the end of the first frame that is, and at the latest when the
// journal is closed or the manager goes.
// A journal that cannot be written (a full disk, an unwritable data folder) stays in memory with its
// events: the write is tried again with the next event, at each upload pass and at each periodic
// check, and every closed journal still in memory is written as soon as a write succeeds. The first
// failure of a run of failures is reported to StorageProblems (the player is told once).
// A journal is closed at JournalLimits' size and count, and an event the service would refuse is
// refused when it is pushed, so journals stay acceptable. Uploads carry the journal's id, so one
// sent twice is stored once. What the service answers decides a journal's fate:
//   accepted                                   → deleted
//   413 (too large)                            → split in two halves, which go in the same pass
//   400, 415, 422, or 413 for a single event   → kept aside as "<name>.damaged" and logged
//   any other status, or no network            → kept; the pass stops and a later one retries
// Upload passes never overlap: a pass started while another runs waits for it, then goes through the
// folder itself, so no journal is ever uploaded twice.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/client_event.h"
#include "analytics/device_info_provider.h"
#include "analytics/event_attribute.h"
#include "analytics/event_batch_journal.h"
#include "analytics/user_event_service.h"
#include "engine/files.h"
#include "engine/guid.h"
#include "engine/routine.h"
#include "engine/task.h"
#include "saving/base_save_state.h"

namespace Tessary {

// What the session manager and the start-up code use.
class IAnalyticsManager {
 public:
  virtual ~IAnalyticsManager() = default;
  virtual Engine::Guid SessionId() const = 0;
  virtual void PushEvent(const std::string& name, const std::string& category, bool isOrdered,
                         const std::vector<EventAttribute>& attributes) = 0;
  virtual void PushEvent(const std::string& name, const std::string& category, bool isOrdered,
                         const Engine::Guid& playthroughId, const std::vector<EventAttribute>& attributes) = 0;
  virtual Engine::Task<SendEventsResult> SendEvents() = 0;
  virtual void RegenerateSession() = 0;
};

class AnalyticsManager : public IAnalyticsManager {
 public:
  static constexpr double SEND_EVENTS_INTERVAL = 30;  // seconds between two checks of the periodic upload
  static constexpr int SEND_EVENTS_MIN_EVENTS = 5;    // events in the current journal that justify an upload
  static constexpr double SEND_EVENTS_MIN_AGE = 30;   // age in seconds of the current journal that justifies one
  static constexpr const char* JOURNAL_FOLDER = "AnalyticsJournals";
  static constexpr const char* SESSION_COOKIE = "QLSESSID";
  static constexpr double DURABLE_WRITE_INTERVAL = 0.5;  // seconds between two flushes of a journal to disk

  // Takes the session id from the page's "QLSESSID" cookie, else a new one; creates the journal folder;
  // starts an upload pass for journals of earlier runs (not awaited); starts the first journal.
  AnalyticsManager(std::shared_ptr<IUserEventService> userEventService, std::shared_ptr<IDeviceInfoProvider> deviceInfo,
                   std::string appName);
  ~AnalyticsManager() override;
  AnalyticsManager(const AnalyticsManager&) = delete;
  AnalyticsManager& operator=(const AnalyticsManager&) = delete;

  Engine::Guid SessionId() const override { return sessionId_; }
  void SetSessionId(const Engine::Guid& id) { sessionId_ = id; }

  // Records one event in the current journal (its ordered or unordered list); its file is rewritten
  // at the end of the frame. An event the service would refuse (JournalLimits::RefusalOf) is an
  // std::invalid_argument, and nothing is recorded.
  void PushEvent(const std::string& name, const std::string& category, bool isOrdered,
                 const std::vector<EventAttribute>& attributes) override;
  // The same with "playthroughId" (the GUID text, VARCHAR) appended after the given attributes.
  void PushEvent(const std::string& name, const std::string& category, bool isOrdered,
                 const Engine::Guid& playthroughId, const std::vector<EventAttribute>& attributes) override;

  void PushNewGameEvent(const Engine::Guid& playthroughId);     // "startGame", ordered
  void PushResumeGameEvent(const Engine::Guid& playthroughId);  // "resumeGame", ordered
  void PushAppLaunchEvent();                                    // "appLaunch", unordered, no attributes
  // "en" → "English", "es" → "Spanish"; any other code is a NotImplementedError.
  void PushLanguageChangedEvent(const std::string& languageCode);
  void PushLanguageChangedEventByName(const std::string& languageName);  // "languageChange" with "language"
  // "updateStats": one attribute per statistic (ints BIGINT first, then strings VARCHAR), then
  // "isComplete" (BOOLEAN) and "playthroughId"; ordered only when the game is complete.
  void PushUpdateStatEvent(const BaseSaveState::StatCollection& stats, const Engine::Guid& playthroughId);
  void PushUpdateStatEvent(const BaseSaveState::StatCollection& stats, bool isGameComplete,
                           const Engine::Guid& playthroughId);
  // "updateStats" (complete), then "completeGame" with "score", "durationSeconds" and "playthroughId".
  void PushCompleteGameEvent(const Engine::Guid& playthroughId, const BaseSaveState::StatCollection& stats,
                             int32_t score, double playtimeSeconds);

  // New session id; a new journal carries it.
  void RegenerateSession() override;
  // Upload pass: closes the current journal, then uploads every journal of the current user, oldest
  // first, deleting each one the service accepted or rejected as a client error; stops at the first
  // other failure. {true, 200, "No journals to send"} for an empty folder; {true, 202, ""} when done.
  Engine::Task<SendEventsResult> SendEvents() override;
  // Every SEND_EVENTS_INTERVAL seconds, an upload pass when the current journal is big or old enough.
  Engine::Routine SendEventsPeriodically();

  const EventBatchJournal& CurrentJournal() const { return *currentJournal_; }  // receives new events
  void FlushJournal();  // writes the current journal's unwritten events now, flushed to disk
  size_t JournalsInMemory() const { return unsaved_.size(); }  // closed journals not yet on disk
  const Engine::Files::Path& JournalFolder() const { return journalFolder_; }
  bool IsSending() const;  // an upload pass is running or waiting for one

 private:
  struct PassState;
  void StartNewJournal();
  void ScheduleWrite();
  void WriteAtEndOfFrame();
  // Writes a journal file (flushed to disk when durable); reports the first failure of a run of them.
  bool WriteJournalFile(const std::string& fileName, const std::string& text, bool durable);
  void WriteJournalsInMemory();  // the closed journals that could not be written, once writing works
  void RetryWrites();            // the current journal, then those in memory
  void Record(const std::string& name, const std::string& category, bool isOrdered,
              std::vector<ClientEvent::Attribute> attributes);
  static std::vector<ClientEvent::Attribute> StatAttributes(const BaseSaveState::StatCollection& stats,
                                                            bool isGameComplete, const Engine::Guid& playthroughId);
  static Engine::Task<SendEventsResult> RunPass(std::shared_ptr<PassState> state, Engine::Task<SendEventsResult> previous);
  static Engine::Routine PeriodicUpload(std::shared_ptr<PassState> state);

  std::shared_ptr<IUserEventService> userEventService_;
  std::shared_ptr<IDeviceInfoProvider> deviceInfo_;
  std::string appName_;
  Engine::Guid sessionId_;
  std::optional<EventBatchJournal> currentJournal_;
  std::optional<JournalFileText> currentText_;  // the current journal's file content
  Engine::Files::Path journalFolder_;
  std::shared_ptr<PassState> passState_;   // shared with running passes; cut when the manager goes
  Engine::Task<SendEventsResult> lastPass_;  // the most recently started pass
  bool unwritten_ = false;                   // the current journal has events its file lacks
  bool unsynced_ = false;                    // its file is written but not yet flushed to disk
  bool writeFailing_ = false;                // the last journal write failed
  struct UnsavedJournal {
    std::string fileName;
    std::string text;
  };
  std::vector<UnsavedJournal> unsaved_;      // closed journals whose files could not be written
  double lastDurableWrite_ = -1e9;           // monotonic seconds of the last flush to disk
  int writeHook_ = 0;                        // the end-of-frame hook that writes them; 0 when none
  void* writeHookRuntime_ = nullptr;         // the frame loop it was added to
};

}  // namespace Tessary
