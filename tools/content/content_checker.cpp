/*
 * Checks loaded game content for mistakes and turns each one into a problem with file, record and
 * message. Static checks over the catalogue, characters, interview graphs and string tables come
 * first, then a walk through the interview of each usable context. The static checks share state
 * and so depend on their order: the catalogue pass gathers the findings that suggestions list and
 * the dynamic pass gathers the dynamic graphs, both before the graph pass reads them. Localization
 * keys pile up along the way, and the string table pass must come last to see them all.
 */
#include "content_checker.h"

#include <algorithm>
#include <map>
#include <set>

#include "interview/halden/constants.h"
#include "game/interview/interview_explorer.h"

namespace Vantor {

namespace Tags = Halden::Constants::ContentTags;
namespace Ids = Halden::Constants::Interviews;
using namespace Halden::Data;

// Keys the code looks up by itself. One that is left out here, named by no content and absent from
// both tables would go unreported, since the tables are then compared only with each other. The
// list is built on the first call and lives until the program ends, so the reference stays valid.
const std::vector<std::string>& CodeLocalizationKeys() {
  static const std::vector<std::string> keys = {
      "UI/Dialogue/KeyFindingAlreadyFound",  // pop-up header, finding found before
      "UI/Dialogue/KeyFindingNotification",  // pop-up header, new finding
      "TESTDISPLAYNAME",                     // label of the award button
      "Core/Loading/Loading",                // loader message
  };
  return keys;
}

namespace {

const char* CATALOGUE = "content/catalogue.json";

class Checker {
 public:
  Checker(GameContent& content, ContentProblems& problems) : c_(content), problems_(problems) {}

  void Catalogue() {
    const auto& catalogue = c_.catalogue.catalogue;
    if (c_.catalogue.presidents.empty()) Problem(CATALOGUE, "", "\"presidents\" lists no president");
    for (PresidentData* p : catalogue.Get<PresidentData>()) {
      std::string name = "PresidentData '" + p->Id + "'";
      if (!p->Challenge1()) Problem(CATALOGUE, name, "challenge1 is not set");
      if (!p->Challenge2()) Problem(CATALOGUE, name, "challenge2 is not set");
      if (p->PresidentName().empty()) Problem(CATALOGUE, name, "presidentName is empty");
      if (p->ServingPeriod().empty()) Problem(CATALOGUE, name, "servingPeriod is empty");
      // Pairs each field's name with a pointer to its key, so an empty key is reported under the
      // field that holds it. A new key field needs one more pair here.
      for (auto [field, key] : std::initializer_list<std::pair<const char*, const std::string*>>{
               {"presidentTitle", &p->presidentTitle}, {"decisionSupportDialogue", &p->decisionSupportDialogue},
               {"returnDialogue", &p->returnDialogue}, {"standardResponseDialogue", &p->standardResponseDialogue},
               {"emptySuggestionDialogue", &p->emptySuggestionDialogue}, {"conHighlightDialogue", &p->conHighlightDialogue}})
        Key(*key, CATALOGUE, name + " " + field);
    }
    // Findings named by at least one suggestion, whichever challenge it belongs to; Graphs reports
    // an awarded finding that is not among them.
    std::set<const AhaMomentData*> listed;
    for (SuggestionData* s : catalogue.Get<SuggestionData>()) {
      Key(s->title, CATALOGUE, "SuggestionData '" + s->Id + "' title");
      listed.insert(s->AhaMoments.begin(), s->AhaMoments.end());
    }
    for (ChallengeData* ch : catalogue.Get<ChallengeData>()) {
      std::string name = "ChallengeData '" + ch->Id + "'";
      if (ch->Suggestions.size() < 3)
        Problem(CATALOGUE, name, "lists " + std::to_string(ch->Suggestions.size()) + " suggestions; at least 3 are needed");
      // The unset case must be tested first, as the branches after it dereference the choice. The
      // search compares pointers, so the choice has to be the same record the list holds, not one
      // with equal text.
      if (!ch->HistoricalChoice()) Problem(CATALOGUE, name, "historicalChoice is not set");
      else if (std::find(ch->Suggestions.begin(), ch->Suggestions.end(), ch->HistoricalChoice()) == ch->Suggestions.end())
        Problem(CATALOGUE, name, "historicalChoice '" + ch->HistoricalChoice()->Id + "' is not one of its Suggestions");
      if (ch->Interviews.size() < 3)
        Problem(CATALOGUE, name, "Interviews lists " + std::to_string(ch->Interviews.size()) +
                                     " interview contexts; at least 3 are needed (a play-through holds three interviews)");
      for (auto [field, key] : std::initializer_list<std::pair<const char*, const std::string*>>{
               {"challengeName", &ch->challengeName}, {"challengeIntro", &ch->challengeIntro},
               {"challengeYear", &ch->challengeYear}, {"challengeQuestion", &ch->challengeQuestion},
               {"welcomeDialogue", &ch->welcomeDialogue}, {"presidentsNotes", &ch->presidentsNotes},
               {"historicalReport", &ch->historicalReport}})
        Key(*key, CATALOGUE, name + " " + field);
    }
    for (AhaMomentData* f : catalogue.Get<AhaMomentData>()) Key(f->bodyText, CATALOGUE, "AhaMomentData '" + f->Id + "' bodyText");
    listedFindings_ = std::move(listed);
  }

  void Characters() {
    for (Character* ch : c_.database.Get<Character>()) {
      std::string name = "character " + std::to_string(ch->Id);
      if (ch->DisplayName().empty()) Problem("interviews", name, "the display name is empty");
      Key(ch->Occupation(), "interviews", name + " Occupation");
      // Location and OccupationAndNameVO are read through the adapter type only; other characters
      // are checked for name and occupation alone.
      if (auto* adapter = dynamic_cast<CharacterDataAdapter*>(ch)) {
        Key(adapter->Location(), "interviews", name + " Location");
        Key(adapter->OccupationAndNameVO(), "interviews", name + " OccupationAndNameVO");
      }
    }
    // Reported once per context, even when both are unset. CheckContent later skips a context
    // without an interview but still walks one without a character.
    for (InterviewContext* context : c_.database.Get<InterviewContext>())
      if (!context->Character || !context->Interview)
        Problem("interviews", "context " + std::to_string(context->Id), "needs both a character and an interview");
  }

  // Checks the three graphs found by fixed ids, then remembers the whole DynamicNodes list, not
  // just these three, so that Graphs spares them the rules for ordinary interviews.
  void Dynamic() {
    struct Wanted { int id; const char* what; };
    for (Wanted w : {Wanted{Ids::TERSE_GOODBYES, "terse goodbyes"}, Wanted{Ids::CORDIAL_GOODBYES, "cordial goodbyes"},
                     Wanted{Ids::NEW_QUESTION, "new questions"}}) {
      Interview* graph = c_.settings.FindDynamic(w.id);
      std::string name = "interview " + std::to_string(w.id);
      if (!graph) {
        Problem("interviews/settings.json", "", std::string("DynamicNodes lacks interview ") + std::to_string(w.id) + " (" + w.what + ")");
        // Without a graph there are no nodes to count, so the loop moves on to the next wanted id
        // and the others are still checked.
        continue;
      }
      int actions = 0, replies = 0;
      for (const auto& node : graph->Nodes) {
        if (auto* action = dynamic_cast<ActionNode*>(node.get())) {
          ++actions;
          const char* tag = w.id == Ids::NEW_QUESTION ? "New Question" : "Goodbye";
          if (!action->HasTag(tag)) Problem("interviews", name + " node " + std::to_string(node->Id), std::string("a line here must carry \"") + tag + "\"");
        } else {
          // Whatever is not an action node counts as a reply here; only the new-question graph is
          // required to have one.
          ++replies;
        }
      }
      if (actions == 0) Problem("interviews", name, "has no line (action node)");
      if (w.id == Ids::NEW_QUESTION && replies == 0) Problem("interviews", name, "has no reply node");
    }
    for (Interview* graph : c_.settings.DynamicNodes) dynamic_.insert(graph);
  }

  void Graphs() {
    for (const auto& owned : c_.database.Graphs) {
      Interview& graph = *owned;
      // Comes before the skip below, so the texts of dynamic graphs have their keys collected too.
      for (const auto& node : graph.Nodes) Key(node->Content, "interviews", NodeName(graph, *node) + " Content");
      if (dynamic_.count(&graph)) continue;
      std::string name = "interview " + std::to_string(graph.Id);
      // The cast also gives null for an unset Root, so a missing opening line and one of the wrong
      // type are reported alike.
      if (!dynamic_cast<ActionNode*>(graph.Root)) Problem("interviews", name, "Root must be an action node (the opening line)");
      if (graph.MaxVisitableBranches < 1) Problem("interviews", name, "MaxVisitableBranches must be at least 1");
      bool anyQuestion = false, anyBranchEnd = false;
      for (const auto& node : graph.Nodes) {
        std::string nodeName = NodeName(graph, *node);
        if (auto* action = dynamic_cast<ActionNode*>(node.get())) {
          anyQuestion = anyQuestion || action->HasTag(Tags::QUESTION);
          // A goodbye line may end the talk, so it alone is allowed to have no reply.
          if (!action->HasTag(Tags::GOODBYE) && !action->GetResponse())
            Problem("interviews", nodeName, "a line without a reply: its first \"Out\" must be a reply node");
          if (action->RequireToken) Problem("interviews", nodeName, "RequireToken: such a line is never offered in this game");
          continue;
        }
        auto* reply = dynamic_cast<ResponseNode*>(node.get());
        if (!reply) continue;
        bool detour = reply->HasTag(Tags::DETOUR), coherent = reply->HasTag(Tags::COHERENT_ARGUMENT);
        anyBranchEnd = anyBranchEnd || detour || coherent;
        auto actions = reply->GetActions();
        // GetActions can hold null entries, which stand for targets that are not action nodes.
        // They still count in actions.size() below, so such a reply is not also reported as a dead
        // end.
        if (std::find(actions.begin(), actions.end(), nullptr) != actions.end())
          Problem("interviews", nodeName, "a reply's \"Out\" must lead only to action nodes");
        if (actions.empty() && !detour && !coherent)
          Problem("interviews", nodeName, "nothing follows this reply: connect lines or tag it \"Detour\" or \"Coherent Argument\"");
        // Either tag adds its own line plus one more that both share. One connected line with
        // "Detour" gives 1 + 1 + 0 + 1 = 3 and fits; two give 4 and are reported. A reply with
        // both tags adds 3, which leaves no slot for a connected line.
        size_t offered = actions.size() + (detour ? 1 : 0) + (coherent ? 1 : 0) + (detour || coherent ? 1 : 0);
        if (offered > 3)
          Problem("interviews", nodeName, std::to_string(offered) + " lines follow this reply (dynamic lines included); the screen has 3 slots");
        // Starting at the second tag keeps Tags[0] valid, since the body runs only when there are
        // at least two. An argument tag in second place is reported unless the first tag is one of
        // the two as well.
        for (size_t i = 1; i < reply->Tags.size(); ++i)
          if (reply->Tags[i] == Tags::ARGUMENT || reply->Tags[i] == Tags::COHERENT_ARGUMENT)
            if (reply->Tags[0] != Tags::ARGUMENT && reply->Tags[0] != Tags::COHERENT_ARGUMENT)
              Problem("interviews", nodeName, "\"" + reply->Tags[i] + "\" counts for progress only as the first tag");
        // Two separate rules, so one reply can break both: a suggestion must list the finding, and
        // the reply must carry the tag that Awardable looks for.
        if (auto* vantor = dynamic_cast<VantorResponseNode*>(reply); vantor && vantor->AhaMoment) {
          if (!listedFindings_.count(vantor->AhaMoment))
            Problem("interviews", nodeName, "finding '" + vantor->AhaMoment->Id + "' is listed under no suggestion");
          if (!coherent)
            Problem("interviews", nodeName, "awards finding '" + vantor->AhaMoment->Id +
                                                "' but lacks the \"Coherent Argument\" tag, so it never counts as attainable");
        }
      }
      // Judged only after all nodes were seen, because the question line may come later in the
      // list than the reply that ends a branch.
      if (anyBranchEnd && !anyQuestion)
        Problem("interviews", name, "no line carries \"Question\", so a new-question line leads nowhere");
    }
  }

  // Every finding a suggestion lists can be awarded by a reply of one of its challenge's interviews.
  void Awardable() {
    for (ChallengeData* ch : c_.catalogue.catalogue.Get<ChallengeData>()) {
      // Starts empty for each challenge, so a finding awarded only in another challenge's
      // interviews does not count. A suggestion shared by two challenges is therefore tested
      // against each of them.
      std::set<const AhaMomentData*> awardable;
      for (InterviewContext* context : ch->Interviews) {
        if (!context || !context->Interview) continue;
        for (const auto& node : context->Interview->Nodes)
          if (auto* reply = dynamic_cast<VantorResponseNode*>(node.get());
              reply && reply->AhaMoment && reply->HasTag(Tags::COHERENT_ARGUMENT))
            awardable.insert(reply->AhaMoment);
      }
      for (SuggestionData* s : ch->Suggestions) {
        if (!s) continue;
        for (AhaMomentData* finding : s->AhaMoments)
          if (finding && !awardable.count(finding))
            Problem(CATALOGUE, "SuggestionData '" + s->Id + "'",
                    "finding '" + finding->Id + "' is awarded by no interview of challenge '" + ch->Id + "'");
      }
    }
  }

  void CodeKeys() {
    // The file name "code" makes Key name the game's code as the user, so the empty record is
    // never shown for these keys.
    for (const auto& key : CodeLocalizationKeys()) Key(key, "code", "");
  }

  // Works in two passes: first keys that only one table has, then keys that something uses. A used
  // key missing from both tables gives two problems, one per file.
  void Strings() {
    if (c_.english.languageCode != "en") Problem("strings/en.json", "", "languageCode must be \"en\"");
    if (c_.spanish.languageCode != "es") Problem("strings/es.json", "", "languageCode must be \"es\"");
    // Every key of either table exists in the other, used by content or not: the game shows
    // "<key>" for a missing one.
    for (const StringTableFile* table : {&c_.english, &c_.spanish}) {
      const StringTableFile* other = table == &c_.english ? &c_.spanish : &c_.english;
      std::string file = other == &c_.english ? "strings/en.json" : "strings/es.json";
      std::string present = table == &c_.english ? "strings/en.json" : "strings/es.json";
      // Keys in use are left to the second pass, which names their user; without this test a used
      // key missing from one table would be reported twice.
      for (const auto& [key, text] : table->entries)
        if (!other->Has(key) && !keys_.count(key)) Problem(file, "key \"" + key + "\"", "missing (present in " + present + ")");
    }
    for (const auto& [key, user] : keys_) {
      for (const StringTableFile* table : {&c_.english, &c_.spanish}) {
        std::string file = table == &c_.english ? "strings/en.json" : "strings/es.json";
        auto it = table->entries.find(key);
        // Empty text is a problem only for keys in use; an unused key may be empty in both tables.
        if (it == table->entries.end()) Problem(file, "key \"" + key + "\"", "missing (used by " + user + ")");
        else if (it->second.empty()) Problem(file, "key \"" + key + "\"", "empty (used by " + user + ")");
      }
    }
  }

 private:
  static std::string NodeName(const Interview& graph, const InterviewNode& node) {
    return "interview " + std::to_string(graph.Id) + " node " + std::to_string(node.Id);
  }
  void Problem(std::string file, std::string record, std::string message) {
    problems_.push_back({std::move(file), std::move(record), std::move(message)});
  }
  // A key the game will look up; an empty key field is a problem of the record itself.
  void Key(const std::string& key, const std::string& file, const std::string& user) {
    // An empty key is reported at once and never stored, so Strings does not look it up in the
    // tables as well.
    if (key.empty()) {
      Problem(file, user, "the key is empty");
      return;
    }
    std::string shownUser = file == "code" ? "the game's code" : file + ": " + user;
    // emplace leaves an existing entry alone, so the first caller is the one named. A key shared
    // by a suggestion title and an interview node is shown under the title, because Catalogue runs
    // before Graphs.
    keys_.emplace(key, shownUser);
  }

  GameContent& c_;
  ContentProblems& problems_;
  std::set<const AhaMomentData*> listedFindings_;
  // Compared by address, so an interview counts as dynamic only if it is the very object in the
  // settings list.
  std::set<const Interview*> dynamic_;
  std::map<std::string, std::string> keys_;  // key → its first user
};

}  // namespace

// Returns the static problems first, then those of the walks in context order. Summaries are
// appended to what the caller passes in, one per walked context, even when its walk found
// problems.
ContentProblems CheckContent(GameContent& content, std::vector<ContentCheckSummary>& summaries) {
  ContentProblems problems;
  Checker checker(content, problems);
  checker.Catalogue();
  checker.Characters();
  checker.Dynamic();
  checker.Graphs();
  checker.Awardable();
  checker.CodeKeys();
  checker.Strings();

  HarnessGameManager game(content);
  for (InterviewContext* context : content.database.Get<InterviewContext>()) {
    // A walk needs an interview that opens with an action node; other contexts are passed over and
    // get no summary line.
    if (!context->Interview || !dynamic_cast<ActionNode*>(context->Interview->Root)) continue;
    InterviewWalk walk = WalkInterview(game, context->Id);
    problems.insert(problems.end(), walk.problems.begin(), walk.problems.end());
    // The character may still be unset here, since Characters only reports that and does not stop
    // the run.
    std::string who = context->Character ? context->Character->DisplayName() : "?";
    // With maxFindings 1 and states 12 the line ends "at most 1 finding, 12 situations walked";
    // with 0 or 2 it says "findings".
    summaries.push_back({"context " + std::to_string(context->Id) + " (" + who + "), interview " +
                         std::to_string(walk.interviewId) + ": at most " + std::to_string(walk.maxFindings) +
                         (walk.maxFindings == 1 ? " finding, " : " findings, ") + std::to_string(walk.states) +
                         " situations walked"});
  }
  return problems;
}

}  // namespace Vantor
