/*
 * Builds the shared state behind a message handle; an argument type set through one copy is seen
 * by every copy.
 */
#include "util/mini_msg.h"

namespace Brindle {

MiniMsg::MiniMsg(std::string name, bool isListenerRequired, uint32_t maxListeners, bool isSingleUse)
    : state_(std::make_shared<State>(State{std::move(name), std::nullopt, isListenerRequired, maxListeners, isSingleUse})) {}

MiniMsg& MiniMsg::SetArgument(TypeDescriptor type) {
  state_->argumentType = std::move(type);
  return *this;
}

}  // namespace Brindle
