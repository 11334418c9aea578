#include "engine/platform/web/host_page_web.h"

#include <emscripten.h>

#include <cstdlib>

// Each reader returns a malloc'd UTF-8 text (freed by the caller), or 0 when the page has nothing.
EM_JS(char*, vantor_host_text, (const char* what), {
  var key = UTF8ToString(what);
  var text = null;
  try {
    if (key === "userAgent") text = navigator.userAgent;
    else if (key === "query") text = location.search.substring(location.search.charAt(0) === "?" ? 1 : 0);
    else if (key === "cookies") text = document.cookie;
    else {
      var host = window.vantorHost || {};
      var value = host[key];
      if (value !== undefined && value !== null) text = typeof value === "string" ? value : JSON.stringify(value);
    }
  } catch (e) {
    console.warn("vantorHost." + key + ": " + e);
  }
  if (text === null) return 0;
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

EM_JS(void, vantor_host_call, (const char* method, const char* argument), {
  var host = window.vantorHost || {};
  var name = UTF8ToString(method);
  if (typeof host[name] !== "function") return;
  try {
    host[name](argument ? UTF8ToString(argument) : undefined);
  } catch (e) {
    console.warn("vantorHost." + name + ": " + e);
  }
});

namespace Engine::Web {
namespace {
std::optional<std::string> Read(const char* what) {
  char* text = vantor_host_text(what);
  if (!text) return std::nullopt;
  std::string out(text);
  std::free(text);
  return out;
}
}  // namespace

std::string BrowserHostPage::UserAgent() const { return Read("userAgent").value_or(""); }
std::string BrowserHostPage::UrlQuery() const { return Read("query").value_or(""); }
std::string BrowserHostPage::Cookies() const { return Read("cookies").value_or(""); }
std::optional<std::string> BrowserHostPage::ApiConfig() const { return Read("apiConfig"); }
std::optional<std::string> BrowserHostPage::GameConfig() const { return Read("gameConfig"); }
void BrowserHostPage::EnableImageCapture() { vantor_host_call("imageCaptureEnabled", nullptr); }
void BrowserHostPage::SendImage(const std::string& base64Jpeg) {
  vantor_host_call("imageCaptured", base64Jpeg.c_str());
}
void BrowserHostPage::RequestAccountPage(std::string_view which) {
  vantor_host_call("accountPage", std::string(which).c_str());
}

}  // namespace Engine::Web
