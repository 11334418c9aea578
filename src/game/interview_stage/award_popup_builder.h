// Builds the findings notepad (three trackers with pencil and marks) and the key-finding pop-up.
#pragma once

#include <vector>

#include "engine/object.h"

namespace Vantor {

class AhaAwardManager;
class AhaVisualTracker;

// The notepad under host (which the screen places): heading and one tracker per interview moment.
std::vector<AhaVisualTracker*> BuildNotepad(Engine::Object* host);
// The pop-up under parent, full screen, hidden until a finding is shown.
AhaAwardManager* BuildAwardPopup(Engine::Object* parent);

}  // namespace Vantor
