// Whether the content can play a saved challenge from its checkpoint: the save manager asks this of
// every state it reads (Tessary::SaveManager::SetPlayableCheck), so that a damaged save is set aside
// instead of leaving the player on a screen where nothing can be pressed.
#pragma once

#include <optional>
#include <string>

#include "saving/base_save_state.h"

namespace Vantor {

// The reason the state cannot be played, or none. A state that is not the game's challenge state, or
// that has not passed the introduction, is always playable.
std::optional<std::string> PlayableSaveProblem(const Tessary::BaseSaveState& state);

}  // namespace Vantor
