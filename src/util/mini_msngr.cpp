/*
 * Supplies the parts of the message bus that do not depend on an argument type: error texts, limit
 * checks, counting and clearing. The header's Register and Broadcast feed GetListenerCount into
 * the two checks and throw when one fails. Lists are looked up by message identity, so a message
 * without a slot counts as zero handlers.
 */
#include "util/mini_msngr.h"

namespace Brindle {

namespace {
std::string Quote(const std::string& text) { return "`" + text + "'"; }
}  // namespace

std::string MiniMsngr::Text(const MiniMsg& msg, const std::string& handlerName, const std::string& typeName) {
  std::string start = "Handler function " + Quote(handlerName) + " has argument type " + Quote(typeName) +
                      " while Message " + Quote(msg.Name());
  if (!msg.ArgumentType()) return start + " does not have arguments.";
  return start + " requires argument type " + Quote(msg.ArgumentType()->name) + " instead.";
}

MiniMsngr::InvalidBroadcastException::InvalidBroadcastException(const MiniMsg& msg)
    : std::runtime_error(msg.ArgumentType()
                             ? "Message " + Quote(msg.Name()) + " has ArgumentType " + Quote(msg.ArgumentType()->name) +
                                   " and requires an argument be specified to broadcast."
                             : "Message " + Quote(msg.Name()) + " has no ArgumentType and cannot be broadcast with an argument.") {}

MiniMsngr::ExceededListenerLimitException::ExceededListenerLimitException(const MiniMsg& msg)
    : std::runtime_error("Message " + Quote(msg.Name()) + " has exceeded its maximum listener count of " +
                         Quote(std::to_string(msg.MaxListeners()))) {}

MiniMsngr::NoListenerException::NoListenerException(const MiniMsg& msg)
    : std::runtime_error("Message " + Quote(msg.Name()) +
                         " requires at least one handler be registered before it is broadcast.") {}

void MiniMsngr::Clear() {
  // Lists in the middle of a broadcast stop calling their remaining handlers.
  auto registry = std::move(m_registry);
  // A moved-from map has unspecified contents, so it is emptied explicitly.
  m_registry.clear();
  for (auto& [identity, slot] : registry) slot.list->Clear();
}

int MiniMsngr::GetListenerCount(const MiniMsg& msg) const {
  auto it = m_registry.find(msg.Identity());
  // While a broadcast runs, handlers whose removal is pending are still counted.
  return it == m_registry.end() ? 0 : it->second.list->Count();
}

bool MiniMsngr::IsExceeded(const MiniMsg& msg, int count) {
  // Both sides are widened because the default limit, 4294967295, does not fit an int. With a
  // limit of 2, a count of 1 passes and a count of 2 is refused.
  return static_cast<int64_t>(count) >= static_cast<int64_t>(msg.MaxListeners());
}

bool MiniMsngr::IsRequiredSatisfied(const MiniMsg& msg, int count) { return !msg.IsListenerRequired() || count > 0; }

}  // namespace Brindle
