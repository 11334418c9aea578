// Registers the interview stage's screens with the game's screen registry: the interview view of the
// game scene (contact list) and the "Interview" part of the interview scene, plus a character view
// prefab for every contact of the interview database.
#pragma once

namespace Halden::Data {
class Database;
}

namespace Vantor {

class ScreenRegistry;

void RegisterInterviewStageScreens(ScreenRegistry& registry);
// Registers the character view prefab named by each character's Prefab (a bust of that contact).
void RegisterCharacterViews(const Halden::Data::Database& database);

}  // namespace Vantor
