/*
 * Asks the engine on each call and replaces only Editor, so callers never receive that value.
 */
#include "services/platform_info.h"

namespace Tessary {

Engine::RuntimePlatform PlatformProvider::Platform() const {
  Engine::RuntimePlatform platform = Engine::Application::Platform();
  return platform == Engine::RuntimePlatform::Editor ? Engine::RuntimePlatform::Android : platform;
}

}  // namespace Tessary
