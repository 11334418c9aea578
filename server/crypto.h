// Password hashes, session tokens and digests for the reference services (OpenSSL's libcrypto).
#pragma once

#include <string>
#include <string_view>

namespace VantorServices {

inline constexpr int kDefaultPasswordIterations = 600000;  // PBKDF2-HMAC-SHA256 rounds for new hashes

// A salted slow hash: "pbkdf2_sha256$ITERATIONS$SALT$HASH" (salt and hash in Base64).
std::string HashPassword(std::string_view password, int iterations = kDefaultPasswordIterations);
// Whether password matches the stored hash; compares in constant time. False for a malformed hash.
bool VerifyPassword(std::string_view password, std::string_view storedHash);
// Costs as much as one VerifyPassword, so an unknown user name answers as slowly as a wrong password.
void BurnPasswordCheck(std::string_view password);
// Whether two secrets are equal, in a time that tells nothing about where they differ.
bool SameSecret(std::string_view a, std::string_view b);
std::string RandomToken();                     // 32 random bytes as 64 lower-case hex characters
std::string Sha256Hex(std::string_view text);  // digest under which a token is stored

}  // namespace VantorServices
