// VantorBuildName: shows the build name (the text resource "BuildName.txt" of the read-only data
// folder, read once per run), or some of its lines, in the text component on the same object.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"

namespace Vantor {

class VantorBuildName : public Engine::Component {
 public:
  static constexpr const char* FALLBACK = "Internal Build\n ";
  int numLinesToDisplay = -1;  // above 0: show this many lines from startingLinesIndex
  int startingLinesIndex = 0;

  // The text shown for the loaded build name with these two settings.
  static std::string Select(const std::string& buildName, int numLinesToDisplay, int startingLinesIndex);
  static const std::string& BuildName();  // loaded once; the fallback when the file is missing
  static void ForgetCachedName();         // tests

 protected:
  void Start() override;
};

}  // namespace Vantor
