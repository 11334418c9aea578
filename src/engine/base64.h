// Base64 (standard alphabet, padded) encoding and decoding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine::Base64 {
std::string Encode(std::string_view bytes);                 // bytes → text
std::optional<std::string> Decode(std::string_view text);  // text → bytes; nullopt when not valid Base64
}  // namespace Engine::Base64
