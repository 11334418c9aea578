// The HTTP layer: the one installed transport, and sending and downloading through it.
//
// The game installs a transport once at start (the desktop build: CurlTransport::Install() from
// engine/platform/curl/curl_transport.h); tests install a ScriptedWebTransport or a real one. Every
// request completes on the main thread while the frame loop runs; a routine or task co_awaits it:
//
//   Engine::WebRequest request;
//   request.method = "POST";
//   request.url = *Engine::Uri::Resolve(baseUri, "activityState");
//   request.SetHeader("Authorization", "Bearer " + token);
//   request.body = json;
//   request.contentType = "application/json";
//   Engine::WebResponse response = co_await Engine::Http::Send(request);
//   if (response.IsNetworkError()) ...   // status 0, response.error says why
#pragma once

#include <memory>
#include <string>

#include "engine/http/web_response.h"
#include "engine/http/web_transport.h"
#include "engine/http/uri.h"
#include "engine/http_request.h"
#include "engine/task.h"

namespace Engine::Http {

void SetTransport(std::shared_ptr<IWebTransport> transport);  // installs the transport (null removes it)
std::shared_ptr<IWebTransport> GetTransport();                // the installed transport; null when none
// Sends through the installed transport. Without one it throws std::logic_error
// ("No web transport is installed"): that is a wiring fault, not a network condition.
Task<WebResponse> Send(const WebRequest& request);
// GETs url and gives its bytes in the response body (voice files, pictures).
Task<WebResponse> Download(const std::string& url);
void ClearCookieCache();  // forgets the installed transport's cookies; nothing without a transport

}  // namespace Engine::Http
