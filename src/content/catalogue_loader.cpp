/*
 * Turns the catalogue's JSON into owned records and pointers between them, in two passes. The
 * first creates a record for each entry of a known type, reads its plain fields at once and queues
 * a closure for each field that names other records; the second runs the queue. The duplicate
 * check, the president list and the score values follow, the list needing the finished records.
 * Problems are collected while parsing carries on, so one run can gather many of them.
 */
#include "content/catalogue_loader.h"

#include <functional>
#include <type_traits>

#include "content/json_fields.h"

namespace Vantor {

namespace {

std::string RecordName(const std::string& type, const std::string& id) { return type + " '" + id + "'"; }

// Links are resolved after every record exists, so records may refer forwards.
struct PendingLinks {
  // Each step holds references to a reader, a record's field and the catalogue, so the queue must
  // run while all three are alive. ParseCatalogue runs it before its local readers are destroyed.
  std::vector<std::function<void()>> steps;
};

// T is deduced from the target pointer, so an id that exists only under another type counts as
// missing. typeName serves the message alone and must be kept in step with T by hand.
template <typename T>
void Link(const JsonFields& fields, const char* key, const char* typeName, T*& target,
          const Brindle::ContentAssetDatabase& catalogue, PendingLinks& pending) {
  std::string id;
  fields.String(key, id);
  // An absent or empty id queues nothing and leaves the pointer as it was, null in a new record,
  // so an optional link raises no problem.
  if (id.empty()) return;
  // The id is copied because the local string is gone when the step runs. key and typeName are
  // kept as bare pointers, so callers must pass string literals or text that lives as long.
  pending.steps.push_back([&fields = fields, key, typeName, id, &target, &catalogue]() {
    target = catalogue.Get<T>(id);
    if (!target) fields.Report(std::string("field \"") + key + "\" names no " + typeName + " '" + id + "'");
  });
}

template <typename T>
void LinkList(const JsonFields& fields, const char* key, const char* typeName, std::vector<T*>& target,
              const Brindle::ContentAssetDatabase& catalogue, PendingLinks& pending) {
  std::vector<std::string> ids;
  fields.Strings(key, ids);
  // Unresolved ids are dropped and the order of the rest is kept: "a", "x", "b" with no record "x"
  // gives a list of two and one problem, so positions can differ from the file's.
  pending.steps.push_back([&fields = fields, key, typeName, ids, &target, &catalogue]() {
    target.clear();
    for (const std::string& id : ids) {
      if (T* record = catalogue.Get<T>(id)) target.push_back(record);
      else fields.Report(std::string("field \"") + key + "\" names no " + typeName + " '" + id + "'");
    }
  });
}

}  // namespace

void ParseCatalogue(const nlohmann::json& document, const std::string& shownPath, LoadedCatalogue& out,
                    ContentProblems& problems) {
  JsonFields root(document, shownPath, "", problems);
  // Without an object at the top there is nothing to read, and out keeps whatever it held.
  if (!root.IsObject()) return;
  root.RejectUnknown({"Objects", "presidents", "score"});

  // The field readers outlive the parse of each record, for the link pass.
  std::vector<std::unique_ptr<JsonFields>> readers;
  PendingLinks pending;
  auto& catalogue = out.catalogue;

  if (const nlohmann::json* objects = root.Array("Objects")) {
    for (size_t i = 0; i < objects->size(); ++i) {
      const nlohmann::json& item = (*objects)[i];
      std::string type, id;
      // Type and id are fetched by hand first, because the reader needs the record's name for its
      // messages when it is constructed.
      if (item.is_object()) {
        if (item.contains("type") && item["type"].is_string()) type = item["type"].get<std::string>();
        if (item.contains("Id") && item["Id"].is_string()) id = item["Id"].get<std::string>();
      }
      // An entry at index 3 with neither text is shown as "Objects[3]"; one with only the id
      // "cuba" is shown as "record 'cuba'".
      std::string name = type.empty() && id.empty() ? "Objects[" + std::to_string(i) + "]"
                                                     : RecordName(type.empty() ? "record" : type, id);
      // Each reader is its own heap object, so growth of the vector moves only the pointers and
      // the references held by queued links stay valid.
      readers.push_back(std::make_unique<JsonFields>(item, shownPath, name, problems));
      JsonFields& f = *readers.back();
      if (!f.IsObject()) continue;
      if (type.empty()) {
        f.Report("missing or non-text field \"type\"");
        continue;
      }
      // Reported without skipping: the record is still built, with an empty Id if need be, so that
      // its other fields are checked too.
      if (!item.contains("Id") || !item["Id"].is_string() || id.empty()) f.Report("needs a non-empty text \"Id\"");

      // Each branch lists its permitted fields and then reads them. A new field must be added to
      // both, or it is reported as unknown or silently ignored.
      if (type == "PresidentData") {
        auto record = std::make_unique<PresidentData>();
        // Refers to the heap object, not to the unique_ptr, so link targets inside it stay put
        // when the record is moved into Objects.
        auto& r = *record;
        f.RejectUnknown({"type", "Id", "presidentName", "presidentTitle", "servingPeriod", "challenge1",
                         "challenge2", "decisionSupportDialogue", "returnDialogue", "standardResponseDialogue",
                         "emptySuggestionDialogue", "conHighlightDialogue", "themeSongId", "presidentialSetting",
                         "interviewSetting", "icon", "suggestionHelpPrefab"});
        r.Id = id;
        f.String("presidentName", r.presidentName);
        f.String("presidentTitle", r.presidentTitle);
        f.String("servingPeriod", r.servingPeriod);
        f.String("decisionSupportDialogue", r.decisionSupportDialogue);
        f.String("returnDialogue", r.returnDialogue);
        f.String("standardResponseDialogue", r.standardResponseDialogue);
        f.String("emptySuggestionDialogue", r.emptySuggestionDialogue);
        f.String("conHighlightDialogue", r.conHighlightDialogue);
        f.String("themeSongId", r.themeSongId);
        f.String("presidentialSetting", r.presidentialSetting);
        f.String("interviewSetting", r.interviewSetting);
        f.String("icon", r.icon);
        f.String("suggestionHelpPrefab", r.suggestionHelpPrefab);
        Link(f, "challenge1", "ChallengeData", r.challenge1, catalogue, pending);
        Link(f, "challenge2", "ChallengeData", r.challenge2, catalogue, pending);
        catalogue.Objects.push_back(std::move(record));
      } else if (type == "ChallengeData") {
        auto record = std::make_unique<ChallengeData>();
        auto& r = *record;
        f.RejectUnknown({"type", "Id", "challengeName", "challengeIntro", "challengeYear", "challengeQuestion",
                         "welcomeDialogue", "presidentsNotes", "historicalReport", "suggestion1", "suggestion2",
                         "suggestion3", "Suggestions", "historicalChoice", "Interviews", "icon"});
        r.Id = id;
        f.String("challengeName", r.challengeName);
        f.String("challengeIntro", r.challengeIntro);
        f.String("challengeYear", r.challengeYear);
        f.String("challengeQuestion", r.challengeQuestion);
        f.String("welcomeDialogue", r.welcomeDialogue);
        f.String("presidentsNotes", r.presidentsNotes);
        f.String("historicalReport", r.historicalReport);
        f.String("icon", r.icon);
        Link(f, "suggestion1", "SuggestionData", r.suggestion1, catalogue, pending);
        Link(f, "suggestion2", "SuggestionData", r.suggestion2, catalogue, pending);
        Link(f, "suggestion3", "SuggestionData", r.suggestion3, catalogue, pending);
        Link(f, "historicalChoice", "SuggestionData", r.historicalChoice, catalogue, pending);
        LinkList(f, "Suggestions", "SuggestionData", r.Suggestions, catalogue, pending);
        // Indexing the map creates an entry even for a challenge without contacts. The key is
        // taken before the move below and stays valid, since the record itself does not move.
        f.Ints("Interviews", out.interviewIds[record.get()]);
        catalogue.Objects.push_back(std::move(record));
      } else if (type == "SuggestionData") {
        auto record = std::make_unique<SuggestionData>();
        auto& r = *record;
        f.RejectUnknown({"type", "Id", "title", "ahaMoment1", "ahaMoment2", "ahaMoment3", "ahaMoment4",
                         "ahaMoment5", "AhaMoments"});
        r.Id = id;
        f.String("title", r.title);
        Link(f, "ahaMoment1", "AhaMomentData", r.ahaMoment1, catalogue, pending);
        Link(f, "ahaMoment2", "AhaMomentData", r.ahaMoment2, catalogue, pending);
        Link(f, "ahaMoment3", "AhaMomentData", r.ahaMoment3, catalogue, pending);
        Link(f, "ahaMoment4", "AhaMomentData", r.ahaMoment4, catalogue, pending);
        Link(f, "ahaMoment5", "AhaMomentData", r.ahaMoment5, catalogue, pending);
        LinkList(f, "AhaMoments", "AhaMomentData", r.AhaMoments, catalogue, pending);
        catalogue.Objects.push_back(std::move(record));
      } else if (type == "AhaMomentData") {
        auto record = std::make_unique<AhaMomentData>();
        auto& r = *record;
        f.RejectUnknown({"type", "Id", "bodyText", "proConText", "proCon"});
        r.Id = id;
        f.String("bodyText", r.bodyText);
        f.String("proConText", r.proConText);
        // The numbers match the enum's values. The match is exact, so "pro" is reported, and a
        // rejected or absent value leaves the default PRO.
        if (f.Has("proCon")) {
          const auto& value = item["proCon"];
          if (value == "PRO" || value == 0) r.proCon = AhaMomentProCon::PRO;
          else if (value == "CON" || value == 1) r.proCon = AhaMomentProCon::CON;
          else f.Report("field \"proCon\" must be \"PRO\", \"CON\", 0 or 1");
        }
        catalogue.Objects.push_back(std::move(record));
      } else {
        // No record is made, so links to this entry's id are reported as well unless another
        // record of the wanted type has it.
        f.Report("unknown type \"" + type + "\"");
      }
    }
  } else if (!root.Has("Objects")) {
    // A null from Array alone would not tell an absent key from one that holds something else,
    // hence the test with Has.
    root.Report("missing field \"Objects\"");
  }

  // Objects is complete from here on. A link to a duplicated id takes the first record that has
  // it.
  for (auto& step : pending.steps) step();

  // Duplicate ids within a kind: lookups return the first, so a later one would be unreachable.
  auto reportDuplicates = [&](auto* tag, const char* typeName) {
    using T = std::remove_pointer_t<decltype(tag)>;
    std::map<std::string, int> seen;
    // Testing for exactly 2 gives one problem per id however often it recurs: three records 'cuba'
    // count 1, 2, 3 and are reported once.
    for (T* record : catalogue.Get<T>())
      if (++seen[record->Id] == 2)
        problems.push_back({shownPath, RecordName(typeName, record->Id), "id is used by more than one " +
                                                                             std::string(typeName)});
  };
  // The null pointers only carry the type to the lambda and are never dereferenced.
  reportDuplicates(static_cast<PresidentData*>(nullptr), "PresidentData");
  reportDuplicates(static_cast<ChallengeData*>(nullptr), "ChallengeData");
  reportDuplicates(static_cast<SuggestionData*>(nullptr), "SuggestionData");
  reportDuplicates(static_cast<AhaMomentData*>(nullptr), "AhaMomentData");

  std::vector<std::string> presidentIds;
  root.Strings("presidents", presidentIds);
  for (const std::string& id : presidentIds) {
    // The file's order is the display order. An unknown id is left out with a problem, and an id
    // listed twice is offered twice.
    if (PresidentData* president = catalogue.Get<PresidentData>(id)) out.presidents.push_back(president);
    else root.Report("\"presidents\" names no PresidentData '" + id + "'");
  }

  // This reader can be a plain local because no link is queued from it.
  if (const nlohmann::json* score = root.Object("score")) {
    JsonFields f(*score, shownPath, "score", problems);
    f.RejectUnknown({"ahaMomentDiscoveredScore", "filledSuggestionBonus", "selectedProAhaMomentBonus"});
    f.Int("ahaMomentDiscoveredScore", out.score.ahaMomentDiscoveredScore);
    f.Int("filledSuggestionBonus", out.score.filledSuggestionBonus);
    f.Int("selectedProAhaMomentBonus", out.score.selectedProAhaMomentBonus);
  }
}

}  // namespace Vantor
