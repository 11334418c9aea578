/*
 * Turns authored interview JSON into the objects of a Database in two phases. AddFile runs once
 * per file, builds the objects and queues a closure for each reference that may point into another
 * file; Finish then runs the closures and looks for duplicate ids. Node connections and roots are
 * resolved at once, because they stay inside one interview. Mistakes go to the shared problem list
 * and loading carries on, so one run can report many of them. ParseInterviewSettings looks its ids
 * up in the database, so it has to run after the interview files are loaded.
 */
#include "content/interview_loader.h"

#include <functional>
#include <map>
#include <set>

#include "content/content_records.h"
#include "content/json_fields.h"

namespace Vantor {

using namespace Halden::Data;

// Links hold plain references to readers and raw pointers to loaded objects. Both live on the heap
// behind owning pointers, so a growing vector moves the owners and leaves the targets in place. A
// link may call Report on its reader but not read fields: the reader only refers to the JSON
// document, which the caller may have released before Finish.
struct InterviewDatabaseLoader::Pending {
  std::vector<std::function<void()>> links;      // run by Finish, after every file is read
  std::vector<std::unique_ptr<JsonFields>> readers;  // kept for the problems the links report
};

InterviewDatabaseLoader::InterviewDatabaseLoader(const Brindle::ContentAssetDatabase& catalogue,
                                                 Database& database, ContentProblems& problems)
    : catalogue_(catalogue), database_(database), problems_(problems), pending_(std::make_unique<Pending>()) {}

// Defined here because unique_ptr needs the complete Pending type to delete it, and the header
// only declares that type.
InterviewDatabaseLoader::~InterviewDatabaseLoader() = default;

namespace {

// Accepts the name or its index, so "Happy" and 1 give the same result. The array order must match
// the enum values, since the index is cast directly. With 4 or "happy" it returns false and leaves
// out untouched.
bool ReadExpression(const nlohmann::json& value, Halden::Expression& out) {
  static const char* names[] = {"Neutral", "Happy", "Unsure", "Concerned"};
  for (int i = 0; i < 4; ++i) {
    if ((value.is_string() && value.get<std::string>() == names[i]) ||
        (value.is_number_integer() && value.get<int64_t>() == i)) {
      out = static_cast<Halden::Expression>(i);
      return true;
    }
  }
  return false;
}

std::string IdName(const char* kind, int id) { return std::string(kind) + " " + std::to_string(id); }

}  // namespace

// The lists share one pattern: make a reader, skip what is not an object, read the fields, hand
// the object over. An object is added even when some of its fields were reported, so references to
// it can still resolve and do not cause follow-up problems.
void InterviewDatabaseLoader::AddFile(const nlohmann::json& document, const std::string& file) {
  auto& readers = pending_->readers;
  // Readers made here outlive this call, unlike the local root below, which is why a link may
  // capture the returned reference.
  auto makeReader = [&](const nlohmann::json& record, std::string name) -> JsonFields& {
    readers.push_back(std::make_unique<JsonFields>(record, file, std::move(name), problems_));
    return *readers.back();
  };
  // Names a record for problem messages: "token 7" when it has an integer Id, otherwise its
  // zero-based position, so the third token without one is "token #2". The contains test must come
  // before the lookup, because operator[] on a const json requires the key to exist.
  auto idOf = [](const nlohmann::json& item, const char* kind, size_t index) {
    if (item.is_object() && item.contains("Id") && item["Id"].is_number_integer())
      return IdName(kind, static_cast<int>(item["Id"].get<int64_t>()));
    return std::string(kind) + " #" + std::to_string(index);
  };

  JsonFields root(document, file, "", problems_);
  if (!root.IsObject()) return;
  root.RejectUnknown({"characters", "interviews", "contexts", "stances", "tokens", "tokenCategories"});

  if (const nlohmann::json* list = root.Array("tokenCategories")) {
    for (size_t i = 0; i < list->size(); ++i) {
      JsonFields& f = makeReader((*list)[i], idOf((*list)[i], "token category", i));
      // The reader's constructor has already reported a record that is not an object, so skipping
      // it here loses no problem.
      if (!f.IsObject()) continue;
      f.RejectUnknown({"Id", "Name"});
      auto category = std::make_unique<TokenCategory>();
      f.Int("Id", category->Id, true);
      f.String("Name", category->Name);
      database_.Objects.push_back(std::move(category));
    }
  }
  if (const nlohmann::json* list = root.Array("tokens")) {
    for (size_t i = 0; i < list->size(); ++i) {
      JsonFields& f = makeReader((*list)[i], idOf((*list)[i], "token", i));
      if (!f.IsObject()) continue;
      f.RejectUnknown({"Id", "Name", "Category"});
      auto token = std::make_unique<Token>();
      f.Int("Id", token->Id, true);
      f.String("Name", token->Name);
      std::optional<int> category;
      f.OptionalInt("Category", category);
      // Without a category the token is accepted as it is. A wrongly typed one was reported by
      // OptionalInt and leaves the optional empty, so it gets no link either.
      if (category) {
        Token* raw = token.get();
        // The id is captured by value because the optional is gone when the link runs. The raw
        // pointer stays good after the token is moved into the database, since the move passes on
        // ownership and not the object itself.
        pending_->links.push_back([this, &f, raw, id = *category] {
          raw->Category = database_.Get<TokenCategory>(id);
          if (!raw->Category) f.Report("\"Category\" names no token category " + std::to_string(id));
        });
      }
      database_.Objects.push_back(std::move(token));
    }
  }
  if (const nlohmann::json* list = root.Array("stances")) {
    for (size_t i = 0; i < list->size(); ++i) {
      JsonFields& f = makeReader((*list)[i], idOf((*list)[i], "stance", i));
      if (!f.IsObject()) continue;
      f.RejectUnknown({"Id", "Name"});
      auto stance = std::make_unique<Stance>();
      f.Int("Id", stance->Id, true);
      f.String("Name", stance->Name);
      database_.Objects.push_back(std::move(stance));
    }
  }
  if (const nlohmann::json* list = root.Array("characters")) {
    for (size_t i = 0; i < list->size(); ++i) {
      const nlohmann::json& item = (*list)[i];
      JsonFields& f = makeReader(item, idOf(item, "character", i));
      if (!f.IsObject()) continue;
      // String keeps this default when "type" is absent, so a character without a type is read in
      // the nested form.
      std::string type = "CharacterDataAdapter";
      f.String("type", type);
      if (type == "CharacterDataAdapter") {
        f.RejectUnknown({"Id", "type", "characterData"});
        auto character = std::make_unique<CharacterDataAdapter>();
        f.Int("Id", character->Id, true);
        if (const nlohmann::json* data = f.Object("characterData")) {
          // The nested object gets a reader of its own, so its problems are shown under a name
          // such as "character 5 characterData".
          JsonFields& d = makeReader(*data, f.Name() + " characterData");
          d.RejectUnknown({"DisplayName", "Occupation", "VOSuffix", "OccupationAndNameVO", "Location", "MapPawn",
                           "prefab", "Thumbnail"});
          CharacterData& c = character->characterData;
          d.String("DisplayName", c.DisplayName);
          d.String("Occupation", c.Occupation);
          d.String("VOSuffix", c.VOSuffix);
          d.String("OccupationAndNameVO", c.OccupationAndNameVO);
          d.String("Location", c.Location);
          d.String("MapPawn", c.MapPawn);
          d.String("prefab", c.prefab);
          d.String("Thumbnail", c.Thumbnail);
        } else {
          // Object returns null for an absent field and for one of the wrong type. The character
          // is still added, with its data left at the defaults.
          f.Report("missing object \"characterData\"");
        }
        database_.Objects.push_back(std::move(character));
      } else if (type == "Character") {
        f.RejectUnknown({"Id", "type", "displayName", "occupation", "mapPawn", "prefab", "thumbnail"});
        auto character = std::make_unique<Character>();
        f.Int("Id", character->Id, true);
        f.String("displayName", character->displayName);
        f.String("occupation", character->occupation);
        f.String("mapPawn", character->mapPawn);
        f.String("prefab", character->prefab);
        f.String("thumbnail", character->thumbnail);
        database_.Objects.push_back(std::move(character));
      } else {
        // No object is created in this case, so the record's id stays unknown to the database.
        f.Report("unknown character type \"" + type + "\"");
      }
    }
  }
  if (const nlohmann::json* list = root.Array("interviews")) {
    for (size_t i = 0; i < list->size(); ++i) {
      const nlohmann::json& item = (*list)[i];
      JsonFields& f = makeReader(item, idOf(item, "interview", i));
      if (!f.IsObject()) continue;
      f.RejectUnknown({"Id", "Root", "MaxVisitableBranches", "nodes"});
      auto interview = std::make_unique<Interview>();
      f.Int("Id", interview->Id, true);
      f.Int("MaxVisitableBranches", interview->MaxVisitableBranches);
      // The optional tells a missing root apart from a root whose node id is 0.
      std::optional<int> rootId;
      f.OptionalInt("Root", rootId);
      if (!rootId) f.Report("missing field \"Root\"");

      // Entry n of both lists belongs to the same node. They are filled only for nodes that were
      // really created, so n is not the position in the JSON array once a node has been skipped.
      // Connections wait here until all nodes exist, because "Out" may name a node that comes
      // later in the file.
      std::vector<std::pair<InterviewNode*, std::vector<int>>> outs;
      std::vector<JsonFields*> nodeReaders;
      if (const nlohmann::json* nodes = f.Array("nodes")) {
        for (size_t n = 0; n < nodes->size(); ++n) {
          const nlohmann::json& nodeJson = (*nodes)[n];
          std::string nodeName = f.Name() + " " + idOf(nodeJson, "node", n);
          JsonFields& nf = makeReader(nodeJson, nodeName);
          if (!nf.IsObject()) continue;
          std::string type;
          nf.String("type", type, true);
          std::unique_ptr<InterviewNode> node;
          if (type == "Action") {
            nf.RejectUnknown({"Id", "type", "Tags", "Content", "Out", "RequireToken"});
            auto action = std::make_unique<ActionNode>();
            std::optional<int> token;
            nf.OptionalInt("RequireToken", token);
            if (token) {
              // The pointer is taken now because moving action into node below leaves action
              // empty.
              ActionNode* raw = action.get();
              pending_->links.push_back([this, &nf, raw, id = *token] {
                raw->RequireToken = database_.Get<Token>(id);
                if (!raw->RequireToken) nf.Report("\"RequireToken\" names no token " + std::to_string(id));
              });
            }
            node = std::move(action);
          } else if (type == "Response" || type == "VantorResponse") {
            bool vantor = type == "VantorResponse";
            // Only a VantorResponse may carry "AhaMoment"; on a plain Response it is reported as
            // an unknown field.
            if (vantor) nf.RejectUnknown({"Id", "type", "Tags", "Content", "Out", "Expression", "AwardToken", "AhaMoment"});
            else nf.RejectUnknown({"Id", "type", "Tags", "Content", "Out", "Expression", "AwardToken"});
            std::unique_ptr<ResponseNode> reply;
            if (vantor) {
              auto vantorReply = std::make_unique<VantorResponseNode>();
              std::string finding;
              nf.String("AhaMoment", finding);
              // The finding is looked up at once and not through a link, because this loader does
              // not fill the catalogue; it must hold the findings before AddFile is called. An
              // absent or empty id leaves the reply without a finding and is no problem.
              if (!finding.empty()) {
                vantorReply->AhaMoment = catalogue_.Get<AhaMomentData>(finding);
                if (!vantorReply->AhaMoment) nf.Report("\"AhaMoment\" names no AhaMomentData '" + finding + "'");
              }
              reply = std::move(vantorReply);
            } else {
              reply = std::make_unique<ResponseNode>();
            }
            // Has guards the const lookup that follows it. A value that cannot be read is
            // reported, and the reply keeps the expression it was built with.
            if (nf.Has("Expression") && !ReadExpression(nodeJson["Expression"], reply->Expression))
              nf.Report("\"Expression\" must be Neutral, Happy, Unsure, Concerned or 0..3");
            std::optional<int> token;
            nf.OptionalInt("AwardToken", token);
            if (token) {
              ResponseNode* raw = reply.get();
              pending_->links.push_back([this, &nf, raw, id = *token] {
                raw->AwardToken = database_.Get<Token>(id);
                if (!raw->AwardToken) nf.Report("\"AwardToken\" names no token " + std::to_string(id));
              });
            }
            node = std::move(reply);
          } else {
            // A missing or wrongly typed "type" leaves the string empty and has been reported
            // already, so only a non-empty name is reported here.
            if (!type.empty()) nf.Report("unknown node type \"" + type + "\"");
            continue;
          }
          nf.Int("Id", node->Id, true);
          nf.Strings("Tags", node->Tags);
          nf.String("Content", node->Content);
          std::vector<int> out;
          nf.Ints("Out", out);
          // The address is stored before node is moved into the interview; it stays valid because
          // only ownership changes hands.
          outs.emplace_back(node.get(), std::move(out));
          nodeReaders.push_back(&nf);
          interview->Nodes.push_back(std::move(node));
        }
      } else {
        f.Report("missing array \"nodes\"");
      }

      // Node ids are unique within the interview; connections name nodes of the same interview.
      std::set<int> seen;
      // With ids 1, 2, 2 the second insert of 2 fails and the third node is reported. It still
      // stays in the interview and its own connections are still made.
      for (size_t n = 0; n < outs.size(); ++n) {
        InterviewNode* node = outs[n].first;
        if (!seen.insert(node->Id).second) nodeReaders[n]->Report("node id is used twice in this interview");
        // Targets are added in the authored order. An unknown one is reported and left out, so
        // "Out" of [3, 9] without a node 9 gives one connection, and later entries move up a
        // place.
        for (int target : outs[n].second) {
          if (InterviewNode* to = interview->GetNodeById(target)) node->Out.push_back(to);
          else nodeReaders[n]->Report("\"Out\" names no node " + std::to_string(target) + " of this interview");
        }
      }
      if (rootId) {
        interview->Root = interview->GetNodeById(*rootId);
        if (!interview->Root) f.Report("\"Root\" names no node " + std::to_string(*rootId) + " of this interview");
      }
      // Interviews go into Graphs and not into Objects, which is why Finish checks their ids in a
      // loop of its own.
      database_.Graphs.push_back(std::move(interview));
    }
  }
  if (const nlohmann::json* list = root.Array("contexts")) {
    for (size_t i = 0; i < list->size(); ++i) {
      JsonFields& f = makeReader((*list)[i], idOf((*list)[i], "context", i));
      if (!f.IsObject()) continue;
      f.RejectUnknown({"Id", "Character", "Interview"});
      auto context = std::make_unique<InterviewContext>();
      f.Int("Id", context->Id, true);
      std::optional<int> character, interview;
      f.OptionalInt("Character", character);
      f.OptionalInt("Interview", interview);
      if (!character) f.Report("missing field \"Character\"");
      if (!interview) f.Report("missing field \"Interview\"");
      InterviewContext* raw = context.get();
      // The link is queued even when an id is missing. Each half is tested separately, so a
      // context lacking one reference still gets the other, and the missing field is not reported
      // again.
      pending_->links.push_back([this, &f, raw, character, interview] {
        if (character) {
          raw->Character = database_.Get<Character>(*character);
          if (!raw->Character) f.Report("\"Character\" names no character " + std::to_string(*character));
        }
        if (interview) {
          raw->Interview = database_.GetInterview(*interview);
          if (!raw->Interview) f.Report("\"Interview\" names no interview " + std::to_string(*interview));
        }
      });
      database_.Objects.push_back(std::move(context));
    }
  }
}

// Call it once, after the last AddFile. A second call would find no links left but would report
// the duplicate ids again.
void InterviewDatabaseLoader::Finish() {
  // The order of the links does not matter: each sets pointers on its own object and finds its
  // targets by id.
  for (auto& link : pending_->links) link();
  pending_->links.clear();

  // The tag is a null pointer that only carries the type to search for and is never dereferenced.
  auto reportDuplicates = [&](auto* tag, const char* kind) {
    using T = std::remove_pointer_t<decltype(tag)>;
    // Testing for exactly 2 gives one problem per id: an id used three times counts 1, 2, 3 and is
    // reported once, at the second. The problem names "interviews" instead of a file, because the
    // duplicates may come from different files.
    std::map<int, int> seen;
    for (T* object : database_.Get<T>())
      if (++seen[object->Id] == 2)
        problems_.push_back({"interviews", IdName(kind, object->Id), std::string("id is used by more than one ") + kind});
  };
  reportDuplicates(static_cast<InterviewContext*>(nullptr), "context");
  reportDuplicates(static_cast<Character*>(nullptr), "character");
  reportDuplicates(static_cast<Stance*>(nullptr), "stance");
  reportDuplicates(static_cast<Token*>(nullptr), "token");
  reportDuplicates(static_cast<TokenCategory*>(nullptr), "token category");
  std::map<int, int> interviewIds;
  for (const auto& graph : database_.Graphs)
    if (++interviewIds[graph->Id] == 2)
      problems_.push_back({"interviews", IdName("interview", graph->Id), "id is used by more than one interview"});
}

// Interviews are appended in the order of the ids, after whatever settings already holds. An id
// without an interview is reported and skipped.
void ParseInterviewSettings(const nlohmann::json& document, const std::string& file, const Database& database,
                            Settings& settings, ContentProblems& problems) {
  JsonFields root(document, file, "", problems);
  if (!root.IsObject()) return;
  root.RejectUnknown({"DynamicNodes"});
  std::vector<int> ids;
  root.Ints("DynamicNodes", ids);
  // Testing Has, and not whether ids is empty, accepts an empty array and avoids a second problem
  // for a wrong type, which Ints has already reported.
  if (!root.Has("DynamicNodes")) root.Report("missing array \"DynamicNodes\"");
  for (int id : ids) {
    if (Interview* graph = database.GetInterview(id)) settings.DynamicNodes.push_back(graph);
    else root.Report("\"DynamicNodes\" names no interview " + std::to_string(id));
  }
}

}  // namespace Vantor
