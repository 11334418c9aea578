/*
 * Turns a request path into a file below one root folder and answers with its content, a redirect
 * or an error message. Serve drives the rest: Split breaks the path into checked segments, Inside
 * resolves them on disk and confirms that the result still lies under the root, and ReadWhole
 * loads the bytes. The constructor brings the root and the hidden files into resolved form once,
 * because Serve compares resolved paths with them. Serving changes no member.
 */
#include "static_files.h"

#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "request_util.h"

namespace VantorServices {
namespace fs = std::filesystem;
namespace {

constexpr const char* kNothingHere = "There is nothing at this address.";

struct SplitPath {
  std::vector<std::string> segments;
  bool trailingSlash = false;
};

// The path's segments, or nullopt when a segment could step outside or is not a plain name.
std::optional<SplitPath> Split(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  SplitPath split;
  split.trailingSlash = path.back() == '/';
  size_t start = 1;
  // Empty segments are dropped, so "/a//b/" gives a and b. For "/" start equals the size, substr
  // gives an empty piece and the list stays empty, which stands for the root itself.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    start = end + 1;
    if (segment.empty()) continue;
    if (segment == "." || segment == "..") return std::nullopt;
    for (unsigned char c : segment)
      if (c == '\\' || c < 0x20 || c == 0x7f) return std::nullopt;
    split.segments.emplace_back(segment);
  }
  return split;
}

// The resolved path when it exists and lies inside root (itself canonical), else nullopt.
std::optional<fs::path> Inside(const fs::path& root, const fs::path& candidate) {
  std::error_code error;
  fs::path resolved = fs::canonical(candidate, error);
  if (error) return std::nullopt;
  // Compared folder by folder, not as text: with root "/srv/web", "/srv/web/a.js" gives "a.js",
  // while "/srv/webx/a.js" gives "../webx/a.js" and is refused. The root itself gives "." and
  // passes, as a request for "/" needs.
  fs::path relative = resolved.lexically_relative(root);
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  return resolved;
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Bytes are taken as unsigned so that c >> 4 stays a valid index into kHex. A space (0x20)
  // becomes "%20", and a two-byte UTF-8 letter becomes two such groups.
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// "/a/b/?x=1": the folder's address with its trailing slash and the request's query.
std::string FolderAddress(const SplitPath& split, const Request& request) {
  std::string location;
  for (const auto& segment : split.segments) location += "/" + PercentEncode(segment);
  location += "/";
  // The query arrives as decoded pairs, so each name and value is encoded again; a name with an
  // empty value comes out as "name=".
  for (size_t i = 0; i < request.query.size(); ++i)
    location += (i == 0 ? "?" : "&") + PercentEncode(request.query[i].first) + "=" +
                PercentEncode(request.query[i].second);
  return location;
}

// An empty file gives an empty string, not nullopt, so it is still served with 200.
std::optional<std::string> ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return content;
}

}  // namespace

StaticFiles::StaticFiles(const fs::path& root, const std::vector<fs::path>& hidden) {
  std::error_code error;
  root_ = fs::canonical(root, error);
  if (error || !fs::is_directory(root_, error))
    throw std::invalid_argument("the web root \"" + root.string() + "\" is not a folder");
  for (const auto& file : hidden) {
    // A relative hidden path is taken from the current directory, not from the root.
    // weakly_canonical resolves the part that exists and keeps the rest, so a file created later
    // can still be matched.
    fs::path resolved = fs::weakly_canonical(fs::absolute(file, error), error);
    hidden_.push_back(error ? fs::absolute(file).lexically_normal() : resolved);
  }
}

std::string_view StaticFiles::ContentType(const fs::path& file) {
  // The size must match the rows: a spare row would be a pair of empty strings and would match
  // files without an extension.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".json", "application/json"},
      {".ogg", "audio/ogg"},
      {".mp3", "audio/mpeg"},
      {".wav", "audio/wav"},
      {".css", "text/css; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".ico", "image/x-icon"},
  }};
  std::string extension = file.extension().string();
  for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [known, type] : kTypes)
    if (extension == known) return type;
  return "application/octet-stream";
}

void StaticFiles::Serve(const Request& request, Response& response) const {
  auto split = Split(request.path);
  if (!split) return ReplyMessage(response, 404, kNothingHere);
  fs::path candidate = root_;
  for (const auto& segment : split->segments) candidate /= segment;
  auto found = Inside(root_, candidate);
  if (!found) return ReplyMessage(response, 404, kNothingHere);

  std::error_code error;
  if (fs::is_directory(*found, error)) {
    if (!split->trailingSlash && !split->segments.empty()) {
      // The redirect is for reading only; another method on a folder address without its slash
      // gets 404.
      if (request.method != "GET" && request.method != "HEAD") return ReplyMessage(response, 404, kNothingHere);
      response.status = 301;
      response.SetHeader("Location", FolderAddress(*split, request));
      return;
    }
    found = Inside(root_, *found / "index.html");  // no listing: a folder without one is nothing
    if (!found) return ReplyMessage(response, 404, kNothingHere);
  }
  // "index.html" may itself be a folder, so the type is checked after that step too.
  if (!fs::is_regular_file(*found, error)) return ReplyMessage(response, 404, kNothingHere);
  // Checked before the method, so a hidden file answers 404 to a POST as well, not 405.
  for (const auto& file : hidden_)
    if (*found == file) return ReplyMessage(response, 404, kNothingHere);
  if (request.method != "GET" && request.method != "HEAD") {
    response.SetHeader("Allow", "GET, HEAD");
    return ReplyMessage(response, 405, "This method is not allowed here.");
  }
  auto content = ReadWhole(*found);
  if (!content) return ReplyMessage(response, 404, kNothingHere);
  response.status = 200;
  response.SetHeader("Cache-Control", "no-cache");  // a rebuilt bundle is picked up at once
  response.SetHeader("X-Content-Type-Options", "nosniff");
  // The type follows the resolved file, so for a symlink the target's extension counts.
  response.SetContent(std::move(*content), std::string(ContentType(*found)));
}

}  // namespace VantorServices
