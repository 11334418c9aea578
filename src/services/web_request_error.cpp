/*
 * Moves the response text out on success, or the whole response into the thrown error.
 */
#include "services/web_request_error.h"

namespace Tessary {

Engine::Task<std::string> SendForText(Engine::WebRequest request) {
  Engine::WebResponse response = co_await Engine::Http::Send(request);
  if (!response.IsSuccess()) throw WebRequestError(std::move(response));
  co_return std::move(response.body);
}

}  // namespace Tessary
