// Shared pieces of the analytics tests: a temporary data folder and an events client to script.
#pragma once

#include <deque>
#include <functional>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "analytics/device_info_provider.h"
#include "analytics/user_event_service.h"
#include "engine/files.h"
#include "engine/random.h"
#include "engine/task.h"
#include "temp_data_folder.h"

namespace Tessary {
// Readable results in test failures.
inline void PrintTo(const SendEventsResult& r, std::ostream* os) {
  *os << "{" << (r.Success ? "true" : "false") << ", " << r.StatusCode << ", "
      << (r.Message ? "\"" + *r.Message + "\"" : std::string("null")) << "}";
}
}  // namespace Tessary

namespace AnalyticsTest {

// A fresh persistent data folder, with the journals' folder at hand.
class TempDataFolder : public TestSupport::TempDataFolder {
 public:
  std::filesystem::path Journals() const { return Path() / "AnalyticsJournals"; }
  std::vector<std::filesystem::path> JournalFiles() const { return Engine::Files::ListFiles(Journals(), ".json"); }
};

class FixedPlatform : public Tessary::IPlatformProvider {
 public:
  explicit FixedPlatform(Engine::RuntimePlatform platform) : platform_(platform) {}
  Engine::RuntimePlatform Platform() const override { return platform_; }

 private:
  Engine::RuntimePlatform platform_;
};

// A hosting page that reports the given texts (all null by default, as in the desktop build).
struct FakeBrowser : Tessary::IBrowserInfoProvider {
  std::optional<std::string> userAgent, urlParams, cookies, apiConfig, gameConfig;
  std::optional<std::string> GetUserAgent() const override { return userAgent; }
  std::optional<std::string> GetURLParams() const override { return urlParams; }
  std::optional<std::string> GetCookies() const override { return cookies; }
  std::optional<std::string> GetAPIConfig() const override { return apiConfig; }
  std::optional<std::string> GetGameConfig() const override { return gameConfig; }
};

// An events client whose answers the test decides: an immediate result from the queue, or, with
// holdAnswers, a pending task the test completes through Pending().
class ScriptedEventService : public Tessary::IUserEventService {
 public:
  bool loggedIn = false;
  std::string userId = "-1";
  bool holdAnswers = false;
  std::deque<Tessary::SendEventsResult> answers;  // taken in order; then judge's answer, else {true, 202}
  std::function<Tessary::SendEventsResult(const Tessary::ClientEventBatch&)> judge;
  std::vector<Tessary::ClientEventBatch> sent;    // every batch handed over, in order
  std::vector<std::string> journalIds;            // the journal id each batch came with
  std::vector<Engine::TaskSource<Tessary::SendEventsResult>> pending;

  Engine::Task<Tessary::SendEventsResult> SendJournal(const Tessary::ClientEventBatch& batch,
                                                      const std::string& journalId) override {
    journalIds.push_back(journalId);
    return SendEvents(batch);
  }

  bool IsLoggedIn() const override { return loggedIn; }
  std::string UserId() const override { return userId; }
  Engine::Task<Tessary::SendEventsResult> SendEvents(const Tessary::ClientEventBatch& batch) override {
    sent.push_back(batch);
    if (holdAnswers) {
      pending.emplace_back();
      return pending.back().GetTask();
    }
    Tessary::SendEventsResult result{true, 202, std::nullopt};
    if (answers.empty() && judge) result = judge(batch);
    if (!answers.empty()) {
      result = answers.front();
      answers.pop_front();
    }
    return Engine::Task<Tessary::SendEventsResult>::FromResult(result);
  }
};

}  // namespace AnalyticsTest
