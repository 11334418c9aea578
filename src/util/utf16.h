// Conversion of UTF-8 text to UTF-16 code units, for algorithms defined over UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace Brindle {

// The UTF-16 code units of utf8; each malformed byte sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view utf8);

}  // namespace Brindle
