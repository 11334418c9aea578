#include "engine/platform/web/host_page_web.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/log.h"

// Defined in host_page_library.js.
extern "C" {
char* vantor_host_text(const char* what);  // malloc'd UTF-8 (freed here), or null when the page has nothing
int vantor_host_has_function(const char* name);
void vantor_host_call(const char* method, const char* argument);
void vantor_host_install_api();
int vantor_host_offer_file(const char* name, const void* bytes, int size, const char* type);

// window.vantor.send: a message from the page to the game's objects of that name; 1 when one took it.
EMSCRIPTEN_KEEPALIVE int vantor_send(const char* objectName, const char* method, const char* argument) {
  // Exceptions end here, so the page's script gets a plain 0 instead of a C++ exception passing
  // through its call.
  try {
    return Engine::HostPage::Deliver(objectName ? objectName : "", method ? method : "", argument ? argument : "") ? 1
                                                                                                                  : 0;
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("The page's message could not be delivered: ") + e.what(), "HostPage");
    return 0;
  }
}
}

namespace Engine::Web {
namespace {
// Keeps a missing text (nullopt) apart from an empty one.
std::optional<std::string> Read(const char* what) {
  char* text = vantor_host_text(what);
  if (!text) return std::nullopt;
  std::string out(text);
  std::free(text);
  return out;
}
}  // namespace

BrowserHostPage::BrowserHostPage() { vantor_host_install_api(); }

std::string BrowserHostPage::UserAgent() const { return Read("userAgent").value_or("{}"); }
std::string BrowserHostPage::UrlQuery() const { return Read("query").value_or(""); }
std::string BrowserHostPage::Cookies() const { return Read("cookies").value_or(""); }
std::string BrowserHostPage::Origin() const { return Read("origin").value_or(""); }
std::optional<std::string> BrowserHostPage::ApiConfig() const { return Read("apiConfig"); }
std::optional<std::string> BrowserHostPage::GameConfig() const { return Read("gameConfig"); }
void BrowserHostPage::EnableImageCapture() { vantor_host_call("imageCaptureEnabled", nullptr); }
void BrowserHostPage::SendImage(const std::string& base64Jpeg) {
  vantor_host_call("imageCaptured", base64Jpeg.c_str());
}
bool BrowserHostPage::HasAccountPage() const { return vantor_host_has_function("accountPage") != 0; }
void BrowserHostPage::RequestAccountPage(std::string_view which) {
  vantor_host_call("accountPage", std::string(which).c_str());
}
bool BrowserHostPage::OfferFile(const std::string& fileName, const std::string& bytes, std::string_view mimeType) {
  return vantor_host_offer_file(fileName.c_str(), bytes.data(), static_cast<int>(bytes.size()),
                                std::string(mimeType).c_str()) != 0;
}

}  // namespace Engine::Web
