/*
 * Fetches poll results through the poll service and keeps them in data_, keyed by poll id, for the
 * lookups. FetchData has to succeed before GetResults or GetResult can find anything; answers are
 * passed straight to the service and do not change the stored results.
 */
#include "services/poll_manager.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace Tessary {

PollManager::PollManager(std::shared_ptr<IPollService> pollService) : pollService_(std::move(pollService)) {
  if (!pollService_) throw std::invalid_argument("pollService");
}

void PollManager::SubmitResponse(const Engine::Guid& playthroughId, const std::string& pollId,
                                 const std::string& answerId) {
  pollService_->SubmitResponse(playthroughId, pollId, answerId);
}

Engine::Task<IPollService::FetchResult> PollManager::FetchData() { return FetchDataCR(); }

Engine::Task<IPollService::FetchResult> PollManager::FetchDataCR() {
  IPollService::FetchResult result = co_await pollService_->FetchData();
  if (!result.Success) co_return result;
  // Cleared only after a successful fetch, so a failed one leaves the earlier results in place.
  // Pointers handed out by GetResults end here.
  data_.clear();
  // A blank document is a success with no polls, not a parse error.
  if (result.Data.find_first_not_of(" \t\r\n\f\v") == std::string::npos) co_return result;
  try {
    Store(result.Data);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("Poll results could not be read: ") + e.what(), "PollManager");
    result.Success = false;
    result.Message = PARSE_FAILED;
  }
  co_return result;
}

void PollManager::Store(const std::string& document) {
  nlohmann::json json = nlohmann::json::parse(document);  // throws on malformed text
  if (!json.is_array() && !json.is_object()) throw std::invalid_argument("the document is not a collection of polls");
  for (const auto& poll : json) {
    // at() and get() throw on a missing member or wrong type, which FetchDataCR turns into
    // PARSE_FAILED. Polls stored before the bad one stay.
    std::string id = poll.at("id").get<std::string>();
    if (data_.count(id)) throw std::invalid_argument("poll \"" + id + "\" appears twice");
    std::vector<PollAnswer> answers;
    for (const auto& answer : poll.at("results"))
      answers.push_back({answer.at("name").get<std::string>(), answer.at("value").get<float>()});
    data_.emplace(id, std::move(answers));
  }
}

const std::vector<PollManager::PollAnswer>* PollManager::GetResults(const std::string& pollId) const {
  auto it = data_.find(pollId);
  return it == data_.end() ? nullptr : &it->second;
}

float PollManager::GetResult(const std::string& pollId, const std::string& answerId) const {
  // Names are compared exactly, including case.
  if (const auto* answers = GetResults(pollId))
    for (const auto& answer : *answers)
      if (answer.Name == answerId) return answer.Value;
  return -1;
}

}  // namespace Tessary
