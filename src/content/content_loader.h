// Loads all authored content of an assets folder: the catalogue, the interview database and its
// settings, and the English and Spanish string tables. Problems are collected, never thrown.
//
// Formats: catalogue_loader.h, interview_loader.h, string_table_file.h. Besides the keys the content
// names, both string tables need the keys the game's code shows itself:
// "UI/Dialogue/KeyFindingAlreadyFound", "UI/Dialogue/KeyFindingNotification", "TESTDISPLAYNAME"
// (the label of the button that collects a key finding) and "Core/Loading/Loading".
#pragma once

#include <filesystem>
#include <memory>

#include "content/catalogue_loader.h"
#include "content/content_problem.h"
#include "content/string_table_file.h"
#include "interview/halden/interview_graph.h"

namespace Vantor {

// Everything loaded from one assets folder; records point into each other, so it is not copyable.
struct GameContent {
  LoadedCatalogue catalogue;                 // records, president list, score values
  Halden::Data::Database database;           // interview contexts, characters, graphs
  Halden::Data::Settings settings;           // the dynamic interviews
  StringTableFile english, spanish;          // "strings/en.json", "strings/es.json"

  GameContent() = default;
  GameContent(const GameContent&) = delete;
  GameContent& operator=(const GameContent&) = delete;
};

// Loads assetsDir; every problem found while reading is appended to problems.
std::unique_ptr<GameContent> LoadGameContent(const std::filesystem::path& assetsDir, ContentProblems& problems);

}  // namespace Vantor
