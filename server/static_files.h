// A folder of static files served beside the API (the browser build's page, module and data), so
// the game and the services share one origin.
//
// Only GET and HEAD are answered. A request path is percent-decoded by the server before it gets
// here; any segment that starts with "." (".", "..", and hidden names such as ".env"), holds a
// backslash, a NUL or another control character, or a path that resolves (through symlinks too)
// outside the folder is answered 404, as is anything missing.
// A file with a copy compressed beside it at build time ("vantor.wasm.br", "vantor.wasm.gz") is sent
// as that copy to a browser whose Accept-Encoding takes it (brotli first; a copy older than its file
// is never sent), with "Vary: Accept-Encoding". Every file comes with an ETag (its size, time of change and coding), answered 304
// without its body when If-None-Match names it; "Cache-Control: no-cache" makes a browser check each
// time, except for a name that carries its content's hash ("vantor.3f9a0c1d.wasm", 8 or more hex
// digits between dots), kept for a year. An HTML page may be framed only by its own site
// (Content-Security-Policy frame-ancestors 'self'). A folder is served through its "index.html" (never listed); a folder asked for without
// its trailing "/" is redirected to it, so the page's relative addresses resolve inside it. Files
// the server keeps for itself (its database, when that lies inside the folder) are never served.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "http_types.h"

namespace VantorServices {

class StaticFiles {
 public:
  // Serves what is inside root except the hidden files (which need not exist yet); throws
  // std::invalid_argument when root is not a folder.
  explicit StaticFiles(const std::filesystem::path& root, const std::vector<std::filesystem::path>& hidden = {});

  // Answers the request from the folder (a file, a redirect, 404 or 405).
  void Serve(const Request& request, Response& response) const;

  // The Content-Type for a file name, by its extension; "application/octet-stream" when unknown.
  static std::string_view ContentType(const std::filesystem::path& file);

 private:
  std::filesystem::path root_;                 // canonical: no symlinks, no "..", absolute
  std::vector<std::filesystem::path> hidden_;  // as canonical as they can be made
};

}  // namespace VantorServices
