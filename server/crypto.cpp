#include "crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

#include "engine/base64.h"

namespace VantorServices {
namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

std::string Pbkdf2(std::string_view password, std::string_view salt, int iterations) {
  std::string out(kHashBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                        EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(out.data())) != 1)
    throw std::runtime_error("PBKDF2 failed");
  return out;
}

std::string RandomBytes(int count) {
  std::string bytes(count, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
    throw std::runtime_error("The system's random source failed");
  return bytes;
}

// The high half of a byte comes first: 0xAF gives "a" (10), then "f" (15).
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Keeps empty parts, so "a$$b" gives three. The parts are views into text and must not outlive it.
std::vector<std::string_view> SplitDollar(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find('$', start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::string HashPassword(std::string_view password, int iterations) {
  if (iterations < 1000) throw std::invalid_argument("Too few password hash iterations");
  std::string salt = RandomBytes(kSaltBytes);
  return "pbkdf2_sha256$" + std::to_string(iterations) + "$" + Engine::Base64::Encode(salt) + "$" +
         Engine::Base64::Encode(Pbkdf2(password, salt, iterations));
}

bool SameSecret(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool VerifyPassword(std::string_view password, std::string_view storedHash) {
  auto parts = SplitDollar(storedHash);
  // Base64 text holds no "$", so a well-formed hash has exactly four parts.
  if (parts.size() != 4 || parts[0] != "pbkdf2_sha256") return false;
  int iterations = 0;
  try {
    iterations = std::stoi(std::string(parts[1]));
  } catch (...) {
    return false;
  }
  auto salt = Engine::Base64::Decode(parts[2]);
  auto expected = Engine::Base64::Decode(parts[3]);
  // The size check matters for memory as well: the comparison below reads kHashBytes from both
  // strings.
  if (iterations < 1 || !salt || !expected || expected->size() != kHashBytes) return false;
  std::string actual = Pbkdf2(password, *salt, iterations);
  return CRYPTO_memcmp(actual.data(), expected->data(), kHashBytes) == 0;
}

void BurnPasswordCheck(std::string_view password) {
  // A fixed salt of the usual length suffices because the result is dropped; the time matches
  // hashes made with the default iteration count.
  static const std::string salt(kSaltBytes, 'x');
  (void)Pbkdf2(password, salt, kDefaultPasswordIterations);
}

std::string RandomToken() { return Hex(RandomBytes(32)); }

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  return Hex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

}  // namespace VantorServices
