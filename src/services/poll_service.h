// Opinion polls: a player's answer is recorded as an analytics event, and the aggregated results of
// every poll of an application are fetched from the organisation's poll service.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "analytics/analytics_manager.h"
#include "engine/guid.h"
#include "engine/task.h"

namespace Tessary {

class IPollService {
 public:
  // Outcome of a results download.
  struct FetchResult {
    bool Success = false;
    int StatusCode = 0;                  // HTTP status
    std::optional<std::string> Message;  // null unless something went wrong
    std::string Data;                    // the raw response text
  };

  virtual ~IPollService() = default;
  // Records the player's answer to a poll.
  virtual void SubmitResponse(const Engine::Guid& playthroughId, const std::string& pollId,
                              const std::string& answerId) = 0;
  // Downloads the results of every poll of the application.
  virtual Engine::Task<FetchResult> FetchData() = 0;
};

// The organisation's poll service.
class TessaryPollService : public IPollService {
 public:
  TessaryPollService(std::string url, int32_t applicationId, std::shared_ptr<IAnalyticsManager> analyticsManager);

  // The analytics event "poll" (category "poll", unordered) with "poll_id" and "answer_id"; nothing
  // is sent to the poll service itself.
  void SubmitResponse(const Engine::Guid& playthroughId, const std::string& pollId,
                      const std::string& answerId) override;
  // GET "pollResults/{applicationId}"; a request that fails (no network, error status) fails the task.
  Engine::Task<FetchResult> FetchData() override;

 private:
  std::string baseUri_;
  int32_t applicationId_;
  std::shared_ptr<IAnalyticsManager> analyticsManager_;
};

}  // namespace Tessary
