#include "static_files.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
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
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    start = end + 1;
    if (segment.empty()) continue;
    if (segment.front() == '.') return std::nullopt;  // ".", ".." and every hidden name (".env", ".ninja_log")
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

// The q-value the Accept-Encoding header gives a coding (0 when it is not accepted).
double Accepted(const std::string& header, std::string_view coding) {
  double star = 0;
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find(',', start);
    if (end == std::string::npos) end = header.size();
    std::string item = header.substr(start, end - start);
    start = end + 1;
    size_t semicolon = item.find(';');
    std::string name = item.substr(0, semicolon);
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    double q = 1;
    if (semicolon != std::string::npos) {
      size_t at = item.find("q=", semicolon);
      if (at != std::string::npos) q = std::atof(item.c_str() + at + 2);
    }
    if (name == coding) return q;
    if (name == "*") star = q;
  }
  return star;
}

// True for a name that carries its content's hash ("vantor.3f9a0c1d.wasm"): its content never changes.
bool Hashed(const fs::path& file) {
  std::string name = file.filename().string();
  size_t run = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (std::isxdigit(static_cast<unsigned char>(name[i]))) {
      ++run;
      continue;
    }
    if (name[i] == '.' && run >= 8 && i >= run + 1 && name[i - run - 1] == '.') return true;
    run = 0;
  }
  return false;
}

// A validator of one file as sent: its size and time of change, and the coding it is sent in.
std::string EntityTag(const fs::path& file, std::string_view coding) {
  std::error_code error;
  auto size = fs::file_size(file, error);
  auto changed = fs::last_write_time(file, error).time_since_epoch().count();
  char tag[96];
  std::snprintf(tag, sizeof tag, "\"%llx-%llx%s%.*s\"", static_cast<unsigned long long>(size),
                static_cast<unsigned long long>(changed), coding.empty() ? "" : "-", static_cast<int>(coding.size()),
                coding.data());
  return tag;
}

// True when If-None-Match names tag (or is "*").
bool Matches(const std::string& ifNoneMatch, const std::string& tag) {
  if (ifNoneMatch.find('*') != std::string::npos) return true;
  size_t at = ifNoneMatch.find(tag);
  return at != std::string::npos;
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
      if (request.method != "GET" && request.method != "HEAD") return ReplyMessage(response, 404, kNothingHere);
      response.status = 301;
      response.SetHeader("Location", FolderAddress(*split, request));
      return;
    }
    found = Inside(root_, *found / "index.html");  // no listing: a folder without one is nothing
    if (!found) return ReplyMessage(response, 404, kNothingHere);
  }
  if (!fs::is_regular_file(*found, error)) return ReplyMessage(response, 404, kNothingHere);
  for (const auto& file : hidden_)
    if (*found == file) return ReplyMessage(response, 404, kNothingHere);
  if (request.method != "GET" && request.method != "HEAD") {
    response.SetHeader("Allow", "GET, HEAD");
    return ReplyMessage(response, 405, "This method is not allowed here.");
  }
  // A copy compressed at build time ("vantor.wasm.br", "vantor.wasm.gz") is sent where the browser takes it.
  std::string accept = request.Header("Accept-Encoding");
  fs::path sent = *found;
  std::string coding;
  bool compressed = false;
  for (const auto& [name, suffix] : {std::pair<std::string, std::string>{"br", ".br"}, {"gzip", ".gz"}}) {
    fs::path copy = *found;
    copy += suffix;
    auto inside = Inside(root_, copy);
    if (!inside || !fs::is_regular_file(*inside, error)) continue;
    // A copy older than its file is left over from an earlier build: never sent.
    if (fs::last_write_time(*inside, error) < fs::last_write_time(*found, error)) continue;
    compressed = true;
    if (coding.empty() && Accepted(accept, name) > 0) {
      sent = *inside;
      coding = name;
    }
  }
  std::string tag = EntityTag(sent, coding);
  auto headers = [&] {
    // A name with its content's hash keeps for a year; anything else is checked each time (a rebuilt
    // bundle is picked up at once, an unchanged one answered 304 without its body).
    response.SetHeader("Cache-Control", Hashed(*found) ? "public, max-age=31536000, immutable" : "no-cache");
    response.SetHeader("ETag", tag);
    if (compressed) response.SetHeader("Vary", "Accept-Encoding");
    response.SetHeader("X-Content-Type-Options", "nosniff");
    // The game's page runs only in a frame of its own site, and loads no plug-ins.
    if (ContentType(*found).starts_with("text/html"))
      response.SetHeader("Content-Security-Policy", "frame-ancestors 'self'; object-src 'none'; base-uri 'self'");
  };
  if (Matches(request.Header("If-None-Match"), tag)) {
    response.status = 304;
    headers();
    return;
  }
  auto content = ReadWhole(sent);
  if (!content) return ReplyMessage(response, 404, kNothingHere);
  response.status = 200;
  headers();
  if (!coding.empty()) response.SetHeader("Content-Encoding", coding);
  response.SetContent(std::move(*content), std::string(ContentType(*found)));
}

}  // namespace VantorServices
