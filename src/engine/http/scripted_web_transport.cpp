/*
 * Records each request, runs the handler at once and holds its response until the next frame.
 */
#include "engine/http/scripted_web_transport.h"

#include "engine/wait.h"

namespace Engine {
namespace {
// Takes the response by value so that the suspended coroutine owns it.
Task<WebResponse> AnswerNextFrame(WebResponse response) {
  co_await NextFrame();
  co_return response;
}
}  // namespace

Task<WebResponse> ScriptedWebTransport::Send(const WebRequest& request) {
  requests_.push_back(request);
  WebResponse response;
  if (handler_) {
    response = handler_(request);
  } else {
    response.error = "No route to the scripted host";
  }
  return AnswerNextFrame(std::move(response));
}

}  // namespace Engine
