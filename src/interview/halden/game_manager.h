// The interview engine's manager object: the database, settings and string table of the running
// game, and the current interview session. Base of the game's own manager.
#pragma once

#include <memory>

#include "engine/object.h"
#include "engine/task.h"
#include "interview/halden/interview_graph.h"
#include "interview/halden/string_lookup.h"

namespace Halden {

class Session;

class GameManager : public Engine::Component {
 public:
  GameManager();
  ~GameManager() override;

  static GameManager* Instance();  // the manager created first and still alive, or null

  // The engine's data, set when the game wires its content (not owned).
  Data::Database* database = nullptr;
  Data::Settings* settings = nullptr;
  StringLookup* strings = nullptr;

  Data::Database* Database() const { return database; }
  Data::Settings* Settings() const { return settings; }
  StringLookup* Strings() const { return strings; }
  const std::shared_ptr<Halden::Session>& Session() const { return session; }

  virtual void Init() {}                                            // nothing to prepare in this game
  virtual Engine::Task<void> SaveGame() { return Engine::Task<void>::Completed(); }  // the game saves itself
  virtual void ContinueGame(std::shared_ptr<Halden::Session> restored) { session = std::move(restored); }
  // A fresh session made current: one character record per interview context, one token-count
  // record per token category of the database.
  std::shared_ptr<Halden::Session> GenerateNewGame();

 protected:
  void Update() override;  // adds the frame's time to the session's play time
  std::shared_ptr<Halden::Session> session;
};

}  // namespace Halden
