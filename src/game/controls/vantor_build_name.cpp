/*
 * Loads the build name into a static cache that the instances share, and shows the lines picked by
 * Select in a text component.
 */
#include "game/controls/vantor_build_name.h"

#include <optional>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/ui/text.h"

namespace Vantor {

namespace {
std::optional<std::string>& Cache() {
  static std::optional<std::string> cache;
  return cache;
}
}  // namespace

const std::string& VantorBuildName::BuildName() {
  if (!Cache()) {
    auto text = Engine::Files::ReadAllText(Engine::Files::ReadOnlyDataPath() / "BuildName.txt");
    if (!text) Engine::Log::Warning("Unable to load Resources/BuildName.txt");
    // The fallback is cached too, so a missing file is read and warned about once, until
    // ForgetCachedName.
    Cache() = text ? *text : std::string(FALLBACK);
  }
  return *Cache();
}

// Ends the life of the string that earlier BuildName references point to.
void VantorBuildName::ForgetCachedName() { Cache().reset(); }

std::string VantorBuildName::Select(const std::string& buildName, int numLines, int startIndex) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = buildName.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(buildName.substr(start, end - start));
  lines.push_back(buildName.substr(start));
  // A range that does not fit shows the whole name: for lines A, B, C, two from index 1 give B and
  // C, two from index 2 give all three.
  if (numLines <= 0 || startIndex < 0 || static_cast<size_t>(startIndex) + numLines > lines.size()) return buildName;
  std::string shown;
  for (int i = startIndex; i < startIndex + numLines; ++i) shown += (i > startIndex ? "\n" : "") + lines[i];
  return shown;
}

void VantorBuildName::Start() {
  if (auto* text = GetComponent<Engine::Text>()) text->SetText(Select(BuildName(), numLinesToDisplay, startingLinesIndex));
}

}  // namespace Vantor
