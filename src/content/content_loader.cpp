/*
 * Builds one GameContent from an assets folder in order of dependency. The catalogue comes first
 * because the interview loader is given its records; the interview files then feed that one
 * loader, and Finish precedes the settings and the challenges' contact lists, which use the filled
 * database. A file that yields no document is passed over and loading goes on, so the result is
 * not null even after failures and callers must look at problems.
 */
#include "content/content_loader.h"

#include "content/interview_loader.h"
#include "content/json_fields.h"
#include "engine/files.h"

namespace Vantor {

namespace fs = std::filesystem;

std::unique_ptr<GameContent> LoadGameContent(const fs::path& assetsDir, ContentProblems& problems) {
  auto content = std::make_unique<GameContent>();
  auto read = [&](const std::string& relative) { return ReadJsonFile((assetsDir / relative).string(), relative, problems); };

  if (auto catalogue = read("content/catalogue.json"))
    ParseCatalogue(*catalogue, "content/catalogue.json", content->catalogue, problems);

  InterviewDatabaseLoader loader(content->catalogue.catalogue, content->database, problems);
  bool anyInterviewFile = false;
  for (const fs::path& file : Engine::Files::ListFiles(assetsDir / "interviews", ".json")) {
    // The settings have their own parser below, so they must neither reach the interview loader
    // nor count as an interview file.
    if (file.filename() == "settings.json") continue;
    anyInterviewFile = true;
    std::string relative = "interviews/" + file.filename().string();
    if (auto document = ReadJsonFile(file.string(), relative, problems)) loader.AddFile(*document, relative);
  }
  if (!anyInterviewFile) problems.push_back({"interviews", "", "no interview files found"});
  loader.Finish();

  if (auto settings = read("interviews/settings.json"))
    ParseInterviewSettings(*settings, "interviews/settings.json", content->database, content->settings, problems);

  // Challenges list their contacts by context id; those live in the interview database.
  for (auto& [challenge, ids] : content->catalogue.interviewIds) {
    challenge->Interviews.clear();
    // Order is kept and unknown ids are left out: ids 4 and 9 with no context 9 give one contact
    // and one problem.
    for (int id : ids) {
      if (auto* context = content->database.Get<Halden::Data::InterviewContext>(id))
        challenge->Interviews.push_back(context);
      else
        problems.push_back({"content/catalogue.json", "ChallengeData '" + challenge->Id + "'",
                            "\"Interviews\" names no interview context " + std::to_string(id)});
    }
  }

  if (auto english = read("strings/en.json")) ParseStringTable(*english, "strings/en.json", content->english, problems);
  if (auto spanish = read("strings/es.json")) ParseStringTable(*spanish, "strings/es.json", content->spanish, problems);
  return content;
}

}  // namespace Vantor
