/*
 * Sends HTTP requests through one libcurl multi handle that a Runtime poller advances each frame.
 * Send wraps a request in a Transfer, and Start gives its easy handle to the multi handle and
 * stores the Transfer in a map under that handle. Poll drives the sockets and passes each finished
 * handle to Finish, which either completes the caller's task or starts the next redirect hop,
 * whose new Transfer takes over the task source. The receive callbacks fill the Transfer from
 * inside curl_multi_perform, which only Poll calls.
 */
#include "engine/platform/curl/curl_transport.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>

#include "engine/http/http.h"
#include "engine/runtime.h"

namespace Engine {
namespace {

// libcurl's process-wide setup, done once before the first handle.
void EnsureGlobalInit() {
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

// Compares header names without regard to case, as HTTP requires, so "cookie" matches "Cookie".
// The casts are needed because std::tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string Trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

// Loopback is never sent through a proxy; other hosts follow the system's proxy settings.
std::string NoProxyList() {
  // CURLOPT_NOPROXY overrides the environment's no_proxy value in libcurl, so that value is
  // appended here to keep it in effect. When both spellings are set and not empty, the lowercase
  // one wins and NO_PROXY is ignored.
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"})
    if (const char* value = std::getenv(name); value && *value) return list + "," + value;
  return list;
}

// One transfer in flight: its handle, what it has received so far, and the task to complete.
struct Transfer {
  // libcurl holds raw pointers to this struct and its errorBuffer, so a Transfer must stay at one
  // address until Release; handing on the unique_ptr leaves it in place.
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  TaskSource<WebResponse> source;
  WebRequest request;      // what this hop sends
  long redirectsLeft = 0;  // redirects that may still be followed
  WebResponse response;
  std::string statusLine;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Scheme, host and port of an absolute URL ("https://example.org:443"); empty when it is not one.
std::string OriginOf(const std::string& url) {
  CURLU* parsed = curl_url();
  std::string origin;
  if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char *scheme = nullptr, *host = nullptr, *port = nullptr;
    // The default port is filled in and letters are lowered below, so an https URL that spells out
    // port 443 and one that leaves it off give the same origin.
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
      origin = std::string(scheme) + "://" + host + ":" + port;
      for (auto& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(parsed);
  return origin;
}

bool CarriesCredentials(const WebRequest& request) {
  for (const auto& [name, value] : request.headers)
    if (SameName(name, "Authorization") || SameName(name, "Cookie") || SameName(name, "Proxy-Authorization"))
      return true;
  return false;
}

bool IsRedirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// The request a redirect leads to: 303, and 301/302 after a POST, continue as a GET without a body;
// 307 and 308 repeat the method and body. Sets refusal (and returns nothing) when it must not be
// followed: another scheme than http(s), https to http, or another origin with a body or credentials.
std::optional<WebRequest> RedirectedRequest(const WebRequest& from, long status, const std::string& target,
                                            std::string& refusal) {
  WebRequest next = from;
  next.url = target;
  // A 303 turns every method but HEAD into GET, while 301 and 302 do so only for POST: a PUT
  // answered with 303 continues as a GET, but with 302 it stays a PUT with its body.
  if (status == 303 ? from.method != "HEAD" : (status == 301 || status == 302) && from.method == "POST") {
    next.method = "GET";
    next.body.clear();
    next.contentType.clear();
  }
  // The last check below looks at next, not from: a POST answered with 302 has lost its body by
  // now, so without credential headers it may go to another origin.
  std::string fromOrigin = OriginOf(from.url), toOrigin = OriginOf(target);
  if (!toOrigin.starts_with("http://") && !toOrigin.starts_with("https://"))
    refusal = "the redirect leads to something other than http or https";
  else if (fromOrigin.starts_with("https://") && toOrigin.starts_with("http://"))
    refusal = "the redirect leads from https to http";
  else if (fromOrigin != toOrigin && (!next.body.empty() || CarriesCredentials(next)))
    refusal = "the redirect would carry a body or credentials to another origin";
  if (!refusal.empty()) return std::nullopt;
  return next;
}

}  // namespace

struct CurlTransport::Impl {
  Options options;
  CURLM* multi = nullptr;
  CURLSH* share = nullptr;
  std::string noProxy = NoProxyList();
  std::map<CURL*, std::unique_ptr<Transfer>> transfers;
  std::weak_ptr<int> registration;  // expires when the Runtime that polls us goes away
  int hookId = 0;

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->response.body.append(data, size * count);
    // Returning the full byte count tells libcurl that everything was taken; a different number
    // makes it abort the transfer with a write error.
    return size * count;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {  // a new response begins (after a redirect or a 100 Continue)
      transfer->statusLine = Trim(line);
      transfer->response.headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
      transfer->response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return size * count;
  }

  void EnsurePolling() {
    // After registration only the poller keeps token alive, so the weak pointer expires when the
    // Runtime drops its hook, and the next Send registers again with whichever Runtime is current.
    if (!registration.expired()) return;
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("Web requests need a running Engine::Runtime");
    auto token = std::make_shared<int>(0);
    registration = token;
    hookId = runtime->AddFramePoller([this, token] { Poll(); });
  }

  int PollWait() const {
    if (options.pollWaitMilliseconds >= 0) return options.pollWaitMilliseconds;
    Runtime* runtime = Runtime::Current();
    return runtime && runtime->Virtual() ? 10 : 0;
  }

  void Poll() {
    if (transfers.empty()) return;
    int running = 0;
    curl_multi_perform(multi, &running);
    // On the virtual clock, wait (up to the budget) until some transfer has finished.
    if (int wait = PollWait(); wait > 0) {
      auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait);
      while (running > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(left.count()), nullptr);
        int before = running;
        curl_multi_perform(multi, &running);
        // Stopping at the first finished transfer lets its task complete in this frame: with 10 ms
        // allowed and a reply after 3, the other 7 are not waited out.
        if (running < before) break;
      }
    }
    int queued = 0;
    // Both fields are passed by value because Finish removes the handle from multi, after which
    // message is no longer valid. A redirect hop that Finish adds is first advanced by the next
    // Poll.
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
      if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);
  }

  void Finish(CURL* easy, CURLcode result) {
    auto found = transfers.find(easy);
    if (found == transfers.end()) return;
    // The Transfer leaves the map before its result is handed over, so ActiveTransfers no longer
    // counts it by then. A redirect enters its next hop under a new handle.
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers.erase(found);
    WebResponse& response = transfer->response;
    std::optional<WebRequest> redirected;
    if (result == CURLE_OK) {
      long code = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
      response.status = static_cast<int>(code);
      if (!response.IsSuccess())
        response.error = transfer->statusLine.empty() ? "HTTP " + std::to_string(code) : transfer->statusLine;
      char* location = nullptr;
      if (IsRedirect(code) && options.maxRedirects > 0 &&
          curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
        std::string refusal;
        // redirectsLeft drops by one per hop: with maxRedirects 5, five redirects are followed and
        // a sixth ends here, handing the caller that redirect's own status.
        if (transfer->redirectsLeft <= 0) refusal = "too many redirects";
        else redirected = RedirectedRequest(transfer->request, code, location, refusal);
        if (!refusal.empty()) response.error = response.error + ": " + refusal;
      }
    } else {
      response.status = 0;
      response.error = transfer->errorBuffer[0] ? Trim(transfer->errorBuffer) : curl_easy_strerror(result);
    }
    // location points into memory owned by the easy handle, so the handle is released only after
    // the target has been copied into redirected.
    Release(*transfer);
    if (redirected) {
      auto next = std::make_unique<Transfer>();
      next->source = std::move(transfer->source);
      next->redirectsLeft = transfer->redirectsLeft - 1;
      Start(std::move(next), std::move(*redirected));
      return;
    }
    transfer->source.SetResult(std::move(response));
  }

  // Starts one hop of a request; a request refused before it starts completes at once as a network failure.
  void Start(std::unique_ptr<Transfer> transfer, WebRequest request) {
    transfer->request = std::move(request);
    transfer->easy = curl_easy_init();
    std::string error;
    if (!transfer->easy) {
      error = "libcurl could not create a transfer";
    } else if (Prepare(*transfer, transfer->request, error)) {
      if (CURLMcode code = curl_multi_add_handle(multi, transfer->easy); code == CURLM_OK) {
        CURL* easy = transfer->easy;
        transfers.emplace(easy, std::move(transfer));
        return;
      } else {
        error = curl_multi_strerror(code);
      }
    }
    // The header list is freed after the handle that may refer to it. Without a handle the list is
    // still null, which curl_slist_free_all accepts.
    if (transfer->easy) curl_easy_cleanup(transfer->easy);
    curl_slist_free_all(transfer->headers);
    WebResponse response;
    response.error = error;
    transfer->source.SetResult(std::move(response));
  }

  void Release(Transfer& transfer) {
    curl_multi_remove_handle(multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    curl_slist_free_all(transfer.headers);
    transfer.easy = nullptr;
    transfer.headers = nullptr;
  }

  // Sets up the easy handle for one request; false (with the reason) when libcurl refuses an option.
  bool Prepare(Transfer& t, const WebRequest& request, std::string& error) {
    CURL* e = t.easy;
    bool ok = true;
    auto set = [&](CURLcode code) {
      if (code != CURLE_OK && ok) {
        ok = false;
        error = curl_easy_strerror(code);
      }
    };
    set(curl_easy_setopt(e, CURLOPT_URL, request.url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));  // redirects are judged and followed in Finish
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!options.caBundle.empty()) set(curl_easy_setopt(e, CURLOPT_CAINFO, options.caBundle.c_str()));
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT, options.timeoutSeconds));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str()));
    set(curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""));
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
    set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader));
    set(curl_easy_setopt(e, CURLOPT_HEADERDATA, &t));
    if (options.keepCookies) {
      set(curl_easy_setopt(e, CURLOPT_SHARE, share));
      set(curl_easy_setopt(e, CURLOPT_COOKIEFILE, ""));
    }

    const std::string& method = request.method;
    bool hasBody = !request.body.empty();
    if (method == "GET" && !hasBody) {
      set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
    } else if (method == "HEAD") {
      set(curl_easy_setopt(e, CURLOPT_NOBODY, 1L));
    } else {
      // CUSTOMREQUEST only replaces the method word, and the post fields decide whether a body is
      // sent: a PUT with a body sets both, a DELETE without one only the word. POST needs no word,
      // and sets the fields even when the body is empty so that it still goes out as a POST.
      if (method != "POST") set(curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str()));
      // The size has to be set before COPYPOSTFIELDS, which copies that many bytes; otherwise
      // libcurl would measure the body with strlen and cut it at its first zero byte.
      if (method == "POST" || hasBody) {
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size())));
        set(curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str()));
      }
    }

    bool hasContentType = false;
    for (const auto& [name, value] : request.headers) {
      // A line break in a name or value would end the header early and begin another line, and a
      // colon in the name would move the start of the value, so one such header fails the whole
      // request before anything is sent.
      if (name.empty() || name.find_first_of(":\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
        ok = false;
        error = "Invalid header \"" + name + "\"";
        break;
      }
      if (SameName(name, "Content-Type")) hasContentType = true;
      // "Name;" is libcurl's way of sending a header with an empty value.
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      t.headers = curl_slist_append(t.headers, line.c_str());
    }
    if (!hasContentType && !request.contentType.empty())
      t.headers = curl_slist_append(t.headers, ("Content-Type: " + request.contentType).c_str());
    t.headers = curl_slist_append(t.headers, "Expect:");  // no 100-continue round trip
    set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers));
    return ok;
  }
};

CurlTransport::CurlTransport() : CurlTransport(Options{}) {}

CurlTransport::CurlTransport(Options options) : impl_(std::make_unique<Impl>()) {
  EnsureGlobalInit();
  impl_->options = std::move(options);
  impl_->multi = curl_multi_init();
  // Like a browser, at most a few connections per host; further transfers wait for one to be free.
  curl_multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
  impl_->share = curl_share_init();
  curl_share_setopt(impl_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  if (!impl_->multi || !impl_->share) throw std::runtime_error("libcurl could not be initialised");
}

CurlTransport::~CurlTransport() {
  // The hook goes first because its lambda holds a raw pointer to Impl. An expired registration
  // means the hook is already gone with its Runtime, and hookId no longer refers to anything.
  if (!impl_->registration.expired())
    if (Runtime* runtime = Runtime::Current()) runtime->RemoveHook(impl_->hookId);
  // Easy handles must leave the multi handle and the share before those are cleaned up;
  // curl_share_cleanup refuses while a handle still uses the share.
  for (auto& [easy, transfer] : impl_->transfers) impl_->Release(*transfer);
  impl_->transfers.clear();
  curl_multi_cleanup(impl_->multi);
  curl_share_cleanup(impl_->share);
}

std::shared_ptr<CurlTransport> CurlTransport::Install() { return Install(Options{}); }

std::shared_ptr<CurlTransport> CurlTransport::Install(Options options) {
  auto transport = std::make_shared<CurlTransport>(std::move(options));
  Http::SetTransport(transport);
  return transport;
}

Task<WebResponse> CurlTransport::Send(const WebRequest& request) {
  impl_->EnsurePolling();
  auto transfer = std::make_unique<Transfer>();
  // The task is taken first because Start takes over the Transfer and, when the request is
  // refused, completes and frees it before returning.
  Task<WebResponse> task = transfer->source.GetTask();
  transfer->redirectsLeft = impl_->options.maxRedirects;
  impl_->Start(std::move(transfer), request);
  return task;
}

void CurlTransport::ClearCookieCache() {
  // The remembered cookies live in the share, not in a transfer's handle, so a short-lived handle
  // attached to it is enough to erase them for later transfers.
  CURL* easy = curl_easy_init();
  if (!easy) return;
  curl_easy_setopt(easy, CURLOPT_SHARE, impl_->share);
  curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
  curl_easy_cleanup(easy);
}

int CurlTransport::ActiveTransfers() const { return static_cast<int>(impl_->transfers.size()); }

}  // namespace Engine
