/*
 * Splits URI references into parts, joins them again and resolves relative ones against a base in
 * the manner of RFC 3986. Absent and empty parts are kept apart by optionals, so Join gives back
 * exactly the text that Split took. Resolve, Host and IsAbsolute build on Split.
 */
#include "engine/http/uri.h"

#include <cctype>

namespace Engine::Uri {
namespace {

bool IsSchemeStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

// Removes "." and ".." segments from a path.
std::string RemoveDotSegments(std::string_view input) {
  // Moves segments from in to out: for "/a/b/../c", out grows to "/a/b", the ".." cuts it back to
  // "/a", and "/c" makes it "/a/c".
  std::string in(input);
  std::string out;
  while (!in.empty()) {
    if (in.starts_with("../")) {
      in.erase(0, 3);
    } else if (in.starts_with("./")) {
      in.erase(0, 2);
    } else if (in.starts_with("/./")) {
      // Erases two of the three characters, leaving the slash that starts the next segment.
      in.erase(0, 2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.starts_with("/../") || in == "/..") {
      in = in.size() == 3 ? std::string("/") : in.substr(3);
      // Drops the last segment with its slash. When out is already empty nothing is dropped, so
      // "/../x" becomes "/x".
      auto slash = out.rfind('/');
      out.erase(slash == std::string::npos ? 0 : slash);
    } else if (in == "." || in == "..") {
      in.clear();
    } else {
      // Skipping a leading slash is needed for progress: the search would otherwise stop at
      // position 0 and move nothing.
      size_t start = in[0] == '/' ? 1 : 0;
      size_t next = in.find('/', start);
      if (next == std::string::npos) next = in.size();
      out += in.substr(0, next);
      in.erase(0, next);
    }
  }
  return out;
}

// Joins a relative path to the base's path: the base's last segment is replaced.
std::string Merge(const Parts& base, const std::string& relative) {
  if (base.authority && base.path.empty()) return "/" + relative;
  auto slash = base.path.rfind('/');
  if (slash == std::string::npos) return relative;
  // "/a/b" with "c" gives "/a/c".
  return base.path.substr(0, slash + 1) + relative;
}

}  // namespace

Parts Split(std::string_view ref) {
  Parts parts;
  size_t i = 0;
  // scheme: letters etc. up to the first ":", when it comes before any "/", "?" or "#"
  if (!ref.empty() && IsSchemeStart(ref[0])) {
    size_t j = 1;
    while (j < ref.size() && IsSchemeChar(ref[j])) ++j;
    // In "a/b:c" the scan stops at the slash, so there is no scheme and the whole text is the
    // path.
    if (j < ref.size() && ref[j] == ':') {
      parts.scheme = std::string(ref.substr(0, j));
      i = j + 1;
    }
  }
  if (ref.substr(i).starts_with("//")) {
    size_t end = ref.find_first_of("/?#", i + 2);
    if (end == std::string_view::npos) end = ref.size();
    parts.authority = std::string(ref.substr(i + 2, end - i - 2));
    i = end;
  }
  // Whichever of "?" and "#" comes first ends the path, so a "?" after "#" belongs to the
  // fragment.
  size_t pathEnd = ref.find_first_of("?#", i);
  if (pathEnd == std::string_view::npos) pathEnd = ref.size();
  parts.path = std::string(ref.substr(i, pathEnd - i));
  i = pathEnd;
  if (i < ref.size() && ref[i] == '?') {
    size_t end = ref.find('#', i);
    if (end == std::string_view::npos) end = ref.size();
    parts.query = std::string(ref.substr(i + 1, end - i - 1));
    i = end;
  }
  if (i < ref.size() && ref[i] == '#') parts.fragment = std::string(ref.substr(i + 1));
  return parts;
}

std::string Join(const Parts& p) {
  std::string out;
  if (p.scheme) out += *p.scheme + ":";
  if (p.authority) out += "//" + *p.authority;
  out += p.path;
  if (p.query) out += "?" + *p.query;
  if (p.fragment) out += "#" + *p.fragment;
  return out;
}

bool IsAbsolute(std::string_view uri) { return Split(uri).scheme.has_value(); }

std::optional<std::string> Resolve(std::string_view baseText, std::string_view reference) {
  Parts base = Split(baseText);
  // A base without a scheme is refused even when the reference is absolute.
  if (!base.scheme) return std::nullopt;
  Parts r = Split(reference);
  Parts t;
  if (r.scheme) {
    t.scheme = r.scheme;
    t.authority = r.authority;
    t.path = RemoveDotSegments(r.path);
    t.query = r.query;
  } else {
    if (r.authority) {
      t.authority = r.authority;
      t.path = RemoveDotSegments(r.path);
      t.query = r.query;
    } else {
      if (r.path.empty()) {
        t.path = base.path;
        // Tests presence, not content: an empty reference keeps the base's query, while "?"
        // replaces it with an empty one.
        t.query = r.query ? r.query : base.query;
      } else {
        t.path = r.path[0] == '/' ? RemoveDotSegments(r.path) : RemoveDotSegments(Merge(base, r.path));
        t.query = r.query;
      }
      t.authority = base.authority;
    }
    t.scheme = base.scheme;
  }
  // The base's fragment is never inherited.
  t.fragment = r.fragment;
  return Join(t);
}

std::string Host(std::string_view uri) {
  auto authority = Split(uri).authority;
  if (!authority) return {};
  std::string host = *authority;
  // Removes user information: "u:p@h:80" becomes "h:80", and the port is cut below.
  if (auto at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  // Handled before the port, because the colons inside the brackets would be taken for its
  // separator: "[::1]:80" gives "[::1]".
  if (!host.empty() && host[0] == '[') {  // IPv6 literal
    auto close = host.find(']');
    return close == std::string::npos ? host : host.substr(0, close + 1);
  }
  if (auto colon = host.rfind(':'); colon != std::string::npos) host.erase(colon);
  return host;
}

std::string EscapeComponent(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Works on unsigned bytes, so c >> 4 stays a valid index and multi-byte UTF-8 is escaped byte by
  // byte: the bytes C3 A9 become "%C3%A9", and a space "%20".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace Engine::Uri
