#include <gtest/gtest.h>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_routine.h"
#include "analytics/client_event_json.h"
#include "analytics/journal_limits.h"
#include "analytics/not_implemented_error.h"
#include "analytics_test_support.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "saving/storage_problems.h"

#include <set>

using namespace Tessary;
using AnalyticsTest::FakeBrowser;
using AnalyticsTest::FixedPlatform;
using AnalyticsTest::ScriptedEventService;
using ValueType = ClientEvent::Attribute::ValueTypeEnum;

namespace {
const Engine::Guid kPlaythrough = *Engine::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");

class AnalyticsManagerTest : public ::testing::Test {
 protected:
  // Declared first and so destroyed last: the fixture lets go of the folder, service and page
  // before the runtime ends, and a manager local to a test is gone before any of them.
  Engine::Runtime runtime;
  AnalyticsTest::TempDataFolder folder;
  std::shared_ptr<ScriptedEventService> service = std::make_shared<ScriptedEventService>();
  std::shared_ptr<FakeBrowser> page = std::make_shared<FakeBrowser>();

  // Hands over whatever service and page the fixture holds at the time of the call, so a test that
  // replaces the service or sets cookies has to do so first.
  std::unique_ptr<AnalyticsManager> MakeManager() {
    auto info = std::make_shared<DeviceInfoProvider>(page, std::make_shared<FixedPlatform>(Engine::RuntimePlatform::Linux));
    return std::make_unique<AnalyticsManager>(service, info, "org.example.vantor");
  }

  // The file must already exist, because the result of the read is dereferenced unchecked. Call it
  // after the frame that writes the journal has been stepped.
  EventBatchJournal ReadJournal(const std::string& id) const {
    return EventBatchJournal::FromJson(*Engine::Files::ReadAllText(folder.Journals() / (id + ".json")));
  }

  // A journal file as an earlier run left it: its user, its creation time and one event named name.
  std::string WriteOldJournal(const std::string& userId, const std::string& created, const std::string& name) {
    // The folder may be absent here: no manager need have run yet, and one test removes it between
    // its cases.
    Engine::Files::CreateDirectories(folder.Journals());
    EventBatchJournal journal = EventBatchJournal::Create(userId);
    // Replaces the creation time set by Create, since a pass orders journals by this value and not
    // by when their files were written.
    journal.createdTimestamp = created;
    journal.Batch.UnorderedEvents.emplace_back("game", name);
    Engine::Files::WriteAllText(folder.Journals() / journal.FileName(), journal.ToJson());
    return journal.id;
  }

  // Lists each batch's unordered events before its ordered ones, whatever order they were pushed
  // in. The result therefore shows the order of the batches, but not the push order across the two
  // lists of one batch.
  std::vector<std::string> SentEventNames() const {
    std::vector<std::string> names;
    for (const auto& batch : service->sent) {
      for (const auto& e : batch.UnorderedEvents) names.push_back(e.EventName);
      for (const auto& e : batch.OrderedEvents) names.push_back(e.EventName);
    }
    return names;
  }
};
}  // namespace

TEST_F(AnalyticsManagerTest, TheEventsOfAFrameAreWrittenTogetherAtItsEnd) {
  auto manager = MakeManager();
  std::string id = manager->CurrentJournal().id;
  runtime.Step();
  EXPECT_TRUE(folder.JournalFiles().empty()) << "no file before the first event";

  manager->PushAppLaunchEvent();
  // PushEvent takes the name before the category, the reverse of the ClientEvent constructor. The
  // true puts the event into OrderedEvents, and the playthrough id is expected as one more
  // attribute after those passed in.
  manager->PushEvent("presidentSelected", "game", true, kPlaythrough, {EventAttribute::Create("president", "p1")});
  EXPECT_TRUE(folder.JournalFiles().empty()) << "written at the end of the frame";
  // Read after the pushes and before Step, then compared for equality with the event's own
  // timestamp. The check needs the clock to give the same value at both moments of the frame.
  const std::string pushedAt = Engine::DateTime::UtcNow().ToIsoString();
  runtime.Step();

  EventBatchJournal journal = ReadJournal(id);
  // Reading the file and writing it again must give the same bytes, so nothing in it is dropped or
  // reordered by the reader.
  EXPECT_EQ(*Engine::Files::ReadAllText(folder.Journals() / (id + ".json")), journal.ToJson());
  // The scripted service reports "-1" as its user while nobody is logged in, and the journal takes
  // it over.
  EXPECT_EQ(journal.userId, "-1");
  ASSERT_EQ(journal.Batch.UnorderedEvents.size(), 1u);
  EXPECT_EQ(journal.Batch.UnorderedEvents[0].EventName, "appLaunch");
  EXPECT_TRUE(journal.Batch.UnorderedEvents[0].Attributes.empty());
  ASSERT_EQ(journal.Batch.OrderedEvents.size(), 1u);
  const ClientEvent& selected = journal.Batch.OrderedEvents[0];
  EXPECT_EQ(selected.EventCategory, "game");
  EXPECT_EQ(selected.Attributes,
            (std::vector<ClientEvent::Attribute>{{"president", "p1", ValueType::VARCHAR},
                                                 {"playthroughId", kPlaythrough.ToString(), ValueType::VARCHAR}}));
  EXPECT_EQ(selected.clientTimestampString, pushedAt);

  const ClientDimensions& d = journal.Batch.Dimensions;
  EXPECT_EQ(d.AppName, "org.example.vantor");
  EXPECT_EQ(d.AppVersion, Engine::Application::Version());
  EXPECT_EQ(d.SessionId, manager->SessionId().ToString());
  EXPECT_EQ(d.DeviceOS, Engine::Application::OperatingSystem());
  // The fake page reports no texts at all here, and the vendor is still expected to be a readable
  // word instead of staying unset.
  EXPECT_EQ(d.DeviceVendor, "Unknown");
}

TEST_F(AnalyticsManagerTest, CompletingTheGameRecordsStatsThenCompleteGame) {
  auto manager = MakeManager();
  // The string is set first and z before a, so that the expected order below can tell insertion
  // order, grouping by type and sorting by name apart.
  BaseSaveState::StatCollection stats;
  stats.SetString("favourite", "b");
  stats.SetInt("z", 3);
  stats.SetInt("a", 1);
  manager->PushUpdateStatEvent(stats, kPlaythrough);
  // One call is expected to record two ordered events: the final stats, marked complete, and then
  // completeGame. The separate stats push above goes to the unordered list with isComplete False.
  manager->PushCompleteGameEvent(kPlaythrough, stats, 250, 612.5);
  runtime.Step();

  EventBatchJournal journal = ReadJournal(manager->CurrentJournal().id);
  ASSERT_EQ(journal.Batch.UnorderedEvents.size(), 1u);
  // Integers come first in the order they were set (z, then a), followed by strings, then
  // isComplete and the playthrough id. Values are held as text, with the type given beside them.
  const std::vector<ClientEvent::Attribute> playing = {{"z", "3", ValueType::BIGINT},
                                                       {"a", "1", ValueType::BIGINT},
                                                       {"favourite", "b", ValueType::VARCHAR},
                                                       {"isComplete", "False", ValueType::BOOLEAN},
                                                       {"playthroughId", kPlaythrough.ToString(), ValueType::VARCHAR}};
  EXPECT_EQ(journal.Batch.UnorderedEvents[0].EventName, "updateStats");
  EXPECT_EQ(journal.Batch.UnorderedEvents[0].Attributes, playing);

  ASSERT_EQ(journal.Batch.OrderedEvents.size(), 2u);
  EXPECT_EQ(journal.Batch.OrderedEvents[0].EventName, "updateStats");
  // Index 3 is isComplete because the three stats take places 0 to 2. Adding a stat above moves
  // it.
  EXPECT_EQ(journal.Batch.OrderedEvents[0].Attributes[3], (ClientEvent::Attribute{"isComplete", "True", ValueType::BOOLEAN}));
  EXPECT_EQ(journal.Batch.OrderedEvents[1].EventName, "completeGame");
  EXPECT_EQ(journal.Batch.OrderedEvents[1].Attributes,
            (std::vector<ClientEvent::Attribute>{{"score", "250", ValueType::BIGINT},
                                                 {"durationSeconds", "612.5", ValueType::DOUBLE},
                                                 {"playthroughId", kPlaythrough.ToString(), ValueType::VARCHAR}}));
}

TEST_F(AnalyticsManagerTest, LanguageCodesMapToNamesAndOthersRecordNothing) {
  auto manager = MakeManager();
  manager->PushLanguageChangedEvent("en");
  manager->PushLanguageChangedEvent("es");
  // A plain try block, because the message is checked as well as the type. An exception of another
  // type leaves the test body and fails the test.
  try {
    manager->PushLanguageChangedEvent("fr");
    FAIL() << "fr must not be accepted";
  } catch (const NotImplementedError& e) {
    EXPECT_STREQ(e.what(), "Language not supported! Add support or use PushLanguageChangedEvent(string) instead.");
  }
  runtime.Step();
  // Binding the reference to a data member of the returned journal keeps the whole temporary alive
  // to the end of the test. This would no longer hold if Batch or UnorderedEvents became a
  // function returning a reference.
  const auto& events = ReadJournal(manager->CurrentJournal().id).Batch.UnorderedEvents;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Attributes[0], (ClientEvent::Attribute{"language", "English", ValueType::VARCHAR}));
  EXPECT_EQ(events[1].Attributes[0], (ClientEvent::Attribute{"language", "Spanish", ValueType::VARCHAR}));
}

TEST_F(AnalyticsManagerTest, SessionIdComesFromAValidPageCookie) {
  // The cookie sits between two others, has upper-case digits, a space before its semicolon and
  // none after it. The id must still be found, and comes out in lower case.
  page->cookies = "theme=dark; QLSESSID=5E2A4A6C-8F0D-4B7E-9D51-0C3F7D2A1B90 ;x=1";
  EXPECT_EQ(MakeManager()->SessionId().ToString(), "5e2a4a6c-8f0d-4b7e-9d51-0c3f7d2a1b90");

  // Capturing starts before the second manager is made, so that a warning logged during its
  // construction is caught. A bad cookie must still leave the manager with a usable, non-empty id.
  Engine::LogCapture log;
  page->cookies = "QLSESSID=not-a-guid";
  auto manager = MakeManager();
  EXPECT_FALSE(manager->SessionId().IsEmpty());
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Session id found in cookie is not in a valid GUID format!"));
}

TEST_F(AnalyticsManagerTest, RegeneratingTheSessionStartsAJournalWithTheNewId) {
  auto manager = MakeManager();
  manager->PushAppLaunchEvent();
  std::string first = manager->CurrentJournal().id;
  Engine::Guid oldSession = manager->SessionId();
  // No frame is stepped in this test, so the one file found at the end shows that closing a
  // journal writes its pending events at once instead of waiting for the end of the frame.
  manager->RegenerateSession();
  EXPECT_NE(manager->SessionId(), oldSession);
  EXPECT_NE(manager->CurrentJournal().id, first);
  EXPECT_EQ(manager->CurrentJournal().Batch.Dimensions.SessionId, manager->SessionId().ToString());
  EXPECT_EQ(folder.JournalFiles().size(), 1u) << "the closed journal stays, the new one has no file yet";
}

TEST_F(AnalyticsManagerTest, PassWithoutJournalsReportsNothingToSend) {
  auto manager = MakeManager();
  manager->RegenerateSession();  // journals that never got an event leave no file
  auto result = runtime.RunUntilComplete(manager->SendEvents());
  // The 200 comes from the manager itself, as the service was never called. It sets an empty pass
  // apart from one that uploaded something, which reports the 202 of the service.
  EXPECT_EQ(result, (SendEventsResult{true, 200, std::string("No journals to send")}));
  EXPECT_TRUE(service->sent.empty());
  EXPECT_TRUE(folder.JournalFiles().empty());
}

TEST_F(AnalyticsManagerTest, JournalsOfEarlierRunsWaitOfflineThenGoOldestFirst) {
  // Written in the order second, third, first, so that sending them by file order or write order
  // would not pass by accident.
  WriteOldJournal("-1", "2025-12-30T10:00:00.000Z", "second");
  WriteOldJournal("-1", "2025-12-31T10:00:00.000Z", "third");
  WriteOldJournal("-1", "2025-12-29T10:00:00.000Z", "first");
  // One answer only: the start-up pass uses it up on "first", and every later upload gets the
  // service's default of success with 202.
  service->answers = {{false, 0, std::string("Web request encountered an error: Couldn't connect to server")}};

  auto manager = MakeManager();  // its start-up pass finds no network
  runtime.Step();
  EXPECT_EQ(folder.JournalFiles().size(), 3u);
  EXPECT_EQ(SentEventNames(), (std::vector<std::string>{"first"})) << "the pass stops at the first failure";

  // Without this, the failed attempt would stay in the list and "first" would appear twice.
  service->sent.clear();
  auto result = runtime.RunUntilComplete(manager->SendEvents());
  EXPECT_EQ(result, (SendEventsResult{true, 202, std::string()}));
  EXPECT_EQ(SentEventNames(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_TRUE(folder.JournalFiles().empty());
}

TEST_F(AnalyticsManagerTest, TheServicesAnswerDecidesWhatBecomesOfAJournal) {
  // One answer of the service and what must happen to the journal it was given for. The second
  // journal, next, shows whether the pass went on.
  struct Case {
    int status;
    const char* fate;  // "deleted", "aside" (kept as .damaged), "kept" (the pass stops)
  };
  // A refusal of the content itself (400, 422) sets the journal aside, since sending it again
  // would not help. Login, address, timeout, rate and server errors, and 0 for no connection, say
  // nothing against the journal, so it stays for a later pass.
  for (const Case& c : {Case{202, "deleted"}, Case{400, "aside"}, Case{422, "aside"}, Case{401, "kept"},
                        Case{403, "kept"}, Case{404, "kept"}, Case{408, "kept"}, Case{429, "kept"},
                        Case{503, "kept"}, Case{0, "kept"}}) {
    SCOPED_TRACE(c.status);
    // Cases with the fate "kept" leave both journals behind, and these would be sent in the next
    // round and upset its counts.
    std::filesystem::remove_all(folder.Journals());
    std::string first = WriteOldJournal("-1", "2025-12-29T10:00:00.000Z", "first");
    std::string next = WriteOldJournal("-1", "2025-12-30T10:00:00.000Z", "next");
    service->sent.clear();
    // Answers the first journal only; next gets the default 202. With 400, first is set aside and
    // next is deleted after two uploads. With 503 there is one upload and both files remain.
    service->answers = {{c.status >= 200 && c.status < 300, c.status, std::string("answer")}};
    auto manager = MakeManager();
    // Waits for the start-up pass and does not call SendEvents: a further pass would get the
    // default 202 and delete the journals that should be kept.
    runtime.RunUntil([&] { return !manager->IsSending(); });

    const std::string fate = c.fate;
    const auto journal = folder.Journals() / (first + ".json");
    EXPECT_EQ(Engine::Files::Exists(journal), fate == "kept");
    EXPECT_EQ(Engine::Files::Exists(folder.Journals() / (first + ".json.damaged")), fate == "aside");
    EXPECT_EQ(service->sent.size(), fate == "kept" ? 1u : 2u) << "the pass goes on unless the journal is kept";
    EXPECT_EQ(Engine::Files::Exists(folder.Journals() / (next + ".json")), fate == "kept");
  }
}

TEST_F(AnalyticsManagerTest, AJournalTooLargeForTheServiceIsSplitUntilItIsAccepted) {
  Engine::Files::CreateDirectories(folder.Journals());
  EventBatchJournal big = EventBatchJournal::Create("-1");
  // 13 events in all against a limit of three per batch, so splitting once is not enough. Both
  // lists are filled to show that unordered events still go before ordered ones.
  for (int i = 0; i < 7; ++i) big.Batch.UnorderedEvents.emplace_back("game", "u" + std::to_string(i));
  for (int i = 0; i < 6; ++i) big.Batch.OrderedEvents.emplace_back("game", "o" + std::to_string(i));
  Engine::Files::WriteAllText(folder.Journals() / big.FileName(), big.ToJson());
  // Asked for every batch, as no scripted answers are queued. It must be in place before the
  // manager is made, because the start-up pass does the uploading.
  service->judge = [](const ClientEventBatch& batch) {
    return batch.EventCount() > 3 ? SendEventsResult{false, 413, std::string("too large")}
                                  : SendEventsResult{true, 202, std::nullopt};
  };
  auto manager = MakeManager();
  runtime.RunUntil([&] { return !manager->IsSending(); });

  std::vector<std::string> accepted;
  // The sent list also holds the batches that were refused with 413, whose events come again in
  // smaller ones. The limit here has to match the one in judge.
  for (const auto& batch : service->sent)
    if (batch.EventCount() <= 3) {
      for (const auto& e : batch.UnorderedEvents) accepted.push_back(e.EventName);
      for (const auto& e : batch.OrderedEvents) accepted.push_back(e.EventName);
    }
  std::vector<std::string> all;
  for (int i = 0; i < 7; ++i) all.push_back("u" + std::to_string(i));
  for (int i = 0; i < 6; ++i) all.push_back("o" + std::to_string(i));
  EXPECT_EQ(accepted, all) << "every event once, in order";
  EXPECT_TRUE(folder.JournalFiles().empty());

  // One event the service still finds too large is kept aside, not deleted.
  std::string single = WriteOldJournal("-1", "2025-12-29T10:00:00.000Z", "huge");
  service->judge = [](const ClientEventBatch&) { return SendEventsResult{false, 413, std::string("too large")}; };
  // A single event cannot be split further. The pass still counts as a success, because the
  // journal has been dealt with and does not hold up others.
  EXPECT_TRUE(runtime.RunUntilComplete(manager->SendEvents()).Success);
  EXPECT_TRUE(Engine::Files::Exists(folder.Journals() / (single + ".json.damaged")));
}

TEST_F(AnalyticsManagerTest, EveryUploadCarriesItsJournalsId) {
  std::string old = WriteOldJournal("-1", "2025-12-29T10:00:00.000Z", "old");
  auto manager = MakeManager();
  runtime.RunUntil([&] { return !manager->IsSending(); });
  manager->PushAppLaunchEvent();
  // Read before the pass, which closes this journal and starts another with a different id.
  std::string current = manager->CurrentJournal().id;
  runtime.RunUntilComplete(manager->SendEvents());
  EXPECT_EQ(service->journalIds, (std::vector<std::string>{old, current}));
}

TEST_F(AnalyticsManagerTest, EventsTheServiceWouldRefuseAreRefusedWhenPushed) {
  auto manager = MakeManager();
  struct Case {
    const char* name;
    std::string eventName, category;
    std::vector<EventAttribute> attributes;
  };
  // The last case fails on size alone: its text already fills MAX_EVENT_BYTES, leaving no room for
  // the name, the category and the timestamp.
  for (const Case& c : {Case{"no name", "", "game", {}}, Case{"no category", "tick", "", {}},
                        Case{"an attribute without a name", "tick", "game", {EventAttribute::Create("", "x")}},
                        Case{"too large", "tick", "game",
                             {EventAttribute::Create("text", std::string(JournalLimits::MAX_EVENT_BYTES, 'x'))}}}) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(manager->PushEvent(c.eventName, c.category, true, c.attributes), std::invalid_argument);
  }
  // A refused event must leave no trace: stepping a frame writes no file, and the current journal
  // is still empty.
  runtime.Step();
  EXPECT_EQ(manager->CurrentJournal().Batch.EventCount(), 0u);
  EXPECT_TRUE(folder.JournalFiles().empty());
}

TEST_F(AnalyticsManagerTest, AFullJournalIsClosedAndTheNextEventStartsANewOne) {
  auto manager = MakeManager();
  // The <= is meant: it pushes one event more than a journal holds, so the last one must open the
  // second journal.
  for (size_t i = 0; i <= JournalLimits::MAX_JOURNAL_EVENTS; ++i) manager->PushAppLaunchEvent();
  runtime.Step();
  ASSERT_EQ(folder.JournalFiles().size(), 2u);
  EXPECT_EQ(manager->CurrentJournal().Batch.EventCount(), 1u);

  // Large events close journals by size before they reach the count.
  const std::string large(JournalLimits::MAX_EVENT_BYTES - 200, 'x');
  for (int i = 0; i < 20; ++i) manager->PushEvent("note", "game", false, {EventAttribute::Create("text", large)});
  runtime.Step();
  size_t events = 0;
  for (const auto& file : folder.JournalFiles()) {
    std::string text = *Engine::Files::ReadAllText(file);
    EXPECT_LE(text.size(), JournalLimits::MAX_JOURNAL_BYTES);
    events += EventBatchJournal::FromJson(text).Batch.EventCount();
  }
  // The sum over all files shows that closing a journal by size neither loses an event nor writes
  // it twice.
  EXPECT_EQ(events, JournalLimits::MAX_JOURNAL_EVENTS + 1 + 20);
}

TEST_F(AnalyticsManagerTest, OnlyTheCurrentAccountsJournalsAreSent) {
  std::string anonymous = WriteOldJournal("-1", "2025-12-29T10:00:00.000Z", "anonymous");
  std::string other = WriteOldJournal("7", "2025-12-29T11:00:00.000Z", "otherUser");
  // Logged in before the manager exists; otherwise its start-up pass would run as the anonymous
  // user and could send the "-1" journal.
  service->loggedIn = true;
  service->userId = "42";
  auto manager = MakeManager();
  manager->PushAppLaunchEvent();  // recorded for user 42
  EXPECT_EQ(manager->CurrentJournal().userId, "42");
  runtime.RunUntilComplete(manager->SendEvents());
  EXPECT_EQ(SentEventNames(), (std::vector<std::string>{"appLaunch"}));
  EXPECT_EQ(folder.JournalFiles().size(), 2u);

  service->loggedIn = false;  // anonymous again: the anonymous journal goes, the other account's stays
  service->userId = "-1";
  service->sent.clear();
  runtime.RunUntilComplete(manager->SendEvents());
  EXPECT_EQ(SentEventNames(), (std::vector<std::string>{"anonymous"}));
  EXPECT_EQ(folder.JournalFiles(), (std::vector<std::filesystem::path>{folder.Journals() / (other + ".json")}));
}

TEST_F(AnalyticsManagerTest, OverlappingPassesNeverSendAJournalTwice) {
  auto manager = MakeManager();
  service->holdAnswers = true;
  manager->PushAppLaunchEvent();
  auto first = manager->SendEvents();  // holds the launch journal, waiting for the service
  // The upload has reached the service before SendEvents returns, with no frame stepped in
  // between.
  ASSERT_EQ(service->sent.size(), 1u);
  manager->PushLanguageChangedEvent("es");
  auto second = manager->SendEvents();  // e.g. the window lost focus meanwhile
  runtime.RunFrames(5);
  EXPECT_EQ(service->sent.size(), 1u) << "the second pass waits for the first";
  EXPECT_TRUE(manager->IsSending());

  service->pending[0].SetResult(SendEventsResult{true, 202, std::nullopt});
  // pending[1] exists only once the second upload has been handed over, so the test waits for it
  // before completing it.
  runtime.RunUntil([&] { return service->sent.size() == 2; });
  service->pending[1].SetResult(SendEventsResult{true, 202, std::nullopt});
  EXPECT_EQ(runtime.RunUntilComplete(first), (SendEventsResult{true, 202, std::string()}));
  // A pass that finds no journals reports 200, so this 202 shows that the second pass still had
  // the language event to send.
  EXPECT_EQ(runtime.RunUntilComplete(second), (SendEventsResult{true, 202, std::string()}));
  EXPECT_EQ(SentEventNames(), (std::vector<std::string>{"appLaunch", "languageChange"}));
  EXPECT_TRUE(folder.JournalFiles().empty());
  EXPECT_FALSE(manager->IsSending());
}

TEST_F(AnalyticsManagerTest, DamagedJournalIsKeptAsideAndDoesNotBlockTheOthers) {
  auto manager = MakeManager();
  WriteOldJournal("-1", "2025-12-29T10:00:00.000Z", "good");
  // The file name is a proper id and only the content is cut off, so the damage shows up when the
  // journal is read.
  Engine::Files::WriteAllText(folder.Journals() / "0f8fad5b-d9cb-469f-a165-70867728950e.json", "{\"userId\":");
  Engine::LogCapture log;
  auto result = runtime.RunUntilComplete(manager->SendEvents());
  EXPECT_TRUE(result.Success);
  EXPECT_EQ(SentEventNames(), (std::vector<std::string>{"good"}));
  // JournalFiles lists only names ending in .json, so the .damaged file does not count here, and a
  // later pass does not pick it up.
  EXPECT_TRUE(folder.JournalFiles().empty());
  EXPECT_TRUE(Engine::Files::Exists(folder.Journals() / "0f8fad5b-d9cb-469f-a165-70867728950e.json.damaged"));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "is damaged"));
}

TEST_F(AnalyticsManagerTest, UploadErrorsFailThePass) {
  struct ThrowingService : ScriptedEventService {
    // Overriding this one method is enough, because the inherited SendJournal forwards to it. The
    // batch is not added to sent, so the test looks at the files instead.
    Engine::Task<SendEventsResult> SendEvents(const ClientEventBatch&) override {
      return Engine::Task<SendEventsResult>::FromException(std::make_exception_ptr(std::runtime_error("boom")));
    }
  };
  service = std::make_shared<ThrowingService>();
  auto manager = MakeManager();
  manager->PushAppLaunchEvent();
  auto pass = manager->SendEvents();
  runtime.RunUntil([&] { return pass.IsCompleted(); });
  EXPECT_TRUE(pass.IsFaulted());
  EXPECT_EQ(folder.JournalFiles().size(), 1u) << "the journal stays for a later pass";
}

TEST_F(AnalyticsManagerTest, PeriodicRoutineUploadsABusyOrOldJournalEveryInterval) {
  auto manager = MakeManager();
  // The routine belongs to its engine object and gets only a plain pointer to the manager, which
  // therefore has to outlive it.
  AnalyticsRoutine* routine = AnalyticsRoutine::Create(manager.get());
  runtime.Step();
  EXPECT_EQ(routine->GetObject()->Name(), "AnalyticsRoutine");
  EXPECT_EQ(routine->GetObject()->GetScene(), &runtime.Scenes().Persistent());
  auto push = [&](int count) {
    for (int i = 0; i < count; ++i) manager->PushAppLaunchEvent();
  };

  runtime.RunFor(15);
  manager->RegenerateSession();  // a journal 15 s old at the first check
  push(AnalyticsManager::SEND_EVENTS_MIN_EVENTS - 1);
  runtime.RunFor(20);  // first check at 30 s: too few events, too young
  EXPECT_TRUE(service->sent.empty());

  runtime.RunFor(10);  // 45 s
  manager->RegenerateSession();
  push(AnalyticsManager::SEND_EVENTS_MIN_EVENTS);
  runtime.RunFor(16);  // second check at 60 s: young, but enough events
  ASSERT_EQ(service->sent.size(), 2u) << "the closed journal of 4 goes along";
  // 4 + 5 events, which holds while SEND_EVENTS_MIN_EVENTS is 5. Adding both sizes leaves open
  // which of the two journals goes first.
  EXPECT_EQ(service->sent[0].EventCount() + service->sent[1].EventCount(), 9u);

  push(1);  // into the journal the pass at 60 s started
  runtime.RunFor(30);  // third check at 90 s: one event, but the journal is 30 s old
  ASSERT_EQ(service->sent.size(), 3u);
  EXPECT_EQ(service->sent[2].EventCount(), 1u);
  EXPECT_TRUE(folder.JournalFiles().empty());

  Engine::Object::Destroy(routine->GetObject());  // the routine ends with its object
  push(AnalyticsManager::SEND_EVENTS_MIN_EVENTS);
  // Long enough for three more checks, with enough events waiting for an upload. The count must
  // stay at 3 all the same.
  runtime.RunFor(AnalyticsManager::SEND_EVENTS_INTERVAL * 3);
  EXPECT_EQ(service->sent.size(), 3u);
}

// The journal folder cannot be written for a while (here a file stands in its place): the events stay
// in memory, the failure is reported once, and every event reaches the disk once writing works again.
TEST_F(AnalyticsManagerTest, EventsThatCannotBeWrittenWaitInMemoryUntilTheDiskAllows) {
  auto manager = MakeManager();
  std::filesystem::remove_all(folder.Journals());
  ASSERT_TRUE(Engine::Files::WriteAllText(folder.Journals(), "not a folder"));
  int reports = 0;
  Engine::Subscription heard = StorageProblems::OnWriteFailed().Scoped([&](const StorageProblem&) { ++reports; });

  manager->PushEvent("first", "game", false, std::vector<EventAttribute>{});
  runtime.Step();
  manager->RegenerateSession();  // closes the journal that could not be written
  manager->PushEvent("second", "game", true, std::vector<EventAttribute>{});
  runtime.Step();
  manager->PushEvent("third", "game", false, std::vector<EventAttribute>{});
  runtime.Step();
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(manager->JournalsInMemory(), 1u);

  std::filesystem::remove(folder.Journals());
  std::filesystem::create_directories(folder.Journals());
  manager->PushEvent("fourth", "game", false, std::vector<EventAttribute>{});
  runtime.RunFor(1);
  EXPECT_EQ(manager->JournalsInMemory(), 0u);
  std::multiset<std::string> onDisk;
  for (const auto& file : folder.JournalFiles()) {
    EventBatchJournal journal = EventBatchJournal::FromJson(*Engine::Files::ReadAllText(file));
    for (const auto* list : {&journal.Batch.UnorderedEvents, &journal.Batch.OrderedEvents})
      for (const auto& e : *list) onDisk.insert(e.EventName);
  }
  EXPECT_EQ(onDisk, (std::multiset<std::string>{"first", "second", "third", "fourth"}));
  EXPECT_EQ(runtime.RunUntilComplete(manager->SendEvents()).StatusCode, 202);
  EXPECT_EQ(SentEventNames().size(), 4u);
}
