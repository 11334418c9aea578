// The organisation site's login records: the password-login body and the answer of both login calls.
#pragma once

#include <optional>
#include <string>

#include "saving/serializer.h"

namespace Tessary {

// Body of a password login.
struct LoginPayload {
  std::string username;
  std::string password;
  std::optional<std::string> sessid;  // always null on the wire
  void Serialize(Serializer& s) {
    s.Field("username", username);
    s.Field("password", password);
    s.Field("sessid", sessid);
  }
};

// What "system/connect" and "service_user/login" answer.
struct LoginResponse {
  struct UserInfo {
    std::string Id;                   // "uid": an integer as text ("0" for the site's anonymous user)
    std::optional<std::string> Name;  // "name"
    void Serialize(Serializer& s) {
      s.Field("uid", Id);
      s.Field("name", Name, FieldOptions::Optional);
    }
  };
  std::optional<std::string> SessionId;      // "sessid"
  std::optional<std::string> SessionCookie;  // "session_name": the name of the site's session cookie
  UserInfo User;                             // "user"
  void Serialize(Serializer& s) {
    s.Field("sessid", SessionId, FieldOptions::Optional);
    s.Field("session_name", SessionCookie, FieldOptions::Optional);
    s.Field("user", User);
  }
};

// Turns a login answer into a LoginResponse.
class ILoginResponseProvider {
 public:
  virtual ~ILoginResponseProvider() = default;
  virtual LoginResponse Get(const std::string& rawResponse) const = 0;
};

// Reads the answer with the serializer; whatever it cannot read stays empty (and is logged).
class LoginResponseProvider : public ILoginResponseProvider {
 public:
  LoginResponse Get(const std::string& rawResponse) const override;
};

// The uid of a login answer as an integer; throws std::invalid_argument when it is not a
// non-negative integer.
int ParseUid(const std::string& uidText);

}  // namespace Tessary
