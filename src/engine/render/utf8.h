// UTF-8 helpers: decoding code points safely, encoding them, and moving by whole characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::Utf8 {

constexpr char32_t kReplacement = 0xFFFD;  // stands in for bytes that are not valid UTF-8

// Decodes the code point starting at text[pos] and moves pos past it; invalid bytes give kReplacement.
char32_t Next(std::string_view text, size_t& pos);
// Appends the UTF-8 form of cp to out (invalid code points as kReplacement).
void Append(std::string& out, char32_t cp);
// The number of code points in text.
size_t Length(std::string_view text);
// The byte offset of the index-th code point (text.size() when index is past the end).
size_t OffsetOf(std::string_view text, size_t index);
// The text with every invalid sequence replaced by kReplacement.
std::string Sanitize(std::string_view text);

}  // namespace Engine::Utf8
