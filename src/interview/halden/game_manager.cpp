/*
 * Registers the first manager built while the slot is empty as the global instance, through which
 * CurrentDatabase finds the database that saved references resolve in, and builds new sessions
 * from that database's contexts and token categories.
 */
#include "interview/halden/game_manager.h"

#include "engine/time.h"
#include "interview/halden/session.h"

namespace Halden {

namespace {
GameManager*& Current() {
  static GameManager* instance = nullptr;
  return instance;
}
}  // namespace

GameManager::GameManager() {
  if (!Current()) Current() = this;
}

GameManager::~GameManager() {
  // Another manager's destruction leaves the slot alone; this test keeps it from unregistering the
  // current one.
  if (Current() == this) Current() = nullptr;
}

GameManager* GameManager::Instance() { return Current(); }

std::shared_ptr<Halden::Session> GameManager::GenerateNewGame() {
  session = std::make_shared<Halden::Session>();
  // Without a database the session is still made, with no character or token records added.
  if (database) {
    for (auto* context : database->Get<Data::InterviewContext>()) {
      CharacterMemento memento;
      memento.Context = context;
      memento.RoundInterviewed = -1;
      session->Characters.push_back(memento);
    }
    for (auto* category : database->Get<Data::TokenCategory>()) {
      TokenCategoryStats stats;
      stats.Category = category;
      session->TokenStats.push_back(stats);
    }
  }
  return session;
}

void GameManager::Update() {
  if (session) session->Playtime += static_cast<float>(Engine::Time::deltaTime);
}

}  // namespace Halden

namespace Halden::Data {
const Database* CurrentDatabase() {
  GameManager* manager = GameManager::Instance();
  return manager ? manager->Database() : nullptr;
}
}  // namespace Halden::Data
