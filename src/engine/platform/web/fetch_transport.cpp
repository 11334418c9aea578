/*
 * Carries engine web requests over the page's fetch() and turns the outcomes back into completed
 * tasks. Send checks the headers, files a TaskSource under a new id and starts the fetch; the page
 * later queues the outcome in Module.vantorFetch. Once a frame Poll takes outcomes one by one,
 * reads the parts of the current one, and completes the task filed under its id. The reading calls
 * depend on that order: vantor_fetch_next sets the current outcome and vantor_fetch_body_copy
 * clears it.
 */
#include "engine/platform/web/fetch_transport.h"

#include <emscripten.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/http/http.h"
#include "engine/runtime.h"
#include "engine/wait.h"

// Starts fetch(url) for request id. headerLines holds one "name:value" a line. The outcome is
// queued in Module.vantorFetch.done and taken by the frame poller (vantor_fetch_next and friends).
EM_JS(void, vantor_fetch_start, (int id, const char* method, const char* url, const char* headerLines,
                                 const uint8_t* body, int bodyLength, int hasBody, double timeoutMs), {
  var state = Module.vantorFetch || (Module.vantorFetch = { done: [], current: null });
  var newline = String.fromCharCode(10);
  var init = { method: UTF8ToString(method), credentials: "include", redirect: "follow", headers: [] };
  var lines = UTF8ToString(headerLines).split(newline);
  for (var i = 0; i < lines.length; i++) {
    // Only the first colon splits, so "X-Time:10:30" keeps the value "10:30". The empty piece
    // after the last line break has no colon and is skipped.
    var colon = lines[i].indexOf(":");
    if (colon > 0) init.headers.push([lines[i].substring(0, colon), lines[i].substring(colon + 1)]);
  }
  if (hasBody) init.body = HEAPU8.slice(body, body + bodyLength);
  var controller = typeof AbortController === "function" ? new AbortController() : null;
  var timer = 0;
  var timedOut = false;
  if (controller) {
    init.signal = controller.signal;
    // The timer runs until finish is called, so it limits reading the body as well as waiting for
    // the answer. The flag lets the catch below tell this abort from other failures.
    timer = setTimeout(function () { timedOut = true; controller.abort(); }, timeoutMs);
  }
  var finish = function (outcome) {
    if (timer) clearTimeout(timer);
    outcome.id = id;
    state.done.push(outcome);
  };
  var target = UTF8ToString(url);
  Promise.resolve().then(function () { return fetch(target, init); }).then(function (response) {
    var headers = [];
    response.headers.forEach(function (value, name) { headers.push(name + ":" + value); });
    // The outcome is queued only once the whole body is in; a connection lost midway goes to the
    // catch and ends as status 0.
    return response.arrayBuffer().then(function (buffer) {
      finish({ status: response.status, reason: response.statusText || "", headers: headers.join(newline),
               body: new Uint8Array(buffer), error: "" });
    });
  }).catch(function (e) {
    // fetch is called inside a then, so an exception it throws at once arrives here just like a
    // rejected promise.
    var text = timedOut ? "The request timed out" : String((e && e.message) || e || "The request failed");
    finish({ status: 0, reason: "", headers: "", body: new Uint8Array(0), error: text });
  });
});

// Takes the next finished request as the current one; its id, or 0 when none has finished.
EM_JS(int, vantor_fetch_next, (void), {
  var state = Module.vantorFetch;
  if (!state || state.done.length === 0) return 0;
  state.current = state.done.shift();
  return state.current.id;
});

// Needs a current outcome: call it after vantor_fetch_next gave an id and before
// vantor_fetch_body_copy.
EM_JS(int, vantor_fetch_status, (void), { return Module.vantorFetch.current.status; });

// A text of the current outcome ("reason", "headers" or "error"), malloc'd for the caller to free.
EM_JS(char*, vantor_fetch_text, (const char* which), {
  var text = Module.vantorFetch.current[UTF8ToString(which)] || "";
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

EM_JS(int, vantor_fetch_body_size, (void), { return Module.vantorFetch.current.body.length; });

// Must be the last read of an outcome, since it drops it. out needs room for
// vantor_fetch_body_size() bytes.
EM_JS(void, vantor_fetch_body_copy, (uint8_t* out), {
  HEAPU8.set(Module.vantorFetch.current.body, out);
  Module.vantorFetch.current = null;
});

namespace Engine::Web {
namespace {

// Header names are equal whatever their case. The casts matter because std::tolower is undefined
// for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool StartsWithName(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && SameName(name.substr(0, prefix.size()), prefix);
}

// Refuses an empty name and characters such as space, colon or line break. A colon would move the
// point where the page splits name from value.
bool IsToken(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) == std::string_view::npos)
      return false;
  return true;
}

std::string TakeText(const char* which) {
  char* text = vantor_fetch_text(which);
  std::string out(text ? text : "");
  std::free(text);
  return out;
}

// "name:value" lines, as the page lists a response's headers, into pairs.
std::vector<std::pair<std::string, std::string>> HeaderPairs(std::string_view lines) {
  std::vector<std::pair<std::string, std::string>> headers;
  while (!lines.empty()) {
    // On the last line end is npos: substr then takes all that is left and the loop stops.
    // "a:1\nb:2:3" gives (a, 1) and (b, 2:3).
    size_t end = lines.find('\n');
    std::string_view line = lines.substr(0, end);
    lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    if (size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0)
      headers.emplace_back(std::string(line.substr(0, colon)), std::string(line.substr(colon + 1)));
  }
  return headers;
}

// Waits a frame so that a refused request completes later than its Send, as a sent one does. error
// is taken by value because the coroutine outlives the caller's argument.
Task<WebResponse> FailNextFrame(std::string error) {
  co_await NextFrame();
  WebResponse response;
  response.error = std::move(error);
  co_return response;
}

int NextRequestId() {
  static int next = 0;
  // Counting starts at 1, as vantor_fetch_next returns 0 for an empty queue.
  return ++next;  // unique across transports: the page's queue is shared
}

}  // namespace

struct FetchTransport::Impl {
  Options options;
  std::map<int, TaskSource<WebResponse>> inFlight;
  std::weak_ptr<int> registration;  // expires when the Runtime that polls us goes away
  int hookId = 0;

  // The poller's lambda holds the token, so registration expires when the Runtime drops that
  // poller, and the next Send registers with the Runtime then current. While the token lives,
  // further calls do nothing.
  void EnsurePolling() {
    if (!registration.expired()) return;
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("Web requests need a running Engine::Runtime");
    auto token = std::make_shared<int>(0);
    registration = token;
    hookId = runtime->AddFramePoller([this, token] { Poll(); });
  }

  // Completes every request whose outcome the page has queued since the last frame.
  void Poll() {
    while (int id = vantor_fetch_next()) {
      WebResponse response;
      response.status = vantor_fetch_status();
      std::string reason = TakeText("reason");
      response.headers = HeaderPairs(TakeText("headers"));
      response.error = TakeText("error");
      response.body.resize(static_cast<size_t>(vantor_fetch_body_size()));
      vantor_fetch_body_copy(reinterpret_cast<uint8_t*>(response.body.data()));
      // An answer with an error status gets a text such as "HTTP 404 Not Found", or "HTTP 404"
      // without a reason. Status 0 keeps the browser's own error text.
      if (response.status != 0 && !response.IsSuccess())
        response.error = "HTTP " + std::to_string(response.status) + (reason.empty() ? "" : " " + reason);
      auto found = inFlight.find(id);
      if (found == inFlight.end()) continue;  // sent by a transport that is gone
      // The source leaves the map before it is completed, so code set off by the result can send
      // again or count the active requests without meeting this one.
      TaskSource<WebResponse> source = std::move(found->second);
      inFlight.erase(found);
      source.SetResult(std::move(response));
    }
  }
};

FetchTransport::FetchTransport() : FetchTransport(Options{}) {}

FetchTransport::FetchTransport(Options options) : impl_(std::make_unique<Impl>()) { impl_->options = options; }

FetchTransport::~FetchTransport() {
  // The poller captures this Impl, so it must be removed before the Impl goes. An expired token
  // means the poller is already gone and hookId no longer counts.
  if (!impl_->registration.expired())
    if (Runtime* runtime = Runtime::Current()) runtime->RemoveHook(impl_->hookId);
}

std::shared_ptr<FetchTransport> FetchTransport::Install() { return Install(Options{}); }

std::shared_ptr<FetchTransport> FetchTransport::Install(Options options) {
  auto transport = std::make_shared<FetchTransport>(options);
  Http::SetTransport(transport);
  return transport;
}

bool FetchTransport::IsForbiddenHeader(std::string_view name) {
  static constexpr std::array<std::string_view, 21> kForbidden{
      "Accept-Charset", "Accept-Encoding", "Access-Control-Request-Headers", "Access-Control-Request-Method",
      "Connection", "Content-Length", "Cookie", "Cookie2", "Date", "DNT", "Expect", "Host", "Keep-Alive", "Origin",
      "Referer", "Set-Cookie", "TE", "Trailer", "Transfer-Encoding", "Upgrade", "Via"};
  for (std::string_view forbidden : kForbidden)
    if (SameName(name, forbidden)) return true;
  // The prefixes cover whole families, in any case: "sec-fetch-mode" matches, "Second" does not.
  return StartsWithName(name, "Proxy-") || StartsWithName(name, "Sec-");
}

Task<WebResponse> FetchTransport::Send(const WebRequest& request) {
  // Comes first, so that without a Runtime the exception leaves before a request is filed. Send is
  // not a coroutine itself: it reads request in full before returning, so the caller need not keep
  // it alive.
  impl_->EnsurePolling();
  std::string lines;
  bool hasContentType = false;
  for (const auto& [name, value] : request.headers) {
    // Checked here, not only by the browser: a line break would smuggle a header into the list.
    if (!IsToken(name) || value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
      return FailNextFrame("Invalid header \"" + name + "\"");
    // Dropped only after the checks above, so a malformed value fails the request even under a
    // forbidden name.
    if (IsForbiddenHeader(name)) continue;
    if (SameName(name, "Content-Type")) hasContentType = true;
    lines += name + ":" + value + "\n";
  }
  // A Content-Type among the headers wins over request.contentType, so the two are not both
  // listed.
  if (!hasContentType && !request.contentType.empty()) {
    // The length 3 is given because the literal would otherwise end at its NUL, which would then
    // not be looked for.
    if (request.contentType.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
      return FailNextFrame("Invalid header \"Content-Type\"");
    lines += "Content-Type:" + request.contentType + "\n";
  }
  int id = NextRequestId();
  Task<WebResponse> task = impl_->inFlight[id].GetTask();
  // POST and PUT pass a body even when it is empty; other methods do so only when there are bytes
  // to send.
  bool hasBody = !request.body.empty() || request.method == "POST" || request.method == "PUT";
  // The pointers are needed only during this call: the page side converts the texts and slices the
  // body out of the heap before it returns. The timeout goes over in milliseconds, 60 seconds as
  // 60000.
  vantor_fetch_start(id, request.method.c_str(), request.url.c_str(), lines.c_str(),
                     reinterpret_cast<const uint8_t*>(request.body.data()), static_cast<int>(request.body.size()),
                     hasBody ? 1 : 0, impl_->options.timeoutSeconds * 1000.0);
  return task;
}

// Falls when Poll takes an outcome, not when the browser finishes. Requests refused for a bad
// header are not counted.
int FetchTransport::ActiveRequests() const { return static_cast<int>(impl_->inFlight.size()); }

}  // namespace Engine::Web
