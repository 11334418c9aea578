// Where the progress model finds the content it names by id: the catalogue, the interview database
// and the challenge in progress. The game manager installs them while it lives; tests and tools may
// install their own.
#pragma once

#include <functional>

#include "content/content_asset_database.h"
#include "interview/halden/database.h"

namespace Vantor {

class RuntimeChallenge;

namespace ContentLookup {
const Brindle::ContentAssetDatabase* Catalogue();   // null when none is installed
void SetCatalogue(const Brindle::ContentAssetDatabase* catalogue);
// The interview database: the interview engine manager's when one exists, else the installed one.
const Halden::Data::Database* InterviewDatabase();
void SetInterviewDatabase(const Halden::Data::Database* database);
// The challenge in progress (the game manager's active challenge), or null.
RuntimeChallenge* ActiveChallenge();
void SetActiveChallengeSource(std::function<RuntimeChallenge*()> source);
}  // namespace ContentLookup

}  // namespace Vantor
