/*
 * Unpacks a request body in memory. DecodeBody splits the header value into codings and peels them
 * off from the last to the first, handing the output of one stage to the next; Inflate does the
 * zlib stages and Unbrotli the Brotli ones. Both decode through a 16384-byte buffer and check the
 * limit before they append, so a tiny input that expands enormously is given up early. The
 * caller's out is assigned at the very end, so it keeps its old content on failure.
 */
#include "body_decoding.h"

#include <brotli/decode.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace VantorServices {
namespace {

// Also lower-cases, so " GZip" compares equal to "gzip"; text of blanks alone gives "".
std::string Trimmed(std::string_view text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t");
  std::string word(text.substr(start, end - start + 1));
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  return word;
}

DecodeResult Inflate(std::string_view in, bool gzip, size_t maxBytes, std::string& out) {
  // The zeroed struct leaves zlib's allocator pointers null, which makes it use its default
  // allocator.
  z_stream stream{};
  // 15 + 32: gzip or zlib header detected; raw deflate is tried when a zlib header is missing.
  if (inflateInit2(&stream, gzip ? 15 + 16 : 15 + 32) != Z_OK) return DecodeResult::Malformed;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  stream.avail_in = static_cast<uInt>(in.size());
  char buffer[16384];
  int status = Z_OK;
  DecodeResult result = DecodeResult::Ok;
  while (status != Z_STREAM_END) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    // Input that ends early, or is empty, makes inflate report Z_BUF_ERROR once it can make no
    // progress, so it ends here as Malformed too.
    if (status != Z_OK && status != Z_STREAM_END) {
      result = DecodeResult::Malformed;
      break;
    }
    size_t produced = sizeof buffer - stream.avail_out;
    // Exactly maxBytes is still accepted. With maxBytes 20000 a first full chunk gives 16384 and
    // is kept; a second full one would make 32768, so it is dropped.
    if (out.size() + produced > maxBytes) {
      result = DecodeResult::TooLarge;
      break;
    }
    out.append(buffer, produced);
    if (status == Z_OK && stream.avail_in == 0 && produced == 0) {
      result = DecodeResult::Malformed;  // truncated
      break;
    }
  }
  inflateEnd(&stream);
  return result;
}

DecodeResult Unbrotli(std::string_view in, size_t maxBytes, std::string& out) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) return DecodeResult::Malformed;
  size_t availableIn = in.size();
  const uint8_t* nextIn = reinterpret_cast<const uint8_t*>(in.data());
  uint8_t buffer[16384];
  // Starting as Malformed lets the plain break below report errors and short input alike.
  DecodeResult result = DecodeResult::Malformed;
  for (;;) {
    size_t availableOut = sizeof buffer;
    uint8_t* nextOut = buffer;
    BrotliDecoderResult status =
        BrotliDecoderDecompressStream(state, &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
    size_t produced = sizeof buffer - availableOut;
    if (out.size() + produced > maxBytes) {
      result = DecodeResult::TooLarge;
      break;
    }
    out.append(reinterpret_cast<char*>(buffer), produced);
    if (status == BROTLI_DECODER_RESULT_SUCCESS) {
      result = DecodeResult::Ok;
      break;
    }
    if (status != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) break;  // an error, or input that ends too soon
  }
  BrotliDecoderDestroyInstance(state);
  return result;
}

}  // namespace

DecodeResult DecodeBody(std::string_view encoding, std::string_view body, size_t maxBytes, std::string& out) {
  std::vector<std::string> codings;
  size_t start = 0;
  // "<=" gives an empty header one pass, whose empty word is dropped. For "gzip, br" start goes 0,
  // 5, 9 and the loop ends past size 8.
  while (start <= encoding.size()) {
    size_t end = encoding.find(',', start);
    if (end == std::string_view::npos) end = encoding.size();
    std::string word = Trimmed(encoding.substr(start, end - start));
    if (!word.empty() && word != "identity") codings.push_back(word);
    start = end + 1;
  }
  std::string current(body);
  // Limits the packed size as well, and is the sole size check when no coding applies.
  if (current.size() > maxBytes) return DecodeResult::TooLarge;
  for (auto it = codings.rbegin(); it != codings.rend(); ++it) {
    std::string next;
    DecodeResult result;
    if (*it == "gzip" || *it == "x-gzip") {
      result = Inflate(current, true, maxBytes, next);
    } else if (*it == "deflate") {
      result = Inflate(current, false, maxBytes, next);
    } else if (*it == "br") {
      result = Unbrotli(current, maxBytes, next);
    } else {
      return DecodeResult::Unsupported;
    }
    if (result != DecodeResult::Ok) return result;
    current = std::move(next);
  }
  out = std::move(current);
  return DecodeResult::Ok;
}

}  // namespace VantorServices
