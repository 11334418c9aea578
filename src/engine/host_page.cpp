/*
 * Holds the one installed host page, picks single values out of a cookie text, and passes the
 * page's messages to game objects. Deliver first gathers the matching objects from the scenes'
 * root objects downwards, and only then calls their receivers.
 */
#include "engine/host_page.h"

#include <cctype>
#include <exception>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/scene.h"

namespace Engine::HostPage {
namespace {
std::shared_ptr<IHostPage>& Slot() {
  static std::shared_ptr<IHostPage> page;
  return page;
}

// The casts matter because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Decodes only a "%" with two hex digits after it: "%41" gives 4 * 16 + 1 = 65, "A". Texts
    // such as "100%" or "%zz" stay as they are.
    if (s[i] == '%' && i + 2 < s.size()) {
      int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

void CollectNamed(Object* object, std::string_view name, std::vector<Object*>& found) {
  // An inactive object hides its whole subtree, while a match does not end the search, so nested
  // objects of the same name are found too.
  if (!object->ActiveSelf()) return;
  if (object->Name() == name) found.push_back(object);
  for (Object* child : object->Children()) CollectNamed(child, name, found);
}
}  // namespace

IHostPage* Current() { return Slot().get(); }

void Install(std::shared_ptr<IHostPage> page) { Slot() = std::move(page); }

std::string CookieValue(std::string_view cookies, std::string_view name) {
  while (!cookies.empty()) {
    size_t end = cookies.find(';');
    std::string_view pair = Trim(cookies.substr(0, end));
    // The pair is cut off before it is tested, so continue always moves on.
    cookies = end == std::string_view::npos ? std::string_view{} : cookies.substr(end + 1);
    // Only the first "=" separates: for "b=x%3Dy=z" the value of b is "x=y=z".
    size_t eq = pair.find('=');
    if (eq == std::string_view::npos || Trim(pair.substr(0, eq)) != name) continue;
    // Trimming comes before decoding, so encoded spaces at the ends survive.
    return PercentDecoded(Trim(pair.substr(eq + 1)));
  }
  return {};
}

bool Deliver(std::string_view objectName, std::string_view method, std::string_view argument) {
  constexpr const char* LOG_CONTEXT = "HostPage";
  std::vector<Object*> objects;
  SceneManager& scenes = Scenes();
  std::vector<Scene*> loaded = scenes.LoadedScenes();
  loaded.push_back(&scenes.Persistent());
  for (Scene* scene : loaded)
    for (Object* root : scene->RootObjects()) CollectNamed(root, objectName, objects);
  bool taken = false;
  for (Object* object : objects)
    for (IPageMessageReceiver* receiver : object->GetComponents<IPageMessageReceiver>()) {
      // Caught per receiver, so one failure does not keep the message from the others or undo an
      // earlier success.
      try {
        // The call stands left of ||, so later receivers still get the message after one has taken
        // it.
        taken = receiver->ReceivePageMessage(method, argument) || taken;
      } catch (const std::exception& e) {
        Log::Error("The page's message " + std::string(method) + " to " + std::string(objectName) +
                       " failed: " + e.what(),
                   LOG_CONTEXT);
      }
    }
  if (!taken)
    Log::Warning("The page's message " + std::string(method) + " found no receiver named " + std::string(objectName),
                 LOG_CONTEXT);
  return taken;
}

}  // namespace Engine::HostPage
