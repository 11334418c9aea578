// Unpacking request bodies sent with a Content-Encoding, never past a size limit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace VantorServices {

enum class DecodeResult { Ok, TooLarge, Malformed, Unsupported };

// Unpacks body by encoding ("identity", "gzip", "x-gzip", "deflate", "br"; a list such as
// "gzip, br" is undone from the last to the first) into out, stopping as soon as out would pass
// maxBytes. An empty encoding is the body as it is.
DecodeResult DecodeBody(std::string_view encoding, std::string_view body, size_t maxBytes, std::string& out);

}  // namespace VantorServices
