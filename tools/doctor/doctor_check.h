// The service check behind `vantor-tool doctor`: with the addresses of a configuration file it logs
// in, loads the player's state, saves it back unchanged under the next serial number, records one
// event and uploads it, reporting each step.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace Tools::Doctor {

struct Options {
  std::filesystem::path configFile;            // {"api": {...}, "game": {...}}, as the game reads it
  std::string user;                            // the account to log in with
  std::string password;                        // never printed
  std::optional<std::filesystem::path> dataDir;  // local files; a private temporary folder (removed after) when absent
  double stepTimeoutSeconds = 60;              // how long one remote step may take
};

// Runs every step in order, one line each on out ("login      OK  200" …); a failed step skips the
// rest. Returns 0 only when every step succeeded, else 1. Needs no Engine::Runtime of the caller
// (it runs its own, so none may exist).
int Run(const Options& options, std::ostream& out);

}  // namespace Tools::Doctor
