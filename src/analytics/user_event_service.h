// The client of the organisation's events service: posts one batch of events to "clientUserEvents".
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analytics/client_event.h"
#include "engine/http_request.h"
#include "engine/task.h"

namespace Tessary {

class IAuthService;

// What the analytics manager needs from an events client.
class IUserEventService {
 public:
  virtual ~IUserEventService() = default;
  virtual bool IsLoggedIn() const = 0;   // an organisation account is logged in
  virtual std::string UserId() const = 0;  // that account's id as text; "-1" for nobody
  // Uploads one batch; network failures and error statuses come back as results, never as errors.
  virtual Engine::Task<SendEventsResult> SendEvents(const ClientEventBatch& batch) = 0;
  // The same upload marked with the id of the journal it comes from, so that the service stores a
  // batch sent again (its answer lost) only once. Without support for that: a plain upload.
  virtual Engine::Task<SendEventsResult> SendJournal(const ClientEventBatch& batch, const std::string& journalId) {
    (void)journalId;
    return SendEvents(batch);
  }
};

class TessaryUserEventService : public IUserEventService {
 public:
  // The text that begins the message of a request that failed ("… " + the transport's error).
  static constexpr const char* REQUEST_ERROR_PREFIX = "Web request encountered an error: ";
  // The request header that carries a journal's id; the body stays the plain batch.
  static constexpr const char* JOURNAL_ID_HEADER = "Idempotency-Key";

  // userEventUrl: the events service's base address. drupalService: the organisation's account
  // service, whose logged-in user the events belong to; null (the partner platform case) makes every
  // upload anonymous.
  TessaryUserEventService(std::shared_ptr<IAuthService> drupalService, std::string userEventUrl);
  explicit TessaryUserEventService(std::string userEventUrl);

  bool IsLoggedIn() const override;
  std::string UserId() const override;
  Engine::Task<SendEventsResult> SendEvents(const ClientEventBatch& batch) override;
  Engine::Task<SendEventsResult> SendJournal(const ClientEventBatch& batch, const std::string& journalId) override;

  // A request to endpoint resolved against baseUri, with the JSON payload as body (none when blank),
  // "Authorization" "Bearer <session id>" for a logged-in user, else "Bearer anonymous".
  Engine::WebRequest CreateRequest(const std::string& method, const std::string& baseUri,
                                   const std::string& endpoint, const std::optional<std::string>& payload) const;

  const std::string& BaseUri() const { return baseUri_; }

 private:
  std::string BearerToken() const;
  std::shared_ptr<IAuthService> drupalService_;
  std::string baseUri_;
};

}  // namespace Tessary
