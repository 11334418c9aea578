// The client of the organisation's activity-state service: one save text per user and activity,
// uploaded with its serial number (409 when the service refuses the number) and downloaded.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "saving/auth_service.h"
#include "saving/manager/state_service.h"
#include "saving/serializer.h"

namespace Tessary {

// Body of an upload.
struct ActivityState {
  int32_t userId = 0;
  int32_t activityId = 0;
  int32_t stateFormat = 0;
  int64_t serialNumber = 0;
  std::optional<std::string> updated;  // always null on upload: the service sets the time
  std::string state;                   // the save text, carried as one JSON string
  void Serialize(Serializer& s) {
    s.Field("userId", userId);
    s.Field("activityId", activityId);
    s.Field("stateFormat", stateFormat);
    s.Field("serialNumber", serialNumber);
    s.Field("updated", updated);
    s.Field("state", state);
  }
};

// Answer of both calls; every member is optional.
struct ServerResponse {
  std::optional<int32_t> userId, activityId, stateFormat;
  std::optional<int64_t> serialNumber;
  std::optional<std::string> updated, state, message;
  void Serialize(Serializer& s) {
    s.Field("userId", userId, FieldOptions::Optional);
    s.Field("activityId", activityId, FieldOptions::Optional);
    s.Field("stateFormat", stateFormat, FieldOptions::Optional);
    s.Field("serialNumber", serialNumber, FieldOptions::Optional);
    s.Field("updated", updated, FieldOptions::Optional);
    s.Field("state", state, FieldOptions::Optional);
    s.Field("message", message, FieldOptions::Optional);
  }
  // Reads what it can; the serializer logs what it cannot.
  static ServerResponse Read(const std::string& text);
};

class TessaryStateService : public IStateService {
 public:
  static constexpr const char* NOT_LOGGED_IN = "User must be logged in.";

  // baseUri: the service's address; authService supplies the user, the activity and the token.
  TessaryStateService(std::string baseUri, std::shared_ptr<IAuthService> authService);

  // POST "activityState". Fails the task with NotSupportedError when nobody is logged in.
  Engine::Task<SaveResult> Save(const std::string& saveData, int32_t version, int64_t serialVersion) override;
  // GET "activityState/user/{user}/activity/{activity}"; 404 (nothing stored) is a success with serial 0.
  Engine::Task<LoadResult> Load() override;

  const std::string& BaseUri() const { return baseUri_; }

 private:
  std::string baseUri_;
  std::shared_ptr<IAuthService> authService_;
};

}  // namespace Tessary
