#include "vo_script.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace VoTool {
namespace {

using nlohmann::json;

// Parses without exceptions, so unreadable and invalid files both end as nullopt with a message;
// problems may be null.
std::optional<json> ReadJson(const std::filesystem::path& path, std::vector<std::string>* problems) {
  std::ifstream in(path);
  if (!in) {
    if (problems) problems->push_back("cannot read " + path.string());
    return std::nullopt;
  }
  std::stringstream s;
  s << in.rdbuf();
  auto parsed = json::parse(s.str(), nullptr, false);
  if (parsed.is_discarded()) {
    if (problems) problems->push_back(path.string() + " is not valid JSON");
    return std::nullopt;
  }
  return parsed;
}

// Voices used when voices.json does not name one: American, unhurried, distinct enough to tell
// contacts apart.
const std::vector<Voice>& Palette() {
  static const std::vector<Voice> palette = {
      {"en-us+m3", 128, 45}, {"en-us+f3", 126, 60}, {"en-us+m7", 124, 35}, {"en-us+m5", 124, 50},
      {"en-us+f2", 126, 65}, {"en-us+m2", 122, 40}, {"en-us+f4", 126, 55}, {"en-us+m4", 126, 45}};
  return palette;
}

// The fallback is a copy that doubles as the result, so an entry may be partial: {"pitch": 70}
// over en-us, 160, 50 gives en-us, 160, 70. A value of the wrong type throws, which CollectLines
// catches.
Voice VoiceFrom(const json& j, Voice fallback) {
  if (!j.is_object()) return fallback;
  fallback.name = j.value("voice", fallback.name);
  fallback.speed = j.value("speed", fallback.speed);
  fallback.pitch = j.value("pitch", fallback.pitch);
  return fallback;
}

// The array under name, by reference (an empty one when missing), so pointers into it stay valid.
const json& ArrayOf(const json& j, const char* name) {
  // Static because a reference to it is returned and must stay valid after the call.
  static const json empty = json::array();
  auto it = j.find(name);
  return it != j.end() && it->is_array() ? *it : empty;
}

}  // namespace

// Whitespace is only remembered and then written before the next visible character, so "Hello <b>
// world</b> " becomes "Hello world" with no trailing space. A tag adds no space of its own:
// "a<br>b" gives "ab".
std::string SpokenText(std::string_view rich) {
  std::string out;
  bool space = false;
  for (size_t i = 0; i < rich.size(); ++i) {
    char c = rich[i];
    if (c == '<') {
      size_t close = rich.find('>', i);
      // A "<" with no ">" after it is kept as ordinary text.
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      // Stays false while nothing has been written, which drops leading whitespace.
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

std::string FileNameOf(const std::string& key) {
  std::string name = key;
  std::replace(name.begin(), name.end(), '/', '_');
  return name + ".ogg";
}

static std::vector<VoiceLine> Collect(const std::filesystem::path& assets, std::vector<std::string>* problems) {
  std::vector<VoiceLine> lines;
  auto strings = ReadJson(assets / "strings" / "en.json", problems);
  auto catalogue = ReadJson(assets / "content" / "catalogue.json", problems);
  if (!strings || !catalogue) return lines;
  json entries = strings->value("entries", json::object());
  json voices = json::object();
  if (std::filesystem::exists(assets / "VO" / "voices.json"))
    if (auto v = ReadJson(assets / "VO" / "voices.json", problems)) voices = *v;
  Voice narrator = VoiceFrom(voices.value("narrator", json()), Voice{"en-us", 128, 50});

  std::set<std::string> seen;
  auto add = [&](const std::string& key, const std::string& textKey, const Voice& voice) {
    if (key.empty() || !seen.insert(key).second) return;
    auto text = entries.find(textKey);
    if (text == entries.end() || !text->is_string() || SpokenText(text->get<std::string>()).empty()) {
      if (problems) problems->push_back("no English text for \"" + textKey + "\"");
      return;
    }
    lines.push_back({key, SpokenText(text->get<std::string>()), voice, FileNameOf(key)});
  };

  // Presidents speak their dialogue lines and the welcome of each of their challenges.
  std::map<std::string, json> challenges;
  for (auto& o : ArrayOf(*catalogue, "Objects"))
    if (o.value("type", "") == "ChallengeData") challenges[o.value("Id", "")] = o;
  for (auto& o : ArrayOf(*catalogue, "Objects")) {
    if (o.value("type", "") != "PresidentData") continue;
    std::string id = o.value("Id", "");
    Voice voice = VoiceFrom(voices.value("presidents", json::object()).value(id, json()), Voice{"en-us+m1", 128, 40});
    for (auto field : {"decisionSupportDialogue", "returnDialogue", "standardResponseDialogue", "emptySuggestionDialogue",
                       "conHighlightDialogue"})
      if (o.contains(field)) add(o[field].get<std::string>(), o[field].get<std::string>(), voice);
    for (auto field : {"challenge1", "challenge2"}) {
      auto c = challenges.find(o.value(field, ""));
      if (c != challenges.end() && c->second.contains("welcomeDialogue"))
        add(c->second["welcomeDialogue"].get<std::string>(), c->second["welcomeDialogue"].get<std::string>(), voice);
    }
  }
  // Challenge introductions and historical reports, read by the narrator.
  for (auto& [id, c] : challenges)
    for (auto field : {"challengeIntro", "historicalReport"})
      if (c.contains(field)) add(c[field].get<std::string>(), c[field].get<std::string>(), narrator);

  // Interviews: each contact's replies in the contact's voice.
  struct Contact {
    std::string suffix, nameKey;
    Voice voice;
  };
  std::vector<Contact> contacts;
  std::vector<json> dynamicInterviews;
  std::set<int> dynamicIds;
  if (auto settings = ReadJson(assets / "interviews" / "settings.json", problems))
    for (auto& id : ArrayOf(*settings, "DynamicNodes")) dynamicIds.insert(id.get<int>());
  std::vector<std::filesystem::path> files;
  for (auto& entry : std::filesystem::directory_iterator(assets / "interviews"))
    if (entry.path().extension() == ".json" && entry.path().filename() != "settings.json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  auto replyKeysOf = [](const json& interview, bool newQuestionOnly) {
    std::map<int, const json*> byId;
    for (auto& n : ArrayOf(interview, "nodes")) byId[n.value("Id", -1)] = &n;
    std::vector<std::pair<std::string, bool>> keys;  // reply key, follows a new question
    for (auto& n : ArrayOf(interview, "nodes")) {
      if (n.value("type", "") != "Action") continue;
      auto tags = n.value("Tags", std::vector<std::string>{});
      bool fresh = std::find(tags.begin(), tags.end(), "New Question") != tags.end();
      if (newQuestionOnly && !fresh) continue;
      for (auto& out : ArrayOf(n, "Out")) {
        auto it = byId.find(out.get<int>());
        if (it == byId.end() || it->second->value("type", "") == "Action") continue;
        keys.emplace_back(it->second->value("Content", ""), fresh);
      }
    }
    return keys;
  };
  size_t paletteIndex = 0;
  for (auto& file : files) {
    auto db = ReadJson(file, problems);
    if (!db) continue;
    std::map<int, Contact> byCharacter;
    for (auto& ch : ArrayOf(*db, "characters")) {
      auto data = ch.value("characterData", json::object());
      Contact contact{data.value("VOSuffix", ""), data.value("OccupationAndNameVO", ""), Palette()[paletteIndex++ % Palette().size()]};
      contact.voice = VoiceFrom(voices.value("contacts", json::object()).value(contact.suffix, json()), contact.voice);
      byCharacter[ch.value("Id", -1)] = contact;
      contacts.push_back(contact);
      add(contact.nameKey, contact.nameKey, contact.voice);
    }
    std::map<int, const json*> interviews;
    for (auto& i : ArrayOf(*db, "interviews")) {
      interviews[i.value("Id", -1)] = &i;
      if (dynamicIds.count(i.value("Id", -1))) dynamicInterviews.push_back(i);
    }
    for (auto& ctx : ArrayOf(*db, "contexts")) {
      auto ch = byCharacter.find(ctx.value("Character", -1));
      auto in = interviews.find(ctx.value("Interview", -1));
      if (ch == byCharacter.end() || in == interviews.end()) continue;
      for (auto& [key, fresh] : replyKeysOf(*in->second, false))
        add(fresh ? key + ch->second.suffix : key, key, ch->second.voice);
    }
  }
  // The shared new-question replies, once per contact, each with the contact's suffix and voice.
  for (auto& interview : dynamicInterviews)
    for (auto& [key, fresh] : replyKeysOf(interview, true))
      for (auto& contact : contacts) add(key + contact.suffix, key, contact.voice);
  return lines;
}

std::vector<VoiceLine> CollectLines(const std::filesystem::path& assets, std::vector<std::string>* problems) {
  try {
    // Wrong JSON types and a missing interviews folder both throw in Collect; lines gathered up to
    // then are dropped, and the caller gets an empty list.
    return Collect(assets, problems);
  } catch (const std::exception& e) {  // content of an unexpected shape
    if (problems) problems->push_back(std::string("the content cannot be read: ") + e.what());
    return {};
  }
}

}  // namespace VoTool
