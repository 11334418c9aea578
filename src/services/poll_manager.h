// Keeps the fetched poll results and answers lookups by poll and answer.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/poll_service.h"

namespace Tessary {

class PollManager {
 public:
  static constexpr const char* PARSE_FAILED = "Failed to parse response from server.";

  // One answer of a poll with its share or count as the service delivers it.
  struct PollAnswer {
    std::string Name;
    float Value = 0;
    friend bool operator==(const PollAnswer&, const PollAnswer&) = default;
  };

  explicit PollManager(std::shared_ptr<IPollService> pollService);

  void SubmitResponse(const Engine::Guid& playthroughId, const std::string& pollId, const std::string& answerId);
  // Fetches the results and, on success, replaces the stored ones. A document that cannot be read
  // (or names a poll twice) turns the result into a failure with PARSE_FAILED, keeping what was read.
  Engine::Task<IPollService::FetchResult> FetchData();
  // The poll's answers in the service's order; null when the poll is unknown.
  const std::vector<PollAnswer>* GetResults(const std::string& pollId) const;
  // The value of the poll's first answer of that name; -1 when the poll or the answer is unknown.
  float GetResult(const std::string& pollId, const std::string& answerId) const;

 private:
  Engine::Task<IPollService::FetchResult> FetchDataCR();
  void Store(const std::string& document);  // throws on a malformed document or a repeated poll
  std::shared_ptr<IPollService> pollService_;
  std::map<std::string, std::vector<PollAnswer>> data_;
};

}  // namespace Tessary
